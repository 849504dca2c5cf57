#pragma once

#include <QApplication>
#include <exception>
#include <memory>

#include "core/message_box.h"

namespace zarvex {

// The application object. Exceptions that escape an event handler, and those that guarded slots
// catch, end here and are shown by the program's rules (engine errors as warnings, others as
// errors); the program goes on.
class TZarvexApplication : public QApplication {
    Q_OBJECT
public:
    TZarvexApplication(int& argc, char** argv);
    ~TZarvexApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    void HandleException(const std::exception_ptr& error);

    // Where exception reports go; a Qt box unless replaced (tests script it).
    void SetExceptionBox(IMessageBox* box) { exceptionBox_ = box; }

    // Title of the exception boxes; the main window sets it to the product name.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

private:
    std::unique_ptr<IMessageBox> qtBox_;
    IMessageBox* exceptionBox_ = nullptr;
    std::string title_;
};

}  // namespace zarvex
