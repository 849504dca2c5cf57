#pragma once

#include <exception>
#include <string>

#include "core/message_box.h"

namespace zarvex {

// How an exception that reached the event loop is shown: engine errors with a warning icon,
// everything else with an error icon; the program goes on either way.
struct TExceptionReport {
    std::string Text;
    TMsgIcon Icon = TMsgIcon::Error;
};

// Appends "." when the text is not empty and its last byte sorts after ".".
std::string WithClosingStop(std::string message);

TExceptionReport ReportException(const std::exception_ptr& error);

}  // namespace zarvex
