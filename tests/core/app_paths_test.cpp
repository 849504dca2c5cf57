/*
 * Checks where the program finds its own folder, its data, its settings file and its default
 * output folder. The fixture makes a fresh temporary folder for each test and removes it
 * afterwards. TScopedEnv sets or clears HOME and XDG_CONFIG_HOME for one scope and then restores
 * the earlier values, so each case controls the environment the path functions read. Cases cover
 * settings beside a writable program folder, the fallback to a config folder, an installed layout
 * with data under share, and a home folder taken from HOME or the password entry.
 */
#include "core/app_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/global_object.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable for the scope rather than setting it to empty.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is deleted so that two objects never restore the same variable.
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarvex-paths-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so pattern is passed as writable data and then
        // kept as the folder path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
};

TEST(AppPaths, ExecutableFolderHoldsThisProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_TRUE(folder.starts_with("/")) << folder;
    ASSERT_TRUE(folder.ends_with("/")) << folder;
    // /proc/self/exe links to the running test binary, so the folder plus that file name must be
    // the same file.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_TRUE(fs::equivalent(folder + self.filename().string(), self));
}

TEST_F(AppPathsTest, SettingsFileSitsBesideWritableExecutable) {
    EXPECT_EQ(SettingsFilePath(folder_ + "/"), folder_ + "/zarvexvideoaudioconverter.ini");
}

TEST_F(AppPathsTest, SettingsFileMovesToConfigFolderWhenExecutableFolderIsNotWritable) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgConfigHome;
        std::string expectedFolder;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", folder_ + "/config", folder_ + "/config/zarvex"},
        {"XDG_CONFIG_HOME unset", std::nullopt, folder_ + "/home/.config/zarvex"},
        {"XDG_CONFIG_HOME relative", std::string("relative/config"), folder_ + "/home/.config/zarvex"},
    };
    // HOME points inside the test folder, so the fallback .config folder is created there and
    // removed with it.
    const TScopedEnv home("HOME", (folder_ + "/home").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A relative XDG_CONFIG_HOME is treated like an unset one, as the expected folders show.
        const TScopedEnv config("XDG_CONFIG_HOME", c.xdgConfigHome ? c.xdgConfigHome->c_str() : nullptr);
        // As root every existing folder is writable; a missing one is not.
        EXPECT_EQ(SettingsFilePath(folder_ + "/missing/"),
                  c.expectedFolder + "/zarvexvideoaudioconverter.ini");
        // SettingsFilePath must also have created the config folder it returned.
        EXPECT_TRUE(fs::is_directory(c.expectedFolder));
    }
    // The unusable program folder is never created.
    EXPECT_FALSE(fs::exists(folder_ + "/missing"));
}

// An installed program (/usr/bin/ with its data in /usr/share/zarvex/) reads its data there and
// keeps its settings in the config folder even though root may write to /usr/bin/; data beside
// the program (a build tree, a copied folder) makes it a program that keeps everything together.
TEST_F(AppPathsTest, InstalledProgramReadsShareAndWritesOnlyTheConfigFolder) {
    const std::string bin = folder_ + "/usr/bin/";
    const std::string share = folder_ + "/usr/share/zarvex/";
    fs::create_directories(bin);
    fs::create_directories(share);
    // The profile file exists only under share and not beside bin, which the checks below treat as
    // installed.
    std::ofstream(share + "zarvexaudioformat.ini") << "[formatInfo1]\n";
    const TScopedEnv home("HOME", (folder_ + "/home").c_str());
    const TScopedEnv config("XDG_CONFIG_HOME", (folder_ + "/config").c_str());

    EXPECT_TRUE(IsInstalled(bin));
    EXPECT_EQ(DataFolder(bin), share);
    EXPECT_EQ(UserGuideFile(bin), share + "guide/user-guide.md");
    TGlobalObject identity;
    FillDefaultIdentity(identity, bin);
    EXPECT_EQ(identity.ProfileFile(), share + "zarvexaudioformat.ini");
    EXPECT_EQ(identity.SettingsFile(), folder_ + "/config/zarvex/zarvexvideoaudioconverter.ini");
    // Resolving every path leaves bin empty, so nothing was written beside the program.
    EXPECT_TRUE(fs::is_empty(bin));

    // The same file placed beside the program turns it into a self-contained layout: data and
    // settings then both come from bin.
    std::ofstream(bin + "zarvexaudioformat.ini") << "[formatInfo1]\n";
    EXPECT_FALSE(IsInstalled(bin));
    EXPECT_EQ(DataFolder(bin), bin);
    EXPECT_EQ(SettingsFilePath(bin), bin + "zarvexvideoaudioconverter.ini");
}

TEST(AppPaths, DefaultOutputFolderFollowsHomeOrPasswordEntry) {
    {
        const TScopedEnv home("HOME", "/srv/someone");
        EXPECT_EQ(DefaultOutputFolder(), "/srv/someone/videoconverter");
    }
    // With HOME unset, the expected folder comes from the current user's password entry.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const TScopedEnv home("HOME", nullptr);
    EXPECT_EQ(DefaultOutputFolder(), std::string(user->pw_dir) + "/videoconverter");
}

}  // namespace
}  // namespace zarvex
