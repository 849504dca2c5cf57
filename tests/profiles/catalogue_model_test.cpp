/*
 * Drives the catalogue model through its settings file: each test writes an ini into a fresh
 * temporary folder, builds the model from it and checks the resulting rows of groups and profiles.
 * The tests cover toggling groups, the highlight following its row, the change notices sent to a
 * listener, presses and double clicks, the stored profile and the stored group states. Group rows
 * carry codes 0 to 27, and profile rows carry the group times 100 plus their position.
 */
#include "profiles/catalogue_model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/ini_file.h"
#include "profiles/list_height.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Records what the model announces to a view.
class TRecordingListener : public ICatalogueListener {
public:
    // Keeps every notice in arrival order, one list per kind; selection notices are ignored.
    void RowsChanging(const TRowsChange& change) override { changing.push_back(change); }
    void RowsChanged(const TRowsChange& change) override { changed.push_back(change); }
    void SelectionChanged(int, int) override {}

    std::vector<TRowsChange> changing, changed;
};

class CatalogueModelTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer; TearDown removes the
        // folder.
        std::string pattern = (fs::temp_directory_path() / "zarvex-catalogue-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        settings = TIniFile(folder + "/settings.ini");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Overwrites the whole settings file with the text before building; the returned string is
    // what the format box shows.
    std::string Build(const std::string& settingsText) {
        std::ofstream(settings.FileName()) << settingsText;
        return catalogue.Build(settings);
    }
    std::vector<std::string> Captions(int first, int count) const {
        std::vector<std::string> captions;
        // at() throws on a row past the end instead of reading outside the list.
        for (int row = first; row < first + count; ++row)
            captions.push_back(catalogue.Rows().at(static_cast<std::size_t>(row)).Caption);
        return captions;
    }
    int RowOf(const std::string& caption) const {
        for (int row = 0; row < catalogue.RowCount(); ++row)
            if (catalogue.Rows()[static_cast<std::size_t>(row)].Caption == caption) return row;
        return -1;
    }

    std::string folder;
    TIniFile settings{""};
    TCatalogueModel catalogue;
};

const std::vector<std::string> kPspProfiles = {
    "PSP MPEG-4 Excellent Quality (*.mp4)",
    "PSP MPEG-4 Normal Quality (*.mp4)",
    "PSP MPEG-4 Mini Size (*.mp4)",
    "PSP H.264/AVC Video (*.mp4)",
    "PSP Video (480P) (*.mp4)",
};

TEST_F(CatalogueModelTest, GroupsStartCollapsedAndAStoredExpandedGroupShowsItsProfiles) {
    // With no stored state all 28 groups are collapsed; "4=0" opens group 4, adding its five
    // profiles (codes 400 to 404) for 33 rows.
    Build("");
    ASSERT_EQ(catalogue.RowCount(), 28);
    for (int row = 0; row < 28; ++row) {
        const TItemInfo& info = catalogue.Rows()[static_cast<std::size_t>(row)].Info;
        EXPECT_TRUE(info.IsGroup && info.Collapsed && !info.IsProfile) << row;
        EXPECT_EQ(info.Code, row);
    }

    Build("[lstformat]\n4=0\n");
    ASSERT_EQ(catalogue.RowCount(), 33);
    EXPECT_EQ(Captions(4, 7),
              (std::vector<std::string>{"Sony PSP", kPspProfiles[0], kPspProfiles[1], kPspProfiles[2],
                                        kPspProfiles[3], kPspProfiles[4], "Sony PS3"}));
    EXPECT_FALSE(catalogue.Rows()[4].Info.Collapsed);
    for (int position = 0; position < 5; ++position) {
        const TItemInfo& info = catalogue.Rows()[static_cast<std::size_t>(5 + position)].Info;
        EXPECT_TRUE(info.IsProfile && !info.IsGroup);
        EXPECT_EQ(info.Code, 400 + position);
    }
}

TEST_F(CatalogueModelTest, CollapsingRemovesExactlyTheGroupsOwnRows) {
    Build("[lstformat]\n4=0\n5=0\n");
    TRecordingListener listener;
    catalogue.SetListener(&listener);
    // Groups 4 and 5 are open, so group 5 sits at row 10; after group 4 closes, the same captions
    // must start at row 5.
    const std::vector<std::string> fromPs3 = Captions(10, catalogue.RowCount() - 10);

    catalogue.ToggleGroup(4);
    EXPECT_TRUE(catalogue.Rows()[4].Info.Collapsed);
    EXPECT_EQ(Captions(5, catalogue.RowCount() - 5), fromPs3) << "the next group keeps its profiles";
    // A single notice pair covers the whole removal of rows 5 to 9.
    ASSERT_EQ(listener.changing.size(), 1u);
    EXPECT_EQ(listener.changing[0].Kind, TRowsChange::Remove);
    EXPECT_EQ(listener.changing[0].First, 5);
    EXPECT_EQ(listener.changing[0].Count, 5);
    EXPECT_EQ(listener.changed.size(), 1u);

    catalogue.ToggleGroup(4);
    EXPECT_EQ(Captions(5, 5), kPspProfiles);
    EXPECT_EQ(listener.changing.back().Kind, TRowsChange::Insert);
    // Detached because the local listener goes out of scope while the model lives on.
    catalogue.SetListener(nullptr);
}

TEST_F(CatalogueModelTest, TheHighlightStaysOnItsRowWhenGroupsOpenAndClose) {
    Build("");
    // Opening group 4 inserts five rows above it, which moves the highlight from row 5 to row 10.
    catalogue.SelectRow(5);  // "Sony PS3"
    catalogue.ToggleGroup(4);
    EXPECT_EQ(catalogue.SelectedRow(), 10);

    catalogue.SelectRow(RowOf(kPspProfiles[2]));
    catalogue.ToggleGroup(4);
    EXPECT_EQ(catalogue.SelectedRow(), 4) << "a hidden profile hands the highlight to its group";
}

TEST_F(CatalogueModelTest, ListHeightFollowsTheRowCount) {
    // Up to 18 rows, both heights are 20 per row plus 20 (5 rows give 120). From 19 rows the build
    // height stays at 362, while the click height is 400 for 19 rows and 386 beyond that.
    const struct {
        int Rows, AfterBuild, AfterClick;
    } cases[] = {{5, 120, 120}, {18, 380, 380}, {19, 362, 400}, {20, 362, 386}, {28, 362, 386}};
    for (const auto& c : cases) {
        EXPECT_EQ(BuildListHeight(c.Rows), c.AfterBuild) << c.Rows;
        EXPECT_EQ(ClickListHeight(c.Rows), c.AfterClick) << c.Rows;
    }
}

TEST_F(CatalogueModelTest, APressTogglesOnlyOnTheExpanderAndPicksOnlyProfiles) {
    const struct {
        int X;
        bool Toggles;
    } cases[] = {{0, true}, {19, true}, {20, false}, {45, false}};
    for (const auto& c : cases) {
        Build("");
        // Row 22 is a collapsed group: only an x below 20 hits its expander, which opens two
        // profiles (28 rows become 30), and no press stores a profile. Building again for each
        // case resets the rows.
        const TPressResult result = catalogue.Press(22, c.X, settings);
        EXPECT_EQ(result.Action, c.Toggles ? TPressResult::ToggledGroup : TPressResult::Nothing) << c.X;
        EXPECT_EQ(catalogue.RowCount(), c.Toggles ? 30 : 28) << c.X;
        EXPECT_EQ(settings.ReadString("settings", "FormatCode", "none"), "none") << c.X;
    }

    EXPECT_EQ(catalogue.DoubleClick(22).Action, TPressResult::ToggledGroup) << "anywhere on the row";
    EXPECT_EQ(catalogue.RowCount(), 30);
}

TEST_F(CatalogueModelTest, PickingAProfileStoresItsCaptionAndCode) {
    Build("[lstformat]\n22=0\n");
    // Group 22 is open, so its second profile, code 2201, is on screen.
    const int row = RowOf("DVD - PAL MPEG-2 Moive (*.mpg)");
    const TPressResult result = catalogue.Press(row, 60, settings);
    EXPECT_EQ(result.Action, TPressResult::PickedProfile);
    EXPECT_EQ(result.Profile.Code, 2201);
    EXPECT_EQ(result.Profile.Caption, "DVD - PAL MPEG-2 Moive (*.mpg)");
    EXPECT_EQ(settings.ReadString("settings", "FormatName", ""), "DVD - PAL MPEG-2 Moive (*.mpg)");
    EXPECT_EQ(settings.ReadString("settings", "FormatCode", ""), "2201");

    EXPECT_FALSE(catalogue.SelectProfile(22, settings)) << "a group row is no profile";
}

TEST_F(CatalogueModelTest, TheStoredProfileNameSelectsItsRowOnlyOnAnExactMatch) {
    // Row 24 is group 22's profile 2201 (group at 22, profile 2200 at 23). The stored name is
    // trimmed and then matched exactly, so the other spelling selects nothing. A closed group or a
    // code alone also selects nothing, and with no settings the box shows a default caption.
    const struct {
        const char* Settings;
        const char* BoxText;
        int Row;
    } cases[] = {
        {"[lstformat]\n22=0\n[settings]\nFormatName= DVD - PAL MPEG-2 Moive (*.mpg) \n",
         "DVD - PAL MPEG-2 Moive (*.mpg)", 24},
        {"[lstformat]\n22=0\n[settings]\nFormatName=DVD - PAL MPEG-2 Movie (*.mpg)\n",
         "DVD - PAL MPEG-2 Movie (*.mpg)", -1},
        {"[settings]\nFormatName=DVD - PAL MPEG-2 Moive (*.mpg)\n", "DVD - PAL MPEG-2 Moive (*.mpg)", -1},
        {"", "iPod Video H.264 (*.mp4)", -1},
        {"[settings]\nFormatCode=2706\n", "AC-3 Audio Codec (*.ac3)", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Build(c.Settings), c.BoxText) << c.Settings;
        EXPECT_EQ(catalogue.SelectedRow(), c.Row) << c.Settings;
    }
    // Group captions match too, after tabs and spaces are trimmed.
    EXPECT_EQ(catalogue.SelectCaption("\t Sony PSP  "), 4);
}

TEST_F(CatalogueModelTest, GroupStatesAreStoredForEveryGroup) {
    Build("[lstformat]\n4=0\n");
    catalogue.ToggleGroup(0);
    catalogue.StoreGroupStates(settings);
    for (int group = 0; group < 28; ++group) {
        ASSERT_TRUE(settings.ValueExists("lstformat", std::to_string(group))) << group;
        // True means collapsed: group 4 was stored open and group 0 was opened, so every other
        // group stays closed.
        EXPECT_EQ(settings.ReadBool("lstformat", std::to_string(group), true), group != 0 && group != 4)
            << group;
    }
}

}  // namespace
}  // namespace zarvex
