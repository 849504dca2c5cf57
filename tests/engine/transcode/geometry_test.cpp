// Picture geometry: letterbox and crop through the filter chain (the job builder's old crop order
// included) and through the legacy crop bands, checked by probing and by pixels.

#include <gtest/gtest.h>

#include "engine/transcode/video_filter_graph.h"
#include "run_test_support.h"

namespace zarvex::test {
namespace {

using testmedia::BarColour;
using testmedia::TRgb;

class GeometryTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RunMedia(); }
    testmedia::TTempFolder folder_;
};

TEST_F(GeometryTest, OldCropEntriesAreRewrittenWithNamedArguments) {
    const struct {
        std::string Chain;
        std::string Expected;
    } cases[] = {
        {"crop=80:0:560:360", "crop=w=560:h=360:x=80:y=0"},
        {"crop=80:0:560:360,scale=320:180,pad=320:240:0:30",
         "crop=w=560:h=360:x=80:y=0,scale=320:180,pad=320:240:0:30"},
        {"hflip, crop=2:4:100:50", "hflip,crop=w=100:h=50:x=2:y=4"},
        // Anything but four plain numbers is today's syntax already.
        {"crop=w=100:h=50", "crop=w=100:h=50"},
        {"crop=100:50", "crop=100:50"},
        {"crop=in_w-2:in_h:1:0", "crop=in_w-2:in_h:1:0"},
        {"pad=320:240:0:30", "pad=320:240:0:30"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RewriteLegacyCrop(c.Chain), c.Expected) << c.Chain;
}

TEST_F(GeometryTest, LetterboxAndCropComeOutWhereTheyShould) {
    const struct {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Options;
        int Width;
        int Height;
        int Border;    // black rows above and below the picture
        int FirstBar;  // the source's bar at the left edge
        int Bars;      // bars across the picture
    } cases[] = {
        {"letterbox",
         {{"aspect", "320:180"}, {"s", "320x180"}, {"vf", "pad=320:240:0:30"}},
         320,
         240,
         30,
         0,
         8},
        // The job builder's chain: the crop in the old left:top:width:height order.
        {"letterbox and crop",
         {{"aspect", "320:180"}, {"vf", "crop=80:0:560:360,scale=320:180,pad=320:240:0:30"}},
         320,
         240,
         30,
         1,
         7},
        {"crop bands", {{"cropleft", "80"}, {"s", "280x180"}}, 280, 180, 0, 1, 7},
        {"crop bands in filter mode",
         {{"cropleft", "80"}, {"s", "280x180"}, {"vf", "null"}},
         280,
         180,
         0,
         1,
         7},
    };
    for (const auto& c : cases) {
        const std::string output = folder_.Path("geometry.mkv");
        TCustomFFmpeg task;
        Prepare(task, {RunMedia().Wide, c.Options, output});
        ASSERT_EQ(RunTask(task), "") << c.Name;
        const TFileSummary summary = Summarize(output);
        EXPECT_EQ(summary.Width, c.Width) << c.Name;
        EXPECT_EQ(summary.Height, c.Height) << c.Name;
        const std::vector<TPicture> pictures = DecodePictures(output);
        ASSERT_FALSE(pictures.empty()) << c.Name;
        const TPicture& picture = pictures.front();
        for (int bar = 0; bar < c.Bars; ++bar) {
            const int x = (2 * bar + 1) * c.Width / (2 * c.Bars);
            EXPECT_PRED2(Near, picture.At(x, c.Height / 2), BarColour(c.FirstBar + bar, 0))
                << c.Name << ", bar " << bar;
        }
        if (c.Border > 0) {
            EXPECT_PRED2(Near, picture.At(c.Width / 2, c.Border / 2), (TRgb{0, 0, 0})) << c.Name;
            EXPECT_PRED2(Near, picture.At(c.Width / 2, c.Height - c.Border / 2), (TRgb{0, 0, 0})) << c.Name;
            EXPECT_FALSE(Near(picture.At(c.Width / 8, c.Border + 2), TRgb{0, 0, 0})) << c.Name;
        }
    }
}

// Sizes no encoder takes are said in words, not as the filters' "Invalid data".
TEST_F(GeometryTest, AFrameSizeBeyondTheEncodersIsRefusedInWords) {
    TCustomFFmpeg task;
    Prepare(task, {RunMedia().Wide, {{"s", "100000x100000"}}, folder_.Path("huge.mkv")});
    EXPECT_EQ(RunTask(task),
              "The frame size 100000x100000 is more than the encoders take (at most 16384x16384)");
}
}  // namespace
}  // namespace zarvex::test
