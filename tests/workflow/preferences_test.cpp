/*
 * Tests the preference functions without a window: reading a settings file into TPreferences with
 * each value brought into range or defaulted, writing every key back, the values the Default
 * button sets, and the click rule for the size pair and the format pair. Each test writes settings
 * text to a temporary file, opens it as a TIniFile, and compares whole TPreferences values or
 * single fields.
 */
#include "workflow/preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/app_paths.h"
#include "core/ini_file.h"
#include "test_media.h"

namespace zarvex {
namespace {

class PreferencesTest : public testing::Test {
protected:
    // Overwrites the temporary file with text each call, so an empty string gives an empty file,
    // then opens it.
    TIniFile Settings(const std::string& text) {
        std::ofstream(file_) << text;
        return TIniFile(file_);
    }
    testmedia::TTempFolder folder_;
    std::string file_ = folder_.Path("settings.ini");
};

TEST_F(PreferencesTest, StoredValuesReadInsideTheirRanges) {
    // Quality is clamped: 500 reads as 100, 0 reads as 1, and an absent key gives 30. Priority 3
    // is kept while 7 and -1 read as 1, so an out-of-range priority resets rather than clamps. The
    // folder is also found under SnapOutPutDir.
    const struct {
        std::string Stored;
        TPreferences Expected;
    } cases[] = {
        // No settings: the default folder, every box checked, quality 30, Normal.
        {"", {DefaultOutputFolder(), true, true, true, true, 30, 1, true}},
        // A box whose value is not 1 shows unchecked; the two of a pair may both be clear.
        {"[settings]\nsnapSmallSize=0\nsnapFullSize=2\nsnapBmp=0\nsnapJpg=0\n",
         {DefaultOutputFolder(), false, false, false, false, 30, 1, true}},
        {"[settings]\nSnapOutPutDir=/srv/snaps\njpgCmp=500\npriority=3\ncheckUpdates=0\n",
         {"/srv/snaps", true, true, true, true, 100, 3, false}},
        {"[settings]\njpgCmp=0\npriority=7\n", {DefaultOutputFolder(), true, true, true, true, 1, 1, true}},
        {"[settings]\npriority=-1\n", {DefaultOutputFolder(), true, true, true, true, 30, 1, true}},
    };
    // The stored text is printed with any failure to name the case.
    for (const auto& c : cases)
        EXPECT_EQ(ReadPreferences(Settings(c.Stored)), c.Expected) << c.Stored;
}

TEST_F(PreferencesTest, OkWritesEveryKeyUnderItsStoredName) {
    TIniFile settings = Settings("[settings]\nSnapOutPutDir=/old\n");
    // An empty folder, quality 0 and priority 9 show how the writer brings values into range.
    TPreferences chosen{"", false, true, false, true, 0, 9, false};
    WritePreferences(settings, chosen);
    std::ifstream in(file_);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The capital-S key from the file does not survive beside the written folder key. Quality 0
    // becomes 1, the reader's lower bound, and priority 9 becomes 1, the same fallback the reader
    // uses for 7.
    EXPECT_EQ(text, "[settings]\nsnapOutPutDir=" + DefaultOutputFolder() +
                        "\nsnapBmp=0\nsnapJpg=1\nsnapFullSize=1\nsnapSmallSize=0\njpgCmp=1\npriority=1\n"
                        "checkUpdates=0\n")
        << "one folder key, an empty folder as the default, the quality and priority in range";
}

TEST_F(PreferencesTest, DefaultIsBmpAtFullSizeWithQualityTwenty) {
    // The update check is off here and stays off after Default, which is why DefaultPreferences
    // takes the current values at all.
    TPreferences current{"/srv/snaps", true, false, false, true, 70, 0, false};
    EXPECT_EQ(DefaultPreferences(current),
              (TPreferences{DefaultOutputFolder(), false, true, true, false, 20, 1, false}))
        << "the update check keeps its choice";
}

TEST_F(PreferencesTest, OneOfEachPairStaysChecked) {
    const struct {
        bool Full, Small;  // before
        bool ClickFull;    // which box is clicked
        bool Checked;      // its state after the click
        bool ThenFull, ThenSmall;
    } cases[] = {
        {true, true, true, false, false, true},   // clearing one of two
        {true, false, true, false, true, false},  // clearing the only one: it comes back
        {false, true, false, false, false, true},
        {false, true, true, true, true, true},  // checking
    };
    // Each row runs twice, once as full and small size through ClickSize and once as JPEG and BMP
    // through ClickFormat, so both pairs must follow one rule. Checked is the state the click
    // gives the box. In the second row, clearing the only checked box would leave both clear, so
    // it is set back to true.
    for (const auto& c : cases) {
        TPreferences sizes;
        sizes.FullSize = c.Full;
        sizes.SmallSize = c.Small;
        ClickSize(sizes, c.ClickFull, c.Checked);
        EXPECT_EQ(sizes.FullSize, c.ThenFull);
        EXPECT_EQ(sizes.SmallSize, c.ThenSmall);
        TPreferences formats;
        formats.Jpg = c.Full;
        formats.Bmp = c.Small;
        ClickFormat(formats, c.ClickFull, c.Checked);
        EXPECT_EQ(formats.Jpg, c.ThenFull);
        EXPECT_EQ(formats.Bmp, c.ThenSmall);
    }
}

}  // namespace
}  // namespace zarvex
