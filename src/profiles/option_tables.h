#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "profiles/profile_file.h"

namespace zarvex {

// An entry the profile file offers and the value stored for it in the settings file.
struct TOptionName {
    std::string_view Entry;
    std::string_view Stored;
};

// Encoder entries (compared in lower case) and the codec names stored for them. Codec names
// that today's libraries know under another name ("libfaac", "libflac", "vorbis") are mapped
// by the engine when it opens the encoder.
std::span<const TOptionName> VideoEncoderNames();
std::span<const TOptionName> AudioEncoderNames();

// The codec name for an encoder entry; none when the entry is not in the table, which stores
// nothing and keeps the previous choice.
std::optional<std::string> VideoEncoderCodec(std::string_view entry);
std::optional<std::string> AudioEncoderCodec(std::string_view entry);

// "as source", "1" or "2" for the channel entries (compared exactly); none for any other.
std::optional<std::string> ChannelSetting(std::string_view entry);

// The engine volume scale (256 = unchanged) for a percentage entry such as "100%": the entry
// without its last character is the percentage. None for a percentage not in the table;
// std::invalid_argument when that text is no whole number.
std::optional<std::string> VolumeSetting(std::string_view entry);

// The "para" value the option editors store for an entry of a profile list: the entry itself for
// sizes and rates, the codec name for an encoder, the channel and volume settings above. None when
// they store nothing for it: an encoder or channel not in its table, a volume not in the table or
// not a number (a broken profile file fails that entry's test and stops nothing).
std::optional<std::string> EntryValue(TProfileList list, std::string_view entry);

}  // namespace zarvex
