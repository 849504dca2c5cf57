/*
 * Tests TIniFile, which reads and writes section/key text files. Reads fall back to the caller's
 * default when the file, section or key is missing or cannot be read. Section and key names match
 * without regard to case, and the first of repeated keys wins. A write rewrites the file so that
 * only the written key's line changes, and any refused or failed write leaves the original bytes
 * and no stray files behind. The fixture gives every test its own temporary folder, and
 * Store/Stored handle the file's raw bytes so that expectations compare exact text.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zarvex {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets a new folder from mkdtemp. ASSERT inside SetUp stops the test before it
    // touches a path that was never created.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarvex-ini-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ + "/settings.ini";
    }
    // remove_all also takes the fifo, the sparse file and the symbolic link that some tests leave
    // in the folder.
    void TearDown() override { fs::remove_all(folder_); }

    // Binary mode writes "\r\n" and a byte order mark exactly as given. The temporary stream
    // flushes and closes at the end of the statement, before TIniFile reads the file.
    void Store(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    // Returns the file's exact bytes, or an empty string when the file does not exist.
    std::string Stored() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lets a test prove that a write, failed or refused, left no temporary file beside
    // settings.ini.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename());
        return names;
    }
    // The message names the file, the reason says why in words.
    void ExpectWriteRefused(TIniFile& ini, const std::string& value, const std::string& reason) const {
        // ADD_FAILURE is reached only if WriteString returns normally, so a write that does not
        // throw fails the test instead of passing silently.
        try {
            ini.WriteString("settings", "OutPutDir", value);
            ADD_FAILURE() << "write did not fail";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.what(), "Unable to write to " + ini.FileName());
            // rfind(reason, 0) == 0 checks only that Reason starts with the given words, so any
            // system text after them does not matter.
            EXPECT_EQ(e.Reason().rfind(reason, 0), 0u) << e.Reason();
        }
    }

    std::string folder_, path_;
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated) {
    const TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("settings", "OutPutDir", "/home/u/videoconverter"), "/home/u/videoconverter");
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 1);
    EXPECT_TRUE(ini.ReadBool("lstformat", "3", true));
    EXPECT_FALSE(ini.SectionExists("settings"));
    EXPECT_FALSE(ini.ValueExists("settings", "priority"));
    EXPECT_TRUE(ini.ReadSection("settings").empty());
    // Reading a missing file never creates it.
    EXPECT_FALSE(fs::exists(path_));
}

// What is not a settings file is never read whole, never blocks and never replaced: it reads as
// empty, ReadError says why, and a write is refused with that reason.
TEST_F(IniFileTest, FilesThatCannotBeReadSayWhyAndAreLeftAlone) {
    const std::string large = folder_ + "/large.ini", fifo = folder_ + "/fifo.ini";
    { std::ofstream(large) << "[settings]\nOutPutDir=/old\n"; }
    // One byte over the limit is enough to be refused.
    fs::resize_file(large, MaxIniFileSize + 1);  // sparse: no time or disk taken
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::string Path, Reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {fifo, "not a regular file"},
        {folder_, "Is a directory"},
        {large, "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        TIniFile ini(c.Path);
        EXPECT_EQ(ini.ReadError(), c.Reason);
        EXPECT_EQ(ini.ReadString("settings", "OutPutDir", "default"), "default");
        EXPECT_FALSE(ini.SectionExists("settings"));
        // For a directory, reading reports the system's "Is a directory", but the write is refused
        // as "not a regular file".
        ExpectWriteRefused(ini, "/new", c.Path == folder_ ? "not a regular file" : c.Reason);
    }
    // The unchanged size shows the oversized file was not rewritten by the refused write.
    EXPECT_EQ(fs::file_size(large), MaxIniFileSize + 1);
    EXPECT_EQ(TIniFile(path_).ReadError(), "") << "a missing file reads as an empty one";
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
    // The text sets up four cases: "orphan" comes before any section; [Settings] and [SETTINGS]
    // are the same section; spaces around keys and values are trimmed; and the line starting with
    // ";" is a comment.
    Store(
        "orphan=1\n[Settings]\n  Priority = 2 \nOutPutDir= /data/out\n; mute=1\n[formatInfo401]\npara=x\n"
        "[SETTINGS]\nvolume=64\npriority=3\n");
    const TIniFile ini(path_);
    // 2 rather than the later priority=3, because the first occurrence of a key wins.
    EXPECT_EQ(ini.ReadInteger("settings", "priority", 1), 2);
    EXPECT_EQ(ini.ReadString("settings", "OUTPUTDIR", ""), "/data/out");
    // volume sits in the second copy, [SETTINGS], which still counts as the settings section.
    EXPECT_EQ(ini.ReadInteger("Settings", "Volume", 0), 64);
    EXPECT_TRUE(ini.SectionExists("FORMATINFO401"));
    EXPECT_TRUE(ini.ValueExists("sEtTiNgS", "outputdir"));
    // Comment lines and keys above the first section belong to no section.
    EXPECT_FALSE(ini.ValueExists("settings", "mute"));
    EXPECT_FALSE(ini.ValueExists("settings", "orphan"));
    // Key names come back in file order with their stored spelling, across both copies of the
    // section. The second priority is left out because, ignoring case, it repeats Priority.
    EXPECT_EQ(ini.ReadSection("settings"), (std::vector<std::string>{"Priority", "OutPutDir", "volume"}));
}

TEST_F(IniFileTest, SectionValuesReadAtOnceFollowTheSameRules) {
    Store(
        "[formatInfo0]\nFormat=ipod\niVideoSize=2\n[FORMATINFO0]\nformat=psp\niVolume=x\n[formatInfo1]"
        "\nFileExt=avi\n");
    const TIniSectionValues values = TIniFile(path_).ReadSectionValues("formatinfo0");
    EXPECT_EQ(values.ReadString("FORMAT", "null"), "ipod") << "the first of repeated keys counts";
    EXPECT_EQ(values.ReadString("FileExt", "mp4"), "mp4") << "keys of other sections stay out";
    EXPECT_EQ(values.ReadInteger("ivideosize", 0), 2);
    // "x" is not an integer, so the default 3 is returned.
    EXPECT_EQ(values.ReadInteger("iVolume", 3), 3);
    EXPECT_TRUE(TIniFile(folder_ + "/missing.ini").ReadSectionValues("formatInfo0").Empty());
}

// The cases show that an integer may have one leading sign and surrounding spaces, and must fit in
// int: 2147483648 is one past the largest int and falls back to 7. ReadBool gives false only for
// "0" here; every other text gives true, which is also the default, so this table does not tell a
// true value apart from a fallback.
TEST_F(IniFileTest, IntegersAreWholeDecimalTextElseTheDefault) {
    struct Case {
        const char* text;
        int integer;  // read with default 7
        bool flag;    // read with default true
    };
    const Case cases[] = {
        {"42", 42, true},        {"-7", -7, true},
        {"+5", 5, true},         {" 12 ", 12, true},
        {"0", 0, false},         {"abc", 7, true},
        {"12abc", 7, true},      {"", 7, true},
        {"1.5", 7, true},        {"0x10", 7, true},
        {"+-3", 7, true},        {"2147483647", 2147483647, true},
        {"2147483648", 7, true}, {"-99999999999", 7, true},
    };
    // Built once, before any Store. Each read still sees the text stored just before it, so reads
    // follow the file's current content.
    const TIniFile ini(path_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value \"") + c.text + "\"");
        Store(std::string("[settings]\nvolume=") + c.text + "\n");
        EXPECT_EQ(ini.ReadInteger("settings", "volume", 7), c.integer);
        EXPECT_EQ(ini.ReadBool("settings", "volume", true), c.flag);
    }
}

TEST_F(IniFileTest, FirstWriteCreatesFileWithTypedValues) {
    TIniFile ini(path_);
    ini.WriteBool("settings", "mute", true);
    ini.WriteBool("settings", "snapBmp", false);
    ini.WriteInteger("settings", "volume", -3);
    ini.WriteString("lstformat", "0", "1");
    // WriteBool writes 1 and 0. New keys follow in write order, and a new section is added at the
    // end of the file.
    EXPECT_EQ(Stored(), "[settings]\nmute=1\nsnapBmp=0\nvolume=-3\n[lstformat]\n0=1\n");
    EXPECT_TRUE(ini.ReadBool("settings", "mute", false));
    EXPECT_EQ(ini.ReadInteger("settings", "volume", 0), -3);
}

TEST_F(IniFileTest, WriteChangesOnlyItsKey) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A key line that is replaced is rewritten as key=value with no padding. Every untouched line
    // keeps its spacing and its line ending.
    const Case cases[] = {
        {"key stored in other case is replaced by the new spelling",
         "[settings]\nSnapOutPutDir=/old\nsnapFullSize=1\n", "settings", "snapOutPutDir", "/new",
         "[settings]\nsnapOutPutDir=/new\nsnapFullSize=1\n"},
        {"comments, blank lines and other sections stay as they were",
         "; Zarvex\n\n[settings]\n  volume = 64  \nno equals sign\n# priority=0\n\n[lstformat]\n0 = 1\n",
         "SETTINGS", "Priority", "2",
         "; Zarvex\n\n[settings]\n  volume = 64  \nno equals sign\n# priority=0\nPriority=2\n\n"
         "[lstformat]\n0 = 1\n"},
        {"new key goes to the end of its section, before trailing blank lines",
         "[settings]\nvolume=64\n\n  \n[lstformat]\n0=1\n", "settings", "mute", "1",
         "[settings]\nvolume=64\nmute=1\n\n  \n[lstformat]\n0=1\n"},
        {"CRLF file keeps CRLF and new lines use it",
         "[settings]\r\nvolume=64\r\nmute=0\r\n\r\n[lstformat]\r\n0=1\r\n", "settings", "mute", "1",
         "[settings]\r\nvolume=64\r\nmute=1\r\n\r\n[lstformat]\r\n0=1\r\n"},
        {"CRLF file gets a CRLF section", "[settings]\r\nvolume=64\r\n", "formatInfo401", "paraZoom", "lbox",
         "[settings]\r\nvolume=64\r\n[formatInfo401]\r\nparaZoom=lbox\r\n"},
        {"last line without line break", "[settings]\nvolume=64", "settings", "mute", "1",
         "[settings]\nvolume=64\nmute=1\n"},
        {"new section after a last line without line break", "[settings]\nvolume=64", "lstformat", "0", "0",
         "[settings]\nvolume=64\n[lstformat]\n0=0\n"},
        {"later copies of the key are dropped", "[settings]\nmute=0\n[Settings]\nMUTE=1\nvolume=5\n",
         "settings", "mute", "1", "[settings]\nmute=1\n[Settings]\nvolume=5\n"},
        {"key above the first section is not the section's key", "mute=0\n[settings]\n", "settings", "mute",
         "1", "mute=0\n[settings]\nmute=1\n"},
        {"byte order mark kept, first section still found", "\xEF\xBB\xBF[settings]\nmute=0\n", "settings",
         "mute", "1", "\xEF\xBB\xBF[settings]\nmute=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.before);
        // A new TIniFile for each case, so every case starts from its own stored text.
        TIniFile ini(path_);
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(Stored(), c.after);
        // Reading the value back by the spelling just written shows the rewritten file parses as
        // expected.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.value);
    }
}

TEST_F(IniFileTest, SeveralKeysGoInOneWriteOrNotAtAll) {
    Store("[formatInfo0]\niVolume=3\n[settings]\nmute=0\n");
    TIniFile ini(path_);
    // ivolume replaces iVolume in the new spelling, and paraVolume is added after it in the same
    // section, all in one rewrite.
    ini.WriteStrings("formatInfo0", {{"ivolume", "5"}, {"paraVolume", "384"}});
    EXPECT_EQ(Stored(), "[formatInfo0]\nivolume=5\nparaVolume=384\n[settings]\nmute=0\n");

    const std::string before = Stored();
    // The line break in the second value makes the whole call throw. The first pair is not written
    // either.
    EXPECT_THROW(ini.WriteStrings("formatInfo0", {{"iVolume", "7"}, {"paraVolume", "a\nb"}}),
                 EIniFileException);
    EXPECT_EQ(Stored(), before) << "a value that cannot be written keeps the others out too";
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedAndKeptEvenForRoot) {
    const std::string before = "[settings]\nOutPutDir=/old\n";
    Store(before);
    // The test name says root too: a root process could still open this file for writing, so
    // passing under root depends on the file's mode being the reason for the refusal.
    fs::permissions(path_, fs::perms(0444));
    TIniFile ini(path_);
    ExpectWriteRefused(ini, "/new", "the file is read-only");
    EXPECT_EQ(Stored(), before);
    // Nothing else is left in the folder after the refusal.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(IniFileTest, FailedWriteLeavesOriginalAndNoTemporaryFile) {
    const std::string before = "[settings]\nOutPutDir=/old\n";
    Store(before);
    // The file size limit is lowered to 4096 bytes, so writing the 65536-byte value fails with
    // "File too large". SIGXFSZ is ignored because going over the limit would otherwise end the
    // test process. The limit and the handler are restored before the checks read the file.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TIniFile ini(path_);
    ExpectWriteRefused(ini, std::string(64 * 1024, 'x'), "File too large");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(Stored(), before);
    // No temporary file is left after the failed write.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(IniFileTest, MissingFolderIsRefused) {
    // The parent folder does not exist and is not created by the write.
    TIniFile ini(folder_ + "/missing/settings.ini");
    ExpectWriteRefused(ini, "/new", "No such file or directory");
    EXPECT_FALSE(fs::exists(folder_ + "/missing"));
}

TEST_F(IniFileTest, LineBreakInValueIsRefusedRatherThanAddingLines) {
    const std::string before = "[settings]\nOutPutDir=/old\n";
    Store(before);
    TIniFile ini(path_);
    // If written as is, the value would add a [settings] line and a priority=0 line. Refusing it
    // keeps the file's structure as it was.
    ExpectWriteRefused(ini, "/a\n[settings]\npriority=0", "a line break");
    EXPECT_EQ(Stored(), before);
}

TEST_F(IniFileTest, RewriteKeepsPermissionsAndSymbolicLink) {
    Store("[settings]\nmute=0\n");
    fs::permissions(path_, fs::perms(0640));
    const std::string link = folder_ + "/link.ini";
    fs::create_symlink("settings.ini", link);

    // The write goes through the link. Afterwards the link is still a link, and the target holds
    // the new text with its 0640 mode.
    TIniFile(link).WriteBool("settings", "mute", true);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Stored(), "[settings]\nmute=1\n");
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms(0640));
}

}  // namespace
}  // namespace zarvex
