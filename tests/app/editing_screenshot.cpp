// Pictures of the trim and crop windows for the README, taken on a real display (scripts/screenshots
// runs this under Xvfb): a clip with a stored crop and a text mark, part way through playing.
//
//   editing_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <filesystem>
#include <iostream>

#include "app/qt_main_thread.h"
#include "app/themes.h"
#include "editing/qt_mark_tools.h"
#include "media_reading.h"
#include "screenshot.h"
#include "test_media.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/crop_form.h"
#include "workflow/file_list.h"
#include "workflow/trim_form.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: editing_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    testmedia::LoadEngineLibraries();
    ApplyTheme(DefaultTheme);
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());

    // The folder is cleared first, so files left by an earlier run that returned early cannot show
    // up in the windows.
    const std::filesystem::path media = std::filesystem::temp_directory_path() / "zarvex-editing-screenshots";
    std::filesystem::remove_all(media);
    std::filesystem::create_directories(media / "Videos");
    testmedia::TMediaDescription clip = testmedia::BarsAndToneDescription();
    clip.Seconds = 12.5;
    clip.Video->Width = 640;
    clip.Video->Height = 360;
    TlvFilesRecord record;
    record.SourceFile =
        testmedia::MakeMedia(clip, (media / "Videos" / "Holiday at the lake, day 2.avi").string());
    record.TrimStart = 2'000'000;
    record.TrimEnd = 6'500'000;
    // The stored crop and the edit crop hold different values; both are written so the crop window
    // has each to show.
    record.CropTop = record.CropBottom = 40;
    record.CropLeft = record.CropRight = 60;
    record.CropEditTop = record.CropEditBottom = 23;
    record.CropEditLeft = record.CropEditRight = 35;
    record.MarkText = "Lake 2019";
    record.MarkFont.Size = 20;
    record.MarkFont.Colour = 0xFFFFFF;
    record.MarkFont.Bold = true;
    record.MarkTextX = 80;
    record.MarkTextY = 50;
    TFileList list;
    list.Append(record);
    TQtMarkTools tools;

    // Both windows share the same mark tools and load row 0 of the one-row list, so they show the
    // same clip, crop and text mark.
    TfrmTrim trim(tools.Tools());
    trim.Load(list, 0);
    trim.show();
    if (!QTest::qWaitForWindowExposed(&trim)) return 1;
    // The 1.5 s wait lets the preview play part way into the clip before the picture is taken.
    QTest::qWait(1500);
    const bool trimSaved = testmedia::SaveScreenshot(trim, output / "trim-window.png");
    // The trim window is closed before the crop window is made, so only one of them is open at a
    // time.
    trim.reject();

    TfrmCrop crop(tools.Tools());
    crop.Load(list, 0);
    crop.show();
    if (!QTest::qWaitForWindowExposed(&crop)) return 1;
    QTest::qWait(1500);
    const bool cropSaved = testmedia::SaveScreenshot(crop, output / "crop-window.png");
    crop.reject();

    std::filesystem::remove_all(media);
    // The exit status is 1 if either picture failed to save, even when the other succeeded; a
    // window that never appears returns 1 at once and leaves the temporary folder behind.
    return trimSaved && cropSaved ? 0 : 1;
}
