/*
 * Converts decoded audio to an opened encoder's sample format, rate and channel layout, and
 * regroups it into frames of the encoder's size. Push rebuilds the resampler whenever the input's
 * format, rate or layout differs from the last one, draining the old resampler first. It converts
 * into a reusable scratch frame and appends the result to a sample FIFO. Pop takes frames from
 * that FIFO. When final is set it first drains the resampler and then emits the remainder, either
 * short or padded with silence.
 */
#include "engine/transcode/audio_feed.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace zarvex {

namespace {

// Encoders without a fixed frame size take any count; this keeps their frames moderate.
constexpr int kFreeFrameSize = 1024;

}  // namespace

// Encoders flagged for variable frame size, or reporting no size, get kFreeFrameSize (1024);
// others use their own frame_size. frameSize_ is declared before fifo_, so it is already set when
// it sizes the FIFO at two frames.
TAudioFeed::TAudioFeed(AVCodecContext* encoder)
    : encoder_(encoder),
      frameSize_((encoder->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || encoder->frame_size <= 0
                     ? kFreeFrameSize
                     : encoder->frame_size),
      fifo_(av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels, frameSize_ * 2)),
      converted_(av_frame_alloc()) {
    if (!fifo_ || !converted_) throw std::bad_alloc();
}

int TAudioFeed::Queued() const {
    return av_audio_fifo_size(fifo_.get());
}

void TAudioFeed::Rebuild(const AVFrame* decoded) {
    SwrContext* resampler = nullptr;
    int result =
        swr_alloc_set_opts2(&resampler, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                            const_cast<AVChannelLayout*>(&decoded->ch_layout),
                            static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
    // Ownership is taken before the result is checked, so a context that fails swr_init is still
    // freed.
    resampler_.reset(resampler);
    if (result >= 0) result = swr_init(resampler);
    if (result < 0) {
        char text[160];
        std::snprintf(text, sizeof text, "Can not resample %d channels @ %d Hz to %d channels @ %d Hz",
                      decoded->ch_layout.nb_channels, decoded->sample_rate, encoder_->ch_layout.nb_channels,
                      encoder_->sample_rate);
        throw FFmpegException(text);
    }
    // The input description is stored only after a successful build. Push compares each new frame
    // against it to decide whether to rebuild.
    av_channel_layout_uninit(&inputLayout_);
    av_channel_layout_copy(&inputLayout_, &decoded->ch_layout);
    inputFormat_ = decoded->format;
    inputRate_ = decoded->sample_rate;
}

// resampler_ starts empty and inputFormat_ starts at -1, so the first frame always builds a
// resampler.
void TAudioFeed::Push(const AVFrame* decoded) {
    if (!resampler_ || decoded->format != inputFormat_ || decoded->sample_rate != inputRate_ ||
        av_channel_layout_compare(&decoded->ch_layout, &inputLayout_) != 0) {
        // Samples still inside the old resampler are flushed into the FIFO before it is replaced,
        // so a format change loses none.
        if (resampler_) Drain();
        Rebuild(decoded);
    }
    // room is the largest output this input plus any buffered samples can give. The scratch frame
    // is reallocated only when it is too small or has no buffer, and then to at least one frame.
    const int room = swr_get_out_samples(resampler_.get(), decoded->nb_samples);
    if (converted_->nb_samples < room || !converted_->buf[0]) {
        av_frame_unref(converted_.get());
        converted_->format = encoder_->sample_fmt;
        converted_->nb_samples = std::max(room, frameSize_);
        av_channel_layout_copy(&converted_->ch_layout, &encoder_->ch_layout);
        if (av_frame_get_buffer(converted_.get(), 0) < 0) throw std::bad_alloc();
    }
    const int count =
        swr_convert(resampler_.get(), converted_->data, converted_->nb_samples,
                    const_cast<const std::uint8_t**>(decoded->extended_data), decoded->nb_samples);
    if (count < 0) throw FFmpegException("Audio resampling failed");
    // A short write means the FIFO could not grow.
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted_->data), count) < count)
        throw std::bad_alloc();
}

void TAudioFeed::Drain() {
    while (true) {
        // Null input asks the resampler for its buffered samples until it returns none. converted_
        // must already have buffers here.
        const int count = swr_convert(resampler_.get(), converted_->data, converted_->nb_samples, nullptr, 0);
        if (count <= 0) return;
        av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted_->data), count);
    }
}

bool TAudioFeed::Pop(AVFrame* frame, bool final) {
    // The buffer check keeps Drain away from a scratch frame that no Push has allocated yet.
    if (final && resampler_ && converted_->buf[0]) Drain();
    const int queued = Queued();
    // Without final, only whole frames are handed out; with final, any remainder down to a single
    // sample is.
    if (queued == 0 || (queued < frameSize_ && !final)) return false;
    const bool shortLast =
        encoder_->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    const int take = std::min(queued, frameSize_);
    // With frameSize_ 1024 and 300 samples queued at the end, a short-last-frame encoder gets 300
    // samples. Any other encoder gets 1024, of which the last 724 are silence.
    const int size = take < frameSize_ && shortLast ? take : frameSize_;

    // The frame is reused; it gets new buffers only when its size changes or the encoder still
    // holds the last ones.
    if (!frame->buf[0] || frame->nb_samples != size) {
        av_frame_unref(frame);
        frame->format = encoder_->sample_fmt;
        frame->nb_samples = size;
        frame->sample_rate = encoder_->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0) throw std::bad_alloc();
    } else if (av_frame_make_writable(frame) < 0) {
        throw std::bad_alloc();
    }
    // Silence fills the tail from offset take onward, and the FIFO read fills offsets 0 to take.
    if (size > take)
        av_samples_set_silence(frame->extended_data, take, size - take, encoder_->ch_layout.nb_channels,
                               encoder_->sample_fmt);
    av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), take);
    return true;
}

}  // namespace zarvex
