/*
 * Checks the lookup functions that turn an option editor's entry text into the value written to
 * the settings. Each takes a string_view and returns an optional string that stays empty for an
 * entry the table does not know, while a volume entry with no number throws instead.
 */
#include "profiles/option_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zarvex {
namespace {

TEST(OptionTablesTest, EntriesTurnIntoTheStoredValues) {
    using Lookup = std::optional<std::string> (*)(std::string_view);
    const struct {
        Lookup Table;
        const char* Entry;
        const char* Stored;  // nullptr: nothing is stored
    } cases[] = {
        {VideoEncoderCodec, "H264", "libx264"},
        {VideoEncoderCodec, "Mpeg-4", "mpeg4"},
        {VideoEncoderCodec, "xvid", "libxvid"},
        {VideoEncoderCodec, "wmv2", "wmv2"},
        {VideoEncoderCodec, "h.264", nullptr},
        {AudioEncoderCodec, "AAC", "libfaac"},
        {AudioEncoderCodec, "amr_nb", "libopencore_amrnb"},
        {AudioEncoderCodec, "pcm_mulaw ", "pcm_mulaw"},
        {AudioEncoderCodec, "pcm_mulaw", nullptr},
        {ChannelSetting, "mono 1 channel", "1"},
        {ChannelSetting, "stereo 2 channels", "2"},
        {ChannelSetting, "as source", "as source"},
        {ChannelSetting, "Stereo 2 channels", nullptr},
        {VolumeSetting, "100%", "256"},
        {VolumeSetting, "25%", "64"},
        {VolumeSetting, "400%", "1024"},
        {VolumeSetting, "60%", nullptr},
    };
    // Matching depends on the table: encoder names match in any letter case, but the channel
    // entries only match exactly, and "pcm_mulaw " only matches with its trailing space. Volume
    // entries scale 100% to 256, so 25% gives 64 and 400% gives 1024.
    for (const auto& c : cases) {
        const std::optional<std::string> stored = c.Table(c.Entry);
        if (c.Stored)
            EXPECT_EQ(stored, c.Stored) << '"' << c.Entry << '"';
        else
            EXPECT_FALSE(stored) << '"' << c.Entry << '"';
    }
}

// An unknown volume percentage such as "60%" gives an empty result, but text with no number before
// the sign throws std::invalid_argument.
TEST(OptionTablesTest, AVolumeEntryWithoutANumberIsAConversionError) {
    for (const char* entry : {"loud%", "%", ""})
        EXPECT_THROW(VolumeSetting(entry), std::invalid_argument) << '"' << entry << '"';
}

}  // namespace
}  // namespace zarvex
