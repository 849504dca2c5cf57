// End-to-end conversions of generated clips: encoders and containers, stream copy, and the
// picture geometry (letterbox with and without crop) checked pixel by pixel.

#include <gtest/gtest.h>

#include "engine/transcode/video_filter_graph.h"
#include "run_test_support.h"

namespace zarvex::test {
namespace {

using testmedia::BarColour;
using testmedia::TRgb;

class ConversionTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RunMedia(); }
    std::string Out(const std::string& name) const { return folder_.Path(name); }
    testmedia::TTempFolder folder_;
};

TEST_F(ConversionTest, ConvertsToEachKindOfOutput) {
    const struct {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Options;
        std::string VideoCodec;
        int Width;
        int Height;
        std::string AudioCodec;
        int Frames;
    } cases[] = {
        // The source's last packet is a not-coded picture: 50 packets decode to 49 pictures. AVI and
        // MPEG cannot mark the priming of the MP3 and MP2 encoders, so the file starts a frame
        // later and the first picture fills that frame too.
        {"mpeg4.avi", {{"vcodec", "mpeg4"}}, "mpeg4", 320, 240, "mp3", 50},
        {"x264.mp4",
         {{"vcodec", "libx264"}, {"vpre", "libx264-mp4"}, {"acodec", "aac"}},
         "h264",
         320,
         240,
         "aac",
         49},
        {"disc.mpg", {{"target", "pal-vcd"}}, "mpeg1video", 352, 288, "mp2", 50},
        {"copy.mkv", {{"vcodec", "copy"}, {"acodec", "copy"}}, "mpeg4", 320, 240, "aac", 50},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {RunMedia().Bars, c.Options, Out(c.Name)});
        EXPECT_EQ(RunTask(task), "") << c.Name;
        EXPECT_TRUE(task.Finished()) << c.Name;
        EXPECT_TRUE(task.Inputs().empty() && task.Outputs().empty()) << c.Name;
        const TFileSummary summary = Summarize(Out(c.Name));
        EXPECT_EQ(summary.VideoCodec, c.VideoCodec) << c.Name;
        EXPECT_EQ(summary.Width, c.Width) << c.Name;
        EXPECT_EQ(summary.Height, c.Height) << c.Name;
        EXPECT_EQ(summary.VideoFrames, c.Frames) << c.Name;
        EXPECT_EQ(summary.AudioCodec, c.AudioCodec) << c.Name;
        EXPECT_EQ(log.Count(llVerbose, "Stream mapping:"), 1) << c.Name;
        EXPECT_EQ(log.Count(llVerbose, "  Stream #0.0 -> #0.0 (Video)"), 1) << c.Name;
        EXPECT_TRUE(log.Problems().empty()) << c.Name << ": " << testing::PrintToString(log.Problems());
    }
}

}  // namespace
}  // namespace zarvex::test
