// Run preparation and release: maps and their refusals, stream copy refusals, codec open failures
// after the mapping report, two-pass log files, and which outputs are deleted afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "run_test_support.h"

namespace zarvex::test {
namespace {

namespace fs = std::filesystem;
using TOptions = std::vector<std::pair<std::string, std::string>>;

class RunSetupTest : public testing::Test {
protected:
    // Calling RunMedia() here builds the shared clips once, before the first test of the suite
    // runs, instead of inside whichever test asks for them first.
    static void SetUpTestSuite() { RunMedia(); }
    std::string Out(const std::string& name) const { return folder_.Path(name); }
    testmedia::TTempFolder folder_;
};

// Events that a connected component would have.
struct TConnected : ITranscodeEvents {
    bool Hook = false;
    int Preview = 0;
    bool HookConnected() const override { return Hook; }
    int PreviewFlags() const override { return Preview; }
};

// Each case applies its options after the input is opened and before the output is created,
// optionally adds an audio stream, and expects RunTask to return exactly the error text.
TEST_F(RunSetupTest, MapsAreCheckedAndTheRunFailsCleanly) {
    const struct {
        TOptions Options;  // after the input is opened
        bool ExtraAudio;   // a second audio stream added to the output
        std::string Error;
    } cases[] = {
        {{{"map", "0:0"}}, false, "Number of stream maps must match number of output streams"},
        {{{"map", "1:0"}, {"map", "0:1"}}, false, "Could not find input stream #1.0"},
        {{{"map", "0:0:0:5"}, {"map", "0:1"}}, false, "Could not find sync stream #0.5"},
        {{{"map", "0:1"}, {"map", "0:0"}},
         false,
         "Codec type mismatch for mapping #0.1 (Audio) -> #0.0 (Video)"},
        {{{"an", "1"}}, true, "Could not find input stream matching output stream #0.1 (Audio)"},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        // Long has no sound, so with -an the added audio stream has no input stream of its kind to
        // take, which is what the last case expects.
        const std::string input = c.ExtraAudio ? RunMedia().Long : RunMedia().Bars;
        Prepare(task, {input, c.Options, Out("mapped.mkv")});
        if (c.ExtraAudio) task.NewAudioStream(1);
        EXPECT_EQ(RunTask(task), c.Error);
        // After a refused map the task must not report itself finished, the output it created must
        // be removed, and its inputs must be closed.
        EXPECT_FALSE(task.Finished());
        // The output this task made stayed empty and is gone; the input is closed.
        EXPECT_FALSE(fs::exists(Out("mapped.mkv"))) << c.Error;
        EXPECT_TRUE(task.Inputs().empty()) << c.Error;
    }
}

// Two output streams may be fed by the same input stream; each case ends with three output
// streams, of which two share one source.
TEST_F(RunSetupTest, StreamsShareTheirSource) {
    const struct {
        TOptions Options;
        std::string Line;  // a mapping line the run logs
    } cases[] = {
        {{{"map", "0:0"}, {"map", "0:1"}, {"map", "0:0"}}, "  Stream #0.0 -> #0.2 (Video)"},
        // Without maps a second audio stream takes the only audio stream again.
        {{}, "  Stream #0.1 -> #0.2 (Audio)"},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {RunMedia().Bars, c.Options, Out("shared.mkv")});
        ApplyAll(task, {{"vcodec", "mpeg4"}, {"acodec", "mp2"}});
        // With maps, the third map needs a third video stream to pair with; without maps, the
        // added audio stream falls back to the only audio input, logged as #0.1 -> #0.2.
        if (c.Options.empty()) {
            task.NewAudioStream(1);
        } else {
            task.NewVideoStream(1);
        }
        ASSERT_EQ(RunTask(task), "") << c.Line;
        // The verbose mapping report must name the shared source exactly once.
        EXPECT_EQ(log.Count(llVerbose, c.Line), 1) << c.Line;
        const TFileSummary summary = Summarize(Out("shared.mkv"));
        EXPECT_EQ(summary.VideoStreams + summary.AudioStreams, 3) << c.Line;
    }
}

// Each case turns on one thing that needs decoded frames, through the events (Hook, Preview) or an
// option (-vhook, -vol), while the matching codec is set to copy.
TEST_F(RunSetupTest, StreamCopyIsRefusedWhereFramesWouldBeNeeded) {
    const struct {
        TOptions Options;
        bool Hook;
        int Preview;
        std::string Error;
    } cases[] = {
        {{{"vcodec", "copy"}},
         true,
         0,
         "-vcodec copy and CustomHook are incompatible (frames are not decoded)"},
        {{{"vcodec", "copy"}, {"vhook", ZARVEX_TEST_HOOK_MODULE}},
         false,
         0,
         "-vcodec copy and -vhook are incompatible (frames are not decoded)"},
        {{{"vcodec", "copy"}},
         false,
         kPreviewBitmap,
         "-vcodec copy and PostHooks are incompatible (frames are not decoded)"},
        {{{"acodec", "copy"}, {"vol", "512"}},
         false,
         0,
         "-acodec copy and -vol are incompatible (frames are not decoded)"},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        TConnected events;
        events.Hook = c.Hook;
        events.Preview = c.Preview;
        task.SetEvents(&events);
        Prepare(task, {RunMedia().Bars, c.Options, Out("copy.mkv")});
        EXPECT_EQ(RunTask(task), c.Error);
        // A refused copy leaves no output file behind.
        EXPECT_FALSE(fs::exists(Out("copy.mkv"))) << c.Error;
    }
}

TEST_F(RunSetupTest, CodecOpenFailuresFollowTheMappingReport) {
    const char* encoderText =
        "Error while opening encoder for output stream #0.0 (Video) - maybe incorrect parameters such as "
        "bit_rate, "
        "rate, width or height. Please check error log message to find out more detail information.";
    const struct {
        TOptions Options;
        // AV_CODEC_ID_PROBE marks "leave the decoder as opened"; any other id is written into the
        // opened decoder context before the run.
        AVCodecID DecoderId;  // AV_CODEC_ID_PROBE: the decoder as opened
        std::string Error;
    } cases[] = {
        // H.263 takes only its standard picture sizes.
        {{{"vcodec", "h263"}}, AV_CODEC_ID_PROBE, encoderText},
        // A decoder context whose codec id no longer matches its decoder cannot be opened.
        {{}, AV_CODEC_ID_H264, "Error while opening decoder for input stream #0.0 (Video)"},
        {{}, AV_CODEC_ID_NONE, "Decoder (codec id 0) not found for input stream #0.0 (Video)"},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {RunMedia().Bars, c.Options, Out("open.avi")});
        // The change is made after Prepare, so the decoder open that fails happens inside RunTask,
        // after the mapping report.
        if (c.DecoderId != AV_CODEC_ID_PROBE) task.Inputs()[0].Streams[0].Decoder->codec_id = c.DecoderId;
        EXPECT_EQ(RunTask(task), c.Error);
        const std::vector<TLogged> messages = log.Messages();
        const auto mapping =
            std::find(messages.begin(), messages.end(), TLogged{llVerbose, "Stream mapping:"});
        const auto error = std::find(messages.begin(), messages.end(), TLogged{llError, c.Error});
        // Both iterators come from the same vector; if the error was never logged, error is end()
        // and this check alone would pass, which is why the next check is needed.
        EXPECT_LT(mapping, error) << c.Error;
        EXPECT_NE(error, messages.end()) << c.Error;
        EXPECT_FALSE(fs::exists(Out("open.avi"))) << c.Error;
    }
}

// The first run fails because one map is given for an output with more streams; the check is only
// that the file written beforehand survives.
TEST_F(RunSetupTest, OnlyEmptyFilesThisTaskCreatedAreDeleted) {
    // The file was there before: it stays, even though the failed run left it empty.
    std::ofstream(Out("kept.avi")) << "old";
    TCustomFFmpeg task;
    Prepare(task, {RunMedia().Bars, {{"map", "0:0"}}, Out("kept.avi")});
    EXPECT_NE(RunTask(task), "");
    EXPECT_TRUE(fs::exists(Out("kept.avi")));

    // Writing to a device never deletes it.
    TCustomFFmpeg device;
    // /dev/null is given as the output path, and -f avi is set explicitly for it.
    Prepare(device, {RunMedia().Bars, {{"map", "0:0"}, {"f", "avi"}}, "/dev/null"});
    EXPECT_NE(RunTask(device), "");
    EXPECT_TRUE(fs::exists("/dev/null"));
}

// Pass 1 must write ffmpeg2pass-0.log into the output's folder, and pass 2 must read it and
// produce every frame.
TEST_F(RunSetupTest, TwoPassLogsLieBesideTheOutput) {
    for (const std::string codec : {"mpeg4", "libx264"}) {
        const std::string log = Out("ffmpeg2pass-0.log");
        TCustomFFmpeg first;
        Prepare(first, {RunMedia().Bars,
                        {{"vcodec", codec}, {"b", "400000"}, {"an", "1"}, {"pass", "1"}},
                        Out("pass1.mkv")});
        ASSERT_EQ(RunTask(first), "") << codec;
        ASSERT_TRUE(fs::exists(log)) << codec;
        EXPECT_GT(fs::file_size(log), 0u) << codec;

        TCustomFFmpeg second;
        // This capture is not bound to the task; its problems are printed only if pass 2 fails.
        TLogCapture capture;
        Prepare(second, {RunMedia().Bars,
                         {{"vcodec", codec}, {"b", "400000"}, {"an", "1"}, {"pass", "2"}},
                         Out("pass2.mkv")});
        ASSERT_EQ(RunTask(second), "") << codec << testing::PrintToString(capture.Problems());
        EXPECT_EQ(Summarize(Out("pass2.mkv")).VideoFrames, 49) << codec;
        // Removing the log makes the exists check of the next codec prove that its own first pass
        // wrote it, not the previous one.
        fs::remove(log);
    }
}

// mpeg4 packets are not H.264, so the filter fails; without -xerror the failure is logged once and
// the frames still reach the output, with it the run ends with that text.
TEST_F(RunSetupTest, FailingBitstreamFilterIsReportedAndSkippedUnlessFatal) {
    const std::string text =
        "h264_mp4toannexb failed for stream 0, codec mpeg4: Invalid data found when processing input";
    for (const bool fatal : {false, true}) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        TOptions options = {{"vcodec", "mpeg4"}, {"vbsf", "h264_mp4toannexb"}};
        // -xerror takes no value, so it is applied with an empty one.
        if (fatal) options.push_back({"xerror", ""});
        // The chain is taken when the stream is made, so it goes before the output.
        ASSERT_TRUE(task.OpenInput(RunMedia().Bars));
        ApplyAll(task, options);
        ASSERT_GT(task.CreateOutput(Out("bsf.mkv"), false), 0);
        EXPECT_EQ(RunTask(task), fatal ? text : "");
        if (!fatal) {
            EXPECT_EQ(log.Count(llError, text), 1);
            EXPECT_EQ(Summarize(Out("bsf.mkv")).VideoFrames, 49);
        }
    }
}

// The cut file still converts, but it must give exactly one problem saying where it ended and how
// long it should have been.
TEST_F(RunSetupTest, CutInputDoesNotEndLikeAWholeOne) {
    TCustomFFmpeg task;
    TLogCapture log(&task);
    Prepare(task, {RunMedia().Truncated, {}, Out("truncated.mkv")});
    EXPECT_EQ(RunTask(task), "");
    const std::vector<std::string> problems = log.Problems();
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    // Only the whole seconds of the end position are fixed here; the rest of that time is left
    // open, while the full length 00:00:02.003 is checked exactly.
    EXPECT_TRUE(problems[0].starts_with(RunMedia().Truncated + ": End of file at 00:00:00.")) << problems[0];
    EXPECT_TRUE(problems[0].ends_with(" of 00:00:02.003 (the file is incomplete)")) << problems[0];
}

}  // namespace
}  // namespace zarvex::test
