/*
 * Maps legacy encoder names to current ones through a fixed table.
 */
#include "engine/services/codec_substitutes.h"

#include <array>

namespace zarvex {

namespace {

constexpr std::array<TCodecSubstitute, 5> Substitutes{{
    {"libfaac", "aac"},
    {"libflac", "flac"},
    {"vorbis", "libvorbis"},  // the native encoder is experimental
    {"libamr_nb", "libopencore_amrnb"},
    {"libamr_wb", "libvo_amrwbenc"},
}};

}  // namespace

const TCodecSubstitute* FindCodecSubstitute(std::string_view name) {
    // Linear search with exact, case-sensitive matching; the table has five entries.
    for (const TCodecSubstitute& substitute : Substitutes)
        if (name == substitute.Legacy) return &substitute;
    return nullptr;
}

std::string CurrentEncoderName(std::string_view name) {
    const TCodecSubstitute* substitute = FindCodecSubstitute(name);
    // Example: "libfaac" gives "aac", and a name not in the table, such as "mpeg4", is returned
    // unchanged.
    return substitute ? substitute->Current : std::string(name);
}

}  // namespace zarvex
