/*
 * Checks the profile file reader. SplitProfileList splits a value at each comma with no trimming.
 * Missing files, sections and keys read as defaults, and Problem() explains why a profile with no
 * encoder, or with an extension that is not a plain one, is unusable. Reads go to a file written
 * into a fresh mkdtemp folder that is removed at the end.
 */
#include "profiles/profile_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// An empty value gives no entries, while a lone comma gives two empty ones, and spaces stay part
// of an entry.
TEST(ProfileFileTest, ListsSplitAtEveryCommaCharacterForCharacter) {
    const struct {
        const char* Value;
        std::vector<std::string> Entries;
    } cases[] = {
        {"320x240,640x480,as source", {"320x240", "640x480", "as source"}},
        {"96,", {"96", ""}},
        {",", {"", ""}},
        {"pcm_s16,pcm_mulaw ,pcm_alaw", {"pcm_s16", "pcm_mulaw ", "pcm_alaw"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitProfileList(c.Value), c.Entries) << '"' << c.Value << '"';
}

TEST(ProfileFileTest, MissingKeysSectionsAndFilesReadAsTheDefaults) {
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the created
    // folder's path.
    std::string pattern = (fs::temp_directory_path() / "zarvex-profiles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/zarvexaudioformat.ini";
    std::ofstream(path) << "[formatInfo401]\nFormat=PSP\nVideoSize=480x272,320x240\niVideoSize=1\n"
                           "AudioEncoder=null\niVolume=7\nparaLevel=21\n";

    // Section 402 is absent from the written file, and the second file does not exist at all; both
    // must give Format "null", FileExt "mp4", no list offered and index 0.
    for (const std::string& file : {path, pattern + "/missing.ini"}) {
        const TProfileSection missing = TProfileFile(file).Read(402);
        EXPECT_FALSE(TProfileFile(file).HasSection(402));
        EXPECT_EQ(missing.Format, "null");
        EXPECT_EQ(missing.FileExt, "mp4");
        for (int list = 0; list < ProfileListCount; ++list) {
            EXPECT_FALSE(missing.Offers(static_cast<TProfileList>(list))) << list;
            EXPECT_EQ(missing.PreselectedIndex(static_cast<TProfileList>(list)), 0) << list;
        }
        for (const std::string& parameter : missing.H264Parameters)
            EXPECT_EQ(parameter, "");
    }

    const TProfileSection psp = TProfileFile(path).Read(401);
    EXPECT_EQ(psp.Format, "PSP");
    EXPECT_EQ(psp.FileExt, "mp4");
    EXPECT_EQ(psp.Entries(TProfileList::VideoSize), (std::vector<std::string>{"480x272", "320x240"}));
    EXPECT_EQ(psp.PreselectedEntry(TProfileList::VideoSize), "320x240");
    // An AudioEncoder list of "null" counts as not offered and reads as no entries.
    EXPECT_FALSE(psp.Offers(TProfileList::AudioEncoder));
    EXPECT_TRUE(psp.Entries(TProfileList::AudioEncoder).empty());
    // An index past the end of a list, or into an empty list, gives no preselected entry instead
    // of failing.
    EXPECT_FALSE(psp.PreselectedEntry(TProfileList::Volume)) << "position 7 of no list";
    EXPECT_EQ(psp.H264Parameters[3], "21");
    fs::remove_all(pattern);
}

// A profile no conversion can use says why, before a file is written (an extension that could
// reach outside the output folder included).
TEST(ProfileFileTest, AProfileWithoutEncodersOrWithAnOddExtensionIsNotUsable) {
    const struct {
        std::string Format, FileExt, VideoEncoders, AudioEncoders;
        std::string Problem;
    } cases[] = {
        {"mp4", "mp4", "h264", "aac", ""},
        {"null", "mp3", "null", "mp3", ""},
        {"null", "mp4", "null", "null", "is incomplete: it offers no encoder"},
        {"mp4", "/../../x", "h264", "aac", "has an extension that is not a plain one: \"/../../x\""},
        {"mp4", "..", "h264", "aac", "has an extension that is not a plain one: \"..\""},
        {"mp4", "a/b", "h264", "aac", "has an extension that is not a plain one: \"a/b\""},
        {"mp4", "", "h264", "aac", "has an extension that is not a plain one: \"\""},
    };
    // Only the two encoder lists are filled. A "null" video list with mp3 audio is still usable;
    // "null" on both is not. An empty Problem() means usable.
    for (const auto& c : cases) {
        TProfileSection profile;
        profile.Format = c.Format;
        profile.FileExt = c.FileExt;
        profile.Lists[static_cast<int>(TProfileList::VideoEncoder)] = c.VideoEncoders;
        profile.Lists[static_cast<int>(TProfileList::AudioEncoder)] = c.AudioEncoders;
        EXPECT_EQ(profile.Problem(), c.Problem) << c.FileExt;
    }
}
}  // namespace
}  // namespace zarvex
