/*
 * Tests conversions between TLogLevel and the library's numeric levels, which sit 8 apart from -8
 * (quiet) to 48 (debug). Values between steps truncate toward zero and out-of-range values clamp.
 * Text can be a level name in any case or a signed decimal number. Anything else makes
 * LibraryLevelFromText throw FFmpegException with a fixed message.
 */
#include "engine/services/log_level.h"

#include <gtest/gtest.h>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {
namespace {

TEST(LogLevelTest, EachLevelMapsToItsLibraryLevelAndBack) {
    const struct {
        TLogLevel Level;
        int LibraryLevel;
    } cases[] = {{llQuiet, -8},   {llPanic, 0}, {llFatal, 8},    {llError, 16},
                 {llWarning, 24}, {llInfo, 32}, {llVerbose, 40}, {llDebug, 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryLevelOf(c.Level), c.LibraryLevel) << c.Level;
        EXPECT_EQ(LogLevelOfLibrary(c.LibraryLevel), c.Level) << c.LibraryLevel;
    }
}

TEST(LogLevelTest, LibraryLevelsBetweenStepsTruncateTowardZeroAndClamp) {
    const struct {
        int LibraryLevel;
        TLogLevel Level;
    } cases[] = {{-100, llQuiet}, {-16, llQuiet},  {-9, llQuiet}, {-8, llQuiet},
                 {-7, llPanic},   {-1, llPanic},   {7, llPanic},  {8, llFatal},
                 {15, llFatal},   {16, llError},   {23, llError}, {31, llWarning},
                 {39, llInfo},    {47, llVerbose}, {56, llDebug}, {100, llDebug}};
    for (const auto& c : cases)
        EXPECT_EQ(LogLevelOfLibrary(c.LibraryLevel), c.Level) << c.LibraryLevel;
}

TEST(LogLevelTest, TextGivesNamedLevelsInAnyCaseOrADecimalNumber) {
    const struct {
        const char* Text;
        int LibraryLevel;
    } cases[] = {{"quiet", -8},   {"PANIC", 0},  {"Fatal", 8}, {"error", 16}, {"warning", 24}, {"info", 32},
                 {"VeRbOsE", 40}, {"debug", 48}, {"-12", -12}, {"100", 100},  {"+7", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(LibraryLevelFromText(c.Text), c.LibraryLevel) << c.Text;
}

TEST(LogLevelTest, TextThatIsNeitherNameNorNumberIsRefused) {
    // Refused inputs: unknown words, empty text, trailing letters, fractions, two signs, and a
    // value too large for an int.
    for (const char* text : {"loud", "", "12abc", "1.5", "+-3", "99999999999"}) {
        try {
            LibraryLevelFromText(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const FFmpegException& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace zarvex
