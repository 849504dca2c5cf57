// A clip trimmed and cropped in the windows converts to what they showed.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "editing/qt_mark_tools.h"
#include "editing_test_support.h"
#include "media_reading.h"
#include "probe/av_probe.h"
#include "profile_run.h"
#include "profiles/catalogue.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/crop_form.h"
#include "workflow/trim_form.h"

namespace zarvex {
namespace {

// Keys both the settings section written below and the profile Convert runs, so both uses must
// keep the same value.
constexpr int kMp4 = 2602;

TEST(EditedConversion, TheTrimAndCropOfTheWindowsReachTheOutput) {
    // Declared first so it outlives the trim and crop windows declared after it, because locals
    // are destroyed in reverse order.
    test::TQtHandOverScope handOver;
    testmedia::TTempFolder folder;
    // Eight bars of 80 pixels.
    const std::string clip = test::MakeBars(folder.Path("vga.mp4"), 640, 480, 3.0);
    TFileList list = test::ListOf(clip);
    TQtMarkTools tools;

    TfrmTrim trim(tools.Tools());
    trim.Load(list, 0);
    trim.show();
    // Positions are in microseconds, so the start mark falls after at least 0.3 s of playback
    // rather than on the first frame.
    ASSERT_TRUE(PumpQtUntil([&] { return trim.Player().CurrentPosition() > 300'000; }));
    QTest::mouseClick(trim.PauseButton(), Qt::LeftButton);
    QTest::mouseClick(trim.SetStartButton(), Qt::LeftButton);
    QTest::mouseClick(trim.PlayButton(), Qt::LeftButton);
    // The start actually marked is read back, so the next wait and the kept length count from it
    // rather than from the 0.3 s threshold.
    const std::int64_t start = trim.Range().Start;
    ASSERT_TRUE(PumpQtUntil([&] { return trim.Player().CurrentPosition() > start + 1'000'000; }));
    QTest::mouseClick(trim.PauseButton(), Qt::LeftButton);
    QTest::mouseClick(trim.SetEndButton(), Qt::LeftButton);
    const std::int64_t kept = trim.Range().End - start;
    QTest::mouseClick(trim.OkButton(), Qt::LeftButton);
    // OK writes the range into the list's record, and TrimEnd there equals End minus Start, the
    // kept length.
    ASSERT_EQ(list.Record(0).TrimEnd, kept);

    // 84 preview pixels of the picture's 336 are 160 source pixels: two bars on each side.
    TfrmCrop crop(tools.Tools());
    crop.Load(list, 0);
    crop.show();
    // Each box steps by 84 preview pixels. With 336 preview pixels standing for 640 source pixels,
    // that is 84 × 640 / 336 = 160.
    crop.LeftBox()->stepBy(84);
    crop.RightBox()->stepBy(84);
    QTest::mouseClick(crop.OkButton(), Qt::LeftButton);
    ASSERT_EQ(list.Record(0).CropLeft, 160);
    ASSERT_EQ(list.Record(0).CropRight, 160);

    test::TProfileRun run;
    // After cropping, the source is 640 − 160 − 160 = 320 wide and 480 high; the probe below
    // checks that the output is 320x240.
    run.Settings.WriteString(ProfileSection(kMp4), "paraVideoSize", "320x240");
    run.Settings.WriteString(ProfileSection(kMp4), "paraZoom", "full");
    const std::optional<std::string> output = run.Convert(list.Record(0), kMp4);
    ASSERT_TRUE(output) << run.Error;

    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(*output)) << probe.LastError();
    TVideoStreamInfo video;
    probe.GetVideoStreamInfo(-1, video);
    EXPECT_EQ(video.Width, 320);
    EXPECT_EQ(video.Height, 240);
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    // Both durations are in microseconds and are compared in seconds, within 0.1 s.
    EXPECT_NEAR(file.Duration / 1e6, kept / 1e6, 0.1);

    // Bars 2 to 5 of the source fill the picture, 80 pixels each, as they stood at each moment.
    int checked = 0;
    for (const testmedia::TPicture& picture : testmedia::DecodePictures(*output)) {
        // A picture's time in the source is the trim start plus its own time in the output.
        const double source = start / 1e6 + picture.Seconds;
        const double fraction = source - std::floor(source);
        if (fraction < 0.1 || fraction > 0.9) continue;  // bars moving at a second's turn
        const int second = static_cast<int>(source);
        // The sample points are x = 40 + 80 × bar, the middle of each 80-pixel output bar, and y =
        // 120, half of 240. With bars 0 and 1 cropped away, output bar n is source bar n + 2.
        for (int bar = 0; bar < 4; ++bar)
            EXPECT_TRUE(
                testmedia::Near(picture.At(40 + 80 * bar, 120), testmedia::BarColour(bar + 2, second)))
                << "bar " << bar << " at " << source << " s";
        ++checked;
    }
    // Fails if too few decoded pictures fall in the steady part of a second to make the colour
    // checks mean anything.
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace zarvex
