/*
 * Checks the s16 sample helpers: ApplyVolume on single samples, where 256 leaves a sample as it
 * is, and TS16Converter, which turns decoded frames of six sample formats into interleaved s16
 * with rate, channel count, source format and layout recorded. Converted samples are compared with
 * the tone generator of the audio test support, allowing one step of rounding for formats other
 * than s16. One test checks that volume is applied after conversion, and one that a frame without
 * a sample format is refused with an error text.
 */
#include "engine/transcode/s16_samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio_test_support.h"

namespace zarvex {
namespace {

struct TVolumeCase {
    int Volume;
    std::int16_t In;
    std::int16_t Out;
};

class VolumeTest : public ::testing::TestWithParam<TVolumeCase> {};

// Worked cases: 1000 at 512 is (512000 + 128) >> 8 = 2000; 20000 at 512 would be 40000 and is
// clamped to 32767; 3 at 128 is (384 + 128) >> 8 = 2; 2 at 1 << 20 is 8192.
TEST_P(VolumeTest, ScalesWithRoundingAndClamping) {
    std::vector<std::int16_t> samples{GetParam().In};
    ApplyVolume(samples, GetParam().Volume);
    EXPECT_EQ(samples[0], GetParam().Out);
}

// (s * vol + 128) >> 8: the shift rounds toward minus infinity, so -3 at half volume is -1, not -2.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeTest,
                         ::testing::Values(TVolumeCase{256, -32768, -32768}, TVolumeCase{512, 1000, 2000},
                                           TVolumeCase{512, 20000, 32767}, TVolumeCase{512, -20000, -32768},
                                           TVolumeCase{128, 3, 2}, TVolumeCase{128, -3, -1},
                                           TVolumeCase{0, 32767, 0}, TVolumeCase{1 << 20, 2, 8192},
                                           TVolumeCase{1 << 20, 32767, 32767}));

class ConvertTest : public ::testing::TestWithParam<AVSampleFormat> {};

// Every decoder format comes out interleaved, left before right, within one step of the tone.
TEST_P(ConvertTest, InterleavesAnyFormatAsS16) {
    constexpr int kRate = 44100, kSamples = 500;
    // The samples are compared with ToneSample at index 100 + i, so the last argument sets where
    // in the tone the frame starts; volume 256 leaves the values unchanged.
    AVFramePtr frame = test::ToneFrame(GetParam(), kRate, 2, kSamples, 100);
    TS16Converter converter(256);
    const TS16Samples out = converter.Convert(*frame);
    ASSERT_EQ(out.Samples, kSamples);
    EXPECT_EQ(out.Channels, 2);
    EXPECT_EQ(out.SampleRate, kRate);
    EXPECT_EQ(out.SourceFormat, GetParam());
    EXPECT_EQ(out.LayoutMask, AV_CH_LAYOUT_STEREO);
    // s16 input must come through exactly; the other formats may differ by one step from rounding.
    const int tolerance = GetParam() == AV_SAMPLE_FMT_S16 || GetParam() == AV_SAMPLE_FMT_S16P ? 0 : 1;
    for (int i = 0; i < kSamples; ++i) {
        for (int c = 0; c < 2; ++c) {
            // Interleaved layout: sample i of channel c sits at i * 2 + c.
            ASSERT_LE(std::abs(out.Data[i * 2 + c] - test::ToneSample(kRate, 100 + i, c)), tolerance)
                << "sample " << i << " channel " << c;
        }
    }
}

// Each case is named by its sample format, such as "fltp".
INSTANTIATE_TEST_SUITE_P(Formats, ConvertTest,
                         ::testing::Values(AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_FLT,
                                           AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_DBL),
                         [](const auto& info) { return std::string(av_get_sample_fmt_name(info.param)); });

// Volume 512 doubles the converted mono samples; a rounding step of 1 before doubling becomes 2,
// hence the tolerance.
TEST(S16ConverterTest, AppliesTheVolumeAfterConverting) {
    AVFramePtr frame = test::ToneFrame(AV_SAMPLE_FMT_FLTP, 44100, 1, 64, 0);
    TS16Converter converter(512);
    const TS16Samples out = converter.Convert(*frame);
    for (int i = 0; i < 64; ++i)
        ASSERT_NEAR(out.Data[i], 2 * test::ToneSample(44100, i, 0), 2) << i;
}

TEST(S16ConverterTest, RefusesAFormatItCannotRead) {
    AVFramePtr frame = test::ToneFrame(AV_SAMPLE_FMT_S16, 44100, 1, 64, 0);
    // With the format cleared, the converter must refuse the frame and name the format "none" in
    // its message.
    frame->format = AV_SAMPLE_FMT_NONE;
    TS16Converter converter(256);
    EXPECT_EQ(test::ErrorOf([&] { converter.Convert(*frame); }),
              "Cannot convert none sample format to s16 sample format");
}

}  // namespace
}  // namespace zarvex
