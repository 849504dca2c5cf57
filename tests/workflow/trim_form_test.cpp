// The trim window on a real clip: offscreen, dummy sound.

#include "workflow/trim_form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/time_text.h"
#include "editing/qt_mark_tools.h"
#include "editing/trim_rules.h"
#include "editing_test_support.h"
#include "engine/services/bgr_image.h"
#include "media_reading.h"
#include "workflow/selection_slider.h"

namespace zarvex {
namespace {

class TrimFormTest : public testing::Test {
protected:
    // Makes one 320 x 240, two-second clip for the whole suite, and every test reads it through
    // the static pointers.
    static void SetUpTestSuite() {
        folder_ = new testmedia::TTempFolder;
        clip_ = new std::string(test::MakeBars(folder_->Path("bars.mp4"), 320, 240, 2.0));
    }
    static void TearDownTestSuite() {
        // The path string goes before the folder it names.
        delete clip_;
        delete folder_;
    }

    // Plays until the player has reported a position past at, then pauses.
    void PauseAfter(std::int64_t at) {
        // Uses EXPECT rather than ASSERT, so a timeout still presses Pause and the test goes on to
        // report later failures.
        EXPECT_TRUE(PumpQtUntil([&] { return form.Player().CurrentPosition() > at; })) << "position " << at;
        QTest::mouseClick(form.PauseButton(), Qt::LeftButton);
    }

    static testmedia::TTempFolder* folder_;
    static std::string* clip_;
    // Members are built in declaration order, so the hand-over scope and the mark tools exist
    // before the form that takes tools.Tools(), and the form is destroyed first.
    test::TQtHandOverScope handOver;
    TQtMarkTools tools;
    TfrmTrim form{tools.Tools()};
};

testmedia::TTempFolder* TrimFormTest::folder_ = nullptr;
std::string* TrimFormTest::clip_ = nullptr;

// Builds the expected box text with the same helper the form uses, so checks don't depend on the
// time format.
QString Time(std::int64_t microseconds) {
    return QString::fromStdString(TimeTextMs(microseconds));
}

TEST_F(TrimFormTest, SetStartAndEndThenOkStoresTheKeptPartAndReopeningShowsIt) {
    TFileList list = test::ListOf(*clip_);
    form.Load(list, 0);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Trim");
    EXPECT_EQ(form.SourceName()->text().toStdString(), *clip_);
    const std::int64_t d = form.Range().Duration;
    // The clip is 2 seconds long, and the 1.9 s bound allows the decoded duration to come out a
    // little short.
    ASSERT_GT(d, 1'900'000);
    EXPECT_EQ(form.StartBox()->text(), "00:00:00.000");
    EXPECT_EQ(form.EndBox()->text(), Time(d));
    EXPECT_EQ(form.LengthLabel()->text(), "Duration:    " + Time(d));
    // Play starts disabled because the form starts playing as soon as it is shown, and PauseAfter
    // relies on this without pressing Play.
    EXPECT_FALSE(form.PlayButton()->isEnabled());
    EXPECT_TRUE(form.SeekBar()->ThumbVisible());

    // Set Start with no position reported yet changes nothing.
    if (form.Player().CurrentPosition() <= 0) {
        QTest::mouseClick(form.SetStartButton(), Qt::LeftButton);
        EXPECT_EQ(form.Range().Start, 0);
    }

    PauseAfter(300'000);
    QTest::mouseClick(form.SetStartButton(), Qt::LeftButton);
    const std::int64_t start = form.Range().Start;
    // The player was paused only after passing 300 000 µs, so the start set from its position must
    // lie beyond that.
    EXPECT_GT(start, 300'000);
    EXPECT_EQ(form.StartBox()->text(), Time(start));
    EXPECT_EQ(form.LengthBox()->text(), Time(d - start));  // Set Start refreshes the length
    QTest::mouseClick(form.PlayButton(), Qt::LeftButton);
    PauseAfter(start + 600'000);
    QTest::mouseClick(form.SetEndButton(), Qt::LeftButton);
    const std::int64_t end = form.Range().End;
    EXPECT_GT(end, start + 600'000);
    EXPECT_EQ(form.EndBox()->text(), Time(end));
    EXPECT_EQ(form.LengthBox()->text(), Time(end - start));
    // The band lies over the kept part, from the times (the thumb does not follow playback).
    const int maximum = form.SeekBar()->maximum();
    // SelectionTick maps a time onto the slider's tick range, so the band is checked in ticks
    // rather than in microseconds.
    EXPECT_EQ(form.SeekBar()->SelectionStart(), SelectionTick(start, d, maximum));
    EXPECT_EQ(form.SeekBar()->SelectionEnd(), SelectionTick(end, d, maximum));

    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(list.Record(0).TrimStart, start);
    // TrimEnd holds the kept length, not the end time: with start 0.4 s and end 1.1 s it stores
    // 700 000.
    EXPECT_EQ(list.Record(0).TrimEnd, end - start);
    // Whole seconds by integer division, so a 700 000 µs part shows as 0.
    EXPECT_EQ(list.Row(0).TrimmedSeconds, (end - start) / 1'000'000);

    // Reopened: the boxes and the band come back from the record.
    form.Load(list, 0);
    form.show();
    EXPECT_EQ(form.StartBox()->text(), Time(start));
    EXPECT_EQ(form.EndBox()->text(), Time(end));
    EXPECT_EQ(form.LengthBox()->text(), Time(end - start));
    EXPECT_EQ(form.SeekBar()->SelectionStart(), SelectionTick(start, d, maximum));
    EXPECT_EQ(form.SeekBar()->SelectionEnd(), SelectionTick(end, d, maximum));

    // Reset: the whole source; Cancel keeps the record.
    QTest::mouseClick(form.ResetButton(), Qt::LeftButton);
    // After Reset the start box shows no milliseconds, unlike the "00:00:00.000" shown when the
    // form loads.
    EXPECT_EQ(form.StartBox()->text(), "00:00:00");
    EXPECT_EQ(form.EndBox()->text(), Time(d));
    EXPECT_EQ(form.SeekBar()->SelectionStart(), 0);
    EXPECT_EQ(form.SeekBar()->SelectionEnd(), maximum);
    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    // Cancel leaves the record as OK stored it, even though Reset had changed the boxes.
    EXPECT_EQ(list.Record(0).TrimStart, start);

    // After closing, the row can go: nothing of the window reads it any more.
    list.Remove(0);
    // The player is stopped once the window closes, so removing the row it came from can't reach a
    // running player.
    EXPECT_EQ(form.Player().State(), psStop);
}

TEST_F(TrimFormTest, ReleasingTheSeekBarSeeksThere) {
    // A 10-second clip gives the quarter click a wide time range, about 7.5 s from the start.
    const std::string longer = test::MakeBars(folder_->Path("long.mp4"), 160, 120, 10.0);
    TFileList list = test::ListOf(longer);
    form.Load(list, 0);
    form.show();
    ASSERT_TRUE(PumpQtUntil([&] { return form.Player().CurrentPosition() > 0; }));
    QTest::mouseClick(form.PauseButton(), Qt::LeftButton);
    // A click on the groove's last quarter: the thumb jumps there, the player follows at release.
    TSelectionSlider& bar = *form.SeekBar();
    // A plain click presses and releases at once, so the seek that happens on release takes place
    // here.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() * 3 / 4, bar.height() / 2));
    // SeekTime turns the slider tick back into a time, the inverse of SelectionTick.
    const std::int64_t target = SeekTime(bar.value(), bar.maximum(), form.Range().Duration);
    // 6 s rather than 7.5 s leaves room for the groove's margins at either end of the widget.
    EXPECT_GT(target, 6'000'000);
    // The paused player shows the picture sought: its first bar has that second's colour.
    const int second = static_cast<int>(target / 1'000'000);
    EXPECT_TRUE(PumpQtUntil([&] {
        const TBgrImage& frame = form.Player().CurrentFrame();
        // Waits for a full-width frame, because the pixel read below must lie inside the picture.
        if (frame.Width() < 160) return false;
        // Pixel (10, 60) in the first bar, 3 bytes per pixel stored blue-green-red, and reversed
        // below into red-green-blue order.
        const std::uint8_t* pixel = frame.Row(60) + 3 * 10;
        return testmedia::Near({pixel[2], pixel[1], pixel[0]}, testmedia::BarColour(0, second));
    })) << "second "
        << second;
    EXPECT_EQ(form.Player().State(), psPause);
    form.reject();
}

TEST_F(TrimFormTest, PaintingStopsAtTheEndUntilPlay) {
    TFileList list = test::ListOf(*clip_);
    form.Load(list, 0);
    form.show();
    // The 2-second clip plays to its end without help, and Suspended marks the point where the
    // preview stops painting.
    ASSERT_TRUE(PumpQtUntil([&] { return form.Preview().Suspended(); }));
    EXPECT_TRUE(form.PlayButton()->isEnabled());
    EXPECT_FALSE(form.PauseButton()->isEnabled());
    EXPECT_FALSE(form.SeekBar()->isEnabled());
    EXPECT_FALSE(form.SeekBar()->HasSelection());
    // After the end the player rewinds and settles in pause, and only then is the painted count
    // taken.
    ASSERT_TRUE(PumpQtUntil([&] { return form.Player().State() == psPause; }));
    const int painted = form.Preview().PaintedFrames();
    EXPECT_GT(painted, 0);
    // Waits 300 ms, so a picture painted by the rewind would show up in the count.
    RunEventsFor(300);  // the rewind shows a picture: not painted
    EXPECT_EQ(form.Preview().PaintedFrames(), painted);

    QTest::mouseClick(form.PlayButton(), Qt::LeftButton);
    EXPECT_TRUE(PumpQtUntil([&] { return form.Preview().PaintedFrames() > painted; }));
    form.reject();
}

TEST_F(TrimFormTest, OkOnAFileThatDidNotOpenKeepsTheTrim) {
    // No file is created at this path, so the player never opens and there is no duration to trim
    // within.
    TFileList list = test::ListOf(folder_->Path("missing.mp4"));
    list.Record(0).TrimStart = 3'000'000;
    list.Record(0).TrimEnd = 2'000'000;
    form.Load(list, 0);
    form.show();
    // With no player position, Set Start and OK must leave the stored 3 s start and 2 s length as
    // they were.
    QTest::mouseClick(form.SetStartButton(), Qt::LeftButton);
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_EQ(list.Record(0).TrimStart, 3'000'000);
    EXPECT_EQ(list.Record(0).TrimEnd, 2'000'000);
}

}  // namespace
}  // namespace zarvex
