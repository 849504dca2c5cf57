// The typed-value checks of the option editors, with their messages.
#include <gtest/gtest.h>

#include "profiles/editor_checks.h"

namespace zarvex {
namespace {

// Each row runs one check on a typed text and gives the value it keeps or corrects to, or nullopt
// when it refuses, plus the message shown; an unchanged value shows none. Odd frame sizes round
// down to even, except 1, which rises to 2, while a width of 8194 is refused outright.
TEST(EditorChecksTest, TypedValuesAreTakenCorrectedOrRefused) {
    // Video bit rates are whole numbers from 1 to 100000, kept as typed with any leading space,
    // and only lower-case "as source" passes. Audio bit rates take a decimal point or an exponent
    // but not a comma or nan. Sample rates must be whole numbers.
    const struct {
        // A plain function pointer lets all four checks share one table, since each takes the text
        // and returns a TEditorValue.
        TEditorValue (*Check)(std::string_view);
        const char* Text;
        std::optional<std::string> Value;
        std::string Message;
    } cases[] = {
        {CheckFrameSize, "640x480", "640x480", ""},
        {CheckFrameSize, "As Source (1:1)", "As Source (1:1)", ""},
        {CheckFrameSize, "321x241", "320x240",
         "Frame Size must be a multiple of 2.\nThe correct value:320x240"},
        {CheckFrameSize, "1x1", "2x2", "Frame Size must be a multiple of 2.\nThe correct value:2x2"},
        {CheckFrameSize, "8192x8191", "8192x8190",
         "Frame Size must be a multiple of 2.\nThe correct value:8192x8190"},
        // Zero, negative and out-of-range sizes are refused, not corrected.
        {CheckFrameSize, "1x0", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "0x0", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "-320x-240", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "8194x480", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "99999999999x2", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "320x", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "abc", std::nullopt, "Frame Size is not a valid value!"},
        {CheckFrameSize, "640x480x360", std::nullopt, "Frame Size is not a valid value!"},
        {CheckVideoBitRate, " 768", " 768", ""},
        {CheckVideoBitRate, "as source", "as source", ""},
        {CheckVideoBitRate, "100000", "100000", ""},
        {CheckVideoBitRate, "96.5", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckVideoBitRate, "", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckVideoBitRate, "As Source", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckVideoBitRate, "0", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckVideoBitRate, "-5", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckVideoBitRate, "100001", std::nullopt, "Video BitRate is not a valid value!"},
        {CheckSampleRate, "48000", "48000", ""},
        {CheckSampleRate, "8000", "8000", ""},
        {CheckSampleRate, "44.1", std::nullopt, "Audio SampleRate is not a valid value!"},
        {CheckSampleRate, "1", std::nullopt, "Audio SampleRate is not a valid value!"},
        {CheckSampleRate, "10000000", std::nullopt, "Audio SampleRate is not a valid value!"},
        {CheckAudioBitRate, "96.5", "96.5", ""},
        {CheckAudioBitRate, "4.75", "4.75", ""},
        {CheckAudioBitRate, "1e2", "1e2", ""},
        {CheckAudioBitRate, "96,5", std::nullopt, "Audio BitRate is not a valid value!"},
        {CheckAudioBitRate, "0", std::nullopt, "Audio BitRate is not a valid value!"},
        {CheckAudioBitRate, "-5", std::nullopt, "Audio BitRate is not a valid value!"},
        {CheckAudioBitRate, "99999999999", std::nullopt, "Audio BitRate is not a valid value!"},
        {CheckAudioBitRate, "nan", std::nullopt, "Audio BitRate is not a valid value!"},
    };
    // Each case compares the whole optional, so a refusal must give nullopt and not an empty
    // string.
    for (const auto& c : cases) {
        const TEditorValue checked = c.Check(c.Text);
        EXPECT_EQ(checked.Value, c.Value) << c.Text;
        EXPECT_EQ(checked.Message, c.Message) << c.Text;
        // A refusal says what a valid value is; an accepted value needs no reason.
        EXPECT_EQ(checked.Reason.empty(), checked.Value.has_value()) << c.Text;
    }
}

}  // namespace
}  // namespace zarvex
