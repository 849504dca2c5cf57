#pragma once

#include <QApplication>
#include <exception>
#include <memory>

#include "message_box.h"

namespace zarvex {

// The application object. Exceptions that escape an event handler end here and are shown by
// the program's rules (engine errors as warnings, others as errors); the program goes on.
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

// Hands an exception to the running application's handler (to stderr without one).
void HandleApplicationException(const std::exception_ptr& error);

// Wraps a slot so that nothing it throws crosses Qt's own code, which is not exception-safe.
template <class F>
auto Guarded(F fn) {
    return [fn = std::move(fn)](auto&&... args) {
        try {
            fn(std::forward<decltype(args)>(args)...);
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    };
}

}  // namespace zarvex
