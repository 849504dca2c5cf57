/*
 * Reads one profile's section of the profile file and answers what each list offers, which entry
 * is preselected and whether the profile is usable. Each list has two keys, the comma-separated
 * entries and the preselected position, held in a table that Read and ProfileListKeys both index
 * by TProfileList. Read builds its own TIniFile from the path on each call.
 */
#include "profiles/profile_file.h"

#include <algorithm>

#include "core/ini_file.h"
#include "profiles/catalogue.h"

namespace zarvex {
namespace {

// Rows are indexed by a TProfileList's numeric value, so their order must follow that enum's.
constexpr std::array<TProfileListKeys, ProfileListCount> kListKeys = {{
    {"VideoSize", "iVideoSize"},
    {"VideoBitRate", "iVideoBitRate"},
    {"FrameRate", "iFrameRate"},
    {"VideoEncoder", "iVideoEncoder"},
    {"AudioBitRate", "iAudioBitRate"},
    {"SampleRate", "iSampleRate"},
    {"AudioEncoder", "iAudioEncoder"},
    {"Channel", "iChannel"},
    {"Volume", "iVolume"},
}};

}  // namespace

const TProfileListKeys& ProfileListKeys(TProfileList list) {
    return kListKeys[static_cast<std::size_t>(list)];
}

// Splits on every comma without trimming: "a,,b" gives three entries with an empty middle, "a,"
// gives "a" and "", and an empty value gives none.
std::vector<std::string> SplitProfileList(std::string_view value) {
    std::vector<std::string> entries;
    if (value.empty()) return entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        // For the last piece comma is npos, so the length passed still reaches past the end and
        // substr takes the rest.
        entries.emplace_back(value.substr(start, comma - start));
        if (comma == std::string_view::npos) return entries;
        start = comma + 1;
    }
}

std::vector<std::string> TProfileSection::Entries(TProfileList list) const {
    if (!Offers(list)) return {};
    return SplitProfileList(List(list));
}

std::optional<std::string> TProfileSection::PreselectedEntry(TProfileList list) const {
    std::vector<std::string> entries = Entries(list);
    const int index = PreselectedIndex(list);
    // A negative position or one past the end, such as 3 in "a,b,c", gives none.
    if (index < 0 || index >= static_cast<int>(entries.size())) return std::nullopt;
    return std::move(entries[static_cast<std::size_t>(index)]);
}

std::string TProfileSection::Problem() const {
    // Returns the first problem found, the encoders before the extension; an empty text means none
    // was found.
    if (!Offers(TProfileList::VideoEncoder) && !Offers(TProfileList::AudioEncoder))
        return "is incomplete: it offers no encoder";
    if (!IsPlainExtension(FileExt)) return "has an extension that is not a plain one: \"" + FileExt + "\"";
    return {};
}

bool IsPlainExtension(std::string_view ext) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    };
    // One to 16 ASCII letters, digits, underscores or hyphens: "mp4" passes, while "tar.gz" fails
    // on the dot.
    return !ext.empty() && ext.size() <= 16 && std::all_of(ext.begin(), ext.end(), plain);
}

bool TProfileFile::HasSection(int code) const {
    return TIniFile(path_).SectionExists(ProfileSection(code));
}

TProfileSection TProfileFile::Read(int code) const {
    // One pass over the file for the whole section: the editors read every key of it at once.
    const TIniSectionValues values = TIniFile(path_).ReadSectionValues(ProfileSection(code));
    TProfileSection profile;
    profile.Format = values.ReadString("Format", profile.Format);
    profile.FileExt = values.ReadString("FileExt", profile.FileExt);
    for (std::size_t i = 0; i < kListKeys.size(); ++i) {
        // A missing list reads as NoChoice and a missing position as 0, the first entry.
        profile.Lists[i] = values.ReadString(kListKeys[i].List, NoChoice);
        profile.Preselected[i] = values.ReadInteger(kListKeys[i].Preselected, 0);
    }
    for (std::size_t i = 0; i < H264ParameterKeys.size(); ++i)
        profile.H264Parameters[i] = values.ReadString(H264ParameterKeys[i], "");
    return profile;
}

}  // namespace zarvex
