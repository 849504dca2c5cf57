/*
 * Turns queued packets into filtered pictures for the video thread. Next loops until it has
 * something to report: it first empties the filter graph, then asks the decoder for a frame, and
 * only when both are empty reads the packet queue. Each decoded frame gets its stamp from the
 * stamp choice; only frames that take() accepts are rescaled and pushed through Filter. A flush
 * marker resets the decoder and the stamp history, an empty packet starts draining, and the
 * draining_ and drained_ flags carry that end state from one call to the next.
 */
#include "player/video_decoding.h"

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "player/packet_queue.h"

namespace zarvex {

namespace {

constexpr AVRational kMicroseconds{1, 1'000'000};

}  // namespace

TVideoDecoding::TVideoDecoding(AVCodecContext& decoder, AVRational timeBase, const void* logSender)
    : decoder_(decoder), timeBase_(timeBase), logSender_(logSender), decoded_(av_frame_alloc()) {}

TVideoStep TVideoDecoding::Next(TPacketQueue& queue, const std::function<bool()>& take, AVFrame& picture) {
    // When the working frame could not be allocated, every call ends the thread at once.
    if (!decoded_) return TVideoStep::Ended;
    try {
        for (;;) {
            // Filtered pictures leave before the decoder is asked again, so they come out in
            // order.
            if (graphReady_ && graph_.Pull(&picture)) return TVideoStep::Picture;
            const int received = avcodec_receive_frame(&decoder_, decoded_.get());
            if (received >= 0) {
                // Choose returns 0 when both stamps are missing, so whether any stamp existed is
                // noted first, to keep that case apart from a real stamp of 0.
                const bool stamped = decoded_->pts != AV_NOPTS_VALUE || decoded_->pkt_dts != AV_NOPTS_VALUE;
                const std::int64_t chosen = stamps_.Choose(decoded_->pts, decoded_->pkt_dts);
                // Choose runs before take(), so skipped pictures still count towards the fault
                // history.
                const bool wanted = take();
                if (wanted) {
                    // For example, with a time base of 1/90000, a chosen stamp of 90000 becomes
                    // 1,000,000 microseconds.
                    decoded_->pts = stamped ? av_rescale_q(chosen, timeBase_, kMicroseconds) : AV_NOPTS_VALUE;
                    Filter(*decoded_);
                }
                av_frame_unref(decoded_.get());
                continue;
            }
            // The decoder has given up everything after the end marker; this stays set until a
            // flush or a new packet.
            if (received == AVERROR_EOF) drained_ = true;

            // The decoder wants the next packet.
            TQueuedPacket entry;
            if (queue.Get(entry, true) < 0) return TVideoStep::Ended;
            if (entry.IsFlush()) {
                avcodec_flush_buffers(&decoder_);
                stamps_.Reset();
                draining_ = false;
                drained_ = false;
                return TVideoStep::Flushed;
            }
            if (entry.Packet->size == 0) {
                // The null packet is sent only once per end, however many end markers arrive.
                if (!draining_) avcodec_send_packet(&decoder_, nullptr);
                draining_ = true;
                return TVideoStep::EndMarker;
            }
            if (draining_) {
                // Packets after the end without a seek between: the decoder starts again.
                avcodec_flush_buffers(&decoder_);
                draining_ = false;
                drained_ = false;
            }
            // Everything decoded has been taken, so the decoder has room; an undecodable packet is
            // left out and decoding goes on with the next.
            avcodec_send_packet(&decoder_, entry.Packet.get());
        }
    } catch (const FFmpegException& error) {
        TFFLogger::Instance().Log(logSender_, llError, error.what());
        return TVideoStep::Ended;
    }
}

void TVideoDecoding::Filter(AVFrame& decoded) {
    const auto format = static_cast<AVPixelFormat>(decoded.format);
    if (!graphReady_) {
        TFilterGraphSetup setup;
        setup.InputWidth = decoded.width;
        setup.InputHeight = decoded.height;
        setup.InputFormat = format;
        setup.InputSampleAspect = decoded.sample_aspect_ratio;
        setup.Width = decoded.width;
        setup.Height = decoded.height;
        setup.OutputFormat = AV_PIX_FMT_YUV420P;
        setup.ScalerFlags = SWS_BICUBIC;
        graph_.Configure(setup);
        graphReady_ = true;
    } else if (!graph_.Accepts(&decoded)) {
        graphReady_ = false;
        graph_.Reconfigure(decoded.width, decoded.height, format);
        graphReady_ = true;
    }
    graph_.Push(&decoded);
}

}  // namespace zarvex
