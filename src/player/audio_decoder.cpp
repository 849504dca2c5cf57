/*
 * Pulls decoded frames from the decoder and feeds it a packet from the queue only when it has
 * nothing ready, so a call never blocks on the queue. Each frame is converted by a libswresample
 * context that PrepareConverter rebuilds whenever the frame's sample format, rate or channel
 * layout differs from what fromFormat_, fromRate_ and fromLayout_ record. The converted bytes land
 * in buffer_, which is reused, so the Data of a returned chunk stays valid only until the next
 * call to Next. A flush marker in the queue clears both the decoder and the converter.
 */
#include "player/audio_decoder.h"

#include <string>

#include "engine/services/ff_logger.h"
#include "player/packet_queue.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zarvex {

namespace {

// Signed 16-bit output: 2 bytes per sample per channel.
constexpr int kBytesPerSample = 2;

std::string SampleFormatName(int format) {
    const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
    return name ? name : "none";
}

}  // namespace

TAudioDecoder::TAudioDecoder(AVCodecContext& decoder, AVRational timeBase, int channels, int sampleRate,
                             const void* logSender)
    : decoder_(decoder),
      timeBase_(timeBase),
      channels_(channels),
      sampleRate_(sampleRate),
      logSender_(logSender),
      frame_(av_frame_alloc()) {}

TAudioDecoder::~TAudioDecoder() {
    av_channel_layout_uninit(&fromLayout_);
}

TAudioChunk TAudioDecoder::Next(TPacketQueue& queue, bool paused) {
    TFFLogger& logger = TFFLogger::Instance();
    for (;;) {
        const int received = frame_ ? avcodec_receive_frame(&decoder_, frame_.get()) : AVERROR(ENOMEM);
        // A frame is handed out only after conversion; its time stamp is read before
        // av_frame_unref clears it.
        if (received >= 0) {
            const int bytes = Convert(*frame_);
            const std::int64_t pts = frame_->best_effort_timestamp;
            av_frame_unref(frame_.get());
            // Empty frames and frames the converter refused give no bytes and are skipped; the
            // loop asks the decoder again.
            if (bytes <= 0) continue;
            TAudioChunk chunk{buffer_.data(), bytes};
            // best_effort_timestamp is in the stream's time base; e.g. 90000 at 1/90000 gives a
            // start of 1.0 s.
            if (pts != AV_NOPTS_VALUE) chunk.StartSeconds = pts * av_q2d(timeBase_);
            return chunk;
        }
        // EAGAIN and EOF are the normal "nothing more now" answers; any other error is logged and
        // the loop goes on to feed a packet.
        if (received != AVERROR(EAGAIN) && received != AVERROR_EOF)
            logger.Log(logSender_, llInfo, "avcodec_decode_audio2() failed");

        // The decoder wants the next packet.
        if (paused || queue.Aborted()) return {};
        TQueuedPacket entry;
        // Only a return of 1 means a packet was taken; anything else returns an empty chunk rather
        // than waiting.
        if (queue.Get(entry, false) != 1) return {};
        if (entry.IsFlush()) {
            avcodec_flush_buffers(&decoder_);
            // What the converter holds back belongs before the seek too.
            converter_.reset();
            continue;
        }
        // Everything decoded has been taken, so the decoder has room: a refusal, even "try again",
        // drops the packet.
        const int sent = avcodec_send_packet(&decoder_, entry.Packet.get());
        if (sent < 0 && sent != AVERROR_EOF) logger.Log(logSender_, llInfo, "avcodec_decode_audio2() failed");
    }
}

bool TAudioDecoder::PrepareConverter(const AVFrame& frame) {
    if (converter_ && frame.format == fromFormat_ && frame.sample_rate == fromRate_ &&
        av_channel_layout_compare(&frame.ch_layout, &fromLayout_) == 0)
        return true;
    // The source is recorded before the new context is tried; since the early return also needs
    // converter_, a failed setup is retried, and logged again, on each later frame.
    converter_.reset();
    av_channel_layout_uninit(&fromLayout_);
    fromFormat_ = frame.format;
    fromRate_ = frame.sample_rate;
    av_channel_layout_copy(&fromLayout_, &frame.ch_layout);

    // A layout that names no speakers cannot be mixed down: take the usual one of that many channels.
    AVChannelLayout in{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &frame.ch_layout);
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels_);
    SwrContext* made = nullptr;
    // A frame without a sample rate gets no converter and ends in the logged failure below.
    if (frame.sample_rate > 0 &&
        swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_S16, sampleRate_, &in,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) >= 0)
        converter_.reset(made);
    // The temporary layouts are released on every path, whether the context was made or not.
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (!converter_ || swr_init(converter_.get()) < 0) {
        converter_.reset();
        TFFLogger::Instance().Log(logSender_, llError,
                                  "Cannot convert " + SampleFormatName(frame.format) + " sample format to " +
                                      SampleFormatName(AV_SAMPLE_FMT_S16) + " sample format");
        return false;
    }
    return true;
}

int TAudioDecoder::Convert(const AVFrame& frame) {
    if (frame.nb_samples <= 0 || frame.ch_layout.nb_channels <= 0) return 0;
    if (!PrepareConverter(frame)) return -1;
    // Room for every sample the converter may give out, its held-back ones included; e.g. 1115
    // samples at 2 channels sizes buffer_ to 4460 bytes.
    const int room = swr_get_out_samples(converter_.get(), frame.nb_samples);
    if (room <= 0) return 0;
    buffer_.resize(static_cast<std::size_t>(room) * channels_ * kBytesPerSample);
    std::uint8_t* target = buffer_.data();
    const int converted =
        swr_convert(converter_.get(), &target, room, const_cast<const std::uint8_t**>(frame.extended_data),
                    frame.nb_samples);
    if (converted < 0) {
        TFFLogger::Instance().Log(logSender_, llError, "av_audio_convert() failed");
        return -1;
    }
    // The converter may give fewer samples than room, so the size comes from converted, not from
    // buffer_.
    return converted * channels_ * kBytesPerSample;
}

}  // namespace zarvex
