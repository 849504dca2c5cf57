/*
 * Checks how an exception becomes a message. WithClosingStop adds a final full stop, and
 * ReportException picks the text and icon from the exception's type.
 */
#include "core/exception_report.h"

#include <gtest/gtest.h>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {
namespace {

// A stop follows a letter or '/', both of which sort after '.'. It does not follow '.', a space, a
// comma, a quote or empty text.
TEST(ExceptionReport, ClosingStopIsAddedOnlyAfterTextThatSortsAfterAFullStop) {
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"Unable to write to /x.ini", "Unable to write to /x.ini."},
        {"Done.", "Done."},
        {"Ends with a blank ", "Ends with a blank "},
        {"Ends with a comma,", "Ends with a comma,"},
        {"Quoted 'x'", "Quoted 'x'"},
        {"Ends with a slash/", "Ends with a slash/."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithClosingStop(c.In), c.Out) << c.In;
}

TEST(ExceptionReport, EngineErrorsAreWarningsAndOthersErrors) {
    const TExceptionReport engine =
        ReportException(std::make_exception_ptr(FFmpegException("Unknown encoder x")));
    EXPECT_EQ(engine.Text, "Unknown encoder x.");
    EXPECT_EQ(engine.Icon, TMsgIcon::Warning);

    const TExceptionReport other = ReportException(std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_EQ(other.Text, "disk full.");
    EXPECT_EQ(other.Icon, TMsgIcon::Error);

    // A thrown int, which is not an exception class, still yields an Error with non-empty text.
    const TExceptionReport unknown = ReportException(std::make_exception_ptr(42));
    EXPECT_EQ(unknown.Icon, TMsgIcon::Error);
    EXPECT_FALSE(unknown.Text.empty());
}

}  // namespace
}  // namespace zarvex
