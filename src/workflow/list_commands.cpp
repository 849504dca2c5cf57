/*
 * Holds the two command menus as constant tables, together with the rules that go with them. The
 * window builds menu items from the spans in table order, and a Separator entry becomes a menu
 * separator. CommandEnabled decides each item's state when a menu opens. RunCheckCommand carries
 * out the five check commands on the list and tells the caller whether it handled the command.
 */
#include "workflow/list_commands.h"

#include "workflow/file_list.h"

namespace zarvex {

namespace {

using enum TListCommand;

// "Infomation" is the caption users know.
constexpr TMenuEntry kPopupMenu[] = {
    {Crop, "&Crop"},
    {Trim, "&Trim"},
    {Effects, "&Video Effect && Water Mark"},
    {Separator, ""},
    {Add, "Add"},
    {Remove, "Remove"},
    {Clear, "Clear"},
    {Start, "Start"},
    {Separator, ""},
    {VideoInformation, "Video Infomation"},
};

// Only the Edit menu has the check commands; the pop-up menu has Add, Remove, Clear and Start
// instead.
constexpr TMenuEntry kEditMenu[] = {
    {Crop, "&Crop"},
    {Trim, "&Trim"},
    {Effects, "&Video Effect && Water Mark"},
    {Separator, ""},
    {CheckAll, "&Check All"},
    {UncheckAll, "&Uncheck All"},
    {ReverseCheck, "&Reverse Check"},
    {Check, "C&heck"},
    {Uncheck, "U&ncheck"},
};

}  // namespace

std::span<const TMenuEntry> ListPopupMenuEntries() {
    return kPopupMenu;
}

std::span<const TMenuEntry> EditMenuEntries() {
    return kEditMenu;
}

// Example: with 3 rows, selectedRow 2 enables the command, but 3 or -1 does not. On an empty list
// only Add is enabled.
bool CommandEnabled(TListCommand command, int rowCount, int selectedRow) {
    if (command == Add) return true;
    return rowCount > 0 && selectedRow >= 0 && selectedRow < rowCount;
}

bool RunCheckCommand(TListCommand command, TFileList& list, int selectedRow) {
    // With no valid selection, Check and Uncheck do nothing but still count as handled.
    const bool selected = selectedRow >= 0 && selectedRow < list.Count();
    switch (command) {
        case CheckAll:
            list.CheckAll();
            return true;
        case UncheckAll:
            list.UncheckAll();
            return true;
        case ReverseCheck:
            list.ReverseCheck();
            return true;
        case Check:
        case Uncheck:
            if (selected) list.SetChecked(selectedRow, command == Check);
            return true;
        // Any other command, Separator included, is left to the caller.
        default:
            return false;
    }
}

}  // namespace zarvex
