#pragma once

// What a conversion run shows: which row a task converts, the progress texts of the progress
// window and the row, and what happens after the last file. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

namespace zarvex {

// Task n of a run converts the row at entry n. Rows skipped at Start have no task.
class TTaskRowMap {
public:
    void Clear() { rows_.clear(); }
    void Add(int row) { rows_.push_back(row); }
    int TaskCount() const { return static_cast<int>(rows_.size()); }
    // -1 for a task the run does not have (the final event's -1 among them).
    int RowOf(int task) const;

private:
    std::vector<int> rows_;
};

// t x 100 div T, kept within 0..100; 0 while the total is unknown (-1) or 0.
int ProgressPercent(std::int64_t current, std::int64_t total);

// One progress report of a task, in the units the engine reports.
struct TProgressReport {
    int Task = 0;
    int TaskCount = 0;
    std::int64_t CurrentDuration = 0;  // microseconds
    std::int64_t TotalDuration = -1;   // microseconds; -1 unknown
    std::int64_t TotalSize = 0;        // bytes
    std::string SourceFile;
};

// The value labels of the progress window, and the percentage for its bar and the row.
struct TProgressTexts {
    int Percent = 0;
    std::string CurrentTime;  // "12 Second"
    std::string Length;       // "60 Second"
    std::string FileSize;     // "345 kb"
    std::string Progress;     // "[1/3]"
    std::string File;         // the source, shortened
};

TProgressTexts MakeProgressTexts(const TProgressReport& report);

// A source path as the "File:" label shows it: whole when shorter than 51 characters, otherwise
// its first 44 characters, "..", and its extension (with the dot). Characters, not bytes, so a
// UTF-8 name is never cut inside a character.
std::string ShortFileCaption(const std::string& path);

// The "Progress" cell of a row whose task ended: "100%" when it finished, "Failed" (with the
// engine's error as the tip) when it failed; a stopped task keeps its last percentage (no text).
struct TRowOutcome {
    bool Changes = false;
    std::string Text;
    std::string Tip;
};
// A finished row's tip carries the engine's warning (its source ended early).
TRowOutcome RowOutcome(bool finished, bool failed, const std::string& error, const std::string& warning = {});

// What follows the end of a task: the after-conversion actions run only when the last task of
// the run finished, each as its box is checked.
struct TAfterConversion {
    bool OpenFolder = false;
    bool ShutDown = false;
};
TAfterConversion AfterTaskEnded(int task, bool finished, int taskCount, bool openFolderChecked,
                                bool shutDownChecked);

}  // namespace zarvex
