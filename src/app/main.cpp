#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/application_frame.h"
#include "app/cover_form.h"
#include "app/qt_desktop.h"
#include "app/qt_main_thread.h"
#include "app/qt_message_box.h"
#include "app/stop_signals.h"
#include "app/system_shut_down.h"
#include "core/app_paths.h"
#include "workflow/main_form.h"

namespace {

// The files and folders named on the command line (what the desktop entry's %F passes), made
// absolute against the folder the program was started in.
std::vector<std::string> StartPaths(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(argv[i], error);
        paths.push_back(error ? std::string(argv[i]) : path.string());
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zarvex;
    TZarvexApplication app(argc, argv);  // takes Qt's own options out of argv
    // Ties the windows to the desktop entry (the Wayland application id).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zarvex.VideoConverter"));
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());

    const std::string folder = ExecutableFolder();
    auto* cover = new TfrmCover(DataFolder(folder));  // deletes itself on close
    cover->show();
    cover->repaint();

    TQtMessageBox messages;
    TQtDesktop desktop;
    TSystemShutDown shutDown;
    TQtApplicationFrame frame(desktop);
    TMainFormEnvironment environment;
    environment.ExecutableFolder = folder;
    environment.Messages = &messages;
    environment.Desktop = &desktop;
    environment.ShutDown = &shutDown;
    environment.Frame = &frame;
    environment.UpdateCheck = TDownloadLimits{};
    TfrmMain main(environment);
    app.SetTitle(main.Identity().ProductName());
    TStopSignals stopSignals;
    QuitOnStopSignals(stopSignals, main);
    cover->CloseWhenShowing(&main);
    main.show();
    QTimer::singleShot(0, &main, [&main, paths = StartPaths(argc, argv)] { main.AddPaths(paths); });
    return app.exec();
}
