#include "engine/services/codec_substitutes.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zarvex {
namespace {

// Every substitute must name an encoder this build of the libraries has, or old settings and
// profiles would fail to convert.
TEST(CodecSubstitutes, LegacyNamesMapToEncodersThatExist) {
    for (const char* legacy : {"libfaac", "libflac", "vorbis", "libamr_nb", "libamr_wb"}) {
        const TCodecSubstitute* substitute = FindCodecSubstitute(legacy);
        ASSERT_NE(substitute, nullptr) << legacy;
        EXPECT_NE(avcodec_find_encoder_by_name(substitute->Current), nullptr) << substitute->Current;
    }
    EXPECT_EQ(CurrentEncoderName("libfaac"), "aac");
    EXPECT_EQ(CurrentEncoderName("libx264"), "libx264");
    EXPECT_EQ(FindCodecSubstitute("msmpeg4v1"), nullptr);
}

}  // namespace
}  // namespace zarvex
