// The demux thread: opens the file and its streams, then reads packets into the queues and
// carries out seeks until the engine closes.
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "engine/services/codec_lock.h"
#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/file_url.h"
#include "player/back_pressure.h"
#include "player/playback_engine.h"
#include "player/stream_choice.h"
#include "probe/av_probe.h"

namespace zarvex {

namespace {

bool IsImageSequence(std::string_view format) {
    return format == "image2";
}

// Live inputs: their reading never ends by itself, and end of file means nothing.
bool IsCapture(std::string_view format) {
    return format == "vfwcap" || format == "vfwcapture" || format == "video4linux2,v4l2";
}

}  // namespace

int TPlaybackEngine::InterruptCallback(void* self) {
    return static_cast<const TPlaybackEngine*>(self)->abort_ ? 1 : 0;
}

void TPlaybackEngine::SleepUnlessAborted(int milliseconds) const {
    if (!abort_) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TPlaybackEngine::DemuxMain() {
    if (OpenInput()) {
        openResult_ = 1;
        ReadLoop();
        // An input error ends reading early; what was read still plays out, and the file then
        // ends as it would at its end.
        while (!abort_) {
            if (SeekPending()) CarryOutSeek();
            if (PlayedOut()) endReached_ = true;
            SleepUnlessAborted(100);
        }
    }
    const bool failed = openResult_ != 1;
    if (failed) openResult_ = -1;
    CloseAudio();
    CloseVideo();
    CloseSubtitle();
    if (failed) {
        input_.reset();
        PushQuit();
        openResult_ = -2;
    }
}

bool TPlaybackEngine::OpenInput() {
    const std::string& fileName = settings_.FileName;
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        host_.ReportError(ErrorText(fileName, AVERROR(ENOMEM)), TErrorReport::Store);
        return false;
    }
    // Per context: every open file can be interrupted on its own.
    context->interrupt_callback = {&TPlaybackEngine::InterruptCallback, this};
    AVDictionary* options = nullptr;
    if (settings_.FrameWidth > 0 && settings_.FrameHeight > 0) {
        const std::string size =
            std::to_string(settings_.FrameWidth) + "x" + std::to_string(settings_.FrameHeight);
        av_dict_set(&options, "video_size", size.c_str(), 0);
    }
    const int opened = avformat_open_input(&context, FileUrl(fileName).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // The library freed the context.
        host_.ReportError(ErrorText(fileName, opened), TErrorReport::Store);
        return false;
    }
    input_.reset(context);

    int analysed = 0;
    {
        TCodecLockGuard guard(CodecLock());
        analysed = avformat_find_stream_info(context, nullptr);
    }
    if (analysed < 0) {
        host_.ReportError(fileName + ": could not find codec parameters", TErrorReport::Store);
        return false;
    }
    // The analysis may have read the whole of a small file.
    if (context->pb) context->pb->eof_reached = 0;
    const std::string_view format = context->iformat->name;
    imageSequence_ = IsImageSequence(format);
    capture_ = IsCapture(format);
    startTime_ = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
    duration_ = context->duration != AV_NOPTS_VALUE ? context->duration : -1;
    bitRate_ = context->bit_rate;

    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = AVDISCARD_ALL;
    const TChosenStreams chosen = ChooseStreams(*context, settings_.DisableVideo, settings_.DisableAudio);
    if (chosen.Audio >= 0 && chosen.Video >= 0) HoldSound();
    if (chosen.Audio >= 0) OpenAudio(chosen.Audio);
    if (chosen.Video >= 0) OpenVideo(chosen.Video);
    if (!HasVideo()) ReleaseSound();
    // Subtitles are drawn into the pictures: without them they would only be read.
    if (chosen.Subtitle >= 0 && HasVideo()) OpenSubtitle(chosen.Subtitle);
    if (!HasAudio() && !HasVideo()) {
        host_.ReportError(fileName + ": could not open codecs, no stream to play.", TErrorReport::Store);
        return false;
    }
    // Described now, while nothing else reads the context: windows show this text instead of asking
    // the probe while the file plays.
    try {
        probe_.AttachContext(context);
        description_ = probe_.GetInfoText();
    } catch (const FFmpegException& error) {
        // The probe answers only once the process's loader has the libraries.
        TFFLogger::Instance().Log(logSender_, llWarning, error.what());
    }
    return true;
}

void TPlaybackEngine::ReadLoop() {
    AVFormatContext* context = input_.get();
    AVPacketPtr packet(av_packet_alloc());
    bool lastPaused = false;
    bool endOfFile = false;
    while (!abort_ && packet) {
        if (paused_ != lastPaused) {
            lastPaused = paused_;
            if (lastPaused)
                readPauseResult_ = av_read_pause(context);
            else
                av_read_play(context);
        }
        if (SeekPending()) {
            CarryOutSeek();
            endOfFile = false;
        }
        if (QueuesFull()) {
            SleepUnlessAborted(10);
            continue;
        }
        // Only the demuxer's own end of file counts: the byte reader reaches the end of a small file
        // while packets are still to come from its buffer.
        if (endOfFile) {
            if (HasVideo()) {
                // Makes the decoder give up the pictures it holds back.
                videoQueue_.PutEnd();
                frameShown_.Set();
            }
            SleepUnlessAborted(10);
            if (PlayedOut()) endReached_ = true;
            continue;
        }
        readInProgress_ = true;
        const int read = av_read_frame(context, packet.get());
        readInProgress_ = false;
        if (abort_) break;
        if (read == AVERROR(EAGAIN)) {
            SleepUnlessAborted(10);
            continue;
        }
        if (read < 0) {
            if (HasVideo()) frameShown_.Set();
            if (!imageSequence_ && !endOfFileReported_) {
                endOfFileReported_ = true;
                if (read == AVERROR_EOF) {
                    TFFLogger::Instance().Log(logSender_, llInfo, "reach end of file: " + settings_.FileName);
                } else {
                    char text[64];
                    std::snprintf(text, sizeof text, "error #%d while reading file: ", read);
                    host_.ReportError(text + settings_.FileName, TErrorReport::Log);
                }
            }
            if (read == AVERROR_EOF) endOfFile = true;
            if (context->pb && context->pb->error) break;
            SleepUnlessAborted(100);
            continue;
        }
        RouteOrDrop(packet);
    }
}

void TPlaybackEngine::RouteOrDrop(AVPacketPtr& packet) {
    const int index = packet->stream_index;
    TPacketQueue* queue = index == audioStream_      ? &audioQueue_
                          : index == videoStream_    ? &videoQueue_
                          : index == subtitleStream_ ? &subtitleQueue_
                                                     : nullptr;
    if (!queue) {
        av_packet_unref(packet.get());
        return;
    }
    AVPacketPtr taken(av_packet_alloc());
    if (!taken) {
        av_packet_unref(packet.get());
        return;
    }
    av_packet_move_ref(taken.get(), packet.get());
    queue->Put(std::move(taken));
}

void TPlaybackEngine::CarryOutSeek() {
    TSeekTarget seek;
    {
        std::lock_guard guard(seekLock_);
        seek = seek_;
    }
    AVFormatContext* context = input_.get();
    const TSeekWindow window = SeekWindow(seek);
    int result = avformat_seek_file(context, -1, window.Min, seek.Target, window.Max, seek.Flags);
    if (result < 0) result = av_seek_frame(context, -1, seek.Target, seek.Flags);
    if (result < 0) result = av_seek_frame(context, -1, seek.Target, seek.Flags ^ AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        host_.ReportError(settings_.FileName + ": error while seeking", TErrorReport::Log);
        if (HasVideo()) frameShown_.Set();
    } else {
        // Set before the flush marker goes in: the video thread may meet it, and decode the first
        // picture after it, before this thread goes on.
        seekFlushPending_ = true;
        if (HasVideo() && HasAudio()) HoldSound();
        if (HasVideo()) {
            decoderFlushed_ = false;
            videoDrained_ = false;
            frameShown_.Reset();
        }
        // Nothing read before the seek reaches a decoder after it.
        if (HasAudio()) {
            audioQueue_.Flush();
            audioQueue_.PutFlush();
        }
        if (HasVideo()) {
            videoQueue_.Flush();
            videoQueue_.PutFlush();
        }
        if (subtitleStream_ >= 0) {
            subtitleQueue_.Flush();
            subtitleQueue_.PutFlush();
        }
    }
    endOfFileReported_ = false;
    endReached_ = false;
    {
        std::lock_guard guard(seekLock_);
        seekRequested_ = false;
    }
    seekFlushPending_ = true;
    seekDone_.Set();
    if (!HasVideo()) seeking_ = false;
}

void TPlaybackEngine::HoldSound() {
    soundHeldSince_ = SystemSeconds();
    soundHeld_ = true;
}

void TPlaybackEngine::ReleaseSound() {
    soundHeld_ = false;
}

bool TPlaybackEngine::SeekPending() {
    std::lock_guard guard(seekLock_);
    return seekRequested_;
}

bool TPlaybackEngine::QueuesFull() const {
    return zarvex::QueuesFull({HasAudio(), audioQueue_.Size(), audioQueue_.Count()},
                              {HasVideo(), videoQueue_.Size(), videoQueue_.Count()},
                              {subtitleStream_ >= 0, subtitleQueue_.Size(), subtitleQueue_.Count()});
}

bool TPlaybackEngine::PlayedOut() const {
    // The sound's last packet leaves the queue a moment before the device has played it, and the
    // last pictures come out of the decoder after the end marker: the end waits for both.
    return audioQueue_.Size() == 0 && videoQueue_.Size() == 0 && subtitleQueue_.Size() == 0 &&
           (!HasAudio() || audio_->PlayedOut()) && (!HasVideo() || (videoDrained_ && pictures_.Size() == 0));
}

}  // namespace zarvex
