#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarvex {

struct TOptionPair {
    std::string Name;
    std::string Value;
};

// Rewrites an option line of the old libx264 vocabulary ("flags2=+wpred+dct8x8", "directpred",
// "cqp", "partitions=+parti8x8...", "flags=-loop") and the old "flags=+scan_offset" into the
// private options today's encoders take. Any other line comes back unchanged. "flags=-loop"
// only means "no deblocking" to libx264, so it is rewritten only when that is the video encoder.
std::vector<TOptionPair> TranslateLegacyOption(std::string_view name, std::string_view value,
                                               std::string_view videoEncoder);

}  // namespace zarvex
