// Pictures of the file information window for the README, taken on a real display (scripts/screenshots
// runs this under Xvfb): a clip with picture and MP3 sound, and a sound-only file.
//
//   file_info_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <filesystem>
#include <iostream>

#include "app/themes.h"
#include "engine/services/ffmpeg_loader.h"
#include "media_reading.h"
#include "screenshot.h"
#include "test_media.h"
#include "workflow/file_info_form.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: file_info_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    testmedia::LoadEngineLibraries();
    ApplyTheme(DefaultTheme);

    // Where a user keeps such files, so that the pictures show a believable path.
    const std::filesystem::path media = std::filesystem::temp_directory_path() / "zarvex-screenshots";
    std::filesystem::remove_all(media);
    std::filesystem::create_directories(media / "Videos");
    std::filesystem::create_directories(media / "Music");
    testmedia::TMediaDescription clip = testmedia::BarsAndToneDescription();
    clip.Seconds = 12.5;
    clip.Video->Width = 640;
    clip.Video->Height = 360;
    const struct {
        std::string File;
        const char* Picture;
    } shots[] = {
        {testmedia::MakeMedia(clip, (media / "Videos" / "Holiday at the lake, day 2.avi").string()),
         "file-info-window.png"},
        {testmedia::MakeAudioOnly((media / "Music" / "Morning tone.mp3").string()), "file-info-audio.png"},
    };
    TfrmFileInfo window([](const std::string& line) { std::cerr << line << "\n"; }, nullptr);
    for (const auto& shot : shots) {
        window.ShowFile(shot.File);
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        QTest::qWait(300);  // the window manager-less server draws at its own pace
        if (!testmedia::SaveScreenshot(window, output / shot.Picture)) return 1;
        window.accept();
    }
    std::filesystem::remove_all(media);
    return 0;
}
