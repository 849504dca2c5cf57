/*
 * Resets the option records to their default member values, and splits an ExtOptions text into
 * pairs of a lower-cased name and a value.
 */
#include "engine/component/option_records.h"

#include "engine/services/ascii_text.h"

namespace zarvex {

void InitInputOptions(TInputOptions& options) {
    options = TInputOptions{};
}

void InitOutputOptions(TOutputOptions& options) {
    options = TOutputOptions{};
}

std::vector<TOptionLine> ParseExtOptions(const std::string& text) {
    std::string normalised;
    const std::string_view trimmed = TrimBlanks(text);
    normalised.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\r') {
            // A "\r\n" pair counts as one break, and a lone "\r" is a break too.
            if (i + 1 < trimmed.size() && trimmed[i + 1] == '\n') ++i;
            normalised += '\n';
        } else if (trimmed.compare(i, 6, "<CRLF>") == 0) {
            normalised += '\n';
            i += 5;
        } else {
            normalised += trimmed[i];
        }
    }

    std::vector<TOptionLine> lines;
    std::size_t start = 0;
    // An empty text gives no lines. A text ending in a break, such as a final "<CRLF>", runs the
    // loop once more with start equal to the size and adds a last pair with an empty name and
    // value.
    while (start <= normalised.size() && !normalised.empty()) {
        std::size_t end = normalised.find('\n', start);
        if (end == std::string::npos) end = normalised.size();
        const std::string line = normalised.substr(start, end - start);
        const std::size_t equals = line.find('=');
        lines.emplace_back(AsciiLowerCase(line.substr(0, equals)),
                           equals == std::string::npos ? std::string() : line.substr(equals + 1));
        start = end + 1;
    }
    return lines;
}

}  // namespace zarvex
