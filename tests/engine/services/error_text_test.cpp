/*
 * Tests how library error codes become user text. ErrorText joins a name and the message with ":
 * ". Some library codes and their errno counterparts share one fixed text. Other codes use the
 * system's or the library's own words. A code nobody knows falls back to "Error number N
 * occurred".
 */
#include "engine/services/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
}

namespace zarvex {
namespace {

TEST(ErrorTextTest, PrefixesTheTextWithTheGivenName) {
    EXPECT_EQ(ErrorText("/home/me/in.avi", AVERROR(ENOENT)), "/home/me/in.avi: No such file or directory");
    EXPECT_EQ(ErrorText("out.mp4", AVERROR(ENOSPC)), "out.mp4: No space left on device");
}

// AVERROR_EOF and EPIPE both read "End of file", and EINVAL is reported as invalid data, like
// AVERROR_INVALIDDATA.
TEST(ErrorTextTest, LibraryCodesWithTheSameMeaningShareOneText) {
    const struct {
        int Code;
        const char* Text;
    } cases[] = {
        {AVERROR_EOF, "End of file"},
        {AVERROR(EPIPE), "End of file"},
        {AVERROR_INVALIDDATA, "Invalid data found when processing input"},
        {AVERROR(EINVAL), "Invalid data found when processing input"},
        {AVERROR_PROTOCOL_NOT_FOUND, "Unsupported network protocol"},
        {AVERROR(EPROTONOSUPPORT), "Unsupported network protocol"},
        {AVERROR_PATCHWELCOME, "Not yet implemented in FFmpeg"},
        {AVERROR(EACCES), "Permission denied"},
        {AVERROR(ENOMEM), "Not enough memory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessage(c.Code), c.Text) << c.Code;
}

// Every other code in words, the system's for its errors: a full disk or a name that is too long
// must not reach the user as a number.
TEST(ErrorTextTest, OtherCodesAreTheSystemsOrTheLibrariesWords) {
    const struct {
        int Code;
        const char* Text;
    } cases[] = {
        {AVERROR(ENOSPC), "No space left on device"},
        {AVERROR(ENAMETOOLONG), "File name too long"},
        {AVERROR(EISDIR), "Is a directory"},
        {AVERROR(EROFS), "Read-only file system"},
        {AVERROR(EEXIST), "File exists"},
        {AVERROR_DECODER_NOT_FOUND, "Decoder not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessage(c.Code), c.Text) << c.Code;
    // This value matches no system or library code, so only the number can be shown.
    EXPECT_EQ(ErrorMessage(-123456789), "Error number -123456789 occurred");
}

}  // namespace
}  // namespace zarvex
