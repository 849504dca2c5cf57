// Pictures of the option editors for the README, taken on a real display (scripts/screenshots
// runs this under Xvfb): the main window with two clips and the editors filled for the iPod H.264
// profile, and the Settings dialog over it.
//
//   option_editors_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/qt_desktop.h"
#include "app/themes.h"
#include "core/message_box.h"
#include "core/shut_down.h"
#include "media_reading.h"
#include "profiles/settings_form.h"
#include "screenshot.h"
#include "test_media.h"
#include "workflow/main_form.h"
#include "workflow/source_dialog.h"

namespace {

bool Save(QWidget& window, const std::filesystem::path& picture) {
    QTest::qWait(300);  // the window manager-less server draws at its own pace
    return zarvex::testmedia::SaveScreenshot(window, picture);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zarvex;
    namespace fs = std::filesystem;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: option_editors_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const fs::path output(argv[1]);
    testmedia::LoadEngineLibraries();
    ApplyTheme(DefaultTheme);

    // The program's folder with the shipped profiles and a user's choices for the iPod profile.
    const fs::path home = fs::temp_directory_path() / "zarvex-option-screenshots";
    fs::remove_all(home);
    fs::create_directories(home / "Zarvex");
    fs::create_directories(home / "Videos");
    fs::copy_file(ZARVEX_PROFILE_FILE, home / "Zarvex" / "zarvexaudioformat.ini");
    std::ofstream(home / "Zarvex" / "zarvexvideoaudioconverter.ini")
        << "[settings]\nFormatCode=1\nFormatName=iPod Video H.264 (*.mp4)\nOutPutDir="
        << (home / "Converted").string()
        << "\n[formatInfo1]\niVideoSize=-1\nparaVideoSize=400x300\n"
           "paraZoom=pan\niVolume=5\nparaVolume=384\n";
    testmedia::TMediaDescription clip = testmedia::BarsAndToneDescription();
    clip.Seconds = 12.5;
    clip.Video->Width = 640;
    clip.Video->Height = 360;
    TScriptedSourceDialog sources;
    sources.Answer({testmedia::MakeMedia(clip, (home / "Videos" / "Holiday at the lake, day 2.mp4").string()),
                    testmedia::MakeMedia(clip, (home / "Videos" / "Birthday.mp4").string())});

    TScriptedMessageBox messages;
    TQtDesktop desktop;
    TRecordingShutDown shutDown;
    TMainFormEnvironment environment;
    environment.ExecutableFolder = (home / "Zarvex").string() + "/";
    environment.Messages = &messages;
    environment.Desktop = &desktop;
    environment.ShutDown = &shutDown;
    environment.SourceDialog = &sources;
    TfrmMain main(environment);
    main.resize(1000, 640);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) return 1;
    main.AddButton()->click();
    if (!Save(main, output / "option-editors.png")) return 1;

    bool saved = false;
    QTimer::singleShot(0, &main, [&] {
        TfrmSettings* dialog = main.SettingsWindow();
        if (dialog && QTest::qWaitForWindowExposed(dialog))
            saved = Save(*dialog, output / "settings-dialog.png");
        if (dialog) dialog->reject();
    });
    main.SettingsButton()->click();
    main.CloseWithoutAsking();
    fs::remove_all(home);
    return saved ? 0 : 1;
}
