/*
 * Turns library error codes into user-facing text. It checks a fixed table first, then the
 * library's own description, and finally a generic numbered message.
 */
#include "engine/services/error_text.h"

#include <cerrno>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace zarvex {

namespace {

// Pairs one library error code with its user-facing text.
struct TErrorTextEntry {
    int Code;
    const char* Text;
};

// Users see these texts; several library codes share one text.
const TErrorTextEntry kErrorTexts[] = {
    {AVERROR_PATCHWELCOME, "Not yet implemented in FFmpeg"},
    {AVERROR(EPROTONOSUPPORT), "Unsupported network protocol"},
    {AVERROR_PROTOCOL_NOT_FOUND, "Unsupported network protocol"},
    {AVERROR(EILSEQ), "Unknown format"},
    {AVERROR(EDOM), "Number syntax expected in filename"},
    {AVERROR(EPIPE), "End of file"},
    {AVERROR_EOF, "End of file"},
    {AVERROR(EINVAL), "Invalid data found when processing input"},
    {AVERROR_INVALIDDATA, "Invalid data found when processing input"},
    {AVERROR(ENOMEM), "Not enough memory"},
    {AVERROR(EIO), "I/O error"},
    {AVERROR(ENOENT), "No such file or directory"},
    {AVERROR(EACCES), "Permission denied"},
};

}  // namespace

std::string ErrorMessage(int code) {
    for (const auto& entry : kErrorTexts) {
        // The first match wins. Codes such as AVERROR_EOF and AVERROR(EPIPE) share one text.
        if (entry.Code == code) return entry.Text;
    }
    // The system's words for the rest ("No space left on device", "File name too long", ...).
    char text[AV_ERROR_MAX_STRING_SIZE * 2] = {};
    // An empty description from av_strerror also falls through to the numbered message.
    if (av_strerror(code, text, sizeof text) == 0 && text[0]) return text;
    return "Error number " + std::to_string(code) + " occurred";
}

std::string ErrorText(std::string_view prefix, int code) {
    // Example: prefix "Opening input" with AVERROR(ENOENT) gives "Opening input: No such file or
    // directory".
    std::string text(prefix);
    text += ": ";
    text += ErrorMessage(code);
    return text;
}

}  // namespace zarvex
