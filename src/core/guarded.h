#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace zarvex {

// Where an exception that escaped an event handler is reported. The application installs its
// handler (a message box by the program's rules) for as long as it runs; without one the report
// goes to stderr.
using TExceptionHandler = std::function<void(const std::exception_ptr&)>;
void SetExceptionHandler(TExceptionHandler handler);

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
