/*
 * Turns a caught exception into a message and an icon, and ends messages with a full stop.
 */
#include "core/exception_report.h"

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

std::string WithClosingStop(std::string message) {
    // Unsigned comparison: letters, digits, "?" and UTF-8 bytes above 0x7f get a stop; ".", "!",
    // ")" and spaces do not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

TExceptionReport ReportException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FFmpegException& e) {
        return {WithClosingStop(e.what()), TMsgIcon::Warning};
    } catch (const std::exception& e) {
        return {WithClosingStop(e.what()), TMsgIcon::Error};
    } catch (...) {
        return {"An unexpected error occurred.", TMsgIcon::Error};
    }
}

}  // namespace zarvex
