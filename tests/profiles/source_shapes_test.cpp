// Sources as cameras and phones make them: odd frame sizes, a start time that is not zero, no
// sound, pictures stored on their side. Every size given to an encoder must be one it takes.
#include <gtest/gtest.h>

#include "media_reading.h"
#include "profile_run.h"
#include "test_media.h"

namespace zarvex::test {
namespace {

using testmedia::BarColour;
using testmedia::TMediaDescription;
using testmedia::TRgb;

class SourceShapesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        clips_ = std::make_unique<testmedia::TTempFolder>();
        // A camera's MPEG-2: 720x405, square pixels, no sound, starting half a second in (MPEG-PS).
        TMediaDescription camera = testmedia::VideoOnlyDescription();
        camera.Video->Width = 720;
        camera.Video->Height = 405;
        camera.Video->Codec = "mpeg2video";
        testmedia::MakeMedia(camera, clips_->Path("camera.mpg"));
        TMediaDescription odd = testmedia::VideoOnlyDescription();
        odd.Video->Codec = "ffv1";  // takes any size
        odd.Video->Width = 639;
        odd.Video->Height = 479;
        testmedia::MakeMedia(odd, clips_->Path("odd.mkv"));
        odd.Video->Width = odd.Video->Height = 1;
        testmedia::MakeMedia(odd, clips_->Path("dot.mkv"));
        // A phone held upright: stored 320x240, shown turned a quarter clockwise.
        TMediaDescription phone = testmedia::BarsAndToneDescription();
        phone.Video->Rotation = 90;
        testmedia::MakeMedia(phone, clips_->Path("phone.mp4"));
    }
    static void TearDownTestSuite() { clips_.reset(); }

    static TlvFilesRecord Row(const std::string& clip) {
        TlvFilesRecord row;
        row.SourceFile = clips_->Path(clip);
        return row;
    }

    static inline std::unique_ptr<testmedia::TTempFolder> clips_;
    TProfileRun run_;
};

TEST_F(SourceShapesTest, OddSizesConvertAtTheNearestEvenSize) {
    const struct {
        const char* Clip;
        int Width, Height;  // as the output has them at the source's size
    } clips[] = {{"camera.mpg", 720, 404}, {"odd.mkv", 638, 478}, {"dot.mkv", 2, 2}};
    // At the source's size: QuickTime H.264, Matroska H.264, MP4 MPEG-4, WMV, AVI Xvid.
    for (const int code : {1800, 2500, 2602, 2605, 2607}) {
        for (const auto& clip : clips) {
            SCOPED_TRACE(std::string(clip.Clip) + " with profile " + std::to_string(code));
            const std::optional<std::string> output = run_.Convert(Row(clip.Clip), code);
            ASSERT_TRUE(output) << run_.Error;
            const std::vector<testmedia::TPicture> pictures = testmedia::DecodePictures(*output);
            ASSERT_FALSE(pictures.empty());
            EXPECT_EQ(pictures[0].Width, clip.Width);
            EXPECT_EQ(pictures[0].Height, clip.Height);
        }
    }
}

TEST_F(SourceShapesTest, AnInvalidSizeKeptAsTheSourcesIsMadeEvenToo) {
    run_.Settings.WriteString("formatInfo1", "paraVideoSize", "abc");
    run_.Messages.Answer(TMsgResult::No);  // "Use the default size 320x240?" No: the source's size
    const std::optional<std::string> output = run_.Convert(Row("odd.mkv"), 1);
    ASSERT_TRUE(output) << run_.Error;
    const std::vector<testmedia::TPicture> pictures = testmedia::DecodePictures(*output);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures[0].Width, 638);
    EXPECT_EQ(pictures[0].Height, 478);
}

// Turned upright before anything else: the stored picture's left column is the top row shown.
TEST_F(SourceShapesTest, APictureStoredOnItsSideComesOutUpright) {
    const struct {
        int Code;
        int Width, Height;
        int Left;  // the bars at each side of the upright picture in the frame
    } cases[] = {
        {2500, 240, 320, 0},  // the source's size: the upright one
        {1, 320, 240, 70},    // the iPod's 320x240 frame: 180x240 of picture between bars
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        const std::optional<std::string> output = run_.Convert(Row("phone.mp4"), c.Code);
        ASSERT_TRUE(output) << run_.Error;
        const std::vector<testmedia::TPicture> pictures = testmedia::DecodePictures(*output);
        ASSERT_FALSE(pictures.empty());
        const testmedia::TPicture& first = pictures[0];
        ASSERT_EQ(first.Width, c.Width);
        ASSERT_EQ(first.Height, c.Height);
        const int middle = c.Width / 2;
        EXPECT_PRED2(testmedia::Near, first.At(middle, 8), BarColour(0, 0)) << "the first bar on top";
        EXPECT_PRED2(testmedia::Near, first.At(middle, c.Height - 8), BarColour(testmedia::BarCount - 1, 0))
            << "the last at the bottom";
        EXPECT_PRED2(testmedia::Near, first.At(c.Left + 8, 8), first.At(c.Width - c.Left - 8, 8))
            << "one colour across the row";
        if (c.Left > 0) EXPECT_PRED2(testmedia::Near, first.At(c.Left / 2, c.Height / 2), (TRgb{16, 16, 16}));
    }
}

// Said before anything is written, in words the user can act on.
TEST_F(SourceShapesTest, ASourceThatCannotGiveWhatTheProfileNeedsIsRefusedBeforeStarting) {
    TlvFilesRecord late = Row("phone.mp4");
    late.TrimStart = 5'000'000;
    TlvFilesRecord cropped = Row("phone.mp4");
    cropped.CropTop = cropped.CropBottom = 200;
    const struct {
        TlvFilesRecord Row;
        int Code;
        std::string Error;
    } cases[] = {
        {Row("camera.mpg"), 2700, "the source has no audio stream"},
        {Row("camera.mpg"), 400, "this profile needs a sound track and the source has none"},
        {late, 1, "the trim starts at 00:00:05.000, beyond the source's length of 00:00:02.000"},
        {cropped, 1, "the crop leaves no picture of its 240x320"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        EXPECT_FALSE(run_.Convert(c.Row, c.Code));
        EXPECT_EQ(run_.Error, c.Row.SourceFile + ": " + c.Error);
    }
}

}  // namespace
}  // namespace zarvex::test
