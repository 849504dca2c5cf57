#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/bsf.h>
#include <libavutil/avutil.h>
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

namespace zarvex {

// Limits of one task.
inline constexpr int kMaxFiles = 20;         // inputs, and outputs
inline constexpr int kMaxStreams = 20;       // per file, for "itsscale" and "streamid"
inline constexpr int kMaxStreamMaps = 400;   // "map"
inline constexpr int kMaxMetaDataMaps = 20;  // "map_meta_data"

// "map": input file and stream, and the stream whose clock it follows.
struct TStreamMap {
    int FileIndex = 0;
    int StreamIndex = 0;
    int SyncFileIndex = 0;
    int SyncStreamIndex = 0;
};

// "map_meta_data": copy the metadata of an input file to an output file.
struct TMetaDataMap {
    int OutFileIndex = 0;
    int InFileIndex = 0;
};

struct TMetadataEntry {
    std::string Key;
    std::string Value;
};

// One entry of a bitstream filter chain ("vbsf", "absf", "sbsf"): the filter found by name
// and the text after the first "=", for the stream that creates it.
struct TBitstreamFilterEntry {
    const AVBitStreamFilter* Filter = nullptr;
    std::string Arguments;
};
using TBitstreamFilterChain = std::vector<TBitstreamFilterEntry>;

// Quantiser matrix, coefficient i at entry i.
using TQuantMatrix = std::array<std::uint16_t, 64>;

// The option state of one task, with its defaults. Fields that the next input, output or stream
// uses up are taken with the Take... functions below; everything else stays until changed.
struct TOptionState {
    // --- General and timing
    std::string FormatName;                  // "f": forced format of the next input or output
    bool PgmYuvCompat = false;               // "f pgmyuv": image2 with the PGM-YUV codec
    std::int64_t StartTime = 0;              // "ss", microseconds; the next input seeks to it
    std::int64_t RecordingTime = INT64_MAX;  // "t", microseconds
    std::int64_t InputTsOffset = 0;          // "itsoffset", microseconds
    std::int64_t OutputTimestamp = 0;        // "timestamp", seconds since 1970
    std::int64_t FileSizeLimit = 0;          // "fs", bytes; 0 = none
    int MaxVideoFrames = INT_MAX;            // "vframes"
    int MaxAudioFrames = INT_MAX;            // "aframes"
    int MaxDataFrames = INT_MAX;             // "dframes"
    int MaxSubtitleFrames = INT_MAX;
    std::array<double, kMaxStreams> InputTsScale{};  // "itsscale" of the next input; 0 = none
    std::vector<TStreamMap> StreamMaps;
    std::vector<TMetaDataMap> MetaDataMaps;
    std::vector<TMetadataEntry> Metadata;      // queued for the next output
    std::array<int, kMaxStreams> StreamIds{};  // "streamid" for the next output
    int ProgramId = 0;                         // "programid" of the next input; 0 = all
    bool LoopInput = false;
    int LoopOutput = -1;  // -1: the container's default
    double MuxPreload = 0.5;
    double MuxMaxDelay = 0.7;
    int VideoSync = -1;  // -1: automatic
    int AudioSync = 0;
    double AudioDriftThreshold = 0.1;
    double DtsDeltaThreshold = 10;
    bool CopyTimestamps = false;
    bool Shortest = false;
    bool InputSync = false;
    bool ExitOnError = false;
    int CopyInitialNonKeyFrames = 0;
    bool RateEmulation = false;
    bool PacketDump = false;
    bool HexDump = false;
    int Verbosity = 1;    // "v", the task's log level
    int ThreadCount = 1;  // fixed: "threads" is refused
    int VideoGlobalHeader = 0;
    int PassNumber = 0;
    std::string PassLogFile;
    std::string VStatsFileName;
    bool ComputePsnr = false;
    bool VideoHooksOn = false;  // set when a "vhook" module was added

    // --- Video
    bool VideoDisabled = false;
    std::string VideoCodecName;
    bool VideoStreamCopy = false;
    AVRational FrameRate{0, 0};  // 0/0: taken from the input
    int FrameWidth = 0;          // 0: taken from the input
    int FrameHeight = 0;
    int CropTop = 0;
    int CropBottom = 0;
    int CropLeft = 0;
    int CropRight = 0;
    double FrameAspectRatio = 0;  // 0: none
    AVPixelFormat PixelFormat = AV_PIX_FMT_NONE;
    double VideoQScale = 0;  // 0: no fixed quantiser
    bool IntraOnly = false;
    bool SameQuality = false;
    int VideoDiscard = 0;  // "vdt"
    std::string RcOverride;
    std::optional<TQuantMatrix> IntraMatrix;
    std::optional<TQuantMatrix> InterMatrix;
    int TopFieldFirst = -1;  // -1: as decoded
    int IntraDcPrecision = 8;
    int MeThreshold = 0;
    std::uint32_t VideoCodecTag = 0;
    std::string VideoLanguage;
    std::string VideoFilters;  // "vf" / "vfilters"
    bool Deinterlace = false;
    bool QpHistogram = false;
    bool ForceFps = false;
    int VideoChannel = 0;       // capture inputs
    std::string VideoStandard;  // "tvstd"
    TBitstreamFilterChain VideoBitstreamFilters;

    // --- Audio
    bool AudioDisabled = false;
    std::string AudioCodecName;
    bool AudioStreamCopy = false;
    int SampleRate = 44100;
    int Channels = 2;
    std::uint64_t ChannelLayout = 0;
    AVSampleFormat SampleFormat = AV_SAMPLE_FMT_NONE;
    double AudioQScale = -99999.0;  // -99999: none
    int Volume = 256;               // 256: unchanged
    std::uint32_t AudioCodecTag = 0;
    std::string AudioLanguage;
    TBitstreamFilterChain AudioBitstreamFilters;

    // --- Subtitle
    bool SubtitleDisabled = false;
    std::string SubtitleCodecName;
    bool SubtitleStreamCopy = false;
    std::uint32_t SubtitleCodecTag = 0;
    std::string SubtitleLanguage;
    TBitstreamFilterChain SubtitleBitstreamFilters;
};

// What opening an input uses up.
struct TInputSettings {
    std::string FormatName;
    std::int64_t StartTime = 0;
    int ProgramId = 0;
    int VideoChannel = 0;
    std::string VideoCodecName;
    std::string AudioCodecName;
    std::string SubtitleCodecName;
    std::array<double, kMaxStreams> TsScale{};
};

// What creating an output file uses up.
struct TOutputSettings {
    std::string FormatName;
    std::vector<TMetadataEntry> Metadata;  // in the order queued
    std::array<int, kMaxStreams> StreamIds{};
};

// What creating a stream of one kind uses up.
struct TStreamSettings {
    std::string CodecName;
    bool StreamCopy = false;
    AVPixelFormat PixelFormat = AV_PIX_FMT_NONE;  // video only
    TBitstreamFilterChain BitstreamFilters;
};

// Forced format, start time (back to 0: the input seeks to it), program id, video channel,
// codec names (they name the decoders) and the per-stream time-stamp scales.
TInputSettings TakeInputSettings(TOptionState& state);

// Forced format, queued metadata and the stream id map.
TOutputSettings TakeOutputSettings(TOptionState& state);

// The kind's codec name, stream copy flag, bitstream filter chain and (video) pixel format;
// the kind's "disabled" flag is cleared too. type is video, audio or subtitle.
TStreamSettings TakeStreamSettings(TOptionState& state, AVMediaType type);

}  // namespace zarvex
