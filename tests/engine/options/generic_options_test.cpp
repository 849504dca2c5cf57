/*
 * Tests the generic option setter that TTaskOptions falls back on for names it does not handle
 * itself. Values land on a codec template per media type, on a container template or on the scaler
 * flags. They are later copied into fresh library contexts by flag mask, or kept for an encoder's
 * or muxer's private options. Each test starts from a fresh TTaskOptions and a log capture.
 * Results are read back through the library's option getters and the captured messages, and
 * compared against bare contexts built by the helpers below.
 */
#include <gtest/gtest.h>

#include "engine/options/task_options.h"
#include "options_test_support.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {
namespace {

using test::OptionInt;
using test::OptionText;
using test::TLogCapture;

// Builds a context with library defaults, for the named encoder or for no codec when encoder is
// null, and gives it the media type under test.
AVCodecContextPtr CodecContext(AVMediaType type, const char* encoder = nullptr) {
    AVCodecContextPtr context(
        avcodec_alloc_context3(encoder ? avcodec_find_encoder_by_name(encoder) : nullptr));
    // With a null codec the context carries no useful media type, so it is set by hand; the copy
    // helpers choose which options apply by type.
    context->codec_type = type;
    return context;
}

AVFormatOutputPtr OutputContext(const char* format) {
    AVFormatContext* raw = nullptr;
    // The format name is streamed into the failure message, so a muxer the library lacks is named
    // in the test output.
    EXPECT_GE(avformat_alloc_output_context2(&raw, nullptr, format, nullptr), 0) << format;
    return AVFormatOutputPtr(raw);
}

class GenericOptionsTest : public testing::Test {
protected:
    // The returned template belongs to options_ and stays valid only while options_ lives.
    AVCodecContext* Template(AVMediaType type) { return options_.Generic().CodecTemplate(type); }

    // Declared before options_, so the capture is constructed first and destroyed last, and it
    // sees every message options_ logs.
    TLogCapture log_;
    TTaskOptions options_;
};

TEST_F(GenericOptionsTest, WarnsAboutBitRatesThatLookLikeKilobits) {
    const std::string warning =
        "WARNING: The bitrate parameter is set too low. It takes bits/s as argument, not kbits/s";
    struct TCase {
        const char* Name;
        const char* Value;
        AVMediaType Type;
        std::int64_t BitRate;
        bool Warned;
    };
    // The cases bracket the warning: 999 bits/s warns while 500000 and 64000 do not, and the
    // prefixed names reach the template of their own type.
    const TCase cases[] = {
        {"vb", "500", AVMEDIA_TYPE_VIDEO, 500, true},
        {"vb", "500000", AVMEDIA_TYPE_VIDEO, 500000, false},
        {"b", "999", AVMEDIA_TYPE_VIDEO, 999, true},
        {"ab", "64", AVMEDIA_TYPE_AUDIO, 64, true},
        {"ab", "64000", AVMEDIA_TYPE_AUDIO, 64000, false},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::string(item.Name) + "=" + item.Value);
        // Cleared per case, so the count covers only this Apply.
        log_.Clear();
        options_.Apply(item.Name, item.Value);
        EXPECT_EQ(Template(item.Type)->bit_rate, item.BitRate);
        EXPECT_EQ(log_.Count(llWarning, warning), item.Warned ? 1 : 0);
    }
}

TEST_F(GenericOptionsTest, BitRateNamesReachOnlyTheirOwnTemplate) {
    // The audio default is read rather than assumed, so the check below holds whatever the
    // library's default is.
    const std::int64_t audioDefault = Template(AVMEDIA_TYPE_AUDIO)->bit_rate;
    ASSERT_TRUE(options_.SetGeneric("b", "2000000"));
    EXPECT_EQ(Template(AVMEDIA_TYPE_VIDEO)->bit_rate, 2000000);
    EXPECT_EQ(Template(AVMEDIA_TYPE_AUDIO)->bit_rate, audioDefault);

    ASSERT_TRUE(options_.SetGeneric("ab", "96000"));
    EXPECT_EQ(Template(AVMEDIA_TYPE_AUDIO)->bit_rate, 96000);
    EXPECT_EQ(Template(AVMEDIA_TYPE_VIDEO)->bit_rate, 2000000);

    // No library option "abt": the prefix addresses the audio template's "bt".
    ASSERT_TRUE(options_.SetGeneric("abt", "4000"));
    EXPECT_EQ(Template(AVMEDIA_TYPE_AUDIO)->bit_rate_tolerance, 4000);
    EXPECT_NE(Template(AVMEDIA_TYPE_VIDEO)->bit_rate_tolerance, 4000);

    // Names are listed in the order they were set, as resolved: "ab" stays as given, while "abt"
    // is recorded as the "bt" it resolved to.
    EXPECT_EQ(options_.Generic().SetNames(), (std::vector<std::string>{"b", "ab", "bt"}));
}

TEST_F(GenericOptionsTest, ReportsRejectedValuesAndIgnoresUnknownNames) {
    // A known name with a value its option cannot parse is refused and logged as an error.
    EXPECT_FALSE(options_.SetGeneric("g", "many"));
    EXPECT_EQ(log_.Count(llError, "Invalid value \"many\" for option \"g\""), 1);

    log_.Clear();
    // Unknown names, and names or values that are only spaces, are refused without any log
    // message.
    EXPECT_FALSE(options_.SetGeneric("no_such_option", "1"));
    EXPECT_FALSE(options_.SetGeneric("  ", "1"));
    EXPECT_FALSE(options_.SetGeneric("g", "  "));
    EXPECT_TRUE(log_.Messages().empty());
    // None of the refused sets, including the bad "g" above, is recorded.
    EXPECT_TRUE(options_.Generic().SetNames().empty());
}

TEST_F(GenericOptionsTest, SetsContainerAndScalerOptions) {
    EXPECT_EQ(options_.Generic().ScalerFlags(), SWS_BICUBIC);
    ASSERT_TRUE(options_.SetGeneric("sws_flags", "bilinear"));
    EXPECT_EQ(options_.Generic().ScalerFlags(), SWS_BILINEAR);
    // Spaces around both the name and the value are trimmed before the lookup.
    ASSERT_TRUE(options_.SetGeneric(" packetsize ", " 2048 "));
    EXPECT_EQ(options_.Generic().FormatTemplate()->packet_size, 2048u);
}

TEST_F(GenericOptionsTest, DebugRaisesTheProcessLogLevel) {
    // TFFLogger is one process-wide instance, so the raised level outlasts this fixture.
    ASSERT_TRUE(options_.SetGeneric("debug", "pict"));
    EXPECT_EQ(TFFLogger::Instance().LogLevel(), llDebug);
}

// An option set by name reaches a new context only when its flags include the context's mask.
TEST_F(GenericOptionsTest, CopiesSetOptionsByFlagMask) {
    struct TCase {
        const char* Name;
        const char* Value;
        AVMediaType Type;  // AVMEDIA_TYPE_UNKNOWN: the container
        int Mask;
        bool Copied;
    };
    const TCase cases[] = {
        {"g", "7", AVMEDIA_TYPE_VIDEO, kVideoEncoderMask, true},
        {"g", "7", AVMEDIA_TYPE_VIDEO, kVideoDecoderMask, false},
        {"b", "3000000", AVMEDIA_TYPE_VIDEO, kVideoEncoderMask, true},
        {"skip_top", "2", AVMEDIA_TYPE_VIDEO, kVideoDecoderMask, true},
        {"skip_top", "2", AVMEDIA_TYPE_VIDEO, kVideoEncoderMask, false},
        {"cutoff", "12000", AVMEDIA_TYPE_AUDIO, kAudioEncoderMask, true},
        {"cutoff", "12000", AVMEDIA_TYPE_AUDIO, kAudioDecoderMask, false},
        {"ab", "96000", AVMEDIA_TYPE_AUDIO, kAudioEncoderMask, true},
        {"request_sample_fmt", "s16", AVMEDIA_TYPE_AUDIO, kAudioDecoderMask, true},
        {"request_sample_fmt", "s16", AVMEDIA_TYPE_AUDIO, kAudioEncoderMask, false},
        {"flags", "+bitexact", AVMEDIA_TYPE_SUBTITLE, kSubtitleEncoderMask, true},
        {"sub_charenc", "latin1", AVMEDIA_TYPE_SUBTITLE, kSubtitleEncoderMask, false},
        {"probesize", "5000", AVMEDIA_TYPE_UNKNOWN, kInputContainerMask, true},
        {"probesize", "5000", AVMEDIA_TYPE_UNKNOWN, kOutputContainerMask, false},
        {"packetsize", "1000", AVMEDIA_TYPE_UNKNOWN, kOutputContainerMask, true},
        {"packetsize", "1000", AVMEDIA_TYPE_UNKNOWN, kInputContainerMask, false},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::string(item.Name) + " with mask " + std::to_string(item.Mask));
        // A fresh TTaskOptions per case, so no earlier case's template changes leak into this one.
        TTaskOptions options;
        ASSERT_TRUE(options.SetGeneric(item.Name, item.Value));
        std::string set, fresh, copied;
        if (item.Type == AVMEDIA_TYPE_UNKNOWN) {
            // The untouched context supplies the library default to compare against.
            AVFormatOutputPtr untouched(avformat_alloc_context());
            AVFormatOutputPtr target(avformat_alloc_context());
            options.Generic().CopyFormatOptions(target.get(), item.Mask);
            set = OptionText(options.Generic().FormatTemplate(), item.Name);
            fresh = OptionText(untouched.get(), item.Name);
            copied = OptionText(target.get(), item.Name);
        } else {
            AVCodecContextPtr untouched = CodecContext(item.Type);
            AVCodecContextPtr target = CodecContext(item.Type);
            options.Generic().CopyCodecOptions(target.get(), item.Type, item.Mask);
            set = OptionText(options.Generic().CodecTemplate(item.Type), item.Name);
            fresh = OptionText(untouched.get(), item.Name);
            copied = OptionText(target.get(), item.Name);
        }
        // If the value equalled the default, the check below could not tell a copy from no copy.
        ASSERT_NE(set, fresh) << "the option must change the template";
        // For example "g"=7 reaches a video encoder context as 7, but a video decoder context
        // keeps the default, because the option's flags lack the decoder mask.
        EXPECT_EQ(copied, item.Copied ? set : fresh);
    }
}

// Options that moved into one encoder's or muxer's private class are checked when set and
// reach the encoder or output file when it is created.
TEST_F(GenericOptionsTest, KeepsPrivateOptionsForTheEncoder) {
    // Naming libx264 first lets the setter check coder and sc_threshold against that encoder's
    // private options when they are set.
    options_.Apply("vcodec", "libx264");
    ASSERT_TRUE(options_.SetGeneric("coder", "0"));
    ASSERT_TRUE(options_.SetGeneric("sc_threshold", "55"));
    EXPECT_FALSE(options_.SetGeneric("coder", "sometimes"));
    EXPECT_EQ(log_.Count(llError, "Invalid value \"sometimes\" for option \"coder\""), 1);

    AVCodecContextPtr encoder = CodecContext(AVMEDIA_TYPE_VIDEO, "libx264");
    // PrepareEncoder applies the kept private options to the encoder's priv_data.
    options_.PrepareEncoder(encoder.get());
    EXPECT_EQ(OptionInt(encoder->priv_data, "coder"), 0);
    EXPECT_EQ(OptionInt(encoder->priv_data, "sc_threshold"), 55);

    // An encoder without these options takes none of them, quietly.
    log_.Clear();
    AVCodecContextPtr other = CodecContext(AVMEDIA_TYPE_VIDEO, "mpeg4");
    // mpeg4 lacks these private options; they are skipped and nothing reaches the log's problems.
    options_.PrepareEncoder(other.get());
    EXPECT_TRUE(log_.Problems().empty());
}

TEST_F(GenericOptionsTest, KeepsPrivateOptionsForTheMuxer) {
    // Set before the muxer is named: kept for whichever muxer has it.
    ASSERT_TRUE(options_.SetGeneric("muxrate", "2000000"));
    // The muxer named here is gif, yet muxrate still reaches the vob context below: kept options
    // go to whichever muxer has them.
    options_.Apply("f", "gif");
    options_.Apply("loop_output", "3");
    options_.Apply("muxpreload", "0.3");

    AVFormatOutputPtr mpeg = OutputContext("vob");
    options_.PrepareOutput(mpeg.get());
    EXPECT_EQ(OptionInt(mpeg->priv_data, "muxrate"), 2000000);
    // muxpreload is given in seconds and lands in microseconds: 0.3 × 1,000,000 = 300000.
    EXPECT_EQ(OptionInt(mpeg->priv_data, "preload"), 300000);

    AVFormatOutputPtr gif = OutputContext("gif");
    options_.PrepareOutput(gif.get());
    EXPECT_EQ(OptionInt(gif->priv_data, "loop"), 3);
}

TEST_F(GenericOptionsTest, LoopsInputsWhoseDemuxerCanLoop) {
    // The loop value is passed only to demuxers with a "loop" option: image2 gets a dictionary
    // holding it, and wav gets no dictionary at all.
    options_.Apply("loop_input", "1");
    const AVDictionaryPtr image = options_.InputFormatOptions(av_find_input_format("image2"));
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(av_dict_get(image.get(), "loop", nullptr, 0)->value, "1");
    EXPECT_EQ(options_.InputFormatOptions(av_find_input_format("wav")), nullptr);
}

}  // namespace
}  // namespace zarvex
