/*
 * Checks MakeOutputName, which builds an output path in the configured output folder from the
 * source's name without its last extension plus "_(new)" and the new extension. When that name is
 * in use, it counts up through "_(new_1)", "_(new_2)" and so on. A name counts as in use when it
 * is on disk, when a link to nowhere holds it, or when it is in an optional set of names already
 * handed out in the run. A folder that cannot be made switches the setting to a folder under HOME
 * and shows one warning box. Long stems are cut on a character boundary so the file name fits in
 * 255 bytes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "profiles/job_builder.h"
#include "test_media.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// The output folder lies in the test's folder, and so does HOME, where the fallback folder goes.
class OutputNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HOME may be unset, so it is kept as an optional, and TearDown unsets it rather than
        // leaving it empty.
        if (const char* home = std::getenv("HOME")) savedHome_ = home;
        ::setenv("HOME", folder_.Path("home").c_str(), 1);
        // Only the setting is written, not the folder, so the first call must create the output
        // folder itself.
        settings_.WriteString(settings::Section, settings::OutputDir, out_);
    }
    void TearDown() override {
        if (savedHome_)
            ::setenv("HOME", savedHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

    testmedia::TTempFolder folder_;
    std::string out_ = folder_.Path("out");
    std::optional<std::string> savedHome_;
    TIniFile settings_{folder_.Path("settings.ini")};
    // Records the boxes the code under test raises, so a test can check their titles and texts
    // without showing any.
    TScriptedMessageBox messages_;
};

TEST_F(OutputNameTest, FirstFreeNameInTheOutputFolder) {
    const auto name = [&](const std::string& source, const std::string& ext) {
        return MakeOutputName(source, ext, settings_, messages_);
    };
    EXPECT_EQ(name("/videos/holiday.avi", ".mp4"), out_ + "/holiday_(new).mp4");
    EXPECT_TRUE(fs::is_directory(out_)) << "created when missing";
    // Only the last extension is dropped, so "my.holiday.clip.mkv" keeps "my.holiday.clip".
    EXPECT_EQ(name("/videos/my.holiday.clip.mkv", ".mp3"), out_ + "/my.holiday.clip_(new).mp3");
    EXPECT_EQ(name("/videos/noextension", ".ts"), out_ + "/noextension_(new).ts");

    Touch(out_ + "/holiday_(new).mp4");
    EXPECT_EQ(name("/videos/holiday.avi", ".mp4"), out_ + "/holiday_(new_1).mp4");
    EXPECT_EQ(name("/videos/holiday.avi", ".avi"), out_ + "/holiday_(new).avi")
        << "another extension is free";
    Touch(out_ + "/holiday_(new_1).mp4");
    // A link to nowhere is a name in use: writing through it would create its target.
    fs::create_symlink(folder_.Path("nowhere"), out_ + "/holiday_(new_2).mp4");
    // "_(new)" and "_(new_1)" exist as files, and "_(new_2)" is held by the dangling link, so the
    // count reaches 3.
    EXPECT_EQ(name("/videos/holiday.avi", ".mp4"), out_ + "/holiday_(new_3).mp4");
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(OutputNameTest, NamesHandedOutInARunAreNotHandedOutAgain) {
    std::set<std::string> run;
    // Each call adds its name to the run set, so the same stem gets a new number each time
    // although nothing is written to disk.
    EXPECT_EQ(MakeOutputName("/a/clip.mp4", ".mp4", settings_, messages_, &run), out_ + "/clip_(new).mp4");
    EXPECT_EQ(MakeOutputName("/b/clip.avi", ".mp4", settings_, messages_, &run), out_ + "/clip_(new_1).mp4");
    EXPECT_EQ(MakeOutputName("/c/clip.mkv", ".mp4", settings_, messages_, &run), out_ + "/clip_(new_2).mp4");
    EXPECT_EQ(run.size(), 3u);
    // Without the run's names only the disk counts.
    EXPECT_EQ(MakeOutputName("/b/clip.avi", ".mp4", settings_, messages_), out_ + "/clip_(new).mp4");
}

// A regular file as the parent makes the configured folder impossible to create.
TEST_F(OutputNameTest, FolderThatCannotBeMadeFallsBackWithAWarning) {
    Touch(folder_.Path("file"));
    const std::string impossible = folder_.Path("file") + "/sub";
    settings_.WriteString(settings::Section, settings::OutputDir, impossible);
    const std::string fallback = folder_.Path("home") + "/videoconverter";

    EXPECT_EQ(MakeOutputName("/videos/holiday.avi", ".mp4", settings_, messages_),
              fallback + "/holiday_(new).mp4");
    ASSERT_EQ(messages_.Boxes().size(), 1u);
    EXPECT_EQ(messages_.Boxes()[0].Title, "Warning");
    EXPECT_EQ(messages_.Boxes()[0].Text, "Cannot create output directory:" + impossible +
                                             ".It will create default directory " + fallback + "!");
    EXPECT_EQ(settings_.ReadString(settings::Section, settings::OutputDir, ""), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
}

// A name the file system would refuse (over 255 bytes) keeps as much of the source's name as fits,
// never half a character.
TEST_F(OutputNameTest, ALongNameIsShortenedToFit) {
    const struct {
        std::string Stem;
        std::string Kept;
    } cases[] = {
        {std::string(250, 'a'), std::string(255 - 10, 'a')},  // "_(new).mp4" is 10 bytes
        {std::string(125, 'x') + "\xC3\xA9" + std::string(200, 'e'),
         std::string(125, 'x') + "\xC3\xA9" + std::string(245 - 127, 'e')},
        {std::string(244, 'x') + "\xC3\xA9", std::string(244, 'x')},  // "é" would be cut in half
    };
    for (const auto& c : cases) {
        const std::string name = MakeOutputName("/videos/" + c.Stem + ".avi", ".mp4", settings_, messages_);
        EXPECT_EQ(name, out_ + "/" + c.Kept + "_(new).mp4");
        EXPECT_LE(fs::path(name).filename().string().size(), 255u);
    }
    // Once the first name is taken, the suffix "_(new_1).mp4" is 12 bytes, so the stem shrinks to
    // 243 bytes.
    Touch(out_ + "/" + cases[0].Kept + "_(new).mp4");
    EXPECT_EQ(MakeOutputName("/videos/" + cases[0].Stem + ".avi", ".mp4", settings_, messages_),
              out_ + "/" + std::string(255 - 12, 'a') + "_(new_1).mp4");
}
}  // namespace
}  // namespace zarvex
