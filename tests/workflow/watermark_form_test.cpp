// The effects and watermark window on Qt's offscreen platform: its controls, its buttons, its live
// preview through its own player, what OK stores, and the main window's command that opens it.
#include "workflow/watermark_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editing_test_support.h"
#include "engine/services/bgr_image.h"
#include "main_form_fixture.h"
#include "player/ro_vivera.h"
#include "qt_pump.h"
#include "test_media.h"
#include "workflow/file_list.h"
#include "workflow/file_list_view.h"

namespace zarvex {
namespace {

template <class T>
T* Find(QWidget& dialog, const char* name) {
    // Finds a child by object name, so these tests break if a control is renamed in the form.
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    // A missing control is reported by name, and the null pointer is still returned.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Click(QWidget& dialog, const char* button) {
    // click() emits clicked at once, so the button's handler has run by the time this returns.
    Find<QPushButton>(dialog, button)->click();
}

// Gives a record with text, font, places and effects, and no image, so each control can be checked
// against a value other than its default.
TlvFilesRecord RecordWithMarks(const std::string& source) {
    TlvFilesRecord record;
    record.SourceFile = source;
    record.MarkText = "Zarvex";
    // Fields are family, size, colour, then bold, italic, underline and strike-out, as the checks
    // below read them back.
    record.MarkFont = {"DejaVu Serif", 20, 0xFF0000, true, true, false, true};
    record.MarkTextHorizPos = 30;
    record.MarkTextVertPos = 40;
    record.Brightness = 300;
    record.ProcessText = true;
    return record;
}

class WaterMarkFormTest : public testing::Test {
protected:
    // The player's events reach the window on the main thread, as in the program.
    test::TQtHandOverScope handOver_;
    // Collects every line the window reports through its environment callback, and the preview
    // test expects none.
    std::vector<std::string> log_;
    TWaterMarkEnvironment Environment() {
        return {nullptr, "", [this](const std::string& line) { log_.push_back(line); }, {}};
    }
};

TEST_F(WaterMarkFormTest, OpensOnTheRowsValuesOnTheAddImagePage) {
    TlvFilesRecord record = RecordWithMarks("/media/films/a.mp4");
    TfrmWaterMark dialog(record, Environment(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Water Mark  /media/films/a.mp4");
    // With no image in the record, the window still opens on page 1, the image page.
    EXPECT_EQ(Find<QTabWidget>(dialog, "pgcWaterMark")->currentIndex(), 1);
    EXPECT_EQ(Find<QTabWidget>(dialog, "pgcWaterMark")->tabText(1), "Add Image");

    // The stored font, size, colour and style, and the text in that font.
    auto* text = Find<QLineEdit>(dialog, "edtFont");
    EXPECT_EQ(text->text(), "Zarvex");
    EXPECT_EQ(Find<QFontComboBox>(dialog, "suiFontCmb")->currentText(), "DejaVu Serif");
    EXPECT_EQ(Find<QComboBox>(dialog, "suiFontSizeCmb")->currentText(), "20");
    EXPECT_EQ(Find<QComboBox>(dialog, "suiColorBoxcmb")->currentText(), "red");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "suiChkBold")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "suiChkItalic")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "suiChkUnderline")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "suiChkStrikeOut")->isChecked());
    EXPECT_EQ(text->font().family(), "DejaVu Serif");
    EXPECT_EQ(text->font().pointSize(), 20);
    EXPECT_TRUE(text->font().bold() && text->font().italic() && text->font().strikeOut());
    // The text box previews the mark in the stored colour, so 0xFF0000 shows as pure red.
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(Find<QSlider>(dialog, "trcTextHoriz")->value(), 30);
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtTextVert")->text(), "40");
    EXPECT_TRUE(Find<QSlider>(dialog, "trcTextHoriz")->isEnabled());
    EXPECT_FALSE(Find<QSlider>(dialog, "trcImageHoriz")->isEnabled()) << "no image";
    // RecordWithMarks sets no image alpha, and the slider shows 168.
    EXPECT_EQ(Find<QSlider>(dialog, "trcImageAlpha")->value(), 168);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "rbTransparent1")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(dialog, "spedtBrightness")->value(), 300);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "chkProcessText")->isChecked());

    // A row with no text: the first font, "7", the first colour.
    TlvFilesRecord plain;
    // Gives a 67-character path: 13 for the folder, 50 'b's and ".mkv".
    plain.SourceFile = "/media/films/" + std::string(50, 'b') + ".mkv";
    TfrmWaterMark fresh(plain, Environment(), nullptr);
    EXPECT_EQ(fresh.windowTitle().toStdString(),
              "Water Mark  " + plain.SourceFile.substr(0, 50) + "...mkv  ");
    EXPECT_EQ(Find<QFontComboBox>(fresh, "suiFontCmb")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(fresh, "suiFontSizeCmb")->currentText(), "7");
    EXPECT_EQ(Find<QComboBox>(fresh, "suiColorBoxcmb")->currentText(), "black");
    // With no text the text place sliders are disabled.
    EXPECT_FALSE(Find<QSlider>(fresh, "trcTextHoriz")->isEnabled());
}

TEST_F(WaterMarkFormTest, ButtonsAndSlidersSetTheirValuesAndOnlyOkStoresThem) {
    TlvFilesRecord record = RecordWithMarks("/media/films/a.mp4");
    const TlvFilesRecord before = record;
    {
        TfrmWaterMark dialog(record, Environment(), nullptr);
        // Effect sliders and spin boxes follow each other.
        Find<QSlider>(dialog, "trcContrast")->setValue(-30);
        EXPECT_EQ(Find<QSpinBox>(dialog, "spedtContrast")->value(), -30);
        Find<QSpinBox>(dialog, "spedtExposure")->setValue(44);
        EXPECT_EQ(Find<QSlider>(dialog, "trcExposure")->value(), 44);
        EXPECT_EQ(dialog.Controls().Exposure, 44);
        // The preview painter reads the same settings as the controls, so a change shows in the
        // next painted frame without OK.
        EXPECT_EQ(dialog.Painter().Settings().Exposure, 44) << "the preview paints what the controls show";

        Click(dialog, "btnReset");
        EXPECT_EQ((std::tuple{dialog.Controls().Brightness, dialog.Controls().Contrast,
                              dialog.Controls().Saturation, dialog.Controls().Exposure}),
                  (std::tuple{255, 0, 255, 0}));
        EXPECT_EQ(Find<QSpinBox>(dialog, "spedtBrightness")->value(), 255);
        EXPECT_FALSE(Find<QCheckBox>(dialog, "chkProcessText")->isChecked());
        EXPECT_EQ(dialog.Controls().Text, "Zarvex") << "Reset leaves the marks";

        // An image path enables its sliders; "Clear Image" empties it and sets 125.
        Find<QLineEdit>(dialog, "edtAddImage")->setText("/m/logo.bmp");
        EXPECT_TRUE(Find<QSlider>(dialog, "trcImageAlpha")->isEnabled());
        Find<QSlider>(dialog, "trcImageHoriz")->setValue(70);
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtImageHoriz")->text(), "70");
        Click(dialog, "btnClearImage");
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtAddImage")->text(), "");
        // Clearing the image sets its alpha to 125, not to 168.
        EXPECT_EQ(Find<QSlider>(dialog, "trcImageAlpha")->value(), 125);
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtImageHoriz")->text(), "0");
        EXPECT_FALSE(Find<QSlider>(dialog, "trcImageAlpha")->isEnabled());

        Click(dialog, "btnClearText");
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtFont")->text(), "");
        EXPECT_EQ(Find<QLineEdit>(dialog, "edtTextHoriz")->text(), "0");
        EXPECT_FALSE(Find<QSlider>(dialog, "trcTextVert")->isEnabled());
        Click(dialog, "btnCancel");
    }
    EXPECT_EQ(record.MarkText, before.MarkText) << "Cancel stores nothing";
    // Brightness keeps its stored 300 even though Reset showed 255 before Cancel.
    EXPECT_EQ(record.Brightness, before.Brightness);

    TfrmWaterMark dialog(record, Environment(), nullptr);
    Find<QLineEdit>(dialog, "edtFont")->setText("New");
    Find<QComboBox>(dialog, "suiColorBoxcmb")->setCurrentText("white");
    Find<QRadioButton>(dialog, "rbTransparent2")->setChecked(true);
    Find<QSlider>(dialog, "trcSaturation")->setValue(0);
    Click(dialog, "btnOk");
    EXPECT_EQ(record.MarkText, "New");
    // Only the colour changed: white becomes 0xFFFFFF, and family, size and styles stay as stored.
    EXPECT_EQ(record.MarkFont, (TMarkFont{"DejaVu Serif", 20, 0xFFFFFF, true, true, false, true}));
    EXPECT_EQ(record.MarkTransparentStyle, 2);
    EXPECT_EQ(record.Saturation, 0);
    // The percentage place is stored, but the pixel place needs a painted frame and stays 0.
    EXPECT_EQ((std::tuple{record.MarkTextX, record.MarkTextHorizPos}), (std::tuple{0, 30}))
        << "no preview, no frame size: the place stays 0";
}

// The preview plays the row's source through the dialog's player and paints the controls' values
// into every picture; OK stores the marks' places for that picture size.
TEST_F(WaterMarkFormTest, ThePreviewPaintsTheCurrentValuesAndOkStoresThePlaces) {
    testmedia::TTempFolder folder;
    testmedia::TMediaDescription bars = testmedia::VideoOnlyDescription();
    bars.Video->Width = 640;
    bars.Video->Height = 480;
    bars.Seconds = 4.0;
    TlvFilesRecord record;
    record.SourceFile = testmedia::MakeMedia(bars, folder.Path("bars.mp4"));

    TfrmWaterMark dialog(record, Environment(), nullptr);
    dialog.show();
    // Waits until the painter has handled a full 640-wide frame, and the log size shows on
    // failure.
    ASSERT_TRUE(testmedia::PumpQtUntil([&] { return dialog.Painter().LastPainted().FrameWidth == 640; }))
        << log_.size();
    EXPECT_TRUE(dialog.Player().Hook());
    EXPECT_TRUE(Find<QLabel>(dialog, "lblLength")->text().startsWith("Duration:    00:00:0"));
    // Play is disabled because the preview starts playing on show.
    EXPECT_FALSE(Find<QWidget>(dialog, "spdBtnPlay")->isEnabled());

    // Brightness 0 blackens the picture, but for the crop's green outline at (1, 1).
    Find<QSlider>(dialog, "trcBrightness")->setValue(0);
    const auto pixel = [&](int x, int y) {
        const TBgrImage& frame = dialog.Player().CurrentFrame();
        // Frames are 3 bytes per pixel, so the tuple is (blue, green, red).
        const std::uint8_t* p = frame.Row(y) + x * 3;
        return std::tuple{int{p[0]}, int{p[1]}, int{p[2]}};
    };
    const auto near = [](std::tuple<int, int, int> p, std::tuple<int, int, int> q) {
        // Allows up to 23 per channel for encoding loss.
        return std::abs(std::get<0>(p) - std::get<0>(q)) < 24 &&
               std::abs(std::get<1>(p) - std::get<1>(q)) < 24 &&
               std::abs(std::get<2>(p) - std::get<2>(q)) < 24;
    };
    // The 2-pixel line shares its colour with its neighbours in the player's 4:2:0 pictures.
    const auto greenish = [](std::tuple<int, int, int> p) {
        // Green must pass 80 and lead both other channels by more than 40, whatever the exact
        // shade.
        return std::get<1>(p) > 80 && std::get<1>(p) > std::get<0>(p) + 40 &&
               std::get<1>(p) > std::get<2>(p) + 40;
    };
    EXPECT_TRUE(testmedia::PumpQtUntil([&] {
        // The centre must be black and the left edge green in the same frame, so the effect and
        // the outline are both painted.
        return dialog.Player().CurrentFrame().Width() == 640 && near(pixel(320, 240), {0, 0, 0}) &&
               greenish(pixel(1, 100));
    }));

    // The text slides while the picture is paused: OK places it for 640 x 480.
    Find<QLineEdit>(dialog, "edtFont")->setText("Z");
    QTest::mouseClick(Find<QWidget>(dialog, "spdBtnPause"), Qt::LeftButton);
    Find<QSlider>(dialog, "trcTextHoriz")->setValue(50);
    Find<QSlider>(dialog, "trcTextVert")->setValue(25);
    Find<QSlider>(dialog, "trcImageHoriz")->setValue(100);
    Click(dialog, "btnOk");
    EXPECT_EQ(dialog.Player().State(), psStop);
    EXPECT_EQ(
        (std::tuple{record.MarkTextX, record.MarkTextY, record.MarkTextHorizPos, record.MarkTextVertPos}),
        (std::tuple{320, 120, 50, 25}));
    EXPECT_EQ(record.Brightness, 0);
    // The streamed front() is evaluated only when the check fails, and that happens only when the
    // log is not empty.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// At the end of the source the preview goes back to its start and waits, paused, for Play.
TEST_F(WaterMarkFormTest, AtTheEndThePreviewGoesBackToTheStartPaused) {
    testmedia::TTempFolder folder;
    testmedia::TMediaDescription bars = testmedia::VideoOnlyDescription();
    // A one-second clip reaches its end quickly.
    bars.Seconds = 1.0;
    TlvFilesRecord record;
    record.SourceFile = testmedia::MakeMedia(bars, folder.Path("short.mp4"));
    TfrmWaterMark dialog(record, Environment(), nullptr);
    dialog.show();
    auto* play = Find<QWidget>(dialog, "spdBtnPlay");
    ASSERT_TRUE(testmedia::PumpQtUntil([&] { return dialog.Duration() > 0; }));
    // Play becoming enabled marks the end: the preview has rewound and paused.
    ASSERT_TRUE(testmedia::PumpQtUntil([&] { return play->isEnabled(); })) << "psEnd";
    EXPECT_FALSE(Find<QWidget>(dialog, "spdBtnPause")->isEnabled());
    // The preview slider stays disabled while the preview waits at its start.
    EXPECT_FALSE(Find<QSlider>(dialog, "trcPreview")->isEnabled());
    EXPECT_EQ(dialog.Player().State(), psPause);

    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(Find<QSlider>(dialog, "trcPreview")->isEnabled());
    EXPECT_FALSE(play->isEnabled());
    Click(dialog, "btnCancel");
    EXPECT_EQ(dialog.Player().State(), psStop);
    // Cancel leaves the record's brightness at its initial 255.
    EXPECT_EQ(record.Brightness, 255);
}

class WaterMarkCommandTest : public TMainFormFixture {};

TEST_F(WaterMarkCommandTest, TheMenuCommandOpensTheWindowOnTheSelectedRow) {
    // The settings file gives an output folder before the main window opens.
    WriteSettings("[settings]\nOutPutDir=" + (folder / "out").string() + "\n");
    TfrmMain& main = Open();
    // Queues the paths the file dialog will return when the Add button asks.
    dialog.Answer({"/m/a.mp4", "/m/b.mp4"});
    QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    main.FileListView()->SelectRow(1);
    QString title;
    // The zero timer fires from the event loop that runs while the window is open, and the checks
    // after the trigger loop rely on it having read the title and pressed OK by then.
    QTimer::singleShot(0, &main, [&] {
        title = main.WaterMarkWindow()->windowTitle();
        Find<QSlider>(*main.WaterMarkWindow(), "trcBrightness")->setValue(100);
        Click(*main.WaterMarkWindow(), "btnOk");
    });
    for (QAction* item : main.EditMenu()->actions())
        if (item->text() == "&Video Effect && Water Mark") item->trigger();
    EXPECT_EQ(title, "Water Mark  /m/b.mp4");
    EXPECT_EQ(main.FileList().Record(1).Brightness, 100);
    // Only the selected row gets the new brightness, and the other keeps 255.
    EXPECT_EQ(main.FileList().Record(0).Brightness, 255);
}

}  // namespace
}  // namespace zarvex
