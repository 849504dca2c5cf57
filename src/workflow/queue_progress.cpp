/*
 * Turns the engine's per-task reports into the progress window's texts and percentage, maps tasks
 * back to list rows, and decides a row's final cell and the after-conversion actions.
 * MakeProgressTexts builds on ProgressPercent and ShortFileCaption; none of the functions keep
 * state.
 */
#include "workflow/queue_progress.h"

#include <algorithm>

#include "core/path_caption.h"

namespace zarvex {

namespace {

constexpr std::int64_t kMicroseconds = 1'000'000;

}  // namespace

int TTaskRowMap::RowOf(int task) const {
    // Any task outside 0..TaskCount()-1, such as the final event's -1, gives -1 instead of
    // indexing past rows_.
    return task >= 0 && task < TaskCount() ? rows_[static_cast<std::size_t>(task)] : -1;
}

int ProgressPercent(std::int64_t current, std::int64_t total) {
    if (total <= 0) return 0;
    // Example: 30 s of 120 s gives 30'000'000 * 100 / 120'000'000 = 25; a current past the total
    // stays at 100.
    return static_cast<int>(std::clamp<std::int64_t>(current * 100 / total, 0, 100));
}

TProgressTexts MakeProgressTexts(const TProgressReport& report) {
    TProgressTexts texts;
    texts.Percent = ProgressPercent(report.CurrentDuration, report.TotalDuration);
    // Integer division truncates, so 12'999'999 µs reads "12 Second".
    texts.CurrentTime = std::to_string(report.CurrentDuration / kMicroseconds) + " Second";
    texts.Length =
        std::to_string(std::max<std::int64_t>(report.TotalDuration, 0) / kMicroseconds) + " Second";
    texts.FileSize = std::to_string(report.TotalSize / 1000) + " kb";
    // Tasks count from 0, so task 0 of 3 reads "[1/3]".
    texts.Progress = "[" + std::to_string(report.Task + 1) + "/" + std::to_string(report.TaskCount) + "]";
    texts.File = ShortFileCaption(report.SourceFile);
    return texts;
}

std::string ShortFileCaption(const std::string& path) {
    return ShortPathCaption(path, TPathCaption::ProgressFile);
}

TRowOutcome RowOutcome(bool finished, bool failed, const std::string& error, const std::string& warning) {
    if (failed) return {true, "Failed", error};
    if (finished) return {true, "100%", warning};
    return {};
}

TAfterConversion AfterTaskEnded(int task, bool finished, int taskCount, bool openFolderChecked,
                                bool shutDownChecked) {
    // Only a finished last task (task + 1 == taskCount) yields actions; a failed or stopped one,
    // or an earlier task, yields none.
    if (!finished || task < 0 || task + 1 != taskCount) return {};
    return {openFolderChecked, shutDownChecked};
}

}  // namespace zarvex
