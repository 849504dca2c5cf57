// Opening and closing the audio, video and subtitle streams, and the subtitle thread.
#include <chrono>
#include <system_error>
#include <thread>

#include "player/decoder_open.h"
#include "player/playback_engine.h"

namespace zarvex {

namespace {

// The same message is reported whenever a decoder fails to open, whatever the kind of stream.
constexpr const char* kDecoderFailed = "avcodec_open() failed.";

// Two decoding threads keep a 1080p H.264 picture stream in real time on a 2-core machine with the
// sound, the display and the rest of the desktop beside it; one is not always enough there (the
// README has the measurements). More would only add a picture of delay per thread.
constexpr int kVideoDecoderThreads = 2;

}  // namespace

// On failure this logs the error and returns an empty pointer, so each Open* method only has to
// return false.
AVCodecContextPtr TPlaybackEngine::OpenStreamDecoder(const AVStream& stream, int threads) {
    AVCodecContextPtr decoder = OpenDecoder(stream, threads);
    if (!decoder) host_.ReportError(kDecoderFailed, TErrorReport::Log);
    return decoder;
}

// A std::system_error thrown while creating the thread becomes a logged false return. The
// assignment never happens, so thread keeps its earlier value.
bool TPlaybackEngine::StartThread(std::thread& thread, void (TPlaybackEngine::*main)()) {
    try {
        thread = std::thread(main, this);
        return true;
    } catch (const std::system_error&) {
        host_.ReportError("SDL_CreateThread() failed.", TErrorReport::Log);
        return false;
    }
}

bool TPlaybackEngine::OpenAudio(int index) {
    AVStream* stream = input_->streams[index];
    // Audio is decoded with a single thread.
    AVCodecContextPtr decoder = OpenStreamDecoder(*stream, 1);
    if (!decoder) return false;
    TAudioOutput::TSources sources;
    sources.Decoder = decoder.get();
    sources.TimeBase = stream->time_base;
    sources.Queue = &audioQueue_;
    sources.Paused = &paused_;
    sources.Held = &soundHeld_;
    sources.Sound = &sound_;
    sources.Samples = &samples_;
    sources.LogSender = logSender_;
    // startTime_ is in microseconds and the output takes seconds, so 1'500'000 becomes 1.5.
    auto output =
        std::make_unique<TAudioOutput>(sources, settings_.AudioDriverName, startTime_ / 1'000'000.0);
    // The output holds a raw pointer to the decoder, so it is destroyed first and the decoder is
    // closed after it. None of the engine's members has been changed at this point.
    if (!output->Error().empty()) {
        host_.ReportError(output->Error(), TErrorReport::Log);
        output.reset();
        CloseDecoder(decoder);
        return false;
    }
    // Packets of this stream are kept from here on. CloseAudio sets the stream back to
    // AVDISCARD_ALL.
    stream->discard = AVDISCARD_DEFAULT;
    audioDecoder_ = std::move(decoder);
    audio_ = std::move(output);
    // The stream's own duration is turned into microseconds; for example, 90'000 ticks at a time
    // base of 1/90000 give 1'000'000. It is -1 when the stream gives no duration.
    audioDuration_ = stream->duration != AV_NOPTS_VALUE
                         ? av_rescale_q(stream->duration, stream->time_base, AV_TIME_BASE_Q)
                         : -1;
    // The flush entry is queued before the stream index is published and before the output starts.
    audioQueue_.PutFlush();
    audioStream_ = index;
    audio_->Start();
    return true;
}

bool TPlaybackEngine::OpenVideo(int index) {
    AVStream* stream = input_->streams[index];
    AVCodecContextPtr decoder = OpenStreamDecoder(*stream, kVideoDecoderThreads);
    if (!decoder) return false;
    stream->discard = AVDISCARD_DEFAULT;
    frameWidth_ = decoder->width;
    frameHeight_ = decoder->height;
    streamSampleAspect_ = stream->sample_aspect_ratio;
    const AVRational rate = av_guess_frame_rate(input_.get(), stream, nullptr);
    // This is seconds per picture from the guessed rate; for example, 25/1 gives 0.04. It is 0
    // when the rate is unknown.
    frameDuration_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.0;
    videoDecoder_ = std::move(decoder);
    videoQueue_.PutFlush();
    videoStream_ = index;
    // The decoder, the queue flush and the index are already in place when the thread starts. If
    // the thread cannot be created, CloseVideo is left to undo them.
    if (StartThread(video_, &TPlaybackEngine::VideoMain)) return true;
    CloseVideo();
    return false;
}

bool TPlaybackEngine::OpenSubtitle(int index) {
    AVStream* stream = input_->streams[index];
    AVCodecContextPtr decoder = OpenStreamDecoder(*stream, 1);
    if (!decoder) return false;
    stream->discard = AVDISCARD_DEFAULT;
    subtitleDecoder_ = std::move(decoder);
    subtitleQueue_.PutFlush();
    subtitleStream_ = index;
    if (StartThread(subtitle_, &TPlaybackEngine::SubtitleMain)) return true;
    CloseSubtitle();
    return false;
}

void TPlaybackEngine::CloseAudio() {
    if (!HasAudio()) return;
    // The queue is aborted first, so the sound output can close without waiting on packets. The
    // queue is flushed and the decoder freed only after the output is closed.
    audioQueue_.Abort();
    audio_->Close();
    audioQueue_.Flush();
    input_->streams[audioStream_]->discard = AVDISCARD_ALL;
    CloseDecoder(audioDecoder_);
    audioStream_ = -1;
}

void TPlaybackEngine::CloseVideo() {
    if (!HasVideo()) return;
    // Both queues are aborted before EndStream joins the thread, so the thread is not left blocked
    // in a wait on either of them.
    videoQueue_.Abort();
    pictures_.Abort();
    EndStream(videoQueue_, video_, videoDecoder_, videoStream_);
}

void TPlaybackEngine::CloseSubtitle() {
    if (subtitleStream_ < 0) return;
    subtitleQueue_.Abort();
    // After Abort, WaitForRoom returns nullptr and SubtitleMain returns, so the join in EndStream
    // can finish.
    subpictures_.Abort();
    subtitleChanged_ = true;
    EndStream(subtitleQueue_, subtitle_, subtitleDecoder_, subtitleStream_);
}

void TPlaybackEngine::EndStream(TPacketQueue& queue, std::thread& thread, AVCodecContextPtr& decoder,
                                std::atomic<int>& index) {
    // The join comes first, so the thread no longer touches the queue or the decoder. Only then
    // are the packets dropped, the stream discarded, the decoder freed and the index cleared.
    if (thread.joinable()) thread.join();
    queue.Flush();
    input_->streams[index]->discard = AVDISCARD_ALL;
    CloseDecoder(decoder);
    index = -1;
}

void TPlaybackEngine::SubtitleMain() {
    // The time base is read only once. subtitleStream_ stays set while this thread runs, because
    // EndStream clears it only after the join.
    const AVRational timeBase = input_->streams[subtitleStream_]->time_base;
    TQueuedPacket entry;
    for (;;) {
        WaitWhileParked(subtitleQueue_, false);
        // A negative result from the blocking Get ends the thread.
        if (subtitleQueue_.Get(entry, true) < 0) return;
        if (entry.IsFlush()) {
            // OpenSubtitle queues a flush entry ahead of the stream's packets, so the decoder
            // starts from a flushed state.
            avcodec_flush_buffers(subtitleDecoder_.get());
            continue;
        }
        // The subtitle is decoded straight into the slot. The play thread sees it only after Push.
        TSubpicture* slot = subpictures_.WaitForRoom();
        if (!slot) return;
        const AVPacket& packet = *entry.Packet;
        int got = 0;
        if (avcodec_decode_subtitle2(subtitleDecoder_.get(), &slot->Subtitle.Value, &got,
                                     entry.Packet.get()) < 0)
            got = 0;
        // When nothing was decoded, write_ has not moved, so the next subtitle reuses the same
        // slot.
        if (!got) continue;
        // Only bitmaps are shown; text subtitles are left out.
        if (slot->Subtitle.Value.format != 0) {
            // The text subtitle is freed so that the slot holds nothing when it is decoded into
            // again.
            slot->Free();
            continue;
        }
        // For example, pts 45'000 at a time base of 1/90000 is 0.5 seconds. A packet without a pts
        // gets 0.
        slot->Pts = packet.pts != AV_NOPTS_VALUE ? packet.pts * av_q2d(timeBase) : 0.0;
        // The palettes are converted here on the subtitle thread, before Push makes the slot
        // visible.
        slot->ConvertPalettes();
        subpictures_.Push();
    }
}

}  // namespace zarvex
