/*
 * Rewrites one option line written in the old vocabulary into one or more name/value pairs, using
 * constant lookup tables and keeping no state between calls. TranslateLegacyOption tries
 * whole-name renames first. It then splits "flags2" and "flags" values into signed words with
 * SplitFlags: words found in a switch table become options of their own, and the remaining words
 * stay on the original flag option. A "partitions" value that starts with a sign becomes a comma
 * list. Anything that matches none of these comes back as a single unchanged pair.
 */
#include "engine/options/legacy_vocabulary.h"

#include <span>

namespace zarvex {

namespace {

// Old names that now have a private option of their own.
struct TRename {
    std::string_view Old;
    std::string_view New;
};
constexpr TRename kRenames[] = {{"directpred", "direct-pred"}, {"cqp", "qp"}};

// Old flags2 switches and the libx264 options that replace them, with the values for + and -.
struct TSwitch {
    std::string_view Old;
    std::string_view New;
    std::string_view On;
    std::string_view Off;
};
constexpr TSwitch kFlags2Switches[] = {
    {"wpred", "weightb", "1", "0"}, {"mixed_refs", "mixed-refs", "1", "0"},
    {"dct8x8", "8x8dct", "1", "0"}, {"fastpskip", "fast-pskip", "1", "0"},
    {"mbtree", "mbtree", "1", "0"}, {"bpyramid", "b-pyramid", "normal", "none"},
};

// Old "flags" switches that became private options.
constexpr TSwitch kFlagsSwitches[] = {{"scan_offset", "scan_offset", "1", "0"}};

// Old partition names and libx264's.
constexpr TRename kPartitions[] = {{"parti8x8", "i8x8"},
                                   {"parti4x4", "i4x4"},
                                   {"partp8x8", "p8x8"},
                                   {"partp4x4", "p4x4"},
                                   {"partb8x8", "b8x8"}};

// "+a-b+c": each word with the sign before it ('\0' for a first word without one).
struct TFlagWord {
    char Sign;
    std::string_view Word;
};

// Reads one word per pass: a leading '+' or '-' becomes its sign, and the word runs up to the next
// sign or the end. For example, "a+b-c" gives {'\0',a},{'+',b},{'-',c}. Empty words are dropped:
// "++x" yields only {'+',x}, and a trailing "-" yields nothing.
std::vector<TFlagWord> SplitFlags(std::string_view value) {
    std::vector<TFlagWord> words;
    std::size_t pos = 0;
    while (pos < value.size()) {
        char sign = '\0';
        if (value[pos] == '+' || value[pos] == '-') sign = value[pos++];
        const std::size_t end = value.find_first_of("+-", pos);
        // With no further sign, substr with npos takes the rest of the value.
        const std::string_view word = value.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (!word.empty()) words.push_back({sign, word});
        pos = end == std::string_view::npos ? value.size() : end;
    }
    return words;
}

// Linear search on the old name; the first match wins, and nullptr means the word is not a switch.
const TSwitch* FindSwitch(std::span<const TSwitch> switches, std::string_view word) {
    for (const TSwitch& item : switches) {
        if (item.Old == word) return &item;
    }
    return nullptr;
}

// Switches found in the table become their own options; the other words stay on the flag option.
std::vector<TOptionPair> TranslateFlags(std::string_view name, std::string_view value,
                                        std::span<const TSwitch> switches, bool noDeblock) {
    // Example: "flags2" with "+wpred-mbtree+bitexact" gives flags2=+bitexact, weightb=1, mbtree=0.
    // Only a '-' sign picks the Off value, so an unsigned word counts as switched on.
    std::vector<TOptionPair> pairs;
    std::string rest;
    bool translated = false;
    for (const TFlagWord& word : SplitFlags(value)) {
        if (const TSwitch* item = FindSwitch(switches, word.Word)) {
            pairs.push_back({std::string(item->New), std::string(word.Sign == '-' ? item->Off : item->On)});
            translated = true;
        } else if (noDeblock && word.Sign == '-' && word.Word == "loop") {
            pairs.push_back({"x264-params", "no-deblock=1"});
            translated = true;
        } else {
            if (word.Sign) rest += word.Sign;
            rest += word.Word;
        }
    }
    // When no word matched, the original value is returned verbatim rather than the rebuilt one,
    // so dropped empty words never change an untouched option.
    if (!translated) return {{std::string(name), std::string(value)}};
    // The leftover flag option goes first, ahead of the options split off from it.
    if (!rest.empty()) pairs.insert(pairs.begin(), {std::string(name), rest});
    return pairs;
}

// "+parti8x8-parti4x4+partp8x8" -> "i8x8,p8x8"; nothing switched on -> "none".
std::vector<TOptionPair> TranslatePartitions(std::string_view value) {
    std::string list;
    for (const TFlagWord& word : SplitFlags(value)) {
        if (word.Sign == '-') continue;
        for (const TRename& item : kPartitions) {
            if (item.Old != word.Word) continue;
            if (!list.empty()) list += ',';
            list += item.New;
        }
    }
    return {{"partitions", list.empty() ? "none" : list}};
}

}  // namespace

std::vector<TOptionPair> TranslateLegacyOption(std::string_view name, std::string_view value,
                                               std::string_view videoEncoder) {
    for (const TRename& item : kRenames) {
        if (name == item.Old) return {{std::string(item.New), std::string(value)}};
    }
    if (name == "flags2") return TranslateFlags(name, value, kFlags2Switches, false);
    if (name == "flags") return TranslateFlags(name, value, kFlagsSwitches, videoEncoder == "libx264");
    // Only a value that starts with a sign is treated as the old syntax; "partitions=all" passes
    // through unchanged.
    if (name == "partitions" && !value.empty() && (value.front() == '+' || value.front() == '-')) {
        return TranslatePartitions(value);
    }
    return {{std::string(name), std::string(value)}};
}

}  // namespace zarvex
