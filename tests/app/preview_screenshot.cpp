// Pictures of the main window previewing a clip and of the "Preference" window for the README,
// taken on a real display (scripts/screenshots runs this under Xvfb).
//
//   preview_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/qt_main_thread.h"
#include "app/themes.h"
#include "core/desktop.h"
#include "core/message_box.h"
#include "core/shut_down.h"
#include "player/ro_vivera.h"
#include "screenshot.h"
#include "test_media.h"
#include "workflow/main_form.h"
#include "workflow/preference_form.h"
#include "workflow/preview_panel.h"
#include "workflow/source_dialog.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: preview_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    // The output path is made absolute before any window is opened.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());
    ApplyTheme(DefaultTheme);

    // A program folder of its own with the shipped profiles, and a clip where a user keeps one.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "zarvex-preview-shots";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Videos");
    std::filesystem::copy_file(ZARVEX_PROFILE_FILE, home / "zarvexaudioformat.ini");
    // The settings file holds only a volume entry; the profiles come from the copied profile file.
    std::ofstream(home / "zarvexvideoaudioconverter.ini") << "[settings]\nvolume=96\n";
    testmedia::TMediaDescription clip = testmedia::BarsAndToneDescription();
    clip.Seconds = 12.5;
    clip.Video->Width = 640;
    clip.Video->Height = 360;
    const std::string file =
        testmedia::MakeMedia(clip, (home / "Videos" / "Holiday at the lake, day 2.mp4").string());

    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
    TScriptedSourceDialog dialog;
    TRecordingShutDown shutDown;
    int result = 0;
    {
        // The window lives in its own block, so it is destroyed before the folder holding its
        // settings and clip is removed.
        TfrmMain window(TMainFormEnvironment{
            home.string() + "/", {}, &messages, &desktop, nullptr, &dialog, nullptr, &shutDown});
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        // The answer is set only now, so the Add that Play triggers on the empty list picks up
        // this one file.
        dialog.Answer({file});
        window.Preview()->Play();  // an empty list: Add, then play the first file
        // After 2.3 s of playing, the preview is paused, and 0.3 s more lets the paused frame be
        // drawn before the picture is taken.
        QTest::qWait(2300);
        window.Preview()->Pause();
        QTest::qWait(300);
        if (!testmedia::SaveScreenshot(window, output / "main-window-preview.png")) result = 1;
        window.StopPreview();

        // The timer is set before the action is triggered, because the trigger below only returns
        // once the window is closed. The timer takes the picture and then rejects the window. A
        // missing window or a failed save sets result to 1.
        QTimer::singleShot(500, &window, [&] {
            auto* preferences = window.findChild<TfrmPreference*>();
            if (!preferences || !testmedia::SaveScreenshot(*preferences, output / "preferences-window.png"))
                result = 1;
            if (preferences) preferences->reject();
        });
        // Actions are matched by their text, including the ampersand, and each one that matches is
        // triggered.
        for (QAction* item : window.findChildren<QAction*>())
            if (item->text() == "&Preference") item->trigger();
        window.CloseWithoutAsking();
    }
    std::filesystem::remove_all(home);
    // The result is 0 only when both pictures were saved.
    return result;
}
