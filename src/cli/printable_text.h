#pragma once

#include <string>
#include <string_view>

namespace zarvex::cli {

// Text for a terminal: control characters (C0, DEL and the C1 controls written as UTF-8) become
// visible escapes ("\n", "\t", "\r", "\x1b", "\u009b"), so a file name with a line break or an
// escape sequence cannot break or rewrite the progress lines. Everything else passes as it is.
std::string PrintableText(std::string_view text);

}  // namespace zarvex::cli
