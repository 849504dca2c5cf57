/*
 * Installs itself as the process's exception handler and also catches whatever escapes event
 * delivery, passing both to HandleException, which shows the report in the current exception box.
 */
#include "app/application.h"

#include "app/qt_message_box.h"
#include "core/exception_report.h"
#include "core/guarded.h"

namespace zarvex {

TZarvexApplication::TZarvexApplication(int& argc, char** argv)
    : QApplication(argc, argv), qtBox_(std::make_unique<TQtMessageBox>()), title_("Zarvex Video Converter") {
    exceptionBox_ = qtBox_.get();
    SetExceptionHandler([this](const std::exception_ptr& error) { HandleException(error); });
}

TZarvexApplication::~TZarvexApplication() {
    // Clearing the handler keeps it from calling into this object after it is destroyed.
    SetExceptionHandler(nullptr);
}

bool TZarvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        // The event then counts as not handled.
        return false;
    }
}

void TZarvexApplication::HandleException(const std::exception_ptr& error) {
    const TExceptionReport report = ReportException(error);
    if (exceptionBox_) exceptionBox_->Show(title_, report.Text, report.Icon, TMsgButtons::Ok);
}

}  // namespace zarvex
