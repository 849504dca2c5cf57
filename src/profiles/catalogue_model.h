#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/catalogue_table.h"
#include "profiles/item_info.h"

namespace zarvex {

class TIniFile;

struct TCatalogueRow {
    std::string Caption;
    TItemInfo Info;
};

// A change of the row list, announced before and after it happens so that a view can follow.
struct TRowsChange {
    enum TKind { Reset, Insert, Remove };
    TKind Kind = Reset;
    int First = 0;
    int Count = 0;
};

class ICatalogueListener {
public:
    virtual ~ICatalogueListener() = default;
    virtual void RowsChanging(const TRowsChange& change) = 0;
    virtual void RowsChanged(const TRowsChange& change) = 0;
    virtual void SelectionChanged(int oldRow, int newRow) = 0;
};

// The profile the user picked: its code and caption, as stored in "FormatCode" and "FormatName".
struct TPickedProfile {
    int Code = 0;
    std::string Caption;
};

struct TPressResult {
    enum TAction { Nothing, ToggledGroup, PickedProfile };
    TAction Action = Nothing;
    TPickedProfile Profile;  // for PickedProfile
};

// The stored "FormatName"; when none is stored, the caption of the stored "FormatCode" (profile 1
// when none), so that the box names the profile a conversion will use.
std::string StoredProfileName(const TIniFile& settings);

// The rows of the catalogue list and what a user does with them: groups collapse and expand,
// a profile row becomes the current profile. Settings go through the given settings file; no
// widget is involved, a view follows through the listener.
class TCatalogueModel {
public:
    void SetListener(ICatalogueListener* listener) { listener_ = listener; }

    // Empties the table and the rows and fills them again: every group row with its collapsed
    // state from "lstformat" (default collapsed), an expanded group followed by its profiles.
    // Selects the row of the stored "FormatName" and returns that name for the profile box.
    std::string Build(const TIniFile& settings);

    const std::vector<TCatalogueRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const TCatalogueTable& Table() const { return table_; }

    // The highlighted row, -1 for none. A row outside the list selects none.
    int SelectedRow() const { return selected_; }
    void SelectRow(int row);
    // Selects the row whose caption equals the text without its leading and trailing blanks;
    // none when no caption does. Returns the selected row.
    int SelectCaption(std::string_view text);

    // Collapses an expanded group (its profile rows go) or expands a collapsed one (one row per
    // caption of its slots 0..49). Other rows are left alone.
    void ToggleGroup(int row);

    // A left-button press x pixels from the row's left edge: the expander of a group row (the
    // first 20 pixels) toggles it, a profile row becomes the current profile.
    TPressResult Press(int row, int x, TIniFile& settings);
    // The same without writing the picked profile (the settings dialog keeps it until OK).
    TPressResult Press(int row, int x);
    // A double click toggles a group row wherever it is hit.
    TPressResult DoubleClick(int row);

    // Writes the profile row's caption to "FormatName" and its code to "FormatCode"; none for a
    // row that is no profile row.
    std::optional<TPickedProfile> SelectProfile(int row, TIniFile& settings);

    // Writes "lstformat" group number = collapsed for every group row.
    void StoreGroupStates(TIniFile& settings) const;

private:
    bool IsRow(int row) const { return row >= 0 && row < RowCount(); }
    std::vector<TCatalogueRow> ProfileRows(int group) const;
    void Announce(const TRowsChange& change, bool done);

    TCatalogueTable table_;
    std::vector<TCatalogueRow> rows_;
    int selected_ = -1;
    ICatalogueListener* listener_ = nullptr;
};

}  // namespace zarvex
