/*
 * Keeps the visible catalogue as a flat vector: each group row is followed, when expanded, by its
 * profile rows. The rows come from the catalogue table and the stored group states. Each change to
 * that vector is announced to the listener both before and after it happens, and selection moves
 * report the old and new rows. Presses are resolved here into toggles or picks, and the overloads
 * that take a settings file write the pick or the group states to it. selected_ indexes rows_ and
 * is shifted when rows are inserted or removed above it.
 */
#include "profiles/catalogue_model.h"

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "engine/services/ascii_text.h"
#include "profiles/catalogue.h"

namespace zarvex {
namespace {

// Only this many slots of a group are walked when it expands; the last slot stays unused.
constexpr int kExpandSlots = 50;
// Width of the expander area at the left of a group row.
constexpr int kExpanderWidth = 20;

}  // namespace

// A stored FormatName is returned even when it is empty. Otherwise code 1, the default, is group
// 0, position 1.
std::string StoredProfileName(const TIniFile& settings) {
    if (settings.ValueExists(settings::Section, settings::FormatName))
        return settings.ReadString(settings::Section, settings::FormatName, "");
    // Nothing picked yet: the box names the profile that Start will use, not a caption that matches
    // no profile.
    const int code = settings.ReadInteger(settings::Section, settings::FormatCode, 1);
    if (const auto caption = ProfileCaption(code)) return std::string(*caption);
    return "Apple iPod Video MPEG-4 Movie (*.mp4)";
}

void TCatalogueModel::Announce(const TRowsChange& change, bool done) {
    if (!listener_) return;
    if (done)
        listener_->RowsChanged(change);
    else
        listener_->RowsChanging(change);
}

std::string TCatalogueModel::Build(const TIniFile& settings) {
    const TRowsChange reset{TRowsChange::Reset, 0, 0};
    Announce(reset, false);
    table_.Clear();
    rows_.clear();
    // Set directly, without a SelectionChanged call, because the reset around it already makes the
    // view re-read every row.
    selected_ = -1;
    table_.Fill();
    for (int group = 0; group < CatalogueGroupCount; ++group) {
        TCatalogueRow row;
        row.Caption = std::string(CatalogueGroups()[group].Caption);
        row.Info.IsGroup = true;
        row.Info.Code = group;
        // Group states are keyed by the group number as text; a missing key means collapsed.
        row.Info.Collapsed = settings.ReadBool(settings::GroupStates, std::to_string(group), true);
        rows_.push_back(row);
        if (!row.Info.Collapsed) {
            std::vector<TCatalogueRow> profiles = ProfileRows(group);
            rows_.insert(rows_.end(), profiles.begin(), profiles.end());
        }
    }
    Announce(reset, true);

    // The caption is searched after the reset is announced as done, so the listener's
    // SelectionChanged refers to the new rows. If the stored profile's group is collapsed, no row
    // carries its caption and nothing is selected.
    std::string name = StoredProfileName(settings);
    SelectCaption(name);
    return name;
}

void TCatalogueModel::SelectRow(int row) {
    const int newRow = IsRow(row) ? row : -1;
    if (newRow == selected_) return;
    const int oldRow = selected_;
    selected_ = newRow;
    if (listener_) listener_->SelectionChanged(oldRow, newRow);
}

int TCatalogueModel::SelectCaption(std::string_view text) {
    const std::string_view wanted = TrimBlanks(text);
    int found = -1;
    // The first matching row wins when captions repeat.
    for (int row = 0; row < RowCount() && found < 0; ++row)
        if (rows_[static_cast<std::size_t>(row)].Caption == wanted) found = row;
    SelectRow(found);
    return found;
}

std::vector<TCatalogueRow> TCatalogueModel::ProfileRows(int group) const {
    std::vector<TCatalogueRow> rows;
    // Empty slots are skipped but keep their position in the code. If group 22 fills only slots 0
    // and 2, the rows get codes 2200 and 2202.
    for (int position = 0; position < kExpandSlots; ++position) {
        const std::string& caption = table_.Caption(group, position);
        if (caption.empty()) continue;
        TCatalogueRow row;
        row.Caption = caption;
        row.Info.IsProfile = true;
        row.Info.Code = ProfileCode(group, position);
        rows.push_back(std::move(row));
    }
    return rows;
}

void TCatalogueModel::ToggleGroup(int row) {
    if (!IsRow(row) || !rows_[static_cast<std::size_t>(row)].Info.IsGroup) return;
    const std::size_t at = static_cast<std::size_t>(row);

    if (rows_[at].Info.Collapsed) {
        const std::vector<TCatalogueRow> profiles = ProfileRows(rows_[at].Info.Code);
        const TRowsChange change{TRowsChange::Insert, row + 1, static_cast<int>(profiles.size())};
        Announce(change, false);
        rows_.insert(rows_.begin() + row + 1, profiles.begin(), profiles.end());
        rows_[at].Info.Collapsed = false;
        // A selection below the group moves down with its row. If the group at row 4 gains 3
        // profiles, a selection at row 10 moves to 13, while one at row 4 stays.
        if (selected_ > row) selected_ += change.Count;
        Announce(change, true);
        return;
    }

    // The group's own rows are the profile rows that follow it directly.
    int count = 0;
    while (IsRow(row + 1 + count) && rows_[at + 1 + static_cast<std::size_t>(count)].Info.IsProfile)
        ++count;
    const TRowsChange change{TRowsChange::Remove, row + 1, count};
    Announce(change, false);
    rows_.erase(rows_.begin() + row + 1, rows_.begin() + row + 1 + count);
    rows_[at].Info.Collapsed = true;
    // If the group at row 4 loses rows 5 to 7, a selection at 6 falls back to the group row 4, and
    // a selection at 9 moves up to 6.
    if (selected_ > row + change.Count)
        selected_ -= change.Count;
    else if (selected_ > row)
        selected_ = row;
    Announce(change, true);
}

TPressResult TCatalogueModel::Press(int row, int x, TIniFile& settings) {
    const TPressResult result = Press(row, x);
    // Press has already selected row, so SelectedRow() is the pressed profile row.
    if (result.Action == TPressResult::PickedProfile) SelectProfile(SelectedRow(), settings);
    return result;
}

TPressResult TCatalogueModel::Press(int row, int x) {
    if (!IsRow(row)) return {};
    SelectRow(row);
    const TCatalogueRow& pressed = rows_[static_cast<std::size_t>(row)];
    // A press on a group row past the expander only highlights it and returns Nothing.
    if (pressed.Info.IsGroup && x < kExpanderWidth) {
        ToggleGroup(row);
        return {TPressResult::ToggledGroup, {}};
    }
    if (pressed.Info.IsProfile) return {TPressResult::PickedProfile, {pressed.Info.Code, pressed.Caption}};
    return {};
}

TPressResult TCatalogueModel::DoubleClick(int row) {
    // A double click on a profile row returns Nothing here; the press before it has already picked
    // the profile.
    if (!IsRow(row) || !rows_[static_cast<std::size_t>(row)].Info.IsGroup) return {};
    ToggleGroup(row);
    return {TPressResult::ToggledGroup, {}};
}

std::optional<TPickedProfile> TCatalogueModel::SelectProfile(int row, TIniFile& settings) {
    if (!IsRow(row) || !rows_[static_cast<std::size_t>(row)].Info.IsProfile) return std::nullopt;
    const TCatalogueRow& picked = rows_[static_cast<std::size_t>(row)];
    settings.WriteString(settings::Section, settings::FormatName, picked.Caption);
    settings.WriteInteger(settings::Section, settings::FormatCode, picked.Info.Code);
    return TPickedProfile{picked.Info.Code, picked.Caption};
}

void TCatalogueModel::StoreGroupStates(TIniFile& settings) const {
    // Every group row is present after Build, so each group's state is written, with true for
    // collapsed.
    for (const TCatalogueRow& row : rows_)
        if (row.Info.IsGroup)
            settings.WriteBool(settings::GroupStates, std::to_string(row.Info.Code), row.Info.Collapsed);
}

}  // namespace zarvex
