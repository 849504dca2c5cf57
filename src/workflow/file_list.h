#pragma once

// The rows of the file list: one per source file, each with its record, its check mark (whether
// Start converts it) and the texts the list shows beside the record's own. Qt-free: the window
// shows it through a model, the queue runner and the editing dialogs work on it directly, and
// every change reaches the window through the listener.
//
//   TFileList& list = ...;
//   for (int row : list.CheckedRows()) convert(list.Record(row), row);
//   list.SetProgress(row, "42%");

#include <cstdint>
#include <string>
#include <vector>

#include "core/files_record.h"

namespace zarvex {

struct TFileRow {
    TlvFilesRecord Record;
    bool Checked = true;
    std::int64_t TrimmedSeconds = 0;  // "Trimmed Length": the source's length until a trim is set
    std::string Progress;             // "Progress" cell: empty, a percentage, or what went wrong
    std::string ProgressTip;          // tool tip of that cell, e.g. the engine's error text
};

// Told before and after every change, in the order a view needs to follow it.
class IFileListListener {
public:
    virtual ~IFileListListener() = default;
    virtual void RowsInserting(int first, int last) = 0;
    virtual void RowsInserted() = 0;
    virtual void RowsRemoving(int first, int last) = 0;
    virtual void RowsRemoved() = 0;
    virtual void RowsChanged(int first, int last) = 0;  // check marks or texts
};

class TFileList {
public:
    void SetListener(IFileListListener* listener) { listener_ = listener; }

    int Count() const { return static_cast<int>(rows_.size()); }
    bool Empty() const { return rows_.empty(); }
    // Rows are numbered from 0; a number outside the list throws std::out_of_range.
    const TFileRow& Row(int row) const { return rows_.at(Index(row)); }
    // For the editing dialogs, which call RecordEdited after a change so that the row's tool tip
    // (its trim and crop) is shown again.
    TlvFilesRecord& Record(int row) { return rows_.at(Index(row)).Record; }
    void RecordEdited(int row);

    // Whether a row's source is exactly this path (letter case counts).
    bool Contains(const std::string& sourceFile) const;

    // Appends a checked row whose trimmed length is the source's length; returns its number.
    int Append(TlvFilesRecord record);
    // Removes the row and returns the row to select now: the one that moved into its place, or
    // the new last row; -1 when the list is empty or the row does not exist (nothing happens).
    int Remove(int row);
    void Clear();

    void SetChecked(int row, bool checked);
    void CheckAll() {
        SetAllChecked([](bool) { return true; });
    }
    void UncheckAll() {
        SetAllChecked([](bool) { return false; });
    }
    void ReverseCheck() {
        SetAllChecked([](bool checked) { return !checked; });
    }
    // The checked rows in list order: what Start converts.
    std::vector<int> CheckedRows() const;

    void SetTrimmedLength(int row, std::int64_t seconds);
    void SetProgress(int row, std::string text, std::string tip = {});

private:
    static std::size_t Index(int row) {
        return row < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(row);
    }
    void SetAllChecked(bool (*rule)(bool));
    void Changed(int first, int last);

    std::vector<TFileRow> rows_;
    IFileListListener* listener_ = nullptr;
};

}  // namespace zarvex
