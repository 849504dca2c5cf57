#pragma once

#include <span>

namespace zarvex {

class TFileList;

// Commands on the file list and its sources, as the tool-bar, the menus and the pop-up menu
// offer them.
enum class TListCommand {
    Separator,  // a menu separator, not a command
    Crop,
    Trim,
    Effects,
    Add,
    Remove,
    Clear,
    Start,
    VideoInformation,
    CheckAll,
    UncheckAll,
    ReverseCheck,
    Check,
    Uncheck,
};

struct TMenuEntry {
    TListCommand Command;
    const char* Caption;
};

// The list's pop-up menu (also opened by the "&Edit" button) and the main menu's Edit menu.
std::span<const TMenuEntry> ListPopupMenuEntries();
std::span<const TMenuEntry> EditMenuEntries();

// Whether a menu offers the command: "Add" always, every other command only while the list has
// rows and one of them is selected (selectedRow -1: none).
bool CommandEnabled(TListCommand command, int rowCount, int selectedRow);

// The five check commands; "C&heck" and "U&ncheck" act on the selected row, if any. Returns
// false for a command that is not a check command.
bool RunCheckCommand(TListCommand command, TFileList& list, int selectedRow);

}  // namespace zarvex
