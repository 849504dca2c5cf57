// The packet loop and the video path over time: sync decisions, frame limit, cuts, time-stamp
// repair, size changes mid-stream, and the stop request and pause gate.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/transcode/video_sync.h"
#include "run_test_support.h"

namespace zarvex::test {
namespace {

using testmedia::BarColour;

class RunLoopTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RunMedia(); }
    std::string Out(const std::string& name) const { return folder_.Path(name); }
    testmedia::TTempFolder folder_;
};

// A held picture's slots once the next picture's time (or, for the last, its end) is known: every
// slot shows the latest picture whose time has come, never a later one.
TEST(VideoSyncTest, PlacesHeldPicturesByTheTable) {
    const struct {
        bool ConstantRate;
        double Held;
        double NextTarget;
        std::int64_t Next;
        bool Last;
        int Frames;
        std::int64_t From;
    } cases[] = {
        {true, 10.0, 11.0, 10, false, 1, 10},    // one slot each
        {true, 10.0, 13.0, 10, false, 3, 10},    // a gap: duplicated
        {true, 28.77, 29.97, 29, false, 1, 29},  // 25 to 29.97 fps: slot 29 is before the next one's time
        {true, 10.0, 9.9, 10, false, 0, 10},     // the next picture takes slot 10 itself: dropped
        {true, 9.0, 10.03, 10, false, 0, 10},    // within a time stamp's rounding of slot 10: the same
        {true, 9.5, 10.6, 9, false, 2, 9},       // the first picture also fills the slots before its time
        {true, 10.0, 12.2, 10, true, 3, 10},     // the last one lasts to its end,
        {true, 10.0, 10.0, 11, true, 1, 11},     // and shows at least once
        {false, 10.3, 11.3, 10, false, 1, 11},   // variable rate: waits for its own slot, the gap stays
        {false, 10.3, 10.9, 10, false, 0, 11},   // the next picture takes that slot: dropped
        {false, 8.0, 12.0, 10, false, 1, 10},    // late: the next free slot, never duplicated
        {false, 10.3, 10.3, 10, true, 1, 11},
    };
    for (const auto& c : cases) {
        const TVideoSyncDecision decision =
            PlaceHeldPicture(c.ConstantRate, c.Held, c.NextTarget, c.Next, c.Last);
        EXPECT_EQ(decision.Frames, c.Frames) << c.ConstantRate << " " << c.Held << " " << c.NextTarget;
        EXPECT_EQ(decision.Next, c.From) << c.ConstantRate << " " << c.Held << " " << c.NextTarget;
    }
    EXPECT_TRUE(ConstantRateSync(1, true));
    EXPECT_TRUE(ConstantRateSync(-1, false));
    EXPECT_FALSE(ConstantRateSync(-1, true));
    EXPECT_FALSE(ConstantRateSync(2, false));
}

TEST_F(RunLoopTest, FrameLimitIsExact) {
    TCustomFFmpeg task;
    Prepare(task, {RunMedia().Bars, {{"vframes", "10"}}, Out("ten.mkv")});
    ASSERT_EQ(RunTask(task), "");
    EXPECT_TRUE(task.Finished());
    EXPECT_EQ(Summarize(Out("ten.mkv")).VideoFrames, 10);
}

TEST_F(RunLoopTest, StartAndRecordingTimeCutOnTheInputTimeLine) {
    // 16 s at 5 frames/s; "ss" after the input is opened cuts on the output side.
    TCustomFFmpeg task;
    Prepare(task, {RunMedia().Long, {{"ss", "5"}, {"t", "10"}}, Out("cut.mkv")});
    ASSERT_EQ(RunTask(task), "");
    const std::vector<TPicture> pictures = DecodePictures(Out("cut.mkv"));
    ASSERT_EQ(pictures.size(), 50u);
    EXPECT_NEAR(pictures.front().Seconds, 0.0, 0.01);
    // Bar 0 shows the colour of second 5 first and of second 14 last.
    EXPECT_PRED2(Near, pictures.front().At(10, 60), BarColour(0, 5));
    EXPECT_PRED2(Near, pictures.back().At(10, 60), BarColour(0, 14));
}

TEST_F(RunLoopTest, TimeStampJumpComesOutContinuous) {
    const int sourceFrames = static_cast<int>(DecodePictures(RunMedia().Jump).size());
    for (const std::string name : {"jump.mkv", "jump.avi"}) {
        TCustomFFmpeg task;
        Prepare(task, {RunMedia().Jump, {{"vcodec", "mpeg4"}}, Out(name)});
        ASSERT_EQ(RunTask(task), "") << name;
        const TFileSummary summary = Summarize(Out(name));
        // Neither 20 s of duplicates (AVI) nor a 20 s gap (Matroska). AVI fills every frame: the
        // first picture (11 ms after the sound in the source) also shows in the frame before its
        // time and in the frame that the MP3 encoder's priming starts the file with.
        EXPECT_EQ(summary.VideoFrames, sourceFrames + (name == "jump.avi" ? 2 : 0)) << name;
        EXPECT_LT(summary.VideoSeconds - summary.FirstVideoTime, 2.2) << name;
    }
}

TEST_F(RunLoopTest, SizeChangeMidStreamIsFollowed) {
    for (const bool filters : {false, true}) {
        std::vector<std::pair<std::string, std::string>> options = {{"croptop", "20"}, {"cropbottom", "20"}};
        if (filters) options.push_back({"vf", "null"});
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {RunMedia().SizeSwap, options, Out("swap.mkv")});
        ASSERT_EQ(RunTask(task), "") << filters;
        EXPECT_EQ(log.Count(llQuiet, "Input Stream #0.0 frame size changed to 160x120, yuv420p"), 1)
            << filters;
        const std::vector<TPicture> pictures = DecodePictures(Out("swap.mkv"));
        ASSERT_EQ(pictures.size(), 50u) << filters;
        const TPicture& last = pictures.back();
        EXPECT_EQ(last.Width, 320);
        EXPECT_EQ(last.Height, 200);
        for (int bar = 0; bar < testmedia::BarCount; ++bar)
            EXPECT_PRED2(Near, last.At(bar * 40 + 20, 100), BarColour(bar, 0)) << filters << " bar " << bar;
    }
}

// Stops the run from the preview call point when the given frame is out.
class TStopAtFrame : public ITranscodeEvents {
public:
    TStopAtFrame(TRunControl& control, int frame) : control_(control), frame_(frame) {}
    int PreviewFlags() const override { return kPreviewBitmap; }
    void Preview(const AVFrame*, std::int64_t, int) override {
        if (++frames_ == frame_) control_.RequestStop();
    }

private:
    TRunControl& control_;
    const int frame_;
    int frames_ = 0;
};

TEST_F(RunLoopTest, StopDuringDuplicationEndsAfterTheCurrentCopy) {
    // 2.5 frames/s to 25: every picture is encoded ten times.
    TCustomFFmpeg task;
    TStopAtFrame events(task.Control(), 13);
    task.SetEvents(&events);
    Prepare(task, {RunMedia().Slow, {{"r", "25"}, {"vcodec", "mpeg4"}}, Out("dup.avi")});
    ASSERT_EQ(RunTask(task), "");
    EXPECT_FALSE(task.Finished());
    EXPECT_EQ(Summarize(Out("dup.avi")).VideoFrames, 13);
}

// Pauses the run at a frame and tells the test.
class TPauseAtFrame : public ITranscodeEvents {
public:
    TPauseAtFrame(TRunControl& control, int frame) : control_(control), frame_(frame) {}
    int PreviewFlags() const override { return kPreviewBitmap; }
    void Preview(const AVFrame*, std::int64_t, int) override {
        if (++frames_ != frame_) return;
        control_.Pause();
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = true;
        changed_.notify_all();
    }
    void Ended() {
        std::lock_guard<std::mutex> guard(lock_);
        ended_ = true;
        changed_.notify_all();
    }
    // False when the run ended without pausing.
    bool WaitForPause() {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return paused_ || ended_; });
        return paused_;
    }

private:
    TRunControl& control_;
    const int frame_;
    int frames_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
    bool paused_ = false;
    bool ended_ = false;
};

TEST_F(RunLoopTest, PausedRunWaitsAndAStopEndsIt) {
    TCustomFFmpeg task;
    TPauseAtFrame events(task.Control(), 5);
    task.SetEvents(&events);
    Prepare(task, {RunMedia().Bars, {{"an", "1"}, {"vcodec", "mpeg4"}}, Out("paused.mkv")});
    std::string error = "not run";
    std::thread worker([&] {
        error = RunTask(task);
        events.Ended();
    });
    EXPECT_TRUE(events.WaitForPause());
    // Nothing more is encoded while paused, so the stop finds the run at frame 5.
    task.Control().RequestStop();
    worker.join();
    EXPECT_EQ(error, "");
    EXPECT_FALSE(task.Finished());
    EXPECT_EQ(Summarize(Out("paused.mkv")).VideoFrames, 5);
}

}  // namespace
}  // namespace zarvex::test
