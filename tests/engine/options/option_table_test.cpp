/*
 * Tests the option table behind TTaskOptions::Apply. It checks each named option's parsing and its
 * refusal texts, and the logging of options that are accepted but only reported. It also covers
 * how per-input, per-output and per-stream settings gather in TOptionState and are handed out,
 * then reset, by the Take calls. The fixture connects a fake host, so options that query or notify
 * the task can be observed: counting output files, adding streams, reporting the expected
 * duration. Refusals are read as exception messages through RefusalOf. Names the table does not
 * know fall through to the generic setter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/options/task_options.h"
#include "engine/services/ffmpeg_exception.h"
#include "options_test_support.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex {
namespace {

using test::RefusalOf;
using test::TFakeHost;
using test::TLogCapture;

class OptionTableTest : public testing::Test {
protected:
    TLogCapture log_;
    TFakeHost host_;
    // host_ is declared before options_, so it exists before options_ takes its address.
    TTaskOptions options_{&host_};
    // Bound to state inside options_, so it must be declared after options_.
    TOptionState& state_ = options_.State();
};

// Builds 64 comma-separated coefficients of 16 with a single 0 at index zeroAt; for example zeroAt
// 5 gives "16,16,16,16,16,0,16,…".
std::string SixtyFourCoefficients(int zeroAt) {
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += (i ? "," : "") + std::to_string(i == zeroAt ? 0 : 16);
    return text;
}

TEST_F(OptionTableTest, RefusesWithTheOptionsOwnTexts) {
    struct TCase {
        const char* Name;
        std::string Value;
        std::string Refusal;
    };
    const std::string syntax = "required syntax is \"index:value\"";
    // Each row pairs a value with the exact message its option throws. The inter_matrix row shows
    // that a zero coefficient is refused, with its position counted from 0.
    const TCase cases[] = {
        {"threads", "4", "TODO: option - threads"},
        {"padtop", "8", "Please use vfilters=pad"},
        {"padbottom", "8", "Please use vfilters=pad"},
        {"padleft", "8", "Please use vfilters=pad"},
        {"padright", "8", "Please use vfilters=pad"},
        {"padcolor", "000000", "Please use vfilters=pad"},
        {"qscale", "0", "qscale must be > 0.0 and <= 255"},
        {"qscale", "256", "qscale must be > 0.0 and <= 255"},
        {"qscale", "nan", "qscale must be > 0.0 and <= 255"},
        {"pass", "3", "pass number can be only 1 or 2"},
        {"r", "fast", "Incorrect frame rate"},
        {"r", "0", "Incorrect frame rate"},
        {"s", "640x", "Incorrect frame size"},
        {"aspect", "16:0", "Incorrect aspect ratio specification."},
        {"aspect", "wide", "Incorrect aspect ratio specification."},
        {"aspect", "-4:3", "Incorrect aspect ratio specification."},
        {"aspect", "-1.5", "Incorrect aspect ratio specification."},
        {"pix_fmt", "yuv999p", "Unknown pixel format requested: yuv999p"},
        {"metadata", "title", "Missing ="},
        {"vtag", "XVI", "video tag parameter must be 4 chars"},
        {"atag", "mp4a1", "audio tag parameter must be 4 chars"},
        {"stag", "", "subtitle tag parameter must be 4 chars"},
        {"streamid", "1:", "Invalid value \"1:\" for option \"streamid\", " + syntax},
        {"streamid", ":301", "Invalid value \":301\" for option \"streamid\", " + syntax},
        {"streamid", "20:1", "stream index over MAX_STREAMS(20)"},
        {"streamid", "-1:1", "stream index over MAX_STREAMS(20)"},
        {"itsscale", "20:0.5", "stream index over MAX_STREAMS(20)"},
        {"itsscale", "-1:0.5", "stream index over MAX_STREAMS(20)"},
        {"vbsf", "no_such_bsf=x", "Unknown bitstream filter no_such_bsf=x"},
        {"target", "pal-laserdisc", "Unknown target type"},
        {"t", "soon", "Invalid duration specification for t: soon"},
        {"ss", "1:xx", "Invalid duration specification for ss: 1:xx"},
        {"timestamp", "someday", "Invalid date specification for timestamp: someday"},
        {"newvideo", "", "At least one output file must be specified"},
        {"newaudio", "", "At least one output file must be specified"},
        {"newsubtitle", "", "At least one output file must be specified"},
        {"intra_matrix", "8,8", "Syntax error in matrix \"8,8\" at coeff 1"},
        {"inter_matrix", SixtyFourCoefficients(5),
         "Syntax error in matrix \"" + SixtyFourCoefficients(5) + "\" at coeff 5"},
        {"vsync", "auto", "'auto' is not a valid integer value"},
        {"muxdelay", "0,7", "'0,7' is not a valid floating point value"},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::string(item.Name) + "=" + item.Value);
        // Built per case without a host, so each refusal comes from one Apply on untouched state.
        TTaskOptions options;
        // RefusalOf runs the call and returns the message of the exception it throws.
        EXPECT_EQ(RefusalOf([&] { options.Apply(item.Name, item.Value); }), item.Refusal);
    }
}

TEST_F(OptionTableTest, AcceptsAndOnlyLogsTheInformationalOptions) {
    struct TCase {
        const char* Name;
        TLogLevel Level;
        const char* Message;
    };
    // Each of these options takes any value without throwing and logs one line; only timelimit
    // logs it as a warning.
    const TCase cases[] = {
        {"L", llInfo, "Do nothing: option - L"},
        {"h", llInfo, "Do nothing: option - h"},
        {"version", llInfo, "Do nothing: option - version"},
        {"formats", llInfo, "Do nothing: option - formats"},
        {"protocols", llInfo, "Do nothing: option - protocols"},
        {"i", llInfo, "Do nothing: option - i"},
        {"y", llInfo, "Do nothing: option - y"},
        {"benchmark", llInfo, "Do nothing: option - benchmark"},
        {"timelimit", llWarning, "Warning: -timelimit not implemented on Windows"},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(item.Name);
        log_.Clear();
        EXPECT_NO_THROW(options_.Apply(item.Name, "1"));
        EXPECT_EQ(log_.Count(item.Level, item.Message), 1);
    }
}

TEST_F(OptionTableTest, PgmYuvBecomesImage2) {
    // The deprecated name is replaced by image2, and a compatibility flag and an info message are
    // recorded.
    options_.Apply("f", "pgmyuv");
    EXPECT_EQ(state_.FormatName, "image2");
    EXPECT_TRUE(state_.PgmYuvCompat);
    EXPECT_EQ(log_.Count(llInfo, "pgmyuv format is deprecated, use image2"), 1);
}

TEST_F(OptionTableTest, ParsesValuesAsTheirOptionsDefine) {
    // Both forms give the same ratio: 16/9 ≈ 1.77778, within 1e-4 of 1.7777.
    options_.Apply("aspect", "16:9");
    const double ratio = state_.FrameAspectRatio;
    options_.Apply("aspect", "1.7777");
    EXPECT_NEAR(state_.FrameAspectRatio, ratio, 1e-4);

    // 255 is the top of the accepted range; 0 and 256 are refused in the table above.
    options_.Apply("qscale", "255");
    EXPECT_EQ(state_.VideoQScale, 255);

    options_.Apply("ar", "48000");
    options_.Apply("ar", "0");  // not above 0: ignored
    // -1 is not taken either, so Channels keeps the 2 it started with.
    options_.Apply("ac", "-1");
    EXPECT_EQ(state_.SampleRate, 48000);
    EXPECT_EQ(state_.Channels, 2);

    // vn takes its value into account, while copyts does not, so "0" leaves video enabled but
    // turns timestamp copying on.
    options_.Apply("vn", "0");
    options_.Apply("copyts", "0");  // switched on whatever the value
    EXPECT_FALSE(state_.VideoDisabled);
    EXPECT_TRUE(state_.CopyTimestamps);

    options_.Apply("vtag", "DIVX");
    // The four characters are packed with the first in the lowest byte.
    EXPECT_EQ(state_.VideoCodecTag, 'D' | 'I' << 8 | 'V' << 16 | 'X' << 24);

    options_.Apply("streamid", "1:301");
    EXPECT_EQ(state_.StreamIds[1], 301);

    options_.Apply("itsscale", "3:0.5");
    EXPECT_EQ(state_.InputTsScale[3], 0.5);

    options_.Apply("t", "00:01:02.5");
    // 00:01:02.5 is 62.5 seconds, kept in microseconds: 62,500,000. The host is given the same
    // expected duration.
    EXPECT_EQ(state_.RecordingTime, 62'500'000);
    EXPECT_EQ(host_.ExpectedDuration, 62'500'000);

    options_.Apply("timestamp", "2010-05-01T10:00:00Z");
    // The date is read as UTC and kept in seconds since the Unix epoch, not in microseconds.
    EXPECT_EQ(state_.OutputTimestamp, 1'272'708'000);

    // "copy" turns on stream copy instead of naming a codec, so the codec name is empty.
    options_.Apply("vcodec", "copy");
    EXPECT_TRUE(state_.VideoStreamCopy);
    EXPECT_EQ(state_.VideoCodecName, "");
}

TEST_F(OptionTableTest, MetadataKeepsEverythingAfterTheFirstEqualsSign) {
    // The split is at the first '=', so the value keeps later '=' signs, and "comment=" stores an
    // empty value.
    options_.Apply("metadata", "title=a=b");
    options_.Apply("metadata", "comment=");
    ASSERT_EQ(state_.Metadata.size(), 2u);
    EXPECT_EQ(state_.Metadata[0].Key, "title");
    EXPECT_EQ(state_.Metadata[0].Value, "a=b");
    EXPECT_EQ(state_.Metadata[1].Value, "");
}

TEST_F(OptionTableTest, MapsReadIntegersAsTheCLibraryDoes) {
    // The numbers are read with base detection, so "0x1" is 1 and "010" is octal 8.
    options_.Apply("map", "0x1:010");  // hex and octal
    // Any non-digit separates the numbers: "1.2" maps file 1, stream 2.
    options_.Apply("map", "1.2");      // any separator
    // A third and fourth number give the sync stream, here file 2, stream 3.
    options_.Apply("map", "0:1:2:3");  // with the sync stream
    options_.Apply("map_meta_data", "1:0");
    ASSERT_EQ(state_.StreamMaps.size(), 3u);
    const TStreamMap& first = state_.StreamMaps[0];
    EXPECT_EQ(first.FileIndex, 1);
    EXPECT_EQ(first.StreamIndex, 8);
    EXPECT_EQ(first.SyncFileIndex, 1);  // without a sync part, the mapped stream itself
    EXPECT_EQ(first.SyncStreamIndex, 8);
    EXPECT_EQ(state_.StreamMaps[1].StreamIndex, 2);
    EXPECT_EQ(state_.StreamMaps[2].SyncFileIndex, 2);
    EXPECT_EQ(state_.StreamMaps[2].SyncStreamIndex, 3);
    ASSERT_EQ(state_.MetaDataMaps.size(), 1u);
    EXPECT_EQ(state_.MetaDataMaps[0].OutFileIndex, 1);
    EXPECT_EQ(state_.MetaDataMaps[0].InFileIndex, 0);
}

TEST_F(OptionTableTest, RefusesMapsBeyondTheLimits) {
    // Exactly kMaxStreamMaps maps are accepted; the next one throws and the list keeps its size.
    for (int i = 0; i < kMaxStreamMaps; ++i)
        options_.Apply("map", "0:0");
    EXPECT_THROW(options_.Apply("map", "0:0"), FFmpegException);
    EXPECT_EQ(state_.StreamMaps.size(), static_cast<std::size_t>(kMaxStreamMaps));

    for (int i = 0; i < kMaxMetaDataMaps; ++i)
        options_.Apply("map_meta_data", "0:0");
    EXPECT_THROW(options_.Apply("map_meta_data", "0:0"), FFmpegException);
    EXPECT_EQ(state_.MetaDataMaps.size(), static_cast<std::size_t>(kMaxMetaDataMaps));
}

TEST_F(OptionTableTest, CropTakesBandsOffTheCurrentFrameSize) {
    // Cropping subtracts from these current sizes, so they must be set before the crop options.
    state_.FrameWidth = 640;  // as opening the input sets them
    state_.FrameHeight = 480;
    options_.Apply("croptop", "8");
    // 480 - 8 = 472; the bottom band then takes it to 464.
    EXPECT_EQ(state_.FrameHeight, 472);
    EXPECT_EQ(state_.CropTop, 8);
    EXPECT_EQ(log_.Count(llWarning, "CropTop is deprecated in favor of the crop avfilter"), 1);
    options_.Apply("cropbottom", "8");
    EXPECT_EQ(state_.FrameHeight, 464);
    options_.Apply("cropleft", "0");  // not above 0: ignored
    EXPECT_EQ(state_.FrameWidth, 640);

    // A band as large as the current size, 464 against a height of 464, is refused.
    EXPECT_EQ(RefusalOf([&] { options_.Apply("croptop", "464"); }),
              "Vertical crop dimensions are outside the range of the original image.\n"
              "Remember to crop first and scale second.");
    // Likewise 640 against a width of 640.
    EXPECT_EQ(RefusalOf([&] { options_.Apply("cropright", "640"); }),
              "Horizontal crop dimensions are outside the range of the original image.\n"
              "Remember to crop first and scale second.");

    // In order: a size given after the crop replaces the cropped one.
    options_.Apply("s", "320x240");
    EXPECT_EQ(state_.FrameHeight, 240);
}

TEST_F(OptionTableTest, MatricesTakeSixtyFourPositiveCoefficients) {
    std::string text;
    for (int i = 1; i <= 64; ++i)
        text += (i > 1 ? "," : "") + std::to_string(i);
    // Coefficients 1 to 64 are kept in the order given.
    options_.Apply("intra_matrix", text);
    ASSERT_TRUE(state_.IntraMatrix.has_value());
    EXPECT_EQ((*state_.IntraMatrix)[0], 1);
    EXPECT_EQ((*state_.IntraMatrix)[63], 64);
    EXPECT_FALSE(state_.InterMatrix.has_value());
}

TEST_F(OptionTableTest, NextInputUsesUpItsSettings) {
    options_.Apply("f", "avi");
    options_.Apply("ss", "5");
    options_.Apply("programid", "3");
    options_.Apply("vcodec", "h264");
    options_.Apply("acodec", "aac");
    options_.Apply("scodec", "srt");
    options_.Apply("itsscale", "0:2");

    // Taking the input settings hands over everything gathered so far and resets it for the next
    // input.
    const TInputSettings input = options_.TakeInputSettings();
    EXPECT_EQ(input.FormatName, "avi");
    // ss 5 seconds is kept in microseconds: 5,000,000.
    EXPECT_EQ(input.StartTime, 5'000'000);
    EXPECT_EQ(input.ProgramId, 3);
    EXPECT_EQ(input.VideoCodecName, "h264");
    EXPECT_EQ(input.AudioCodecName, "aac");
    EXPECT_EQ(input.SubtitleCodecName, "srt");
    EXPECT_EQ(input.TsScale[0], 2);

    // The first take reset the state, so the next input gets only defaults.
    const TInputSettings next = options_.TakeInputSettings();
    EXPECT_EQ(next.FormatName, "");
    EXPECT_EQ(next.StartTime, 0);
    EXPECT_EQ(next.ProgramId, 0);
    EXPECT_EQ(next.VideoCodecName, "");
    EXPECT_EQ(next.TsScale[0], 0);
}

TEST_F(OptionTableTest, NextOutputUsesUpFormatMetadataAndStreamIds) {
    options_.Apply("f", "matroska");
    options_.Apply("metadata", "title=One");
    options_.Apply("metadata", "genre=Two");
    options_.Apply("streamid", "0:7");

    // Format, metadata and stream ids go to this output and are reset for the next one.
    const TOutputSettings output = options_.TakeOutputSettings();
    EXPECT_EQ(output.FormatName, "matroska");
    ASSERT_EQ(output.Metadata.size(), 2u);
    EXPECT_EQ(output.Metadata[1].Value, "Two");
    EXPECT_EQ(output.StreamIds[0], 7);

    const TOutputSettings next = options_.TakeOutputSettings();
    EXPECT_EQ(next.FormatName, "");
    EXPECT_TRUE(next.Metadata.empty());
    EXPECT_EQ(next.StreamIds[0], 0);
}

TEST_F(OptionTableTest, NextStreamOfAKindUsesUpThatKindsSettings) {
    options_.Apply("vcodec", "mpeg4");
    options_.Apply("vcodec", "libx264");  // the later name wins
    options_.Apply("pix_fmt", "yuv422p");
    options_.Apply("vbsf", "h264_mp4toannexb");
    options_.Apply("acodec", "copy");
    options_.Apply("absf", "aac_adtstoasc");
    // absf "=ignored" and the empty sbsf add no filter, as the counts below show.
    options_.Apply("absf", "=ignored");
    options_.Apply("sbsf", "");

    const TStreamSettings video = options_.TakeStreamSettings(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(video.CodecName, "libx264");
    EXPECT_FALSE(video.StreamCopy);
    EXPECT_EQ(video.PixelFormat, AV_PIX_FMT_YUV422P);
    ASSERT_EQ(video.BitstreamFilters.size(), 1u);
    EXPECT_STREQ(video.BitstreamFilters[0].Filter->name, "h264_mp4toannexb");

    // Taking the video stream leaves the audio settings alone.
    EXPECT_TRUE(state_.AudioStreamCopy);
    const TStreamSettings audio = options_.TakeStreamSettings(AVMEDIA_TYPE_AUDIO);
    EXPECT_TRUE(audio.StreamCopy);
    EXPECT_EQ(audio.BitstreamFilters.size(), 1u);
    EXPECT_TRUE(options_.TakeStreamSettings(AVMEDIA_TYPE_SUBTITLE).BitstreamFilters.empty());

    // Taking a kind resets it: the second video and audio takes see only defaults.
    const TStreamSettings nextVideo = options_.TakeStreamSettings(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(nextVideo.CodecName, "");
    EXPECT_EQ(nextVideo.PixelFormat, AV_PIX_FMT_NONE);
    EXPECT_TRUE(nextVideo.BitstreamFilters.empty());
    EXPECT_FALSE(options_.TakeStreamSettings(AVMEDIA_TYPE_AUDIO).StreamCopy);
}

TEST_F(OptionTableTest, NewStreamsGoToTheLastOutputFile) {
    // With one output file the new-stream options are forwarded to the host in order instead of
    // being refused.
    host_.Outputs = 1;
    options_.Apply("newaudio", "");
    options_.Apply("newvideo", "");
    options_.Apply("newsubtitle", "");
    EXPECT_EQ(host_.NewStreams,
              (std::vector<AVMediaType>{AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_SUBTITLE}));
}

TEST_F(OptionTableTest, OtherNamesGoToTheGenericSetterAndNeverFail) {
    options_.Apply("g", "12");
    EXPECT_EQ(options_.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO)->gop_size, 12);
    // Apply discards the generic setter's failure, so unknown names and bad values do not throw.
    EXPECT_NO_THROW(options_.Apply("no_such_option", "1"));
    EXPECT_NO_THROW(options_.Apply("g", "twelve"));
}

TEST_F(OptionTableTest, ListsLogTheLibrariesFormatTables) {
    // "list" logs one line per pixel format descriptor plus one more, and selects no format.
    options_.Apply("pix_fmt", "list");
    int pixelFormats = 0;
    for (const AVPixFmtDescriptor* d = av_pix_fmt_desc_next(nullptr); d; d = av_pix_fmt_desc_next(d))
        ++pixelFormats;
    EXPECT_EQ(log_.Messages().size(), static_cast<std::size_t>(pixelFormats + 1));
    EXPECT_EQ(state_.PixelFormat, AV_PIX_FMT_NONE);

    log_.Clear();
    options_.Apply("sample_fmt", "list");
    // The sample format list logs AV_SAMPLE_FMT_NB + 1 lines, and a real name is still taken
    // afterwards.
    EXPECT_EQ(log_.Messages().size(), static_cast<std::size_t>(AV_SAMPLE_FMT_NB + 1));
    options_.Apply("sample_fmt", "s16");
    EXPECT_EQ(state_.SampleFormat, AV_SAMPLE_FMT_S16);
}

TEST_F(OptionTableTest, LogLevelIsProcessWide) {
    // The level is set on the process-wide logger instance, so it outlasts this fixture.
    options_.Apply("loglevel", "error");
    EXPECT_EQ(TFFLogger::Instance().LogLevel(), llError);
}

TEST_F(OptionTableTest, VStatsNamesAFileInTheProgramFolderByTime) {
    // An empty value makes the option build a file name in the running executable's folder, read
    // here through /proc/self/exe.
    options_.Apply("vstats", "");
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    ASSERT_EQ(state_.VStatsFileName.compare(0, folder.size(), folder), 0) << state_.VStatsFileName;
    // The name is "vstats_", six digits and ".log".
    EXPECT_TRUE(
        std::regex_match(state_.VStatsFileName.substr(folder.size()), std::regex(R"(vstats_\d{6}\.log)")))
        << state_.VStatsFileName;
}

}  // namespace
}  // namespace zarvex
