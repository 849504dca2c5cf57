/*
 * Tests how a "target" value, a norm prefix plus a disc or tape format, fills a TTaskOptions:
 * format and codec names, frame size and rate, GOP, pixel format, sample rate, aspect ratio, bit
 * rates, and the private muxer and encoder options. Each test builds the options, sometimes on a
 * TFakeHost that reports input frame rates, then calls Apply("target", ...) or ApplyTarget(target,
 * norm, default norm). It reads the result back from State(), from the generic codec templates, or
 * from the settings taken out for the output and the encoder. Log lines are counted through
 * TLogCapture.
 */
#include <gtest/gtest.h>

#include "engine/options/task_options.h"
#include "options_test_support.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {
namespace {

using test::RefusalOf;
using test::TFakeHost;
using test::TLogCapture;

// Reads an integer AVOption by name from a library object. The search flags are 0, so only the
// object itself is searched, not its children. A failed read is recorded as a test failure that
// names the option, and the value then stays at its initial 0.
std::int64_t IntOption(void* object, const char* name) {
    std::int64_t value = 0;
    EXPECT_GE(av_opt_get_int(object, name, 0, &value), 0) << name;
    return value;
}

class TargetTest : public testing::Test {
protected:
    // The video codec template held by the generic options, where a target's video rates and GOP
    // land.
    AVCodecContext* VideoTemplate() { return options_.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO); }

    // Declared first, so the capture is in place before the options object below is built.
    TLogCapture log_;
    TFakeHost host_;
    TTaskOptions options_{&host_};
    // A reference into options_, so it has to be declared after options_; member order gives that.
    TOptionState& state_ = options_.State();
};

TEST_F(TargetTest, SetsFormatCodecsSizeRateAndGop) {
    struct TCase {
        const char* Target;
        const char* Format;
        const char* VideoCodec;
        const char* AudioCodec;
        int Width, Height;
        AVRational Rate;
        // When Gop is 0, the test expects the gop_size the options had before the target was
        // applied.
        int Gop;  // 0: unchanged
        AVPixelFormat PixelFormat;
        int SampleRate;
    };
    // The DV rows name no codecs and set no GOP, but each norm picks its own pixel format: pal-dv
    // 4:2:0, ntsc-dv 4:1:1, pal-dv50 4:2:2. The other rows leave the pixel format at
    // AV_PIX_FMT_NONE.
    const TCase cases[] = {
        {"pal-vcd", "vcd", "mpeg1video", "mp2", 352, 288, {25, 1}, 15, AV_PIX_FMT_NONE, 44100},
        {"ntsc-vcd", "vcd", "mpeg1video", "mp2", 352, 240, {30000, 1001}, 18, AV_PIX_FMT_NONE, 44100},
        {"film-svcd", "svcd", "mpeg2video", "mp2", 480, 480, {24000, 1001}, 18, AV_PIX_FMT_NONE, 44100},
        {"pal-dvd", "dvd", "mpeg2video", "ac3", 720, 576, {25, 1}, 15, AV_PIX_FMT_NONE, 48000},
        {"ntsc-dvd", "dvd", "mpeg2video", "ac3", 720, 480, {30000, 1001}, 18, AV_PIX_FMT_NONE, 48000},
        {"pal-dv", "dv", "", "", 720, 576, {25, 1}, 0, AV_PIX_FMT_YUV420P, 48000},
        {"ntsc-dv", "dv", "", "", 720, 480, {30000, 1001}, 0, AV_PIX_FMT_YUV411P, 48000},
        {"pal-dv50", "dv", "", "", 720, 576, {25, 1}, 0, AV_PIX_FMT_YUV422P, 48000},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(item.Target);
        TTaskOptions options;  // no input: a norm prefix needs none
        // Read before Apply, so rows with Gop 0 have a value to compare against.
        const int defaultGop = options.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO)->gop_size;
        options.Apply("target", item.Target);
        const TOptionState& state = options.State();
        EXPECT_EQ(state.FormatName, item.Format);
        EXPECT_EQ(state.VideoCodecName, item.VideoCodec);
        EXPECT_EQ(state.AudioCodecName, item.AudioCodec);
        EXPECT_EQ(state.FrameWidth, item.Width);
        EXPECT_EQ(state.FrameHeight, item.Height);
        // av_cmp_q compares the rationals by value, so 30000/1001 must be set exactly, not as an
        // approximation.
        EXPECT_EQ(av_cmp_q(state.FrameRate, item.Rate), 0);
        EXPECT_EQ(options.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO)->gop_size,
                  item.Gop ? item.Gop : defaultGop);
        EXPECT_EQ(state.PixelFormat, item.PixelFormat);
        EXPECT_EQ(state.SampleRate, item.SampleRate);
    }
}

TEST_F(TargetTest, AutomaticNormFollowsTheFrameRateThenTheInputs) {
    struct TCase {
        AVRational Rate;  // the current frame rate, as the input set it
        std::vector<AVRational> InputRates;
        const char* DefaultNorm;
        AVRational Expected;
        const char* Assumed;
    };
    // With the "auto" norm, the current rate decides first: 25/1 gives PAL even though the input
    // is NTSC. For 15/1, which matches no norm, the inputs are tried. In the fourth row 12/1
    // matches nothing and 24000/1001 decides NTSC before 25/1 is reached. With no usable input the
    // default norm decides: "film" sets 24000/1001 and is announced as NTSC, while "secam" gives
    // PAL.
    const TCase cases[] = {
        {{25, 1}, {{30000, 1001}}, "ntsc", {25, 1}, "PAL"},
        {{30000, 1001}, {}, "pal", {30000, 1001}, "NTSC"},
        {{24000, 1001}, {}, "pal", {30000, 1001}, "NTSC"},
        {{15, 1}, {{12, 1}, {24000, 1001}, {25, 1}}, "pal", {30000, 1001}, "NTSC"},
        {{15, 1}, {{25, 1}}, "ntsc", {25, 1}, "PAL"},
        {{15, 1}, {}, "film", {24000, 1001}, "NTSC"},
        {{15, 1}, {}, "ntsc", {30000, 1001}, "NTSC"},
        {{15, 1}, {}, "secam", {25, 1}, "PAL"},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::to_string(item.Rate.num) + "/" + std::to_string(item.Rate.den) + " " +
                     item.DefaultNorm);
        // The capture is shared by every case, so it is cleared to keep each "Assuming" count to
        // exactly one case.
        log_.Clear();
        TFakeHost host;
        host.InputRates = item.InputRates;
        TTaskOptions options(&host);
        // Stands in for a frame rate already set by an input.
        options.State().FrameRate = item.Rate;
        options.ApplyTarget("dvd", "auto", item.DefaultNorm);
        EXPECT_EQ(av_cmp_q(options.State().FrameRate, item.Expected), 0);
        EXPECT_EQ(log_.Count(llVerbose, std::string("Assuming ") + item.Assumed + " for target."), 1);
    }
}

TEST_F(TargetTest, AutomaticNormNeedsAFrameRate) {
    // Without a prefix, or with an empty norm, the norm is automatic. With no frame rate set and
    // no input rate to fall back on, the target is refused.
    EXPECT_EQ(RefusalOf([&] { options_.Apply("target", "vcd"); }), "frame_rate is invalid.");
    EXPECT_EQ(RefusalOf([&] { options_.ApplyTarget("svcd", "", "pal"); }), "frame_rate is invalid.");
}

TEST_F(TargetTest, QuietTasksDoNotSayWhichNormTheyAssume) {
    // At verbosity 0 the norm is still taken from 25/1, but no verbose "Assuming" line is written.
    options_.Apply("v", "0");
    state_.FrameRate = {25, 1};
    options_.Apply("target", "dvd");
    EXPECT_EQ(log_.Count(llVerbose, "Assuming PAL for target."), 0);
}

// An unset aspect ratio gets 4:3 for vcd and 16:9 for dvd, with one info line each. The capture is
// never cleared here, so the final 4:3 count of 1 is the vcd line; the svcd target with an
// explicit 2.35 aspect added none.
TEST_F(TargetTest, AssumesAnAspectRatioOnlyWhenNoneIsSet) {
    options_.ApplyTarget("vcd", "pal", "pal");
    EXPECT_NEAR(state_.FrameAspectRatio, 4.0 / 3, 1e-9);
    EXPECT_EQ(log_.Count(llInfo, "Assuming 4:3 for aspect ratio"), 1);

    TTaskOptions dvd;
    dvd.ApplyTarget("dvd", "ntsc", "pal");
    EXPECT_NEAR(dvd.State().FrameAspectRatio, 16.0 / 9, 1e-9);
    EXPECT_EQ(log_.Count(llInfo, "Assuming 16:9 for aspect ratio"), 1);

    TTaskOptions wide;
    wide.Apply("aspect", "2.35");
    wide.ApplyTarget("svcd", "pal", "pal");
    EXPECT_EQ(wide.State().FrameAspectRatio, 2.35);
    EXPECT_EQ(log_.Count(llInfo, "Assuming 4:3 for aspect ratio"), 1);
}

TEST_F(TargetTest, SetsRatesThroughTheGenericSetter) {
    // Starts as mono so the target's change to stereo can be seen.
    state_.Channels = 1;
    options_.ApplyTarget("svcd", "pal", "pal");
    EXPECT_EQ(VideoTemplate()->bit_rate, 2040000);
    EXPECT_EQ(VideoTemplate()->rc_max_rate, 2516000);
    EXPECT_EQ(VideoTemplate()->rc_buffer_size, 1835008);
    EXPECT_EQ(options_.Generic().CodecTemplate(AVMEDIA_TYPE_AUDIO)->bit_rate, 224000);
    EXPECT_EQ(state_.Channels, 2);  // mono becomes stereo
    // The streamed front() is only evaluated when the expectation fails, that is when Problems()
    // is not empty, so it always has an element to read.
    EXPECT_TRUE(log_.Problems().empty()) << log_.Problems().front();
}

// The mux rates and the SVCD scan offset live in the muxer's and encoder's private options now;
// they must reach the output file and the encoder.
TEST_F(TargetTest, KeepsAndAppliesPrivateOptions) {
    struct TCase {
        const char* Target;
        // The svcd row expects 0, the muxer's own default. The svcd row is also the only one with
        // a scan offset of 1.
        std::int64_t MuxRate;  // 0: the muxer's default
        std::int64_t Preload;
        // AVFormatContext::packet_size is unsigned, so the field matches its type.
        unsigned PacketSize;
        std::int64_t ScanOffset;
    };
    const TCase cases[] = {
        {"vcd", 1411200, 440000, 2324, 0},
        {"svcd", 0, 500000, 2324, 1},
        {"dvd", 10080000, 500000, 2048, 0},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(item.Target);
        TTaskOptions options;
        options.ApplyTarget(item.Target, "pal", "pal");
        // The output format name comes from the taken settings, so the muxer allocated next is the
        // one the target chose.
        const TOutputSettings output = options.TakeOutputSettings();

        AVFormatContext* raw = nullptr;
        ASSERT_GE(avformat_alloc_output_context2(&raw, nullptr, output.FormatName.c_str(), nullptr), 0);
        AVFormatOutputPtr muxer(raw);
        // Copies the kept private options into priv_data. This only works after the muxer of that
        // format has been allocated, because priv_data holds that muxer's own options.
        options.PrepareOutput(muxer.get());
        EXPECT_EQ(IntOption(muxer->priv_data, "muxrate"), item.MuxRate);
        EXPECT_EQ(IntOption(muxer->priv_data, "preload"), item.Preload);
        EXPECT_EQ(muxer->packet_size, item.PacketSize);

        const TStreamSettings video = options.TakeStreamSettings(AVMEDIA_TYPE_VIDEO);
        // The encoder is looked up by the codec name the target left in the video stream settings.
        AVCodecContextPtr encoder(
            avcodec_alloc_context3(avcodec_find_encoder_by_name(video.CodecName.c_str())));
        options.PrepareEncoder(encoder.get());
        EXPECT_EQ(IntOption(encoder->priv_data, "scan_offset"), item.ScanOffset);
        // PrepareEncoder also carries over the template's bit rate, not just the private options.
        EXPECT_EQ(encoder->bit_rate, options.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO)->bit_rate);
    }
}

}  // namespace
}  // namespace zarvex
