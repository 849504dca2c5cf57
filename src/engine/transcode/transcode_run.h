#pragma once

// One run of a task: the stream tables made from its files, the packet loop, the video path, the
// writer and the reports. Internal to the transcoder; TCustomFFmpeg::Transcode drives it.
//
//   run_preparation.cpp  stream tables, maps, copy and encoding set-up, codecs, headers
//   packet_loop.cpp      input choice, reading, time-stamp repair, decoding, stream copy
//   video_out.cpp        pre-processing, filters or crop and scale, sync, encoding
//   audio_out.cpp        audio and subtitle outputs: set-up and delivery
//   run_report.cpp       progress reports, statistics lines, final report

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/options/task_options.h"
#include "engine/transcode/audio_output.h"
#include "engine/transcode/crop_scaler.h"
#include "engine/transcode/packet_writer.h"
#include "engine/transcode/run_control.h"
#include "engine/transcode/s16_samples.h"
#include "engine/transcode/subtitle_output.h"
#include "engine/transcode/transcode_events.h"
#include "engine/transcode/transcode_files.h"
#include "engine/transcode/two_pass.h"
#include "engine/transcode/video_filter_graph.h"

namespace zarvex {

struct TInputStreamState {
    int FileIndex = 0;
    int StreamIndex = 0;
    AVStream* Stream = nullptr;
    AVCodecContext* Decoder = nullptr;  // the input record's context
    const AVCodec* NamedDecoder = nullptr;
    bool Discard = true;  // no output stream reads it
    bool DecodingNeeded = false;
    bool DecoderOpen = false;
    bool PastRecordingTime = false;
    // Packet time line, microseconds: the last decoding time and the one expected next (jumps).
    std::int64_t Dts = 0;
    std::int64_t NextDts = AV_NOPTS_VALUE;
    // Frame time line, microseconds: the current picture's or sound's time and the next expected.
    std::int64_t Pts = 0;
    std::int64_t NextPts = AV_NOPTS_VALUE;
    int Quality = 0;  // of the last decoded picture
    // Audio: cleared once its first samples were padded or cut to meet the clock ("async").
    bool AtStart = true;
    std::unique_ptr<TS16Converter> Samples;  // decoded audio that some output encodes
};

struct TOutputStreamState {
    int FileIndex = 0;
    int Index = 0;  // within its file
    int TableIndex = 0;
    TOutputFile* File = nullptr;
    TOutputStream* Slot = nullptr;
    AVStream* Stream = nullptr;
    AVCodecContext* Encoder = nullptr;  // the slot's context
    int Source = -1;                    // input table index
    int Sync = -1;
    bool EncodingNeeded = false;
    bool EncoderOpen = false;
    int FrameNumber = 0;
    std::int64_t SyncPts = 0;  // next presentation time, encoder time base
    // Microseconds added to the input's times on this stream's time line: where the container
    // cannot tell decoders to skip the audio encoders' priming, the file starts that much later.
    std::int64_t TimeOffset = 0;
    // Video: the picture waiting for the next one to show where it ends (video_sync.h), its time and
    // its end in frames, and its decoded quality.
    AVFramePtr Held;
    double HeldTarget = 0;
    double HeldEnd = 0;
    int HeldQuality = 0;
    int Quality = 0;  // of the last coded frame (lambda)
    int PictureType = 0;
    std::int64_t CodedBytes = 0;
    std::unique_ptr<TCropScaler> Scaler;         // outside filter mode
    std::unique_ptr<TVideoFilterGraph> Graph;    // filter mode
    std::unique_ptr<TAudioOutput> Audio;         // encoded audio
    std::unique_ptr<TSubtitleOutput> Subtitles;  // encoded subtitles
    std::unique_ptr<TPassLog> PassLog;
    std::unique_ptr<TPacketWriter> Writer;
};

struct TRunCounters {
    std::int64_t VideoBytes = 0;
    std::int64_t AudioBytes = 0;
    std::int64_t HeaderBytes = 0;
    int Duplicated = 0;
    int Dropped = 0;
    bool DupDropChanged = false;
    int DecodedPictures = 0;
};

// What a run works on; the references outlive it.
struct TRunSetup {
    TTaskOptions& Options;
    std::vector<TInputFile>& Inputs;
    std::vector<std::shared_ptr<TOutputFile>>& Outputs;
    TRunControl& Control;
    ITranscodeEvents* Events = nullptr;
    std::int64_t ProgressInterval = 500000;
    std::int64_t ExpectedDuration = -1;
    bool FilterMode = false;
    const void* Sender = nullptr;
};

class TTranscodeRun {
public:
    explicit TTranscodeRun(const TRunSetup& setup);
    // Closes the codecs still open (a failed or finished run).
    ~TTranscodeRun();
    TTranscodeRun(const TTranscodeRun&) = delete;
    TTranscodeRun& operator=(const TTranscodeRun&) = delete;

    // Prepare, loop, flush, trailers, final report, codecs closed. True when it reached the end
    // without a stop request. Raises FFmpegException.
    bool Run();

    const TRunCounters& Counters() const { return counters_; }
    // What a run that reached its end has to say about its output (an input that ended early).
    const std::vector<std::string>& Warnings() const { return warnings_; }

private:
    // run_preparation.cpp
    void Prepare();
    void BuildInputTable();
    void BuildOutputTable();
    int ChooseSource(AVMediaType type, int fileIndex, int streamIndex) const;
    void PrepareStream(TOutputStreamState& out);
    void PrepareCopy(TOutputStreamState& out);
    void PrepareVideoEncoding(TOutputStreamState& out);
    void PrepareTwoPass(TOutputStreamState& out);
    void OpenEncoders();
    void TakeSubtitleHeader(TOutputStreamState& out);
    void OpenDecoders();
    void OpenDecoder(TInputStreamState& in);
    void StartTimeStamps();
    void CopyMetadataMaps();
    void CopyChapters();
    void WriteHeaders();
    void StartWriters();
    void StartAudioAndSubtitles();
    void StartOutputTimeLines();
    void ReportMapping();
    void Fail(const std::string& text);
    void CloseCodecs();

    // packet_loop.cpp
    void Loop();
    int ChooseInput(const std::vector<char>& noPacket, const std::vector<char>& ended) const;
    void HandlePacket(int fileIndex, AVPacket* packet);
    void ReportShortInput(const TInputFile& input, std::int64_t reached);
    int OutputPacket(TInputStreamState& in, AVPacket* packet);
    int DecodeVideo(TInputStreamState& in, const AVPacket* packet);
    int DecodeAudio(TInputStreamState& in, const AVPacket* packet);
    int DecodeSubtitle(TInputStreamState& in, const AVPacket* packet);
    void CopyPacket(TOutputStreamState& out, TInputStreamState& in, const AVPacket* packet);
    bool Deliverable(const TInputStreamState& in, std::int64_t time) const;
    void DrainEncoders(int inputIndex);
    void WriteTrailers();

    // video_out.cpp
    void DeliverVideo(TInputStreamState& in, AVFrame* decoded);
    AVFrame* Preprocess(TInputStreamState& in, AVFrame* decoded);
    void VideoOut(TOutputStreamState& out, TInputStreamState& in, AVFrame* picture);
    double SyncTarget(const TOutputStreamState& out, std::int64_t time) const;
    void PlaceHeld(TOutputStreamState& out, double nextTarget, bool last);
    void FlushHeld(TOutputStreamState& out);
    AVFrame* PictureToEncode(TOutputStreamState& out, const TInputStreamState& in, AVFrame* picture);
    void EncodeVideo(TOutputStreamState& out, int quality, AVFrame* picture);
    bool ReceiveVideoPackets(TOutputStreamState& out);
    void LogSizeChange(const TInputStreamState& in, const AVFrame* picture);

    // audio_out.cpp
    TPacketSink SinkOf(TOutputStreamState& out, AVRational packetTimeBase);
    void DeliverAudio(TInputStreamState& in, const AVFrame* decoded);
    void DeliverSubtitle(TInputStreamState& in, const AVSubtitle& subtitle, std::int64_t pts);

    // run_report.cpp
    void Report(bool last, int fileIndex);
    void WriteStatisticsLine(const TOutputStreamState& out, int frameSize);

    TOptionState& State() { return options_.State(); }
    const TOptionState& State() const { return options_.State(); }
    double OutputSeconds(const TOutputStreamState& out) const;

    TTaskOptions& options_;
    std::vector<TInputFile>& inputs_;
    std::vector<std::shared_ptr<TOutputFile>>& outputs_;
    TRunControl& control_;
    ITranscodeEvents* events_;
    const std::int64_t progressInterval_;
    const std::int64_t expectedDuration_;
    const bool filterMode_;
    const void* sender_;

    std::vector<TInputStreamState> inputStreams_;
    std::vector<int> firstStream_;  // per input file: its first index into inputStreams_
    std::vector<int> streamCount_;  // per input file, at the start of the run
    std::vector<TOutputStreamState> outputStreams_;
    TRunCounters counters_;
    bool mappingReported_ = false;
    std::vector<std::string> warnings_;

    std::int64_t startTime_ = 0;  // wall clock, microseconds
    std::int64_t lastReport_ = 0;
    std::vector<int> qpHistogram_;

    // Reused for the whole run.
    AVPacketPtr packet_;
    AVPacketPtr outPacket_;
    AVFramePtr decoded_;
    AVFramePtr filtered_;
    AVFramePtr encodeFrame_;
    AVFramePtr preprocessed_;
    FilePtr statisticsFile_;
};

}  // namespace zarvex
