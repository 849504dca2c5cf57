/*
 * Holds the open dialog's fixed table of file-type filters and derives two things from it:
 * per-filter pattern lists for a file dialog, and a set of extensions for testing a file name.
 * FilterPatterns splits one filter's ";"-separated string into lower-case, de-duplicated patterns.
 * IsListedSourceFormat builds its extension set once, from every filter except the last, through
 * FilterPatterns, and then looks up a name's extension in it.
 */
#include "workflow/source_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>

#include "engine/services/ascii_text.h"

namespace zarvex {

namespace {

// The "All files" entry must stay last, because IsListedSourceFormat drops exactly the final
// entry. The two "All Supported" entries are upper case, end with ";" and list "*.OGG" twice;
// FilterPatterns handles each of these by lowering case, skipping empty pieces and keeping the
// first copy only.
constexpr TSourceFilter kFilters[] = {
    {"All Supported Video Formats",
     "*.AVI;*.AVM;*.ASF;*.WMV;*.AVS;*.FLV;*.MKV;*.MOV;*.3GP;*.3G2;*.M4V;*.MP4;*.MPG;*.MPEG;*.DAT;*.OGM;*.VOB;"
     "*.RM;*.RMVB;*.TS;*.TP;*.IFO;*.NSV;*.SWF;"},
    {"All Supported Audio Formats",
     "*.MP3;*.AAC;*.WAV;*.WMA;*.OGG;*.CDA;*.FLAC;*.M4A;*.MID;*.MKA;*.MP2;*.MPA;*.MPC;*.APE;*.OFR;*.OGG;*.RA;"
     "*.WV;*.TTA;*.AC3;*.DTS;"},
    {"AVI files (*.avi)", "*.avi"},
    {"MPEG4 files (*.mp4)", "*.mp4"},
    {"MPEG files (*.mpg,*.mpeg)", "*.mpg;*.mpeg"},
    {"3GP files (*.3gp,*.3g2)", "*.3gp;*.3g2"},
    {"Itunes Video files (*.m4v)", "*.m4v"},
    {"Windows Media files (*.wmv,*.asf)", "*.wmv;*.asf"},
    {"Real Media files (*.rm,*.rmvb)", "*.rm;*.rmvb"},
    {"Video CD files (*.dat)", "*.dat"},
    {"Quick Time files (*.mov)", "*.mov"},
    {"Flash Video files (*.flv)", "*.flv"},
    {"Matroska Video files (*.mkv)", "*.mkv"},
    {"MJPEG Video files (*.mjpg,*.mjpeg)", "*.mjpg;*.mjpeg"},
    {"Animated GIF files (*.gif)", "*.gif"},
    {"H.264/MPEG4 AVC Video files (*.mts,*.m2ts)", "*.mts;*.m2ts"},
    {"DVD video object files (*.vob)", "*.vob"},
    {"MPEG-1 Video files (*.mpv)", "*.mpv"},
    {"Video Transport Stream files (*.ts)", "*.ts"},
    {"TP Video files (*.tp)", "*.tp"},
    {"Maceomeida Flash files (*.swf)", "*.swf"},
    {"MP3 Audio files (*.mp3)", "*.mp3"},
    {"Advanced Audio Coding files (*.aac)", "*.aac"},
    {"Monkey's Audio files (*.ape)", "*.ape"},
    {"Ogg Vorbis Audio files (*.ogg)", "*.ogg"},
    {"Windows Media Audio files (*.wma)", "*.wma"},
    {"MusePack Audio files (*.mpc)", "*.mpc"},
    {"MPEG Audio files (*.mpa)", "*.mpa"},
    {"MPEG-4 Audio files (*.m4a)", "*.m4a"},
    {"Matroska Audio files (*.mka)", "*.mka"},
    {"DTS Audio files (*.dts)", "*.dts"},
    {"Audio Codec 3 files (*.ac3)", "*.ac3"},
    {"Speex Audio files (*.spx)", "*.spx"},
    {"Real Audio files (*.ra,*.ram)", "*.ra;*.ram"},
    {"MPEG Layer II Compressed Audio files (*.mp2)", "*.mp2"},
    {"All files (*.*)", "*.*"},
};

}  // namespace

// The static array converts to a span over all its entries, and that span stays valid for the
// whole run.
std::span<const TSourceFilter> SourceFilters() {
    return kFilters;
}

std::vector<std::string> FilterPatterns(const TSourceFilter& filter) {
    std::vector<std::string> patterns;
    std::string_view rest = filter.Patterns;
    while (!rest.empty()) {
        // find returns npos when no ";" is left, and min clamps that to the size, so the last
        // piece is the whole rest. For example, "*.mpg;*.mpeg" gives end 5 and "*.mpg", then end 6
        // and "*.mpeg".
        const std::size_t end = std::min(rest.find(';'), rest.size());
        std::string pattern = AsciiLowerCase(rest.substr(0, end));
        // end + 1 also skips the separator. The clamp lets the last piece, which has no ";" after
        // it, empty rest instead of running past it. A trailing ";" as in "…;*.SWF;" therefore
        // ends the loop with no extra piece.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (pattern == "*.*") pattern = "*";
        // A linear search keeps the first-seen order. An empty piece (from ";;") and a repeated
        // pattern such as the second "*.ogg" are dropped.
        if (!pattern.empty() && std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(std::move(pattern));
    }
    return patterns;
}

bool IsListedSourceFormat(const std::string& fileName) {
    // The set is built on the first call only and reused for every later call.
    static const std::set<std::string> extensions = [] {
        std::set<std::string> all;
        // The final "All files" filter is left out because its "*" would turn into an empty
        // extension, which matches every name without a dot.
        const std::span<const TSourceFilter> formats = SourceFilters().first(SourceFilters().size() - 1);
        for (const TSourceFilter& filter : formats)
            for (const std::string& pattern : FilterPatterns(filter))
                all.insert(pattern.substr(1));  // "*.avi" -> ".avi"
        return all;
    }();
    // extension() takes the last dot and what follows it, so "Clip.Final.MP4" gives ".MP4" and
    // then ".mp4", which is found. A name with no dot gives "", which is never in the set because
    // every pattern kept starts with "*.".
    return extensions.count(AsciiLowerCase(std::filesystem::path(fileName).extension().string())) > 0;
}

}  // namespace zarvex
