#include <memory>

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

int main(int argc, char** argv) {
    using namespace zarvex;
    TZarvexApplication app(argc, argv);
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());

    const std::string folder = ExecutableFolder();
    auto* cover = new TfrmCover(folder);  // deletes itself on close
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
    return app.exec();
}
