/*
 * Shared helpers for the probe tests: loading the engine libraries, splitting CR LF text into
 * lines, wildcard matching and counting open descriptors on a file.
 */
#include "probe_test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_loader.h"

namespace zarvex {

void LoadEngineLibraries() {
    // Throwing makes the calling SetUpTestSuite fail with the loader's own message.
    if (!TFFmpegLoader::Instance().Load(EngineLibraries())) {
        throw std::runtime_error(TFFmpegLoader::Instance().LastError());
    }
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF: " << text.substr(start);
            break;
        }
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare line feed in: " << lines.back();
        start = end + 2;
    }
    return lines;
}

// The part before the first star must match literally; the rest of the pattern is then tried
// against every suffix from that point, the empty one included. For example, "a*c" on "abc": "c"
// fails on "bc" and matches on "c".
bool WildcardMatch(const std::string& pattern, const std::string& text) {
    const auto star = pattern.find('*');
    if (star == std::string::npos) return pattern == text;
    if (text.compare(0, star, pattern, 0, star) != 0) return false;
    const std::string rest = pattern.substr(star + 1);
    for (std::size_t from = star; from <= text.size(); ++from) {
        if (WildcardMatch(rest, text.substr(from))) return true;
    }
    return false;
}

// Reads /proc/self/fd, so it works only on Linux; links that cannot be read are skipped through
// the error code, and canonical throws if the path does not exist.
int OpenDescriptors(const std::string& path) {
    const auto target = std::filesystem::canonical(path);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target) ++count;
    }
    return count;
}

}  // namespace zarvex
