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
    EXPECT_EQ(ErrorText("out.mp4", AVERROR(E2BIG)), "out.mp4: Error number -7 occurred");
}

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

TEST(ErrorTextTest, UnknownCodesShowTheirNumber) {
    EXPECT_EQ(ErrorMessage(AVERROR(EAGAIN)), "Error number -11 occurred");
    EXPECT_EQ(ErrorMessage(AVERROR_DECODER_NOT_FOUND),
              "Error number " + std::to_string(AVERROR_DECODER_NOT_FOUND) + " occurred");
}

}  // namespace
}  // namespace zarvex
