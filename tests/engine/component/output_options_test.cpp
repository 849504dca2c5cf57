// How an output record and its ExtOptions combine: the record's choices win, ExtOptions lines fill
// what it leaves empty, and the extra streams use the lines up in order.

#include <gtest/gtest.h>

#include "component_fixture.h"
#include "engine/component/output_defaults.h"

namespace zarvex::test {
namespace {

TEST(OutputDefaults, RecordWinsAndLinesAreUsedUpInOrder) {
    const struct {
        std::string VideoCodec;  // the record's field
        std::string AudioCodec;
        std::string Ext;
        std::string Name;
        std::string Default;
        std::vector<std::string> Takes;  // successive Take(Name)
    } cases[] = {
        {"mpeg4", "", "vcodec=libx264", "vcodec", "mpeg4", {"libx264", "mpeg4"}},
        {"", "", "acodec=ac3<CRLF>ACODEC=mp2", "acodec", "ac3", {"ac3", "mp2", "ac3"}},
        {"", "mp2", "acodec=", "acodec", "mp2", {"mp2"}},  // empty lines are not choices
        {"", "", "vfilters=hflip\nvf=vflip", "vf", "hflip", {"hflip", "vflip", "hflip"}},
        {"", "", "b=800k", "vcodec", "", {""}},
    };
    for (const auto& c : cases) {
        TOutputOptions record;
        InitOutputOptions(record);
        record.VideoCodec = c.VideoCodec;
        record.AudioCodec = c.AudioCodec;
        TOutputDefaults defaults(record, ParseExtOptions(c.Ext));
        EXPECT_EQ(defaults.Default(c.Name), c.Default) << c.Ext;
        std::vector<std::string> takes;
        for (std::size_t i = 0; i < c.Takes.size(); ++i)
            takes.push_back(defaults.Take(c.Name));
        EXPECT_EQ(takes, c.Takes) << c.Ext;
    }
}

using OutputOptionsTest = ComponentTest;

TEST_F(OutputOptionsTest, ExtraAudioStreamsTakeTheCodecLinesInOrder) {
    TOutputOptions options = Mpeg4Output();
    options.RecordingTime = 400000;
    options.ExtOptions = "acodec=ac3<CRLF>newaudio=<CRLF>newaudio=";
    AddConversion(Media().Bars, "streams.mkv", options);
    engine_.StartTask(0);
    ASSERT_EQ(terminations_.Events().at(0).ErrorMessage, "");
    // The record's mp2 for the first stream, the line for the second, the record's again for the third.
    EXPECT_EQ(StreamCodecs(Out("streams.mkv")), (std::vector<std::string>{"mpeg4", "mp2", "ac3", "mp2"}));
}

TEST_F(OutputOptionsTest, RecordFieldsWinAndLinesFillEmptyFields) {
    TOutputOptions options = Mpeg4Output();
    options.VideoCodec.clear();
    options.DisableAudio = true;
    options.FrameSize = "160x120";
    options.ExtOptions = "s=240x180\nvcodec=mpeg2video";
    AddConversion(Media().ShortBars, "sized.mkv", options);
    engine_.StartTask(0);
    ASSERT_EQ(terminations_.Events().at(0).ErrorMessage, "");
    const std::vector<TBgrImage> pictures = DecodePictures(Out("sized.mkv"));
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures[0].Width(), 160);
    EXPECT_EQ(pictures[0].Height(), 120);
    EXPECT_EQ(StreamCodecs(Out("sized.mkv")), std::vector<std::string>{"mpeg2video"});
}

}  // namespace
}  // namespace zarvex::test
