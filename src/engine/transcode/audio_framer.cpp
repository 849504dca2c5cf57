/*
 * Holds samples that are already in the encoder's format in an audio FIFO and feeds the encoder
 * frames of the size it requires, passing every packet it produces to the sink. Push encodes
 * whenever enough samples are held. Finish encodes the remainder and then sends the null frame
 * that puts the encoder into draining. Time stamps come from a running sample counter, nextPts_,
 * rescaled to the encoder's time base. One frame and one packet are reused across all calls.
 */
#include "engine/transcode/audio_framer.h"

#include <stdexcept>

#include "engine/services/error_text.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zarvex {

namespace {

constexpr const char* kEncodingFailed = "Audio encoding failed";

}  // namespace

TAudioFramer::TAudioFramer(AVCodecContext* encoder, TPacketSink sink)
    : encoder_(encoder), sink_(std::move(sink)), frame_(av_frame_alloc()), packet_(av_packet_alloc()) {
    // The sample rate must be positive because it is the denominator when time stamps are
    // rescaled.
    if (!encoder_ || !avcodec_is_open(encoder_) || encoder_->sample_rate <= 0)
        throw std::invalid_argument("TAudioFramer needs an opened audio encoder");
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels,
                                    std::max(encoder_->frame_size, 1)));
    if (!fifo_ || !frame_ || !packet_) throw FFmpegException("av_fifo_alloc fail");
}

int TAudioFramer::HeldSamples() const {
    return av_audio_fifo_size(fifo_.get());
}

void TAudioFramer::Push(const std::uint8_t* const* planes, int samples) {
    if (samples <= 0) return;
    // The FIFO grows itself, only as far as the pending samples need.
    // The library's signature lacks the const of the samples it only reads.
    auto** data = reinterpret_cast<void**>(const_cast<std::uint8_t**>(planes));
    if (av_audio_fifo_write(fifo_.get(), data, samples) < samples)
        throw FFmpegException("av_fifo_realloc2() failed");
    const int frameSize = encoder_->frame_size;
    // A frame size of 0 or 1 means no fixed size, so everything held goes out as one frame.
    if (frameSize > 1) {
        // With frame size 1024 and 2500 samples held, two frames are encoded and 452 samples wait
        // for the next Push or for Finish.
        while (HeldSamples() >= frameSize)
            EncodeHeld(frameSize, frameSize);
    } else {
        EncodeHeld(HeldSamples(), HeldSamples());
    }
}

void TAudioFramer::Finish() {
    const int held = HeldSamples();
    if (held > 0) {
        const int frameSize = encoder_->frame_size;
        // When a short frame is not allowed, EncodeHeld pads the remainder with silence up to
        // frameSize.
        const bool shortFrameAllowed =
            frameSize <= 1 || (encoder_->codec->capabilities &
                               (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE));
        EncodeHeld(held, shortFrameAllowed ? held : frameSize);
    }
    Send(nullptr);
}

AVFrame* TAudioFramer::WritableFrame(int samples) {
    AVFrame* frame = frame_.get();
    int ret = 0;
    // A new buffer is made only when none exists or the request exceeds the capacity; smaller
    // requests reuse the larger buffer with a lower nb_samples.
    if (!frame->buf[0] || samples > frameCapacity_) {
        av_frame_unref(frame);
        frame->format = encoder_->sample_fmt;
        frame->sample_rate = encoder_->sample_rate;
        frame->nb_samples = samples;
        ret = av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        if (ret >= 0) ret = av_frame_get_buffer(frame, 0);
        frameCapacity_ = ret >= 0 ? samples : 0;
    } else {
        // The encoder may still hold the last frame's buffers; then fresh ones are made.
        frame->nb_samples = frameCapacity_;
        ret = av_frame_make_writable(frame);
    }
    if (ret < 0) throw FFmpegException(ErrorText(kEncodingFailed, ret));
    frame->nb_samples = samples;
    return frame;
}

void TAudioFramer::EncodeHeld(int take, int frameSamples) {
    AVFrame* frame = WritableFrame(frameSamples);
    av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), take);
    if (frameSamples > take)
        av_samples_set_silence(frame->extended_data, take, frameSamples - take,
                               encoder_->ch_layout.nb_channels, encoder_->sample_fmt);
    // nextPts_ counts samples. At 48000 Hz, 2048 stays 2048 in a 1/48000 time base and becomes 43
    // in 1/1000, since av_rescale_q rounds 42.67 to the nearest value.
    frame->pts = av_rescale_q(nextPts_, AVRational{1, encoder_->sample_rate}, encoder_->time_base);
    // The counter advances by the whole frame, padding included.
    nextPts_ += frameSamples;
    Send(frame);
}

void TAudioFramer::Send(const AVFrame* frame) {
    // A null frame starts the encoder's flush.
    if (avcodec_send_frame(encoder_, frame) < 0) throw FFmpegException(kEncodingFailed);
    AVPacket* packet = packet_.get();
    for (;;) {
        const int ret = avcodec_receive_packet(encoder_, packet);
        // EAGAIN means the encoder needs more input; EOF means a flush has finished. Either ends
        // this round.
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) return;
        if (ret < 0) throw FFmpegException(kEncodingFailed);
        // Every audio packet is marked as a key frame before the sink sees it.
        packet->flags |= AV_PKT_FLAG_KEY;
        encodedBytes_ += packet->size;
        sink_(packet);
        av_packet_unref(packet);
    }
}

}  // namespace zarvex
