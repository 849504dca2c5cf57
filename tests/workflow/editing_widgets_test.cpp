// The editing windows' own controls: the seek bar's selection band and the rubber band.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "workflow/rect_tracker.h"
#include "workflow/selection_slider.h"

namespace zarvex {
namespace {

TEST(SelectionSlider, PaintsTheBandBetweenItsValuesAndSaysWhenReleased) {
    TSelectionSlider bar(nullptr, 220);
    bar.setRange(0, 200);
    bar.resize(220, 24);
    bar.SetSelection(150, 50);  // either order
    EXPECT_EQ(bar.SelectionStart(), 50);
    EXPECT_EQ(bar.SelectionEnd(), 150);
    bar.SetThumbVisible(false);
    const QRect band = bar.SelectionRect();
    ASSERT_FALSE(band.isEmpty());
    const QImage shown = bar.grab().toImage();
    EXPECT_EQ(shown.pixelColor(band.center()), TSelectionSlider::SelectionColour());
    EXPECT_NE(shown.pixelColor(band.left() - 8, band.center().y()), TSelectionSlider::SelectionColour());
    EXPECT_NE(shown.pixelColor(band.right() + 8, band.center().y()), TSelectionSlider::SelectionColour());
    bar.ClearSelection();
    EXPECT_NE(bar.grab().toImage().pixelColor(band.center()), TSelectionSlider::SelectionColour());

    // A click on the groove puts the thumb there and reports the release.
    bar.SetThumbVisible(true);
    bar.setValue(0);
    QSignalSpy released(&bar, &TSelectionSlider::Released);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 12, bar.height() / 2));
    ASSERT_EQ(released.count(), 1);
    EXPECT_GT(released.at(0).at(0).toInt(), 180);
    EXPECT_EQ(released.at(0).at(0).toInt(), bar.value());
}

TEST(RectTracker, HandlesResizeAndTheInsideMoves) {
    QWidget picture;
    picture.resize(300, 200);
    auto* tracker = new TRectTracker(&picture);
    tracker->setGeometry(50, 40, 100, 80);
    picture.show();
    QSignalSpy moved(tracker, &TRectTracker::Moved);

    // The bottom-right handle: only the right and bottom edges follow.
    const QPoint corner(98, 78);
    QTest::mousePress(tracker, Qt::LeftButton, {}, corner);
    QTest::mouseMove(tracker, corner + QPoint(20, 10));
    QTest::mouseRelease(tracker, Qt::LeftButton, {}, corner + QPoint(20, 10));
    EXPECT_EQ(tracker->geometry(), QRect(50, 40, 120, 90));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toRect(), QRect(50, 40, 120, 90));

    // The inside: the whole band moves.
    QTest::mousePress(tracker, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(tracker, QPoint(30, 45));
    QTest::mouseRelease(tracker, Qt::LeftButton, {}, QPoint(30, 45));
    EXPECT_EQ(tracker->geometry(), QRect(40, 45, 120, 90));

    // Its 2-pixel frame.
    const QImage shown = tracker->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 0), TRectTracker::FrameColour());
    EXPECT_EQ(shown.pixelColor(20, 1), TRectTracker::FrameColour());
}

}  // namespace
}  // namespace zarvex
