// The video thread: decodes pictures, stamps and times them, passes them through the hook and
// queues them for the play thread.
#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "player/playback_engine.h"
#include "player/video_decoding.h"

namespace zarvex {

namespace {

// Gives the overlay buffers of its own when the display still shows the ones it has.
bool MakeWritable(AVFrame& overlay) {
    if (av_frame_is_writable(&overlay)) return true;
    const int format = overlay.format;
    const int width = overlay.width;
    const int height = overlay.height;
    av_frame_unref(&overlay);
    overlay.format = format;
    overlay.width = width;
    overlay.height = height;
    return av_frame_get_buffer(&overlay, 0) >= 0;
}

}  // namespace

void TPlaybackEngine::WaitWhileParked(const TPacketQueue& queue, bool video) const {
    // A seek while paused still decodes the picture at the new place, and a file opened paused
    // shows its first picture.
    while (paused_ && !queue.Aborted() && !pausedAtSeek_ && !(video && startPausedCount_ != 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TPlaybackEngine::VideoMain() {
    TVideoDecoding decoding(*videoDecoder_, input_->streams[videoStream_]->time_base, logSender_);
    AVFramePtr picture(av_frame_alloc());
    const auto take = [this] {
        const bool wanted = pictures_.TakeNext();
        if (!wanted) ++skippedPictures_;
        return wanted;
    };
    while (picture) {
        WaitWhileParked(videoQueue_, true);
        const TVideoStep step = decoding.Next(videoQueue_, take, *picture);
        videoDrained_ = decoding.Drained();
        if (step == TVideoStep::Ended) break;
        if (step == TVideoStep::Flushed) {
            FlushPictures();
            continue;
        }
        if (step == TVideoStep::EndMarker) {
            // The end of the file can be reported without waiting for a refresh.
            if (!endPosted_) UpdatePosition();
            continue;
        }
        // The first picture after a seek.
        if (seekFlushPending_ && decoderFlushed_) {
            seekFlushPending_ = false;
            pausedAtSeek_ = false;
        }
        const bool queued = QueuePicture(*picture);
        av_frame_unref(picture.get());
        if (!queued) break;
        frameShown_.Set();
        endPosted_ = false;
        if (!SeekPending()) seeking_ = false;
        if (startPausedCount_ != 0) {
            if (startPausedCount_ < 2) ++startPausedCount_;
            if (startPausedCount_ == 2) {
                startPausedCount_ = 0;
                host_.ReportState(psPause);
            }
        }
    }
    // No more pictures come: the end of the file does not wait for them.
    videoDrained_ = true;
}

void TPlaybackEngine::FlushPictures() {
    // What is queued was decoded before the seek: the display drops it.
    pictures_.WaitForFlush();
    videoClocks_.Restart(SystemSeconds());
    decoderFlushed_ = true;
}

bool TPlaybackEngine::QueuePicture(const AVFrame& picture) {
    std::optional<double> own;
    if (picture.pts != AV_NOPTS_VALUE) own = picture.pts / 1'000'000.0;
    const double duration = frameDuration_ * (1.0 + 0.5 * picture.repeat_pict);
    const double pts = videoClocks_.StampPicture(own, duration);
    // The display takes even sizes; a picture narrower or lower than 2 pixels has nothing to show.
    const int width = picture.width & ~1;
    const int height = picture.height & ~1;
    if (width <= 0 || height <= 0) return true;

    TQueuedPicture* slot = pictures_.WaitForRoom(refreshPending_);
    if (!slot) return false;
    if (!pictures_.WaitForOverlay(*slot, width, height,
                                  [this] { events_.Push(TEngineEventKind::AllocatePicture); }))
        return false;
    {
        std::lock_guard guard(slot->Lock);
        AVFrame& overlay = *slot->Overlay;
        if (!MakeWritable(overlay)) return false;
        av_image_copy(overlay.data, overlay.linesize, const_cast<const std::uint8_t**>(picture.data),
                      picture.linesize, AV_PIX_FMT_YUV420P, width, height);
        if (host_.HookWanted()) RunHook(picture, overlay, pts);
    }
    slot->Pts = pts;
    slot->Duration = duration;
    slot->BytePosition = picture.pkt_pos;
    // The container's sample aspect wins over the picture's, as in the libraries' own guess.
    slot->SampleAspect = streamSampleAspect_.num > 0 ? streamSampleAspect_ : picture.sample_aspect_ratio;
    std::optional<double> lead;
    if (HasAudio()) lead = DisplayClock() - audio_->Clock();
    pictures_.Push([&] { return videoClocks_.TargetClock(pts, lead, SystemSeconds()); });
    return true;
}

void TPlaybackEngine::RunHook(const AVFrame& picture, AVFrame& overlay, double pts) {
    if (!hookConverter_.ToImage(picture, hookImage_)) {
        host_.ReportError("Cannot initialize the toRGB conversion context", TErrorReport::Log);
        return;
    }
    try {
        host_.RunHook(hookImage_, std::llrint(pts * 1'000'000) - startTime_);
    } catch (const std::exception& error) {
        host_.ReportError(std::string("Error occurs OnHook: ") + error.what(), TErrorReport::Log);
        return;
    } catch (...) {
        host_.ReportError("Error occurs OnHook: unknown exception", TErrorReport::Log);
        return;
    }
    if (!hookConverter_.FromImage(hookImage_, overlay))
        host_.ReportError("Cannot initialize the fromRGB conversion context", TErrorReport::Log);
}

}  // namespace zarvex
