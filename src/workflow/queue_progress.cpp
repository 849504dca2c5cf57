#include "workflow/queue_progress.h"

#include <algorithm>

namespace zarvex {

namespace {

constexpr std::int64_t kMicroseconds = 1'000'000;

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The byte length of the first count characters.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i]) && characters++ == count) return i;
    }
    return text.size();
}

std::string Extension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

}  // namespace

int TTaskRowMap::RowOf(int task) const {
    return task >= 0 && task < TaskCount() ? rows_[static_cast<std::size_t>(task)] : -1;
}

int ProgressPercent(std::int64_t current, std::int64_t total) {
    if (total <= 0) return 0;
    return static_cast<int>(std::clamp<std::int64_t>(current * 100 / total, 0, 100));
}

TProgressTexts MakeProgressTexts(const TProgressReport& report) {
    TProgressTexts texts;
    texts.Percent = ProgressPercent(report.CurrentDuration, report.TotalDuration);
    texts.CurrentTime = std::to_string(report.CurrentDuration / kMicroseconds) + " Second";
    texts.Length =
        std::to_string(std::max<std::int64_t>(report.TotalDuration, 0) / kMicroseconds) + " Second";
    texts.FileSize = std::to_string(report.TotalSize / 1000) + " kb";
    texts.Progress = "[" + std::to_string(report.Task + 1) + "/" + std::to_string(report.TaskCount) + "]";
    texts.File = ShortFileCaption(report.SourceFile);
    return texts;
}

std::string ShortFileCaption(const std::string& path) {
    if (CharacterCount(path) < 51) return path;
    return path.substr(0, PrefixBytes(path, 44)) + ".." + Extension(path);
}

TRowOutcome RowOutcome(bool finished, bool failed, const std::string& error, const std::string& warning) {
    if (failed) return {true, "Failed", error};
    if (finished) return {true, "100%", warning};
    return {};
}

TAfterConversion AfterTaskEnded(int task, bool finished, int taskCount, bool openFolderChecked,
                                bool shutDownChecked) {
    if (!finished || task < 0 || task + 1 != taskCount) return {};
    return {openFolderChecked, shutDownChecked};
}

}  // namespace zarvex
