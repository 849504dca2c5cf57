/*
 * Renders a metadata dictionary as "key: value" lines under a "Metadata:" header. Keys that match
 * ID3v2 frame names are shown by their plain name, padded so the values line up. The "language"
 * tag is left out.
 */
#include "probe/metadata_block.h"

#include <string_view>

namespace zarvex {

namespace {

// One entry of the frame-name table; Stored is a string_view so that it compares directly with a
// std::string key.
struct TKeyName {
    std::string_view Stored;
    const char* Shown;
};

// ID3v2 frame names (2.2 three-letter and 2.3/2.4 four-letter) that some demuxers pass on as they are.
constexpr TKeyName kId3Keys[] = {
    {"TALB", "album"},      {"TAL", "album"},      {"TCOM", "composer"},  {"TCON", "genre"},
    {"TCO", "genre"},       {"TCOP", "copyright"}, {"TDRL", "date"},      {"TENC", "encoder"},
    {"TEN", "encoder"},     {"TSOA", "albumsort"}, {"TSOT", "titlesort"}, {"TIT2", "title"},
    {"TT2", "title"},       {"TLAN", "language"},  {"TPE1", "artist"},    {"TP1", "artist"},
    {"TPOS", "disc"},       {"TPUB", "publisher"}, {"TRCK", "track"},     {"TRK", "track"},
    {"TSOP", "authorsort"}, {"TYER", "year"},
};

constexpr std::string_view kLanguage = "language";
// Keys shorter than this are padded with spaces; longer keys are kept whole and push their value
// right.
constexpr std::size_t kKeyWidth = 16;

}  // namespace

// A linear, case-sensitive, exact match over the table; a key that is not found comes back
// unchanged.
std::string DisplayKey(const std::string& key) {
    for (const TKeyName& entry : kId3Keys) {
        if (entry.Stored == key) return entry.Shown;
    }
    return key;
}

void AppendMetadataBlock(std::vector<std::string>& lines, const AVDictionary* metadata,
                         const std::string& indent) {
    const int count = av_dict_count(metadata);
    // av_dict_count gives 0 for a null dictionary, so an untagged stream or program adds no lines.
    if (count == 0) return;
    // A lone "language" tag would leave an empty block under the header, so no header is written.
    if (count == 1 && av_dict_get(metadata, kLanguage.data(), nullptr, AV_DICT_MATCH_CASE)) return;
    lines.push_back(indent + "Metadata:");
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // walks them in stored order.
    while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        if (entry->key == kLanguage) continue;
        std::string key = DisplayKey(entry->key);
        // For example, "TALB" becomes "album" padded to 16 characters, then ": " and the value
        // follow.
        if (key.size() < kKeyWidth) key.resize(kKeyWidth, ' ');
        lines.push_back(indent + "  " + key + ": " + entry->value);
    }
}

}  // namespace zarvex
