/*
 * Checks how ExtOptions text is parsed into name-value lines, and that the Init functions put
 * every field back to its default.
 */
#include "engine/component/option_records.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(OptionRecords, ExtOptionsLinesAreSplitAtTheFirstEqualsWithLowerCaseNames) {
    const struct {
        const char* Text;
        std::vector<TOptionLine> Lines;
    } cases[] = {
        {"", {}},
        {"  \r\n ", {}},
        {"VCodec=libx264", {{"vcodec", "libx264"}}},
        {" b=512k\r\nflags=+loop\nan\r", {{"b", "512k"}, {"flags", "+loop"}, {"an", ""}}},
        {"vf=crop=0:0:320:240<CRLF>metadata=title=a=b",
         {{"vf", "crop=0:0:320:240"}, {"metadata", "title=a=b"}}},
        {"a=1\r\rb=2", {{"a", "1"}, {"", ""}, {"b", "2"}}},
    };
    // Lines break at CR, LF or the literal <CRLF> marker, with CR LF counting as one break but a
    // doubled CR giving an empty line. Whitespace-only text gives no lines, and a line without '='
    // gets an empty value.
    for (const auto& c : cases)
        EXPECT_EQ(ParseExtOptions(c.Text), c.Lines) << c.Text;
}

TEST(OptionRecords, InitRestoresEveryDefault) {
    TOutputOptions output;
    output.VideoCodec = "mpeg4";
    output.AudioSync = 1;
    output.Metadata.Year = 2001;
    output.TargetDefaultNorm = TTargetNorm::Ntsc;
    // Init overwrites fields already set; -1 and NoTimeValue mark numbers left unset.
    InitOutputOptions(output);
    EXPECT_TRUE(output.VideoCodec.empty());
    EXPECT_EQ(output.AudioSync, 0);
    EXPECT_EQ(output.Metadata.Year, -1);
    EXPECT_EQ(output.Metadata.TimeStamp, -1.0);
    EXPECT_EQ(output.TargetDefaultNorm, TTargetNorm::Pal);
    EXPECT_EQ(output.RecordingTime, NoTimeValue);

    TInputOptions input;
    input.ProgramID = 3;
    input.StartTime = 5;
    InitInputOptions(input);
    EXPECT_EQ(input.ProgramID, -1);
    EXPECT_EQ(input.StartTime, NoTimeValue);
}

}  // namespace
}  // namespace zarvex
