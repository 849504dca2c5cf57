#pragma once

#include <string>
#include <string_view>

namespace zarvex {

// Encoder names of the older libraries that today's FFmpeg offers under another name. Stored
// settings and the profile file still use the old names.
struct TCodecSubstitute {
    const char* Legacy;
    const char* Current;
};

// The substitute for a legacy encoder name, or nullptr when the name needs none.
const TCodecSubstitute* FindCodecSubstitute(std::string_view name);

// The name to look the encoder up by: the substitute's, else the name itself.
std::string CurrentEncoderName(std::string_view name);

}  // namespace zarvex
