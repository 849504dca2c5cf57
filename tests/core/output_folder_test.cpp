/*
 * Tests CheckOutputFolder, which reads a folder path from the settings file under a given key,
 * creates it with its parents if needed, and returns it with exactly one trailing slash. When the
 * stored folder is empty, relative or cannot be created, it shows one OK warning through
 * TScriptedMessageBox, creates HOME/videoconverter, stores that path without a slash under the
 * same key, and returns it with the slash. The fixture points HOME at the test's folder, so the
 * fallback is created there.
 */
#include "core/output_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "core/settings_keys.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Points HOME at the test's folder so that the default output folder is created there.
class OutputFolderTest : public ::testing::Test {
protected:
    // Static and throwing, because it runs in a member initializer before SetUp, where ASSERT
    // cannot be used.
    static std::string MakeFolder() {
        std::string pattern = (fs::temp_directory_path() / "zarvex-out-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        return pattern;
    }

    // The caller's HOME is saved so TearDown can restore it, or unset it if it was not set before.
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) savedHome_ = home;
        ::setenv("HOME", (folder_ + "/home").c_str(), 1);
    }
    void TearDown() override {
        if (savedHome_)
            ::setenv("HOME", savedHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
        fs::remove_all(folder_);
    }

    // folder_ is declared before settings_, so it is initialized first and the settings path can
    // be built from it.
    std::string folder_ = MakeFolder();
    std::optional<std::string> savedHome_;
    TIniFile settings_{folder_ + "/settings.ini"};
    TScriptedMessageBox messages_;
};

TEST_F(OutputFolderTest, ExistingFolderIsUsedWithOneTrailingSlash) {
    fs::create_directory(folder_ + "/out");
    for (const std::string& stored : {folder_ + "/out", folder_ + "/out/"}) {
        SCOPED_TRACE(stored);
        settings_.WriteString(settings::Section, settings::OutputDir, stored);
        EXPECT_EQ(CheckOutputFolder(settings_, messages_, settings::OutputDir), folder_ + "/out/");
        // The stored setting is not rewritten: the slash is only added to the returned path.
        EXPECT_EQ(settings_.ReadString(settings::Section, settings::OutputDir, ""), stored);
    }
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(OutputFolderTest, MissingFolderIsCreatedWithItsParents) {
    // The path is written under settings::SnapOutputDirWritten, and the check is made for
    // settings::SnapOutputDir. The test expects the check to find the written path there.
    settings_.WriteString(settings::Section, settings::SnapOutputDirWritten, folder_ + "/a/b/c");
    EXPECT_EQ(CheckOutputFolder(settings_, messages_, settings::SnapOutputDir), folder_ + "/a/b/c/");
    EXPECT_TRUE(fs::is_directory(folder_ + "/a/b/c"));
    EXPECT_TRUE(messages_.Boxes().empty());
}

// Nothing is stored under the key, so the default folder under HOME is created without any
// warning.
TEST_F(OutputFolderTest, UnsetKeyUsesDefaultFolderUnderHome) {
    EXPECT_EQ(CheckOutputFolder(settings_, messages_, settings::OutputDir),
              folder_ + "/home/videoconverter/");
    EXPECT_TRUE(fs::is_directory(folder_ + "/home/videoconverter"));
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(OutputFolderTest, UncreatableFolderWarnsOnceAndFallsBackToDefault) {
    // afile is a regular file, so afile/sub cannot be created.
    std::ofstream(folder_ + "/afile") << "not a folder";
    const std::string fallback = folder_ + "/home/videoconverter";
    for (const char* key : {settings::OutputDir, settings::SnapOutputDir}) {
        SCOPED_TRACE(key);
        // A new message box for each key, so the count of one means one warning per check.
        TScriptedMessageBox messages;
        settings_.WriteString(settings::Section, key, folder_ + "/afile/sub");
        // A second key shows that storing the fallback leaves the rest of the section alone.
        settings_.WriteString(settings::Section, "other", "kept");

        EXPECT_EQ(CheckOutputFolder(settings_, messages, key), fallback + "/");

        ASSERT_EQ(messages.Boxes().size(), 1u);
        const TScriptedMessageBox::Shown& box = messages.Boxes()[0];
        EXPECT_EQ(box.Title, "Warning");
        // The text is compared exactly, including the spacing around the inserted paths.
        EXPECT_EQ(box.Text, "Cannot create output directory:" + folder_ +
                                "/afile/sub.It will create default directory " + fallback + "!");
        EXPECT_EQ(box.Icon, TMsgIcon::Warning);
        EXPECT_EQ(box.Buttons, TMsgButtons::Ok);
        EXPECT_TRUE(fs::is_directory(fallback));
        // The stored fallback has no trailing slash, unlike the returned path.
        EXPECT_EQ(settings_.ReadString(settings::Section, key, ""), fallback);
        EXPECT_EQ(settings_.ReadString(settings::Section, "other", ""), "kept");
    }
}

TEST_F(OutputFolderTest, ARelativeOrEmptyFolderTakesTheWarningPath) {
    const std::string fallback = folder_ + "/home/videoconverter";
    for (const std::string stored : {"relative/out", ""}) {
        SCOPED_TRACE(stored);
        TScriptedMessageBox messages;
        settings_.WriteString(settings::Section, settings::SnapOutputDir, stored);
        EXPECT_EQ(CheckOutputFolder(settings_, messages, settings::SnapOutputDir), fallback + "/");
        EXPECT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(settings_.ReadString(settings::Section, settings::SnapOutputDir, ""), fallback);
    }
    // The relative path is not created relative to the working folder.
    EXPECT_FALSE(fs::exists("relative/out"));
}

}  // namespace
}  // namespace zarvex
