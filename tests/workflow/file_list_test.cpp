/*
 * Checks the file list's rows, check marks and removal, the text of each cell and which list
 * commands are enabled. Helpers build a list from a string of marks, with rows named by single
 * letters, and read the marks or sources back as one string, so each case compares short strings.
 * Removal returns the row to select next, and the check commands act either on every row or on the
 * selected one.
 */
#include "workflow/file_list.h"

#include <gtest/gtest.h>

#include <string>

#include "workflow/file_columns.h"
#include "workflow/list_commands.h"

namespace zarvex {
namespace {

// A list of rows "a", "b", "c", ... whose check marks follow marks ('x' checked, '-' not).
TFileList ListOf(const std::string& marks) {
    // Each row's source is one letter, so Sources joins them into strings such as "abc". Append
    // returns the new row's index, which SetChecked then uses.
    TFileList list;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int row = list.Append(MakeFilesRecord(static_cast<int>(i), std::string(1, char('a' + i)),
                                                    "/out/x.mp4", 1'000'000, "lbox"));
        list.SetChecked(row, marks[i] == 'x');
    }
    return list;
}

std::string Marks(const TFileList& list) {
    std::string marks;
    for (int row = 0; row < list.Count(); ++row)
        marks += list.Row(row).Checked ? 'x' : '-';
    return marks;
}

std::string Sources(const TFileList& list) {
    std::string sources;
    for (int row = 0; row < list.Count(); ++row)
        sources += list.Row(row).Record.SourceFile;
    return sources;
}

// Remove returns the row to select next: the same index when a row follows, the new last row
// otherwise, and −1 when the list ends up empty. For indexes −1 and 5 it returns −1 and removes
// nothing.
TEST(FileListTest, RemovingARowSelectsTheOneInItsPlaceOrTheNewLastRow) {
    const struct {
        int Rows;
        int Removed;
        const char* Left;
        int Selected;
    } cases[] = {
        {3, 1, "ac", 1},                                      // the former third row
        {3, 2, "ab", 1},                                      // the new last row
        {3, 0, "bc", 0},  {1, 0, "", -1}, {2, -1, "ab", -1},  // nothing selected: nothing happens
        {2, 5, "ab", -1},
    };
    for (const auto& c : cases) {
        // Every row starts checked, so only Sources is compared.
        TFileList list = ListOf(std::string(static_cast<std::size_t>(c.Rows), 'x'));
        EXPECT_EQ(list.Remove(c.Removed), c.Selected) << c.Rows << " rows, removing " << c.Removed;
        EXPECT_EQ(Sources(list), c.Left) << c.Rows << " rows, removing " << c.Removed;
    }
}

TEST(FileListTest, CheckCommandsActOnAllRowsOrOnTheSelectedOne) {
    using enum TListCommand;
    const struct {
        const char* Before;
        TListCommand Command;
        int Selected;
        const char* After;
    } cases[] = {
        {"x-x", CheckAll, -1, "xxx"}, {"x-x", UncheckAll, -1, "---"}, {"x--", ReverseCheck, -1, "-xx"},
        {"---", Check, 1, "-x-"},     {"xxx", Uncheck, 2, "xx-"},     {"x-x", Check, -1, "x-x"},
        {"x-x", Uncheck, -1, "x-x"},  {"", ReverseCheck, -1, ""},
    };
    for (const auto& c : cases) {
        TFileList list = ListOf(c.Before);
        // True for every check command, even when Check or Uncheck has no selected row and changes
        // nothing, and even on an empty list.
        EXPECT_TRUE(RunCheckCommand(c.Command, list, c.Selected));
        EXPECT_EQ(Marks(list), c.After) << c.Before << " command " << static_cast<int>(c.Command);
    }
    TFileList list = ListOf("x");
    // Remove is not a check command, so it returns false and leaves the row in place.
    EXPECT_FALSE(RunCheckCommand(Remove, list, 0)) << "not a check command";
    EXPECT_EQ(list.Count(), 1);
}

TEST(FileListTest, CheckedRowsAreListedInListOrder) {
    TFileList list = ListOf("x-xx-");
    EXPECT_EQ(list.CheckedRows(), (std::vector<int>{0, 2, 3}));
    list.Remove(0);
    // Removing row 0 moves the checked rows 2 and 3 up to 1 and 2, and the list stays in order.
    EXPECT_EQ(list.CheckedRows(), (std::vector<int>{1, 2}));
}

TEST(FileListTest, ARowShowsItsPathLengthsTargetNameAndProgress) {
    TFileList list;
    const int row = list.Append(MakeFilesRecord(
        0, "/media/My Clip.avi", "/home/u/videoconverter/My Clip_(new).mp4", 59'900'000, "lbox"));
    auto texts = [&] {
        std::vector<std::string> cells;
        for (int column = 0; column < FileColumnCount; ++column)
            cells.push_back(CellText(list.Row(row), column));
        return cells;
    };
    EXPECT_TRUE(list.Row(row).Checked) << "a new row is checked";
    // 59 900 000 µs shows as "59" whole seconds, cut rather than rounded. The trimmed length
    // starts as the full length, and the destination column shows only the file name.
    EXPECT_EQ(texts(), (std::vector<std::string>{"/media/My Clip.avi", "59", "59", "My Clip_(new).mp4", ""}));

    list.SetTrimmedLength(row, 12);
    list.SetProgress(row, "Failed", "Invalid data found when processing input");
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"/media/My Clip.avi", "59", "12", "My Clip_(new).mp4", "Failed"}));
    EXPECT_EQ(list.Row(row).ProgressTip, "Invalid data found when processing input");
    // Column FileColumnCount is one past the last column and throws. So does row 1 of a one-row
    // list.
    EXPECT_THROW(CellText(list.Row(row), FileColumnCount), std::out_of_range);
    EXPECT_THROW(list.Row(1), std::out_of_range);
}

TEST(FileListTest, MenusOfferRowCommandsOnlyWithASelectedRowAndAddAlways) {
    using enum TListCommand;
    const struct {
        int Rows;
        int Selected;
        bool RowCommands;
    } cases[] = {{0, -1, false}, {3, -1, false}, {3, 0, true}, {3, 2, true}, {3, 3, false}};
    for (const auto& c : cases) {
        for (TListCommand command : {Crop, Trim, Effects, Remove, Clear, Start, VideoInformation, CheckAll,
                                     UncheckAll, ReverseCheck, Check, Uncheck})
            EXPECT_EQ(CommandEnabled(command, c.Rows, c.Selected), c.RowCommands)
                << c.Rows << " rows, selected " << c.Selected << ", command " << static_cast<int>(command);
        EXPECT_TRUE(CommandEnabled(Add, c.Rows, c.Selected));
    }
}

}  // namespace
}  // namespace zarvex
