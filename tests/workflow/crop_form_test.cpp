// The crop window on real clips: offscreen, dummy sound.

#include "workflow/crop_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "editing/qt_mark_tools.h"
#include "editing_test_support.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/preview_image.h"
#include "workflow/rect_tracker.h"

namespace zarvex {
namespace {

class CropFormTest : public testing::Test {
protected:
    // One 640 x 480, two-second clip is made once for the whole suite and shared. The statics live
    // on the heap so they outlast each test fixture.
    static void SetUpTestSuite() {
        folder_ = new testmedia::TTempFolder;
        clip_ = new std::string(test::MakeBars(folder_->Path("vga.mp4"), 640, 480, 2.0));
    }
    static void TearDownTestSuite() {
        delete clip_;
        delete folder_;
    }

    // Loads row 0 of the list into a new crop window and shows it, so the geometry and visibility
    // checks see a laid-out form.
    std::unique_ptr<TfrmCrop> Open(TFileList& list) {
        auto form = std::make_unique<TfrmCrop>(tools.Tools());
        form->Load(list, 0);
        form->show();
        return form;
    }

    static testmedia::TTempFolder* folder_;
    static std::string* clip_;
    test::TQtHandOverScope handOver;
    TQtMarkTools tools;
};

testmedia::TTempFolder* CropFormTest::folder_ = nullptr;
std::string* CropFormTest::clip_ = nullptr;

// Margins in preview pixels, as the spin boxes show them, in the order top, left, bottom, right.
TCropMargins EditMargins(const TlvFilesRecord& r) {
    return {r.CropEditTop, r.CropEditLeft, r.CropEditBottom, r.CropEditRight};
}

// Margins in source pixels, which OK derives from the preview-pixel ones.
TCropMargins SourceMargins(const TlvFilesRecord& r) {
    return {r.CropTop, r.CropLeft, r.CropBottom, r.CropRight};
}

TEST_F(CropFormTest, ArrowsSetMarginsThatOkStoresInEvenSourcePixels) {
    TFileList list = test::ListOf(*clip_);
    auto form = Open(list);
    EXPECT_EQ(form->windowTitle(), "Crop");
    // 640 x 480 in 370 x 253: fitted (16, 0) to (354, 253), the band inside it by a pixel.
    EXPECT_EQ(form->Band().Picture(), (TFitRect{17, 1, 336, 251}));
    EXPECT_EQ(form->Tracker()->geometry(), QRect(17, 1, 336, 251));
    EXPECT_TRUE(form->Tracker()->isVisible());

    // Typing does nothing; the arrows work.
    QTest::keyClicks(form->UpBox(), "7");
    EXPECT_EQ(form->UpBox()->value(), 0);
    // Up 10 and Left 20 move the band's corner by (20, 10) and shrink it by the same: 17+20=37,
    // 1+10=11, 336-20=316, 251-10=241.
    form->UpBox()->stepBy(10);
    form->LeftBox()->stepBy(20);
    EXPECT_EQ(form->Tracker()->geometry(), QRect(37, 11, 316, 241));

    // The painted frames reach the preview through the timer.
    ASSERT_TRUE(PumpQtUntil([&] {
        form->RepaintPreview();
        return form->PreviewImage()->Image().pixelColor(100, 100) != TPreviewImage::Background();
    }));

    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    const TlvFilesRecord& record = list.Record(0);
    EXPECT_EQ(EditMargins(record), (TCropMargins{10, 20, 0, 0}));
    // 10 and 20 preview pixels become 18 and 38 source pixels, both even.
    EXPECT_EQ(SourceMargins(record), (TCropMargins{18, 38, 0, 0}));
    // Storing a crop also sets the zoom mode to full.
    EXPECT_EQ(record.ZoomMode, "full");

    // A new window shows the margins as they were left, from the preview-pixel fields.
    form = Open(list);
    EXPECT_EQ(form->UpBox()->value(), 10);
    EXPECT_EQ(form->LeftBox()->value(), 20);
    EXPECT_EQ(form->Tracker()->geometry(), QRect(37, 11, 316, 241));

    // Down to a band 10 high: the arrow that would make it smaller does nothing, the other works.
    form->UpBox()->stepBy(231);
    // 10 + 231 = 241 rows off the top leave 251 - 241 = 10.
    EXPECT_EQ(form->Tracker()->height(), 10);
    // Another step up would make the band smaller than 10, so the value stays 241; Down is refused
    // the same way from 0.
    form->UpBox()->stepBy(1);
    EXPECT_EQ(form->UpBox()->value(), 241);
    form->DownBox()->stepBy(1);
    EXPECT_EQ(form->DownBox()->value(), 0);
    // Stepping Up back by one grows the band to 11.
    form->UpBox()->stepBy(-1);
    EXPECT_EQ(form->Tracker()->height(), 11);

    // Reset restores the full band and zeroes the boxes without touching the stored record.
    QTest::mouseClick(form->ResetButton(), Qt::LeftButton);
    EXPECT_EQ(form->Tracker()->geometry(), QRect(17, 1, 336, 251));
    EXPECT_EQ(form->UpBox()->value(), 0);
    // Cancel leaves the margins stored by the earlier OK and stops the player.
    QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(EditMargins(list.Record(0)), (TCropMargins{10, 20, 0, 0}));
    EXPECT_EQ(form->Player().State(), psStop);
}

TEST_F(CropFormTest, DraggingTheBandPastTheRightEdgePinsIt) {
    TFileList list = test::ListOf(*clip_);
    auto form = Open(list);
    // Right 20 leaves the band 316 wide, still starting at 17.
    form->RightBox()->stepBy(20);
    TRectTracker* tracker = form->Tracker();
    ASSERT_EQ(tracker->geometry(), QRect(17, 1, 316, 251));

    // Grab point at the band's middle, in tracker coordinates.
    const QPoint grab(tracker->width() / 2, tracker->height() / 2);
    QTest::mousePress(tracker, Qt::LeftButton, {}, grab);
    QTest::mouseMove(tracker, grab + QPoint(40, 0));
    QTest::mouseRelease(tracker, Qt::LeftButton, {}, tracker->mapFromGlobal(tracker->mapToGlobal(grab)));
    // The right edge on the picture's, the left back where the drag began.
    EXPECT_EQ(tracker->geometry(), QRect(17, 1, 336, 251));
    EXPECT_EQ(form->RightBox()->value(), 0);
    EXPECT_EQ(form->LeftBox()->value(), 0);

    // A drag inside the picture moves the band and the margins follow.
    form->RightBox()->stepBy(30);
    form->DownBox()->stepBy(30);
    QTest::mousePress(tracker, Qt::LeftButton, {}, grab);
    QTest::mouseMove(tracker, grab + QPoint(10, 20));
    QTest::mouseRelease(tracker, Qt::LeftButton, {}, grab + QPoint(10, 20));
    // The drag keeps the 306 x 221 size and moves it by (10, 20), so 10 leaves the right margin
    // for the left and 20 leaves the bottom for the top.
    EXPECT_EQ(tracker->geometry(), QRect(27, 21, 306, 221));
    EXPECT_EQ(form->LeftBox()->value(), 10);
    EXPECT_EQ(form->UpBox()->value(), 20);
    EXPECT_EQ(form->RightBox()->value(), 20);
    EXPECT_EQ(form->DownBox()->value(), 10);
    form->reject();
}

// An audio-only source and a missing file both give no picture: the band is hidden, the boxes are
// disabled at 0, and OK clears both sets of margins.
TEST_F(CropFormTest, WithoutAPictureOkStoresZeroMargins) {
    const std::string sound = testmedia::MakeAudioOnly(folder_->Path("tone.wav"));
    for (const std::string& source : {sound, folder_->Path("missing.mp4")}) {
        SCOPED_TRACE(source);
        TFileList list = test::ListOf(source);
        TlvFilesRecord& record = list.Record(0);
        // Non-zero margins set beforehand show that OK overwrites them rather than keeping them.
        record.CropTop = record.CropLeft = record.CropEditTop = record.CropEditLeft = 8;
        auto form = Open(list);
        EXPECT_FALSE(form->Tracker()->isVisible());
        EXPECT_FALSE(form->UpBox()->isEnabled());
        EXPECT_EQ(form->UpBox()->value(), 0);
        QTest::mouseClick(form->OkButton(), Qt::LeftButton);
        EXPECT_EQ(EditMargins(list.Record(0)), TCropMargins{});
        EXPECT_EQ(SourceMargins(list.Record(0)), TCropMargins{});
    }
}

}  // namespace
}  // namespace zarvex
