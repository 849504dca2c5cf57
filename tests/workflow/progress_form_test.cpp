// The progress window on its own: its picture and what a new showing resets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/desktop.h"
#include "engine/services/bgr_image.h"
#include "workflow/preview_image.h"
#include "workflow/progress_form.h"

namespace zarvex {
namespace {

// A picture of one colour, given as blue, green, red bytes.
TBgrImage Filled(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    TBgrImage picture;
    picture.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Row(y) + 3 * x;
            pixel[0] = b, pixel[1] = g, pixel[2] = r;
        }
    return picture;
}

TEST(PreviewImage, DrawsTheEnginePictureCentredInItsOwnColours) {
    TPreviewImage image(389, 210);
    // Wide, so it fills the width; 60 bytes a row in a 64-byte stride, so rows are read at the stride.
    image.Draw(Filled(20, 6, 0, 0, 255));
    const QImage& shown = image.Image();
    EXPECT_EQ(shown.pixelColor(194, 105), QColor(255, 0, 0)) << "blue, green, red bytes read as red";
    EXPECT_EQ(shown.pixelColor(194, 10), TPreviewImage::Background()) << "top margin";
    EXPECT_EQ(shown.pixelColor(194, 200), TPreviewImage::Background()) << "bottom margin";

    image.Draw(TBgrImage());  // no picture yet: the last one stays
    EXPECT_EQ(shown.pixelColor(194, 105), QColor(255, 0, 0));
    image.Clear();
    EXPECT_EQ(shown.pixelColor(194, 105), TPreviewImage::Background());
}

TEST(ProgressForm, EachShowingStartsFreshButKeepsTheShutDownChoice) {
    TBgrImage nothing;
    TRecordingDesktop desktop;
    TfrmProgress window(nothing, desktop, "Zarvex Video Converter", "3.300", nullptr);
    window.show();
    EXPECT_EQ(window.size(), QSize(450, 490));
    window.OpenFolderBox()->setChecked(false);
    window.ShutDownBox()->setChecked(true);
    QTest::mouseClick(window.PauseButton(), Qt::LeftButton);
    window.Value(TfrmProgress::vFile)->setText(QStringLiteral("/m/a.avi"));
    window.CloseAtRunEnd();
    EXPECT_FALSE(window.isVisible());

    window.show();
    EXPECT_TRUE(window.OpenFolderBox()->isChecked());
    EXPECT_TRUE(window.ShutDownBox()->isChecked());
    EXPECT_TRUE(window.PauseButton()->isEnabled());
    EXPECT_FALSE(window.ResumeButton()->isEnabled());
    EXPECT_TRUE(window.Value(TfrmProgress::vFile)->text().isEmpty());
    EXPECT_FALSE(window.NewsLine()->text().isEmpty());

    emit window.NewsLine()->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(desktop.Opened.size(), 1u);
    EXPECT_NE(desktop.Opened[0].find("?Zarvex%20Video%20Converter%203.300"), std::string::npos)
        << desktop.Opened[0];
    window.CloseAtRunEnd();
}

// Only Cancel and the close button stop a run: a stray Esc must not end a whole batch.
TEST(ProgressForm, EscapeLeavesTheRunGoingAndCancelStopsIt) {
    TBgrImage nothing;
    TRecordingDesktop desktop;
    TfrmProgress window(nothing, desktop, "Zarvex Video Converter", "3.300", nullptr);
    int stops = 0;
    QObject::connect(&window, &TfrmProgress::StopRequested, [&] { ++stops; });
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(stops, 0);
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stops, 1);
}

TEST(ProgressForm, TheUpdateChecksNewsReplaceTheBuiltInOnes) {
    TBgrImage nothing;
    TRecordingDesktop desktop;
    TfrmProgress window(nothing, desktop, "Zarvex Video Converter", "", nullptr);
    window.show();
    window.SetNews({{{"Only this", "https://www.zarvex.com/only.html"}}, "3.400"});
    EXPECT_TRUE(window.NewsLine()->text().contains("Only this")) << "shown at once";
    emit window.NewsLine()->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(
        desktop.Opened,
        (std::vector<std::string>{"https://www.zarvex.com/only.html?Zarvex%20Video%20Converter%203.400"}));

    // An entry that is no web address shows, but a click opens nothing.
    window.SetNews({{{"Mail us", "mailto:news@zarvex.com"}}, "3.400"});
    EXPECT_TRUE(window.NewsLine()->text().contains("Mail us"));
    emit window.NewsLine()->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(desktop.Opened.size(), 1u);

    window.SetNews({{}, "3.400"});  // a feed with no news
    EXPECT_TRUE(window.NewsLine()->text().isEmpty());
    window.CloseAtRunEnd();
}

// A news line longer than the window ends in "…"; the tip holds all of it.
TEST(ProgressForm, ALongNewsLineIsCutWithItsWholeTextInTheTip) {
    TBgrImage nothing;
    TRecordingDesktop desktop;
    TfrmProgress window(nothing, desktop, "Zarvex Video Converter", "", nullptr);
    window.show();
    const std::string whole(300, 'n');
    window.SetNews({{{whole, "https://www.zarvex.com/long.html"}}, "3.400"});
    EXPECT_TRUE(window.NewsLine()->text().contains(QChar(0x2026)));
    EXPECT_FALSE(window.NewsLine()->text().contains(QString::fromStdString(whole)));
    EXPECT_EQ(window.NewsLine()->toolTip().toStdString(), whole);
    window.CloseAtRunEnd();
}
}  // namespace
}  // namespace zarvex
