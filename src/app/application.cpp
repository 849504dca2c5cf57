#include "application.h"

#include <cstdio>

#include "exception_report.h"
#include "qt_message_box.h"

namespace zarvex {

TZarvexApplication::TZarvexApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtBox_(std::make_unique<TQtMessageBox>()), title_("Zarvex Video Converter") {
    exceptionBox_ = qtBox_.get();
}

TZarvexApplication::~TZarvexApplication() = default;

bool TZarvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void TZarvexApplication::HandleException(const std::exception_ptr& error) {
    const TExceptionReport report = ReportException(error);
    if (exceptionBox_) exceptionBox_->Show(title_, report.Text, report.Icon, TMsgButtons::Ok);
}

void HandleApplicationException(const std::exception_ptr& error) {
    if (auto* app = qobject_cast<TZarvexApplication*>(QCoreApplication::instance())) {
        app->HandleException(error);
        return;
    }
    std::fprintf(stderr, "%s\n", ReportException(error).Text.c_str());
}

}  // namespace zarvex
