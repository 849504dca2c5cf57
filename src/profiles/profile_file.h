#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvex {

// The lists a profile offers, in the order the option panel reads them.
enum class TProfileList {
    VideoSize,
    VideoBitRate,
    FrameRate,
    VideoEncoder,
    AudioBitRate,
    SampleRate,
    AudioEncoder,
    Channel,
    Volume
};
inline constexpr int ProfileListCount = 9;

// The key of an offered list and the key of its preselected position ("VideoSize", "iVideoSize").
struct TProfileListKeys {
    const char* List;
    const char* Preselected;
};
const TProfileListKeys& ProfileListKeys(TProfileList list);

// Optional H.264 encoder parameters of a profile, copied into the settings file when the user
// chooses the H.264 encoder.
inline constexpr std::array<const char*, 7> H264ParameterKeys = {
    "paraBitExact", "paraMaxBitrate", "paraBufferSize", "paraLevel", "paraQscale", "paraGop", "paraCoder"};

// A list value that offers no choice (also what a missing key reads as).
inline constexpr std::string_view NoChoice = "null";
// The entry that keeps the source's value.
inline constexpr std::string_view AsSource = "as source";

// Entries of a list value: the text between commas, character for character ("a," gives "a"
// and an empty entry); an empty value has no entries. "null" is not treated specially here.
std::vector<std::string> SplitProfileList(std::string_view value);

// One profile's section of the profile file. Every key missing from the file holds its default:
// "null" for the container and the lists, "mp4" for the extension, 0 for the preselections,
// empty for the H.264 parameters.
struct TProfileSection {
    std::string Format{NoChoice};
    std::string FileExt = "mp4";
    std::array<std::string, ProfileListCount> Lists;
    std::array<int, ProfileListCount> Preselected{};
    std::array<std::string, H264ParameterKeys.size()> H264Parameters;

    TProfileSection() { Lists.fill(std::string(NoChoice)); }

    const std::string& List(TProfileList list) const { return Lists[static_cast<std::size_t>(list)]; }
    int PreselectedIndex(TProfileList list) const { return Preselected[static_cast<std::size_t>(list)]; }
    // False when the list reads "null".
    bool Offers(TProfileList list) const { return List(list) != NoChoice; }
    // The list's entries; none when it is not offered.
    std::vector<std::string> Entries(TProfileList list) const;
    // The entry at the preselected position; none when that position is outside the list.
    std::optional<std::string> PreselectedEntry(TProfileList list) const;
    // Why no conversion can use this profile: it offers no encoder at all (a section without its
    // keys), or its extension is no plain extension. Empty when it is usable.
    std::string Problem() const;
};

// An extension that names a file in the output folder and nothing else: letters, digits, "_" and
// "-", no separator and no dots ("mp4", not "/../x").
bool IsPlainExtension(std::string_view ext);

// The profile file that ships beside the program. The program only reads it; a missing file
// reads like a file without sections.
class TProfileFile {
public:
    explicit TProfileFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }
    bool HasSection(int code) const;
    TProfileSection Read(int code) const;

private:
    std::string path_;
};

}  // namespace zarvex
