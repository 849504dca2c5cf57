#pragma once

// The playback engine behind the player: one open file's reading, decoding, clocks and control.
//
// Threads: the demux thread reads the file into the packet queues and carries out seeks; SDL's
// audio thread decodes and mixes the sound (TAudioOutput); the video thread decodes pictures into
// the picture queue, timing each and passing it through the hook; the subtitle thread decodes
// bitmap subtitles; the refresh thread paces the play thread, which runs RunEventLoop: it shows
// each picture when it is due (dropping late ones) or draws the waveform, and reports positions.
// Every one of them is owned and joined here. The engine object stays readable until its owner
// frees it, also after Close, so calls from the owner's thread never meet freed state.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/bgr_image.h"
#include "engine/services/ff_ptr.h"
#include "engine/services/frame_image_converter.h"
#include "engine/services/signal_wait.h"
#include "player/audio_output.h"
#include "player/display_settings.h"
#include "player/engine_events.h"
#include "player/packet_queue.h"
#include "player/picture_queue.h"
#include "player/picture_scaler.h"
#include "player/player_types.h"
#include "player/seek_arguments.h"
#include "player/subpicture_queue.h"
#include "player/video_clocks.h"
#include "player/video_surface.h"
#include "player/waveform.h"

namespace zarvex {

class TAVProbe;

// Where a failure's text goes: the log (error level), the player's LastError, or both.
enum class TErrorReport { Log, Store, LogAndStore };

// What the engine tells the player that owns it.
class IPlaybackHost {
public:
    virtual ~IPlaybackHost() = default;
    // A position in microseconds from the file's start, with the file's duration (-1 unknown).
    virtual void PositionUpdate(std::int64_t position, std::int64_t duration) = 0;
    virtual void ReportState(TPlayState state) = 0;
    virtual void ReportError(const std::string& text, TErrorReport how) = 0;
    // Pictures go through RunHook; any thread.
    virtual bool HookWanted() const = 0;
    // The picture about to be queued, as a BGR image the handler may paint on; pts in microseconds
    // from the file's start. On the video thread; the handler's exception comes through.
    virtual void RunHook(TBgrImage& picture, std::int64_t pts) = 0;
};

// The player's choices for one file, taken at Open.
struct TPlaybackSettings {
    std::string FileName;
    bool DisableAudio = false;
    bool DisableVideo = false;
    bool DisableDisplay = false;
    int FrameWidth = 0;  // picture size hint for raw inputs; 0: none
    int FrameHeight = 0;
    bool StartPaused = false;
    std::string AudioDriverName;       // empty: SDL's choice
    IVideoSurface* Surface = nullptr;  // where pictures go; nullptr: nowhere
};

enum class TDisplayMode { None, Waveform };

class TPlaybackEngine {
public:
    // Everything referenced (and the settings' surface) outlives the engine. playLock is held by the
    // event loop around each event.
    TPlaybackEngine(IPlaybackHost& host, const TSoundSettings& sound, TDisplaySettings& display,
                    TAVProbe& probe, std::timed_mutex& playLock, const void* logSender,
                    TPlaybackSettings settings);
    // Close, then the input is closed and the probe let go.
    ~TPlaybackEngine();
    TPlaybackEngine(const TPlaybackEngine&) = delete;
    TPlaybackEngine& operator=(const TPlaybackEngine&) = delete;

    // Starts the demux thread and waits for its verdict, pumping the main thread's hand-over when
    // pump. True once the streams are open (the refresh thread then runs); false when the file
    // could not be opened, with the reason reported.
    bool Open(bool pump);

    // --- The play thread
    // Handles the engine's events until the quit event; closes the engine before it returns.
    void RunEventLoop();
    void PushQuit();
    // The display takes a new aspect setting: the surface is opened again and the picture redrawn.
    void PushReopenVideo();
    // Hears the surface's size changes and exposures for the event loop; register it on the
    // surface's own thread, and take it off before the engine goes.
    ISurfaceListener& SurfaceListener() { return surfaceEvents_; }

    // Stops the engine's threads and frees the decoders; idempotent.
    void Close();
    // Makes every thread stop now: blocking reads are interrupted, queues aborted.
    void Abort();
    // Opened and not closed.
    bool IsOpen() const;
    // The demux thread is inside a read.
    bool ReadInProgress() const { return readInProgress_; }

    // --- Control, from the player's thread
    bool Paused() const { return paused_; }
    // Pauses or resumes (waiting a moment for a seek or a picture in progress).
    void TogglePause(bool pump);
    // Ignored while a seek is pending. With wait returns when the demux thread has seeked and, with
    // video, the next picture is there.
    void RequestSeek(const TSeekTarget& seek, bool wait, bool pump);
    bool Seeking() const { return seeking_; }
    // Seconds on the file's time line: the audio clock with sound, else the display clock.
    double MasterClock() const;
    std::int64_t BytePosition() const { return videoClocks_.BytePosition(); }
    // The picture on screen into image, which takes the decoder's picture size (black where the
    // picture does not reach); 0 x 0 without video, or when the picture cannot be converted.
    void CopyCurrentFrame(TBgrImage& image);

    // --- The open file; fixed once Open succeeded
    std::int64_t Duration() const { return duration_; }    // microseconds; -1 unknown
    std::int64_t StartTime() const { return startTime_; }  // microseconds; 0 when none
    std::int64_t BitRate() const { return bitRate_; }
    // The video decoder's picture size; -1 without video.
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    bool HasAudio() const { return audioStream_ >= 0; }
    bool HasVideo() const { return videoStream_ >= 0; }
    TDisplayMode DisplayMode() const { return displayMode_; }
    // The probe's description of the file, made before playback began.
    const std::string& Description() const { return description_; }
    TPlaybackStatistics Statistics() const;

private:
    // Demux thread (demux_thread.cpp).
    void DemuxMain();
    bool OpenInput();
    void ReadLoop();
    bool SeekPending();
    void CarryOutSeek();
    void HoldSound();
    // Once the first picture is shown; without it after a while (or at the end of the pictures).
    void ReleaseSound();
    void RouteOrDrop(AVPacketPtr& packet);
    bool QueuesFull() const;
    // Every packet queue is empty, the device has had all the sound and the display every picture.
    bool PlayedOut() const;
    void SleepUnlessAborted(int milliseconds) const;
    static int InterruptCallback(void* self);

    // Streams (stream_components.cpp).
    // The stream's decoder, or nullptr after logging why not.
    AVCodecContextPtr OpenStreamDecoder(const AVStream& stream, int threads);
    // False after logging why not.
    bool StartThread(std::thread& thread, void (TPlaybackEngine::*main)());
    bool OpenAudio(int index);
    bool OpenVideo(int index);
    bool OpenSubtitle(int index);
    void CloseAudio();
    void CloseVideo();
    void CloseSubtitle();
    // The stream's thread ends (its queues aborted first), its packets and decoder go.
    void EndStream(TPacketQueue& queue, std::thread& thread, AVCodecContextPtr& decoder,
                   std::atomic<int>& index);
    void SubtitleMain();

    // Video thread (video_thread.cpp).
    void VideoMain();
    void WaitWhileParked(const TPacketQueue& queue, bool evenAtSeek) const;
    void FlushPictures();
    bool QueuePicture(const AVFrame& picture);
    void RunHook(const AVFrame& picture, AVFrame& overlay, double pts);

    // Play thread (event_loop.cpp, display.cpp).
    void RefreshMain();
    void Refresh();
    void ExpireSubtitles(double pts);
    void OpenSurface(bool force);
    void AllocatePicture();
    void Resize(TSurfaceSize size);
    void Redraw();
    void ShowPicture(TQueuedPicture& picture);
    void PresentShown();
    void ShowWaveform(bool paused);
    void NoteAvDifference(double difference);
    void UpdatePosition();
    double DisplayClock() const;

    // Tells the event loop of the surface's size changes and exposures.
    class TSurfaceEvents : public ISurfaceListener {
    public:
        explicit TSurfaceEvents(TEngineEventQueue& events) : events_(events) {}
        void SurfaceResized(TSurfaceSize size) override;
        void SurfaceExposed() override;

    private:
        TEngineEventQueue& events_;
    };

    IPlaybackHost& host_;
    const TSoundSettings& sound_;
    TDisplaySettings& display_;
    TAVProbe& probe_;
    std::timed_mutex& playLock_;
    const void* logSender_;
    const TPlaybackSettings settings_;

    // The file: written by the demux thread before the open result becomes 1, fixed afterwards.
    AVFormatInputPtr input_;
    std::int64_t startTime_ = 0;
    std::int64_t duration_ = -1;
    std::int64_t bitRate_ = 0;
    std::int64_t audioDuration_ = -1;
    bool imageSequence_ = false;
    bool capture_ = false;
    int frameWidth_ = -1;
    int frameHeight_ = -1;
    AVRational streamSampleAspect_{0, 1};
    double frameDuration_ = 0;  // seconds a picture lasts; 0 unknown
    std::string description_;
    TDisplayMode displayMode_ = TDisplayMode::None;

    // Control.
    std::atomic<bool> abort_{false};
    std::atomic<bool> closed_{false};
    std::atomic<int> openResult_{0};  // 0 pending, 1 open, -1 failed and cleaning up, -2 failed
    std::atomic<bool> paused_{false};
    std::atomic<int> readPauseResult_{0};
    std::mutex seekLock_;
    bool seekRequested_ = false;
    TSeekTarget seek_;
    std::atomic<bool> seeking_{false};
    std::atomic<bool> pausedAtSeek_{false};
    std::atomic<bool> seekFlushPending_{false};
    std::atomic<bool> decoderFlushed_{false};
    std::atomic<int> startPausedCount_{0};
    std::atomic<bool> readInProgress_{false};
    bool endOfFileReported_ = false;  // demux thread only
    std::atomic<bool> endReached_{false};
    std::atomic<bool> endPosted_{false};
    std::atomic<bool> refreshPending_{false};
    TSignal seekDone_{true};
    TSignal frameShown_{true};

    // Streams: indexes are -1 while closed.
    std::atomic<int> audioStream_{-1};
    std::atomic<int> videoStream_{-1};
    std::atomic<int> subtitleStream_{-1};
    TPacketQueue audioQueue_;
    TPacketQueue videoQueue_;
    TPacketQueue subtitleQueue_;
    AVCodecContextPtr audioDecoder_;
    AVCodecContextPtr videoDecoder_;
    AVCodecContextPtr subtitleDecoder_;
    std::unique_ptr<TAudioOutput> audio_;  // kept after Close: its clock stays readable
    // The sound waits for the first picture, at the start and after a seek: otherwise it would run
    // ahead while the decoder gets to that picture, and pictures would be dropped to catch up.
    std::atomic<bool> soundHeld_{false};
    std::atomic<double> soundHeldSince_{0};
    TSampleRing samples_;  // the sound's latest samples, for the waveform

    // Pictures.
    TVideoClocks videoClocks_;
    TPictureQueue pictures_;
    // The video decoder has given every picture before the end of the file (or cannot give more).
    std::atomic<bool> videoDrained_{false};
    TSubpictureQueue subpictures_;
    // The subtitle stream closed: the play thread frees what is queued.
    std::atomic<bool> subtitleChanged_{false};
    std::atomic<int> shownPictures_{0};
    std::atomic<int> droppedPictures_{0};
    std::atomic<int> skippedPictures_{0};
    std::atomic<double> largestAvDifference_{0};
    // Video thread only: the hook's image and its converter.
    TBgrImage hookImage_;
    TFrameImageConverter hookConverter_;

    TEngineEventQueue events_;

    // Display: play thread only, unless said otherwise.
    TSurfaceEvents surfaceEvents_{events_};
    bool surfaceOpen_ = false;
    TSurfaceSize output_;
    TPictureScaler scaler_;
    int waveformStart_ = 0;
    // The picture on screen; CurrentFrame reads it from the owner's thread.
    mutable std::mutex shownLock_;
    AVFramePtr shown_;
    AVRational shownAspect_{0, 1};
    TFrameImageConverter currentConverter_;  // the owner's thread

    std::thread demux_;
    std::thread video_;
    std::thread subtitle_;
    std::thread refresh_;
};

}  // namespace zarvex
