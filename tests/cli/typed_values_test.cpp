// One rule for every value typed on the command line: zero, negative, huge and malformed values are
// refused with exit status 2 and the reason, before anything is read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "test_media.h"

namespace zarvex::cli {
namespace {

// Runs the full command line for each flag with each of four bad values. Each run must exit with
// ExitUsage and print nothing on standard output. Its standard error must start with 'zarvex-cli:
// FLAG VALUE: ' and contain the reason.
TEST(TypedValuesTest, EveryOverrideRefusesZeroNegativeHugeAndMalformedValues) {
    const struct {
        const char* Flag;
        std::vector<std::string> Values;  // zero, negative, huge, malformed
        // Only a fragment of the message is matched. For flags checked against the profile, the
        // fragment names what the profile offers instead of a numeric range.
        std::string Reason;               // what the refusal says
    } cases[] = {
        {"--size",
         {"0x0", "-320x-240", "99999x99999", "axb"},
         "Frame Size is not a valid value! Use WIDTHxHEIGHT"},
        {"--video-bitrate",
         {"0", "-5", "99999999999", "fast"},
         "Video BitRate is not a valid value! Use a whole"},
        {"--frame-rate",
         {"0", "-5", "99999999999", "fast"},
         "not offered by this profile (choose from: 29.97, "},
        {"--video-encoder", {"0", "-5", "99999999999", "fast"}, "not offered by this profile (choose from: "},
        {"--zoom", {"0", "-5", "99999999999", "fast"}, "use full, lbox or pan"},
        {"--audio-encoder", {"0", "-5", "99999999999", "fast"}, "not offered by this profile (choose from: "},
        {"--audio-bitrate",
         {"0", "-5", "99999999999", "fast"},
         "Audio BitRate is not a valid value! Use a number"},
        {"--sample-rate",
         {"0", "-5", "10000000", "fast"},
         "Audio SampleRate is not a valid value! Use a whole"},
        {"--channels", {"0", "-5", "99999999999", "fast"}, "not offered by this profile (choose from: "},
        {"--volume", {"0", "-5", "99999999999", "fast"}, "not offered by this profile (choose from: 25%, "},
        {"--jobs", {"0", "-5", "99999999999", "fast"}, "use a number from 1 to 64"},
        {"--trim", {"5,0", "-5", "99999999999999", "fast"}, "is not a"},
        {"--crop", {"0,0,0,-1", "-5,0,0,0", "999999,0,0,0", "a,b,c,d"}, "is not a margin in pixels"},
    };
    // One temporary folder serves all cases. At the end, the settings and output paths inside it
    // must still not exist.
    testmedia::TTempFolder folder;
    const std::string settings = folder.Path("settings.ini");
    for (const auto& c : cases) {
        for (const std::string& value : c.Values) {
            SCOPED_TRACE(std::string(c.Flag) + " " + value);
            std::ostringstream out, err;
            const TCliEnvironment environment{folder.Path(), out, err, false, nullptr};
            // Every run names a settings file, the profile file, profile 1 and an output folder,
            // so the typed value is the only thing that can be wrong.
            const int status =
                RunCommandLine({"--settings", settings, "--profile-file", ZARVEX_PROFILE_FILE, "--profile",
                                "1", "-o", folder.Path("out"), c.Flag, value, folder.Path("a.mp4")},
                               environment);
            EXPECT_EQ(status, ExitUsage);
            // rfind with start position 0 can only match at the very beginning, so a result of 0
            // proves the prefix.
            EXPECT_EQ(err.str().rfind(std::string("zarvex-cli: ") + c.Flag + " " + value + ": ", 0), 0u)
                << err.str();
            EXPECT_NE(err.str().find(c.Reason), std::string::npos) << err.str();
            EXPECT_EQ(out.str(), "");
        }
    }
    // Refusal comes before anything is written: no run created the settings file or the output
    // folder.
    EXPECT_FALSE(std::filesystem::exists(settings));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out")));
}

// An odd side is made even, with exactly one warning. For example, 321x241 becomes 320x240 and
// 8191x8191 becomes 8190x8190, while 1x1 is raised to 2x2. Even sizes pass unchanged with no
// warning. Zero, negative or too-large sides such as 8194 set an Error and store nothing.
TEST(TypedValuesTest, OnlyAnOddFrameSizeIsCorrectedWithItsNotice) {
    const struct {
        const char* Typed;
        std::optional<std::string> Stored;
    } cases[] = {
        {"321x241", "320x240"},     {"1x1", "2x2"},          {"8191x8191", "8190x8190"},
        {"640x480", "640x480"},     {"0x240", std::nullopt}, {"320x-240", std::nullopt},
        {"8194x240", std::nullopt},
    };
    for (const auto& c : cases) {
        const TParsedCommandLine parsed = ParseCommandLine({"--size", c.Typed, "a.mp4"});
        EXPECT_EQ(parsed.Options.Overrides.VideoSize, c.Stored) << c.Typed;
        // An Error is present exactly when no size was stored.
        EXPECT_EQ(parsed.Error.empty(), c.Stored.has_value()) << c.Typed;
        // A stored size that differs from the typed text counts as corrected and must bring one
        // warning. 640x480 is stored as typed and brings none.
        const bool corrected = c.Stored && *c.Stored != c.Typed;
        EXPECT_EQ(parsed.Warnings.size(), corrected ? 1u : 0u) << c.Typed;
    }
}

}  // namespace
}  // namespace zarvex::cli
