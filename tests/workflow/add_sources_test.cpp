/*
 * Exercises AddSources and ExpandDroppedPaths with a fake opener that needs no real files. Each
 * path that is not a folder, not already present (compared with letter case) and opens becomes a
 * checked row. Its target name comes from the target's callback and its zoom mode from the target.
 * Paths left out are reported in Skipped with a reason, and each record's ItemIndex is the path's
 * zero-based position in that call's list, skipped paths counted.
 */
#include "workflow/add_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_source_opener.h"
#include "test_media.h"
#include "workflow/dropped_paths.h"
#include "workflow/file_columns.h"
#include "workflow/file_list.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

class AddSourcesTest : public testing::Test {
protected:
    // Files need not exist for the fake opener; folders must.
    std::string Folder(const std::string& name) {
        fs::create_directories(temp.Path(name));
        return temp.Path(name);
    }
    // Every call adds to the same fixture list, so later calls see rows from earlier ones.
    TAddResult Add(const std::vector<std::string>& paths) { return AddSources(list, paths, opener, target); }
    std::vector<std::string> Sources() const {
        std::vector<std::string> sources;
        for (int row = 0; row < list.Count(); ++row)
            sources.push_back(list.Row(row).Record.SourceFile);
        return sources;
    }

    testmedia::TTempFolder temp;
    TFileList list;
    TFakeSourceOpener opener;
    std::vector<std::string> named;
    // The naming callback records each source it is asked about and returns /out/<stem>_(new).avi;
    // "pan" is the zoom mode every new record gets.
    TAddTarget target{[this](const std::string& source) {
                          named.push_back(source);
                          return "/out/" + fs::path(source).stem().string() + "_(new).avi";
                      },
                      "pan"};
};

TEST_F(AddSourcesTest, EachPathBecomesACheckedRowWithItsRecord) {
    // 59,900,000 in the fake's unit is the 59.9 seconds the length cell truncates to 59.
    opener.Durations["/m/b.mp4"] = 59'900'000;
    const TAddResult result = Add({"/m/a.mp4", "/m/b.mp4"});
    EXPECT_EQ(result.AddedRows, (std::vector<int>{0, 1}));
    EXPECT_TRUE(result.Skipped.empty());

    const TFileRow& row = list.Row(1);
    EXPECT_TRUE(row.Checked);
    EXPECT_EQ(row.Record.ItemIndex, 1);
    EXPECT_EQ(row.Record.TargetFile, "/out/b_(new).avi");
    EXPECT_EQ(row.Record.ZoomMode, "pan");
    EXPECT_EQ(row.Record.Duration, 59);
    EXPECT_EQ(CellText(row, fcLength), "59") << "59.9 seconds show as 59";
    EXPECT_EQ(CellText(row, fcTrimmedLength), "59");
    EXPECT_EQ(CellText(row, fcDestination), "b_(new).avi");
    EXPECT_EQ(CellText(row, fcProgress), "");
}

TEST_F(AddSourcesTest, DuplicatesAndFoldersAreLeftOutSilentlyLetterCaseCounts) {
    const std::string folder = Folder("clips");
    TAddResult result = Add({"/m/a.mp4", folder, "/m/a.mp4", "/m/b.mp4"});
    EXPECT_EQ(Sources(), (std::vector<std::string>{"/m/a.mp4", "/m/b.mp4"}));
    EXPECT_EQ(list.Row(1).Record.ItemIndex, 3) << "the position among the chosen paths, skipped ones counted";
    ASSERT_EQ(result.Skipped.size(), 2u);
    EXPECT_EQ(result.Skipped[0].Reason, TSkipReason::Folder);
    EXPECT_EQ(result.Skipped[1].Reason, TSkipReason::Duplicate);
    EXPECT_EQ(opener.Opened, (std::vector<std::string>{"/m/a.mp4", "/m/b.mp4"}))
        << "skipped paths are not opened";

    // A second call checks against rows already in the list: b.mp4 is a duplicate, while A.mp4
    // differs from a.mp4 only in letter case and is added.
    result = Add({"/m/b.mp4", "/m/A.mp4"});
    EXPECT_EQ(Sources(), (std::vector<std::string>{"/m/a.mp4", "/m/b.mp4", "/m/A.mp4"}));
    EXPECT_EQ(result.AddedRows, (std::vector<int>{2}));
    // A.mp4 was second in this call's list, so its ItemIndex is 1 whatever the list already held.
    EXPECT_EQ(list.Row(2).Record.ItemIndex, 1);
}

TEST_F(AddSourcesTest, ASourceThatDoesNotOpenIsLeftOutWithTheOpenersReason) {
    opener.Broken["/m/notes.avi"] = "Invalid data found when processing input";
    const TAddResult result = Add({"/m/notes.avi", "/m/a.mp4"});
    EXPECT_EQ(Sources(), (std::vector<std::string>{"/m/a.mp4"}));
    ASSERT_EQ(result.Skipped.size(), 1u);
    EXPECT_EQ(result.Skipped[0].Path, "/m/notes.avi");
    EXPECT_EQ(result.Skipped[0].Reason, TSkipReason::CannotOpen);
    EXPECT_EQ(result.Skipped[0].Error, "Invalid data found when processing input");
    EXPECT_EQ(list.Row(0).Record.ItemIndex, 1);
}

TEST_F(AddSourcesTest, ADroppedFolderStandsForItsMediaFilesByNameWithoutSubfolders) {
    const std::string folder = Folder("drop");
    Folder("drop/inner.avi");  // a folder, whatever its name
    for (const char* name : {"b.MKV", "a.mp3", "notes.txt", "cover.jpg", "noext", "inner.avi/deep.avi"})
        std::ofstream(folder + "/" + name) << "x";
    const std::string loose = temp.Path("loose.txt");  // dropped itself: taken as it is
    std::ofstream(loose) << "x";

    // The folder is replaced by its media files in name order, with the extension's letter case
    // ignored. The loose text file and the missing path pass through unchanged.
    EXPECT_EQ(ExpandDroppedPaths({loose, folder, "/gone/missing.avi"}),
              (std::vector<std::string>{loose, folder + "/a.mp3", folder + "/b.MKV", "/gone/missing.avi"}));
    // A folder with no media files contributes nothing.
    EXPECT_TRUE(ExpandDroppedPaths({Folder("empty")}).empty());
}

}  // namespace
}  // namespace zarvex
