/*
 * Walks the text byte by byte and builds a copy in which control bytes become backslash escapes.
 * Every other byte is copied as it is, including the bytes of multi-byte UTF-8 characters.
 */
#include "cli/printable_text.h"

#include <cstdio>

namespace zarvex::cli {

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char escaped[8];
        if (byte == '\n') {
            printable += "\\n";
        } else if (byte == '\t') {
            printable += "\\t";
        } else if (byte == '\r') {
            printable += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // The remaining C0 bytes and DEL become two lowercase hex digits. For example, 0x1b
            // gives "\x1b", which is five bytes with its terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            printable += escaped;
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080..U+009F: terminals take some of them (CSI) as the start of a command.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(text[++i]));
            printable += escaped;
        } else {
            printable += text[i];
        }
    }
    return printable;
}

}  // namespace zarvex::cli
