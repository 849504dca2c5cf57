/*
 * Holds the file list's rows and tells the listener around each change. The inserting and removing
 * calls come before the vector changes and the matching done calls after it; in-place edits report
 * the changed range after the fact. Index maps a negative row to the largest size_t, so at()
 * throws for it as well.
 */
#include "workflow/file_list.h"

#include <algorithm>

namespace zarvex {

bool TFileList::Contains(const std::string& sourceFile) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const TFileRow& row) { return row.Record.SourceFile == sourceFile; });
}

int TFileList::Append(TlvFilesRecord record) {
    const int row = Count();
    if (listener_) listener_->RowsInserting(row, row);
    TFileRow added;
    added.TrimmedSeconds = record.Duration;
    added.Record = std::move(record);
    rows_.push_back(std::move(added));
    if (listener_) listener_->RowsInserted();
    return row;
}

int TFileList::Remove(int row) {
    if (row < 0 || row >= Count()) return -1;
    if (listener_) listener_->RowsRemoving(row, row);
    rows_.erase(rows_.begin() + row);
    if (listener_) listener_->RowsRemoved();
    // Removing row 2 of 3 leaves 2 rows and returns min(2, 1) = 1, the new last row. Removing the
    // only row returns -1.
    return std::min(row, Count() - 1);
}

void TFileList::Clear() {
    if (rows_.empty()) return;
    if (listener_) listener_->RowsRemoving(0, Count() - 1);
    rows_.clear();
    if (listener_) listener_->RowsRemoved();
}

void TFileList::SetChecked(int row, bool checked) {
    rows_.at(Index(row)).Checked = checked;
    Changed(row, row);
}

void TFileList::SetAllChecked(bool (*rule)(bool)) {
    for (TFileRow& row : rows_)
        row.Checked = rule(row.Checked);
    // The whole range is reported once, rather than one notification per row.
    if (!rows_.empty()) Changed(0, Count() - 1);
}

std::vector<int> TFileList::CheckedRows() const {
    std::vector<int> checked;
    for (int row = 0; row < Count(); ++row)
        if (rows_[static_cast<std::size_t>(row)].Checked) checked.push_back(row);
    return checked;
}

void TFileList::SetTrimmedLength(int row, std::int64_t seconds) {
    rows_.at(Index(row)).TrimmedSeconds = seconds;
    Changed(row, row);
}

void TFileList::RecordEdited(int row) {
    // Unlike the setters, an unknown row is ignored here instead of throwing.
    if (Index(row) < rows_.size()) Changed(row, row);
}

void TFileList::SetProgress(int row, std::string text, std::string tip) {
    TFileRow& target = rows_.at(Index(row));
    target.Progress = std::move(text);
    target.ProgressTip = std::move(tip);
    Changed(row, row);
}

void TFileList::Changed(int first, int last) {
    if (listener_) listener_->RowsChanged(first, last);
}

}  // namespace zarvex
