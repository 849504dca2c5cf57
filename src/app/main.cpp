#include <memory>

#include "app/app_paths.h"
#include "app/application.h"
#include "app/cover_form.h"
#include "app/desktop.h"
#include "app/qt_main_thread.h"
#include "app/qt_message_box.h"
#include "workflow/main_form.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    TZarvexApplication app(argc, argv);
    SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());

    const std::string folder = ExecutableFolder();
    auto* cover = new TfrmCover(folder);  // deletes itself on close
    cover->show();
    cover->repaint();
    app.SetTitle("Zarvex Video Converter");

    TQtMessageBox messages;
    TQtDesktop desktop;
    TfrmMain main({folder, {}, &messages, &desktop});
    cover->CloseWhenShowing(&main);
    main.show();
    return app.exec();
}
