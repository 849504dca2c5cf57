/*
 * Holds a fixed catalogue of output profile captions in named groups, and maps numeric profile
 * codes to captions and settings sections. ProfileCaption reads a code as the group index times
 * 100 plus the position within the group's array. CatalogueProfileCodes lists every entry through
 * ProfileCode, group by group. Because positions are part of the codes, reordering or inserting
 * entries changes which caption and settings section an existing code reaches. Each array must
 * stay under 100 entries, or ProfileCaption cannot reach the later ones.
 */
#include "profiles/catalogue.h"

#include "core/settings_keys.h"

namespace zarvex {
namespace {

// Group 0 in kGroups; ProfileCaption reads codes 0 to 8 as these captions.
constexpr std::string_view kIpod[] = {
    "iPod Video MPEG-4 (*.mp4)",
    "iPod Video H.264 (*.mp4)",
    "iPod MPEG-4 Excellent (320 x 240)(*.mp4)",
    "iPod MPEG-4 Normal (320 x 240)(*.mp4)",
    "iPod MPEG-4 Mini (320 x 240)(*.mp4)",
    "iPod Touch MPEG-4 Excellent (*.mp4)",
    "iPod Touch MPEG-4 (480 x 320) (*.mp4)",
    "iPod Touch MPEG-4 (320 x 240) (*.mp4)",
    "iPod Touch MPEG-4 Wide Screen (*.mp4)",
};
// Group 1, codes 100 to 104.
constexpr std::string_view kIphone[] = {
    "iPhone MPEG-4 Extra Video (*.mp4)",    "iPhone MPEG-4 Wide Screen (*.mp4)",
    "iPhone MPEG-4 Movie (*.mp4)",          "iPhone Movie for 480p TV Out (*.mp4)",
    "iPhone Movie for 576p TV Out (*.mp4)",
};
// Group 2, codes 200 to 205.
constexpr std::string_view kAppleTv[] = {
    "Apple TV (640 x 480) MPEG-4 Excellent (*.mp4)", "Apple TV (640 x 480) MPEG-4 Normal (*.mp4)",
    "Apple TV (640 x 480) MPEG-4 Mini (*.mp4)",      "Apple H.264 (320 x 240) (*.mp4)",
    "Apple H.264 480P (640 x 480) (*.mp4)",          "Apple H.264 720p (1280 x 720) (*.mp4)",
};
// Group 3 has one entry, so only code 300 is valid here.
constexpr std::string_view kGphone[] = {
    "GPhone MPEG-4 Movie (*.mp4)",
};
// Group 4, codes 400 to 404.
constexpr std::string_view kPsp[] = {
    "PSP MPEG-4 Excellent Quality (*.mp4)",
    "PSP MPEG-4 Normal Quality (*.mp4)",
    "PSP MPEG-4 Mini Size (*.mp4)",
    "PSP H.264/AVC Video (*.mp4)",
    "PSP Video (480P) (*.mp4)",
};
// Group 5, codes 500 to 503.
constexpr std::string_view kPs3[] = {
    "PS3 MPEG-4 Video (480P) (*.mp4)",
    "PS3 MPEG-4 Video (480P) Excellent (*.mp4)",
    "PS3 MPEG-4 Video (720P) (*.mp4)",
    "PS3 MPEG-4 Video (1080P) (*.mp4)",
};
// Group 6, codes 600 to 602.
constexpr std::string_view kZune[] = {
    "Microsoft Zune MPEG-4 Video (*.mp4)",
    "Microsoft Zune MPEG-4 AVC Video (*.mp4)",
    "Microsoft Zune Windows Media Video (*.wmv)",
};
// Group 7, codes 700 to 702.
constexpr std::string_view kWalkman[] = {
    "Sony Walkman MPEG-4 Video (*.mp4)",
    "Sony Walkman AVC Video (*.mp4)",
    "Sony Walkman WMV Video (*.wmv)",
};
// Group 8, codes 800 to 806.
constexpr std::string_view kArchos[] = {
    "Archos H.264 Video (*.mp4)",     "Archos MPEG4 Video (*.mp4)",   "Archos 105 Video (*.wmv)",
    "Archos 404/405 Video (*.avi)",   "Archos 504/604 Video (*.avi)", "Archos 605/705/TV+ Video (*.avi)",
    "Archos AV500/700 Video (*.avi)",
};
// Group 9, codes 900 to 906.
constexpr std::string_view kCreativeZen[] = {
    "Creative Zen H.264 Video (*.mp4)",   "Creative Zen MPEG4 Video (*.mp4)",
    "Creative Zen Xvid Video (*.avi)",    "Creative Zen X-Fi Video (*.avi)",
    "Creative Zen Vison Video (*.avi)",   "Creative Zen Vison M Video (*.avi)",
    "Creative Zen Vison W Video (*.avi)",
};
// Group 10, codes 1000 to 1009; at ten entries it is one of the two largest arrays, well under the
// limit of 100.
constexpr std::string_view kIriver[] = {
    "iRiver H.264 Video (*.mp4)",
    "iRiver MPEG4 Video (*.mp4)",
    "iRiver WMV Video (*.wmv)",
    "iRiver Xvid Video (*.avi)",
    "iRiver E10 Video (*.avi)",
    "iRiver U10/Clix Video (*.avi)",
    "iRiver B20/X20/Clix 2/E100/Lplayer Video (*.avi)",
    "iRiver Spinn/D28/DICPLE D30 Video (*.avi)",
    "iRiver P10/P20 Video (*.avi)",
    "iRiver PMP-120/140/IMP-1000/1100 Video (*.avi)",
};
// Group 11, codes 1100 to 1102.
constexpr std::string_view kSansa[] = {
    "Sandisk Sansa AVI Video (*.avi)",
    "Sandisk Sansa WMV Video (*.wmv)",
    "Sandisk Sansa MPEG-4 Video (*.mp4)",
};
// Group 12, codes 1200 to 1202.
constexpr std::string_view kXbox[] = {
    "Microsoft Xbox WMV Video (*.wmv)",
    "Microsoft Xbox AVI Video (*.avi)",
    "Microsoft Xbox MPEG-4 Video (*.mp4)",
};
// Group 13, codes 1300 and 1301.
constexpr std::string_view kWii[] = {
    "Nitendeo Wii AVI Video (*.avi)",
    "Nitendeo Wii MOV Video (*.mov)",
};
// Group 14, codes 1400 to 1405.
constexpr std::string_view kMobilePhone[] = {
    "Mobile Phone 3GP h263 Video(*.3gp)",  "Mobile Phone 3GP MPEG-4 Video(*.3gp)",
    "Mobile Phone 3GP2 h263 Video(*.3gp)", "Mobile Phone 3GP2 MPEG-4 Video(*.3gp)",
    "Mobile Phone MPEG-4 Video(*.mp4)",    "Nokia N Series MPEG-4 Video(*.mp4)",
};
// Group 15, code 1500 only.
constexpr std::string_view kBlackBerry[] = {
    "BlackBerry MPEG-4 Video(*.mp4)",
};
// Group 16, code 1600 only.
constexpr std::string_view kNokia[] = {
    "Nokia N Series MPEG-4 Video (*.mp4)",
};
// Group 17, codes 1700 to 1707.
constexpr std::string_view kWindowsMobile[] = {
    "Dell Axim 51 Video (*.wmv)",          "Dell Axim 51V Video (*.wmv)",
    "HP iPAQ hw6500 Series Video (*.wmv)", "HP iPAQ hx2000/rx3000/rx1900 Series Video (*.wmv)",
    "HP iPAQ hx4700 Series Video (*.wmv)", "Palm Treo Series Video (*.wmv)",
    "HTC Touch Diamond Video (*.wmv)",     "General Pocket PC Video (*.wmv)",
};
// Group 18, code 1800 only.
constexpr std::string_view kQuickTime[] = {
    "MOV - Quick Time Video (*.mov)",
};
// Group 19, codes 1900 and 1901.
constexpr std::string_view kFlash[] = {
    "Flash Video Format (*.flv)",
    "Flash SWF Format (*.swf)",
};
// Group 20, code 2000 only.
constexpr std::string_view kGigabeat[] = {
    "Toshiba Gigabeat WMV Movie (*.wmv)",
};
// Group 21, codes 2100 to 2108.
constexpr std::string_view kHdVideo[] = {
    "HD AVI Video (*.avi)",  "HD Divx Video (*.avi)",     "HD H.264/MPEG-4 AVC Video (*.mp4)",
    "HD MOV Video (*.mov)",  "HD WMV Video (*.wmv)",      "HD MPEG-4 Video (*.mp4)",
    "HD Xvid Video (*.avi)", "HD MPEG2-PS Video (*.mpg)", "HD MPEG2-TS Video (*.ts)",
};
// Group 22, codes 2200 and 2201.
constexpr std::string_view kDvd[] = {
    "DVD - NTSC MPEG-2 Moive (*.mpg)",
    "DVD - PAL MPEG-2 Moive (*.mpg)",
};
// Group 23, codes 2300 and 2301.
constexpr std::string_view kSvcd[] = {
    "SVCD - NTSC MPEG-2 Moive (*.mpg)",
    "SVCD - PAL MPEG-2 Moive (*.mpg)",
};
// Group 24, codes 2400 and 2401.
constexpr std::string_view kVcd[] = {
    "VCD - NTSC MPEG-1 Moive (*.mpg)",
    "VCD - PAL MPEG-1 Moive (*.mpg)",
};
// Group 25, code 2500 only.
constexpr std::string_view kMatroska[] = {
    "MKV - Matroska Video (*.mkv)",
};
// Group 26, codes 2600 to 2609.
constexpr std::string_view kGeneralVideo[] = {
    "MPEG-1 Video (*.mpg)",
    "MPEG-2 Video (*.mpg)",
    "MPEG-4 Video (*.mp4)",
    "H.264/MPEG-4 AVC Video (*.mp4)",
    "AVI Video (*.avi)",
    "WMV Video (*.wmv)",
    "Divx Video (*.avi)",
    "Xvid Video (*.avi)",
    "DV - NTSC -Digital Video Format (*.dv)",
    "DV - PAL -Digital Video Format (*.dv)",
};
// Group 27, codes 2700 to 2706.
constexpr std::string_view kGeneralAudio[] = {
    "MP3 MPEG Layer-3 Audio (*.mp3)",    "AAC Advenced Audio Codec (*.aac)", "M4A MPEG-4 Audio (*.m4a)",
    "WMA - Windows Meida Audio (*.wma)", "WAV - Waveform Audio (*.wav)",     "OGG Vorbis Audio Codec (*.ogg)",
    "AC-3 Audio Codec (*.ac3)",
};

// The order of this table fixes each group's index, and so the hundreds of its codes; each span
// refers to a static array above.
constexpr TCatalogueGroup kGroups[CatalogueGroupCount] = {
    {"Apple iPod", kIpod},
    {"Apple iPhone", kIphone},
    {"Apple TV", kAppleTv},
    {"GPhone", kGphone},
    {"Sony PSP", kPsp},
    {"Sony PS3", kPs3},
    {"Microsoft Zune", kZune},
    {"Sony Walkman", kWalkman},
    {"Archos", kArchos},
    {"Creative Zen", kCreativeZen},
    {"iRiver", kIriver},
    {"Sandisk Sansa", kSansa},
    {"Microsoft xbox 360", kXbox},
    {"Nitendeo WII", kWii},
    {"Mobile Phone", kMobilePhone},
    {"BlackBerry", kBlackBerry},
    {"Nokia", kNokia},
    {"Windows Mobile", kWindowsMobile},
    {"Quick Time Video - MOV", kQuickTime},
    {"Flash Video", kFlash},
    {"Toshiba Gigabeat", kGigabeat},
    {"HD Video", kHdVideo},
    {"DVD Video", kDvd},
    {"SVCD Video", kSvcd},
    {"VCD Video", kVcd},
    {"Matroska Video - MKV", kMatroska},
    {"General Video formates", kGeneralVideo},
    {"General Audio formates", kGeneralAudio},
};

}  // namespace

// The span covers static storage, so it stays valid for the whole program.
std::span<const TCatalogueGroup> CatalogueGroups() {
    return kGroups;
}

// The codes come group by group, each group in position order, one per caption.
std::vector<int> CatalogueProfileCodes() {
    std::vector<int> codes;
    for (int group = 0; group < CatalogueGroupCount; ++group)
        for (std::size_t position = 0; position < kGroups[group].Profiles.size(); ++position)
            codes.push_back(ProfileCode(group, static_cast<int>(position)));
    return codes;
}

std::optional<std::string_view> ProfileCaption(int code) {
    // Negative codes are rejected first, since truncating division would turn -5 into group 0 and
    // position -5.
    if (code < 0) return std::nullopt;
    // For example, 1003 splits into group 10, position 3: the fourth caption of that group.
    const int group = code / 100, position = code % 100;
    // A group past the table has no captions.
    if (group >= CatalogueGroupCount) return std::nullopt;
    const auto& profiles = kGroups[group].Profiles;
    // A position past the group's array is rejected; for example, 301 fails because group 3 holds
    // only one caption.
    if (static_cast<std::size_t>(position) >= profiles.size()) return std::nullopt;
    return profiles[static_cast<std::size_t>(position)];
}

// Each code gets its own settings section, named by the prefix followed by the code's decimal
// digits.
std::string ProfileSection(int code) {
    return settings::ProfileSectionPrefix + std::to_string(code);
}

}  // namespace zarvex
