#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarvex {

// "No value" for the time fields: the libraries' no-time-stamp value.
inline constexpr std::int64_t NoTimeValue = INT64_MIN;

// The disc an output is made for ("target"), and its television norm.
enum class TTarget : int { None = 0, Vcd = 1, Svcd = 2, Dvd = 3 };
enum class TTargetNorm : int { Auto = 0, Pal = 1, Ntsc = 2 };

// Tags and creation time written into an output file (listed in option_fields.cpp too).
struct TStreamInfo {
    double TimeStamp = -1.0;  // local date-time; 0: now; negative: not set
    int Year = -1;            // > 0: "year"
    int Track = -1;           // > 0: "track"
    std::string Title, Author, Copyright, Comment, Album, Genre;  // non-empty: the tag of that name
};

// What the application asks of a task's input (its fields are listed in option_fields.cpp too).
struct TInputOptions {
    std::string FileName;                  // empty: the name given to AddTask
    std::string FileFormat;                // forced container ("f"); empty: probe
    std::int64_t StartTime = NoTimeValue;  // "ss", microseconds
    int ProgramID = -1;                    // "programid"; negative: all programs
    std::string ExtOptions;                // further options, one "name=value" a line
    int Reserved1 = 0, Reserved2 = 0;
};

// What the application asks of one output file. Each field takes effect under its rule (most
// numbers: when above 0); the option it sets is named beside it. option_fields.cpp lists the
// fields with their options and rules: a new field goes there too.
struct TOutputOptions {
    std::string FileName;  // empty: the name given to SetOutputFile
    std::string Reserved3;
    std::string FileFormat;                                            // "f"
    int PacketSize = -1;                                               // "packetsize"
    int MuxRate = -1;                                                  // "muxrate"
    float MuxDelay = -1.0f;                                            // "muxdelay", seconds
    float MuxPreload = -1.0f;                                          // "muxpreload", seconds
    std::string AudioCodec;                                            // "acodec"
    std::string AudioPreset;                                           // "apre"
    bool DisableAudio = false;                                         // "an"
    int AudioVolume = -1;                                              // "vol" when >= 0; 256 = unchanged
    int AudioChannels = -1;                                            // "ac"
    int AudioSampleRate = -1;                                          // "ar"
    int AudioBitrate = -1;                                             // "ab", bit/s
    int AudioBitrateTolerance = -1;                                    // "abt"
    std::string AudioLanguage;                                         // "alang", always applied
    int AudioSync = 0;                                                 // "async", always applied
    std::string AudioTag;                                              // "atag"
    std::string VideoCodec;                                            // "vcodec"
    std::string VideoPreset;                                           // "vpre"
    bool DisableVideo = false;                                         // "vn"
    std::string FrameRate;                                             // "r"
    std::string FrameSize;                                             // "s"
    std::string AspectRatio;                                           // "aspect"
    int CropTop = -1, CropBottom = -1, CropLeft = -1, CropRight = -1;  // "croptop", ...
    int GopSize = -1;                                                  // "g"
    int VideoBitrate = -1;                                             // "vb", bit/s
    int VideoMaxRate = -1;                                             // "maxrate"
    int VideoMinRate = -1;                                             // "minrate"
    int VideoBitrateTolerance = -1;                                    // "bt"
    int VideoBufSize = -1;                                             // "bufsize"
    int VideoSync = -1;                                                // "vsync", always applied
    std::string VideoTag;                                              // "vtag"
    std::string VideoFilters;                                          // "vf"
    std::string VideoLanguage;                                         // "vlang", always applied
    std::string SubtitleCodec;                                         // "scodec"
    std::string SubtitlePreset;                                        // "spre"
    bool DisableSubtitle = false;                                      // "sn"
    std::string SubtitleLanguage;                                      // "slang", always applied
    bool InputSync = false;                                            // "isync", always applied
    bool CopyTimestamps = false;                                       // "copyts"
    std::int64_t StartTime = NoTimeValue;                              // output-side "ss", microseconds
    std::int64_t RecordingTime = NoTimeValue;          // "t", microseconds; also the expected duration
    TStreamInfo Metadata;                              // "timestamp", "metadata"
    TTarget Target = TTarget::None;                    // "target"
    TTargetNorm TargetNorm = TTargetNorm::Auto;        // the target's norm; Auto: from the source
    TTargetNorm TargetDefaultNorm = TTargetNorm::Pal;  // Pal, else NTSC: used when detection fails
    bool CustomHook = false;  // raise the per-frame hook for every decoded video frame
    bool Join = false;        // join several inputs one after another into this output
    bool NewFile = false;     // create the file anew: a name that is taken fails ("File exists")
    std::string ExtOptions;   // further options and extra streams
    int Reserved4 = 0, Reserved5 = 0;
};

void InitInputOptions(TInputOptions& options);
void InitOutputOptions(TOutputOptions& options);

// One option line of an ExtOptions text: the lower-cased name and the value.
using TOptionLine = std::pair<std::string, std::string>;

// Blanks trimmed from the whole text, every line break form and every literal "<CRLF>" a line
// break; each line split at its first "=" (a line without one is a name with an empty value).
std::vector<TOptionLine> ParseExtOptions(const std::string& text);

}  // namespace zarvex
