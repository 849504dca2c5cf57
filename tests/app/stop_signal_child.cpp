// The program as it starts, converting one file, for the stop-signal test. Arguments: the folder
// that holds the profile file and the settings (which name the profile and the output folder),
// and the file to convert. Prints "converting" once the output has its first bytes.
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/qt_main_thread.h"
#include "app/stop_signals.h"
#include "core/desktop.h"
#include "core/message_box.h"
#include "core/shut_down.h"
#include "workflow/main_form.h"
#include "workflow/source_dialog.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    if (argc != 4) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TZarvexApplication app(argc, argv);
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());

    const std::string folder = std::string(argv[1]) + "/", output = argv[3];
    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
    TRecordingShutDown shutDown;
    TScriptedSourceDialog dialog;
    dialog.Answer({argv[2]});
    TMainFormEnvironment environment;
    environment.ExecutableFolder = folder;
    environment.SettingsFile = folder + "zarvexvideoaudioconverter.ini";
    environment.Messages = &messages;
    environment.Desktop = &desktop;
    environment.ShutDown = &shutDown;
    environment.SourceDialog = &dialog;
    TfrmMain main(environment);
    TStopSignals watcher;
    QuitOnStopSignals(watcher, main);
    main.show();

    QTimer::singleShot(0, &main, [&] {
        main.AddButton()->click();
        main.StartConversion();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &main, [&] {
        std::error_code error;
        if (std::filesystem::file_size(output, error) > 0 && !error) {
            poll.stop();
            std::puts("converting");
            std::fflush(stdout);
        }
    });
    poll.start(20);
    return app.exec();
}
