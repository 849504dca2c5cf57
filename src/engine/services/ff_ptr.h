#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace zarvex {

// Owning pointers for library objects, each freed by the library's own function.
struct AVFormatInputDeleter {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct AVFormatOutputDeleter {
    void operator()(AVFormatContext* p) const {
        if (p && p->pb && !(p->oformat->flags & AVFMT_NOFILE)) avio_closep(&p->pb);
        avformat_free_context(p);
    }
};
struct AVCodecContextDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct AVFrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct AVPacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsContextDeleter {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
struct SwrContextDeleter {
    void operator()(SwrContext* p) const { swr_free(&p); }
};
struct AVAudioFifoDeleter {
    void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
};
struct AVFilterGraphDeleter {
    void operator()(AVFilterGraph* p) const { avfilter_graph_free(&p); }
};
struct AVDictionaryDeleter {
    void operator()(AVDictionary* p) const { av_dict_free(&p); }
};
struct AVBSFContextDeleter {
    void operator()(AVBSFContext* p) const { av_bsf_free(&p); }
};
struct AVFilterInOutDeleter {
    void operator()(AVFilterInOut* p) const { avfilter_inout_free(&p); }
};
struct AVCodecParametersDeleter {
    void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};
// A custom I/O context and its buffer (which the context may have replaced), freed together.
struct AVIOContextDeleter {
    void operator()(AVIOContext* p) const {
        if (p) av_freep(&p->buffer);
        avio_context_free(&p);
    }
};
// Memory the libraries hand out to be released with av_free (option texts, ...).
struct AVMemoryDeleter {
    void operator()(void* p) const { av_free(p); }
};
struct FileDeleter {
    void operator()(std::FILE* p) const { std::fclose(p); }
};

using AVFormatInputPtr = std::unique_ptr<AVFormatContext, AVFormatInputDeleter>;
using AVFormatOutputPtr = std::unique_ptr<AVFormatContext, AVFormatOutputDeleter>;
using AVCodecContextPtr = std::unique_ptr<AVCodecContext, AVCodecContextDeleter>;
using AVFramePtr = std::unique_ptr<AVFrame, AVFrameDeleter>;
using AVPacketPtr = std::unique_ptr<AVPacket, AVPacketDeleter>;
using SwsContextPtr = std::unique_ptr<SwsContext, SwsContextDeleter>;
using SwrContextPtr = std::unique_ptr<SwrContext, SwrContextDeleter>;
using AVAudioFifoPtr = std::unique_ptr<AVAudioFifo, AVAudioFifoDeleter>;
using AVFilterGraphPtr = std::unique_ptr<AVFilterGraph, AVFilterGraphDeleter>;
using AVDictionaryPtr = std::unique_ptr<AVDictionary, AVDictionaryDeleter>;
using AVBSFContextPtr = std::unique_ptr<AVBSFContext, AVBSFContextDeleter>;
using AVFilterInOutPtr = std::unique_ptr<AVFilterInOut, AVFilterInOutDeleter>;
using AVCodecParametersPtr = std::unique_ptr<AVCodecParameters, AVCodecParametersDeleter>;
using AVIOContextPtr = std::unique_ptr<AVIOContext, AVIOContextDeleter>;
using AVTextPtr = std::unique_ptr<std::uint8_t, AVMemoryDeleter>;
using FilePtr = std::unique_ptr<std::FILE, FileDeleter>;

// A decoded subtitle: the record lives here, what it points to is freed with it.
class AVSubtitleHolder {
public:
    AVSubtitleHolder() = default;
    ~AVSubtitleHolder() { avsubtitle_free(&Value); }
    AVSubtitleHolder(const AVSubtitleHolder&) = delete;
    AVSubtitleHolder& operator=(const AVSubtitleHolder&) = delete;

    AVSubtitle Value{};
};

// SDL keeps its start-up counts without a lock of its own.
inline std::mutex& SdlStartLock() {
    static std::mutex lock;
    return lock;
}

// SDL's audio for as long as the object lives: SDL_InitSubSystem(SDL_INIT_AUDIO), paired with
// SDL_QuitSubSystem. SDL's signal handlers stay off (they would swallow SIGINT and SIGTERM). The
// driver is the one SDL_AUDIODRIVER names in the environment, else driverName (empty: SDL's choice).
class TSdlAudioSubsystem {
public:
    explicit TSdlAudioSubsystem(const std::string& driverName) {
        std::lock_guard guard(SdlStartLock());
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // At normal priority a hint never overrides the environment.
        if (driverName.empty())
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        else
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driverName.c_str());
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started_) error_ = SDL_GetError();
    }
    ~TSdlAudioSubsystem() {
        std::lock_guard guard(SdlStartLock());
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    TSdlAudioSubsystem(const TSdlAudioSubsystem&) = delete;
    TSdlAudioSubsystem& operator=(const TSdlAudioSubsystem&) = delete;

    bool Started() const { return started_; }
    // SDL's reason when it did not start.
    const std::string& Error() const { return error_; }

private:
    bool started_ = false;
    std::string error_;
};

// An SDL audio device, open for as long as the object lives; closing waits for a running callback.
class TSdlAudioDevice {
public:
    TSdlAudioDevice(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained) {
        std::lock_guard guard(SdlStartLock());
        id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (id_ == 0) error_ = SDL_GetError();
    }
    ~TSdlAudioDevice() {
        std::lock_guard guard(SdlStartLock());
        if (id_ != 0) SDL_CloseAudioDevice(id_);
    }
    TSdlAudioDevice(const TSdlAudioDevice&) = delete;
    TSdlAudioDevice& operator=(const TSdlAudioDevice&) = delete;

    SDL_AudioDeviceID Id() const { return id_; }
    bool IsOpen() const { return id_ != 0; }
    const std::string& Error() const { return error_; }

private:
    SDL_AudioDeviceID id_ = 0;
    std::string error_;
};

}  // namespace zarvex
