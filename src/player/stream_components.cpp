// Opening and closing the audio and video streams, and the video thread.
#include <chrono>
#include <system_error>
#include <thread>

#include "player/decoder_open.h"
#include "player/playback_engine.h"

namespace zarvex {

namespace {

constexpr const char* kDecoderFailed = "avcodec_open() failed.";

}  // namespace

bool TPlaybackEngine::OpenAudio(int index) {
    AVStream* stream = input_->streams[index];
    AVCodecContextPtr decoder = OpenDecoder(*stream);
    if (!decoder) {
        host_.ReportError(kDecoderFailed, TErrorReport::Log);
        return false;
    }
    TAudioOutput::TSources sources;
    sources.Decoder = decoder.get();
    sources.TimeBase = stream->time_base;
    sources.Queue = &audioQueue_;
    sources.Paused = &paused_;
    sources.Sound = &sound_;
    sources.LogSender = logSender_;
    auto output =
        std::make_unique<TAudioOutput>(sources, settings_.AudioDriverName, startTime_ / 1'000'000.0);
    if (!output->Error().empty()) {
        host_.ReportError(output->Error(), TErrorReport::Log);
        output.reset();
        CloseDecoder(decoder);
        return false;
    }
    stream->discard = AVDISCARD_DEFAULT;
    audioDecoder_ = std::move(decoder);
    audio_ = std::move(output);
    audioDuration_ = stream->duration != AV_NOPTS_VALUE
                         ? av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q)
                         : -1;
    audioQueue_.PutFlush();
    audioStream_ = index;
    audio_->Start();
    return true;
}

bool TPlaybackEngine::OpenVideo(int index) {
    AVStream* stream = input_->streams[index];
    AVCodecContextPtr decoder = OpenDecoder(*stream);
    if (!decoder) {
        host_.ReportError(kDecoderFailed, TErrorReport::Log);
        return false;
    }
    stream->discard = AVDISCARD_DEFAULT;
    frameWidth_ = decoder->width;
    frameHeight_ = decoder->height;
    videoDecoder_ = std::move(decoder);
    videoQueue_.PutFlush();
    videoStream_ = index;
    try {
        video_ = std::thread(&TPlaybackEngine::VideoMain, this);
    } catch (const std::system_error&) {
        host_.ReportError("SDL_CreateThread() failed.", TErrorReport::Log);
        CloseVideo();
        return false;
    }
    return true;
}

void TPlaybackEngine::CloseAudio() {
    if (!HasAudio()) return;
    audioQueue_.Abort();
    audio_->Close();
    audioQueue_.Flush();
    input_->streams[audioStream_]->discard = AVDISCARD_ALL;
    CloseDecoder(audioDecoder_);
    audioStream_ = -1;
}

void TPlaybackEngine::CloseVideo() {
    if (!HasVideo()) return;
    videoQueue_.Abort();
    if (video_.joinable()) video_.join();
    videoQueue_.Flush();
    input_->streams[videoStream_]->discard = AVDISCARD_ALL;
    CloseDecoder(videoDecoder_);
    videoStream_ = -1;
}

void TPlaybackEngine::VideoMain() {
    TQueuedPacket entry;
    for (;;) {
        while (paused_ && !videoQueue_.Aborted() && !pausedAtSeek_ && startPausedCount_ == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (videoQueue_.Get(entry, true) < 0) return;
        if (entry.IsFlush()) {
            avcodec_flush_buffers(videoDecoder_.get());
            videoClocks_.Restart(SystemSeconds());
            decoderFlushed_ = true;
            continue;
        }
        if (entry.Packet->size == 0) {
            // The end marker: the end of the file can be reported without waiting for a refresh.
            if (!endPosted_) UpdatePosition();
            continue;
        }
        // Pictures are decoded and queued for display here; until the display exists each packet
        // stands for its picture.
        if (seekFlushPending_ && decoderFlushed_) {
            seekFlushPending_ = false;
            pausedAtSeek_ = false;
        }
        frameShown_.Set();
        endPosted_ = false;
        if (!SeekPending()) seeking_ = false;
    }
}

}  // namespace zarvex
