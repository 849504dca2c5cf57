// What a run tells its events receiver: progress records, the hook on private copies of decoded
// pictures, previews of encoded ones, and the inputs before they close.

#include <gtest/gtest.h>

#include <filesystem>

#include "run_test_support.h"

namespace zarvex::test {
namespace {

class TRecorder : public ITranscodeEvents {
public:
    bool ProgressConnected() const override { return true; }
    void Progress(const TProgressInfo& info) override { Reports.push_back(info); }
    bool HookConnected() const override { return true; }
    void Hook(AVFrame* picture, std::int64_t pts, int frameNumber) override {
        HookFrames.push_back(frameNumber);
        HookTimes.push_back(pts);
        // Whitens a 16x16 block at the right edge (the black bar): luma up, chroma neutral already.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                picture->data[0][y * picture->linesize[0] + picture->width - 16 + x] = 235;
    }
    int PreviewFlags() const override { return kPreviewWindow; }
    void Preview(const AVFrame*, std::int64_t pts, int) override { PreviewTimes.push_back(pts); }
    void InputClosing(int inputIndex) override { Closed.push_back(inputIndex); }

    std::vector<TProgressInfo> Reports;
    std::vector<int> HookFrames;
    std::vector<std::int64_t> HookTimes;
    std::vector<std::int64_t> PreviewTimes;
    std::vector<int> Closed;
};

TEST(RunEventsTest, EventsFollowTheConversion) {
    RunMedia();
    testmedia::TTempFolder folder;
    const std::string output = folder.Path("events.avi");
    TCustomFFmpeg task;
    TRecorder events;
    task.SetEvents(&events);
    task.SetProgressInterval(0);
    TLogCapture log(&task);
    Prepare(task, {RunMedia().Bars, {{"vcodec", "mpeg4"}}, output});
    ASSERT_EQ(RunTask(task), "");

    ASSERT_EQ(events.HookFrames.size(), 49u);
    for (std::size_t i = 0; i < events.HookFrames.size(); ++i) {
        EXPECT_EQ(events.HookFrames[i], static_cast<int>(i) + 1);
        EXPECT_EQ(events.HookTimes[i], static_cast<std::int64_t>(i) * 40000);
    }
    // Every encoded picture is previewed: the first one twice, as it also fills the frame that AVI
    // starts with for the MP3 encoder's priming.
    EXPECT_EQ(events.PreviewTimes.size(), 50u);
    EXPECT_EQ(events.Closed, std::vector<int>{0});

    // Reports start with the first picture; the last one is the final report.
    ASSERT_GE(events.Reports.size(), 2u);
    for (const TProgressInfo& report : events.Reports) {
        EXPECT_GE(report.FrameNumber, 1);
        EXPECT_EQ(report.TotalDuration, task.ExpectedDuration());
    }
    const TProgressInfo& last = events.Reports.back();
    EXPECT_EQ(last.FileIndex, -1);
    EXPECT_EQ(last.FrameNumber, 50);
    EXPECT_GT(last.Quality, 0.0f);
    EXPECT_EQ(last.TotalSize, static_cast<std::int64_t>(std::filesystem::file_size(output)));
    EXPECT_NEAR(static_cast<double>(last.CurrentDuration), 2.0e6, 0.05e6);
    EXPECT_NEAR(last.BitRate, last.TotalSize * 8 / (last.CurrentDuration / 1e6) / 1000, 0.5);
    // With a progress receiver the log gets only the final size line.
    int sizeLines = 0;
    for (const TLogged& logged : log.Messages())
        sizeLines += logged.Text.starts_with("video:") ? 1 : 0;
    EXPECT_EQ(sizeLines, 1);

    // The hook's paint reaches the output.
    const std::vector<TPicture> pictures = DecodePictures(output);
    ASSERT_FALSE(pictures.empty());
    EXPECT_PRED2(Near, pictures.back().At(312, 8), (testmedia::TRgb{235, 235, 235}));
    EXPECT_PRED2(Near, pictures.back().At(312, 120), testmedia::BarColour(7, 1));
}

}  // namespace
}  // namespace zarvex::test
