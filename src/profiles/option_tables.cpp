/*
 * Turns an entry a profile list offers into the "para" value the option editors store: codec names
 * for encoders, "as source" or a count for channels, the engine scale for volume, and the entry
 * itself for any other list. Every table lookup shares one exact-match search. EntryValue picks
 * the lookup by list and turns VolumeSetting's exception into no value, so its callers get either
 * a value or none.
 */
#include "profiles/option_tables.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/services/ascii_text.h"

namespace zarvex {
namespace {

// Entries are all lower case because the encoder lookups lower the entry first; only the first
// three pairs store a name other than their entry.
constexpr TOptionName kVideoEncoders[] = {
    {"mpeg-4", "mpeg4"},
    {"xvid", "libxvid"},
    {"h264", "libx264"},
    {"3gp", "3gp"},
    {"3g2", "3g2"},
    {"mov", "mov"},
    {"wmv1", "wmv1"},
    {"wmv2", "wmv2"},
    {"wmv3", "wmv3"},
    {"flv", "flv"},
    {"swf", "swf"},
    {"msmpeg4", "msmpeg4"},
    {"msmpeg4v1", "msmpeg4v1"},
    {"msmpeg4v2", "msmpeg4v2"},
    {"mpeg1video", "mpeg1video"},
    {"mpeg2video", "mpeg2video"},
    {"h263", "h263"},
    {"h263p", "h263p"},
    {"rawvideo", "rawvideo"},
    {"rv10", "rv10"},
    {"rv20", "rv20"},
    {"dvvideo", "dvvideo"},
    {"huffyuv", "huffyuv"},
    {"ljpeg", "ljpeg"},
    {"mjpeg", "mjpeg"},
    {"svq1", "svq1"},
    {"zlib", "zlib"},
};

// "pcm_mulaw " carries a trailing blank: entries are compared whole, so "pcm_mulaw" without it
// stores nothing.
constexpr TOptionName kAudioEncoders[] = {
    {"mp3", "libmp3lame"},    {"ogg", "vorbis"},           {"aac", "libfaac"},
    {"ac-3", "ac3"},          {"flac", "libflac"},         {"amr_nb", "libopencore_amrnb"},
    {"pcm_s16", "pcm_s16le"}, {"pcm_u16", "pcm_u16le"},    {"wma1", "wmav1"},
    {"wma2", "wmav2"},        {"pcm_mulaw ", "pcm_mulaw"}, {"mp2", "mp2"},
    {"pcm_alaw", "pcm_alaw"}, {"adpcm_ms", "adpcm_ms"},    {"adpcm_ima_wav", "adpcm_ima_wav"},
};

constexpr TOptionName kChannels[] = {
    {"as source", "as source"},
    {"mono 1 channel", "1"},
    {"stereo 2 channels", "2"},
};

struct TVolumeStep {
    int Percent;
    std::string_view Scale;
};
// Each scale is 256 × percent / 100: 75 gives 192 and 400 gives 1024.
constexpr TVolumeStep kVolumes[] = {
    {25, "64"},   {50, "128"},  {75, "192"},  {100, "256"}, {125, "320"}, {150, "384"},
    {175, "448"}, {200, "512"}, {250, "640"}, {300, "768"}, {350, "896"}, {400, "1024"},
};

// Returns the stored text of the first pair whose entry equals the text exactly, blanks and case
// included; none when no pair does.
std::optional<std::string> Find(std::span<const TOptionName> table, std::string_view entry) {
    for (const TOptionName& name : table)
        if (name.Entry == entry) return std::string(name.Stored);
    return std::nullopt;
}

}  // namespace

std::span<const TOptionName> VideoEncoderNames() {
    return kVideoEncoders;
}

std::span<const TOptionName> AudioEncoderNames() {
    return kAudioEncoders;
}

std::optional<std::string> VideoEncoderCodec(std::string_view entry) {
    return Find(kVideoEncoders, AsciiLowerCase(entry));
}

std::optional<std::string> AudioEncoderCodec(std::string_view entry) {
    return Find(kAudioEncoders, AsciiLowerCase(entry));
}

// Unlike the encoders, channel entries are not lowered, so "Mono 1 channel" finds nothing.
std::optional<std::string> ChannelSetting(std::string_view entry) {
    return Find(kChannels, entry);
}

std::optional<std::string> VolumeSetting(std::string_view entry) {
    // The last character, whatever it is, is dropped as the percent sign: "100%" gives "100" and
    // so "256", while "100" gives "10" and so none.
    const std::string_view number = entry.substr(0, entry.empty() ? 0 : entry.size() - 1);
    std::string_view digits = number;
    // from_chars takes no plus sign, so it is skipped here: "+50%" reads 50 and gives "128".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int percent = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    // The digits must fill the whole text: "50 %" stops before the blank and throws, as do an
    // empty text and a number too large for an int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("'" + std::string(number) + "' is not a valid integer value");
    for (const TVolumeStep& step : kVolumes)
        if (step.Percent == percent) return std::string(step.Scale);
    return std::nullopt;
}

std::optional<std::string> EntryValue(TProfileList list, std::string_view entry) {
    switch (list) {
        case TProfileList::VideoEncoder:
            return VideoEncoderCodec(entry);
        case TProfileList::AudioEncoder:
            return AudioEncoderCodec(entry);
        case TProfileList::Channel:
            return ChannelSetting(entry);
        case TProfileList::Volume:
            // Catching here makes a volume entry that is no number store nothing instead of ending
            // the caller's work.
            try {
                return VolumeSetting(entry);
            } catch (const std::invalid_argument&) {
                return std::nullopt;
            }
        default:
            return std::string(entry);
    }
}

}  // namespace zarvex
