#include "engine/component/option_records.h"

#include <algorithm>
#include <cctype>

namespace zarvex {

void InitInputOptions(TInputOptions& options) {
    options = TInputOptions{};
}

void InitOutputOptions(TOutputOptions& options) {
    options = TOutputOptions{};
}

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c <= ' '; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::vector<TOptionLine> ParseExtOptions(const std::string& text) {
    std::string normalised;
    const std::string trimmed = Trimmed(text);
    normalised.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\r') {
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
    while (start <= normalised.size() && !normalised.empty()) {
        std::size_t end = normalised.find('\n', start);
        if (end == std::string::npos) end = normalised.size();
        const std::string line = normalised.substr(start, end - start);
        const std::size_t equals = line.find('=');
        std::string name = line.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        lines.emplace_back(std::move(name),
                           equals == std::string::npos ? std::string() : line.substr(equals + 1));
        start = end + 1;
    }
    return lines;
}

}  // namespace zarvex
