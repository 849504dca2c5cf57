#pragma once

// The media probe: what a media file holds (container, size, duration, tags and, per stream, the
// codec, timing and picture or sound parameters).
//
//   TAVProbe probe;
//   if (!probe.LoadFile(name)) show(probe.LastError());
//   TVideoStreamInfo video;
//   probe.GetVideoStreamInfo(-1, video);  // -1: the first video stream
//
// Times are in microseconds. Cover art (an attached picture) is not a video stream: an MP3 with a
// cover is an audio file. Queries that cannot be answered leave their record at -1 and empty
// strings, report through the engine's logger with the probe as sender, and keep the text in
// LastError.

#include <cstdint>
#include <string>

#include "engine/services/base_component.h"
#include "engine/services/ff_ptr.h"
#include "engine/services/log_level.h"

namespace zarvex {

// The file as a whole.
struct TFileStreamInfo {
    std::int64_t StartTime = -1;  // -1: unknown
    std::int64_t Duration = -1;   // -1: unknown
    int BitRate = -1;             // bits per second as the demuxer reports it, 0 when unknown
    std::int64_t TimeStamp = -1;  // creation time, seconds since 1970 (UTC); 0 when absent
    int Year = -1;                // 0 when absent
    int Track = -1;               // 0 when absent
    std::string Title;
    std::string Author;  // "author", else "artist"
    std::string Copyright;
    std::string Comment;
    std::string Album;
    std::string Genre;
    bool operator==(const TFileStreamInfo&) const = default;
};

struct TAudioStreamInfo {
    std::string Language;
    std::string CodecName;          // decoder name with its long name, e.g. "mp2(MP2 (MPEG audio layer 2))"
    std::int64_t StartPTS = -1;     // in the stream's time base; AV_NOPTS_VALUE when unknown
    std::int64_t StartTime = -1;    // microseconds; -1 when unknown
    std::int64_t DurationPTS = -1;  // in the stream's time base; AV_NOPTS_VALUE when unknown
    std::int64_t Duration = -1;     // microseconds; -1 when unknown
    int BitRate = -1;
    int Channels = -1;
    int SampleRate = -1;
    int SampleFormat = -1;       // AVSampleFormat
    std::string CodecShortName;  // the libraries' name of the codec, e.g. "mp3"
    bool operator==(const TAudioStreamInfo&) const = default;
};

struct TVideoStreamInfo {
    std::string Language;
    std::string CodecName;
    std::int64_t StartPTS = -1;
    std::int64_t StartTime = -1;
    std::int64_t DurationPTS = -1;
    std::int64_t Duration = -1;
    int BitRate = -1;
    int Height = -1;
    int Width = -1;
    float DisplayAspectRatio = -1.0f;  // sample aspect x width / height; 0 when the sample aspect is unknown
    int PixelFormat = -1;              // AVPixelFormat
    int FrameRateNum = -1;             // the stream's real (base) frame rate
    int FrameRateDen = -1;
    int Rotation = 0;  // clockwise turn that shows the pictures upright (the display matrix): 0, 90, 180, 270
    int AverageFrameRateNum = -1;  // frames per second over the stream, as the description's "fps";
    int AverageFrameRateDen = -1;  // 0/0 or 0/1 when the demuxer does not know it
    std::int64_t FrameCount = -1;  // as the container counts them; -1 when it does not say
    std::string CodecShortName;    // the libraries' name of the codec, e.g. "mpeg4"
    bool operator==(const TVideoStreamInfo&) const = default;
};

// Stream counts of the context described; every field is -1 while none is.
struct TProbeSummary {
    std::int64_t FileSize = -1;
    int StreamCount = -1;
    int ProgramCount = -1;
    int AudioStreamCount = -1;
    int VideoStreamCount = -1;
    int SubtitleStreamCount = -1;
    int FirstAudioStream = -1;
    int FirstVideoStream = -1;
    int FirstSubtitleStream = -1;
    bool operator==(const TProbeSummary&) const = default;
};

class TAVProbe : public TFFBaseComponent {
public:
    TAVProbe() = default;
    ~TAVProbe() override;
    TAVProbe(const TAVProbe&) = delete;
    TAVProbe& operator=(const TAVProbe&) = delete;

    // Throws FFmpegException "LibAVCodec not loaded." (then LibAVFormat, LibAVUtil, LibSwScale)
    // for the first library the loader has not loaded. LoadFile and AttachContext call it first.
    static void CheckLibraries();

    // Opens a file (a UTF-8 name, never taken for a network address) and analyses its streams.
    // forcedFormat names the demuxer to use instead of guessing; empty for none.
    bool LoadFile(const std::string& fileName, const std::string& forcedFormat = {});
    // Describes a context opened elsewhere; the probe never closes it. Close or re-attach the probe
    // before the owner closes the context.
    void AttachContext(AVFormatContext* context);
    // Forgets the context, closing it when LoadFile opened it.
    void CloseFile();

    void GetFileStreamInfo(TFileStreamInfo& info);
    // A negative index means the first stream of that kind.
    void GetAudioStreamInfo(int streamIndex, TAudioStreamInfo& info);
    void GetVideoStreamInfo(int streamIndex, TVideoStreamInfo& info);
    bool IsAudioStream(int streamIndex);
    bool IsVideoStream(int streamIndex);

    // A description of the file and every stream, lines ended by "\r\n"; empty when none is loaded.
    std::string GetInfoText();

    std::string FileName() const;
    std::string FormatName() const;  // the demuxer's short name

    AVFormatContext* FormatContext() const { return context_; }
    bool OwnsContext() const { return owned_ != nullptr; }
    const std::string& ForcedFormat() const { return forcedFormat_; }
    const std::string& LastError() const { return lastError_; }

    const TProbeSummary& Summary() const { return summary_; }
    std::int64_t FileSize() const { return summary_.FileSize; }
    int StreamCount() const { return summary_.StreamCount; }
    int ProgramCount() const { return summary_.ProgramCount; }
    int AudioStreamCount() const { return summary_.AudioStreamCount; }
    int VideoStreamCount() const { return summary_.VideoStreamCount; }
    int SubtitleStreamCount() const { return summary_.SubtitleStreamCount; }
    int FirstAudioStream() const { return summary_.FirstAudioStream; }
    int FirstVideoStream() const { return summary_.FirstVideoStream; }
    int FirstSubtitleStream() const { return summary_.FirstSubtitleStream; }

private:
    // The stream at an index checked against the asked kind, or nullptr after reporting why not.
    const AVStream* StreamOfKind(int streamIndex, AVMediaType kind);
    bool CheckIndex(int streamIndex);
    void ReportError(TLogLevel level, const std::string& text);

    AVFormatContext* context_ = nullptr;
    AVFormatInputPtr owned_;  // set when LoadFile opened context_
    std::string forcedFormat_;
    std::string lastError_;
    TProbeSummary summary_;
};

}  // namespace zarvex
