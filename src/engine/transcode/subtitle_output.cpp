/*
 * Encodes each decoded subtitle of one output stream and hands its packets to a sink. Push moves
 * the subtitle's time onto the microsecond output time line, less the start time, and folds its
 * display delay into the pts. It then encodes into a reusable buffer and copies the bytes into a
 * reusable packet. DVB subtitles are encoded a second time with no rects, so that a clearing
 * packet follows.
 */
#include "engine/transcode/subtitle_output.h"

#include <cstring>
#include <stdexcept>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

constexpr std::size_t kBufferSize = 1024 * 1024;
constexpr AVRational kMilliseconds{1, 1000};

}  // namespace

TSubtitleOutput::TSubtitleOutput(AVCodecContext* encoder, TSubtitleOutputSettings settings, TPacketSink sink)
    : encoder_(encoder), settings_(settings), sink_(std::move(sink)), packet_(av_packet_alloc()) {
    if (!encoder_ || !avcodec_is_open(encoder_))
        throw std::invalid_argument("TSubtitleOutput needs an opened subtitle encoder");
    if (!packet_) throw FFmpegException("Could not allocate a subtitle packet");
}

void TSubtitleOutput::Push(const AVSubtitle& subtitle, std::int64_t pts, AVRational inputTimeBase) {
    if (pts == AV_NOPTS_VALUE) {
        if (settings_.ExitOnError) throw FFmpegException("Subtitle packets must have a pts");
        TFFLogger::Instance().Log(settings_.Sender, llError, "Subtitle packets must have a pts");
        return;
    }
    if (buffer_.empty()) buffer_.resize(kBufferSize);

    // The encoder wants the display to start at the subtitle's own time stamp.
    AVSubtitle sub = subtitle;
    // Example: pts 90000 in 1/90000, start time 0 and a display delay of 500 ms give 1000000 +
    // 500000 = 1500000 microseconds.
    sub.pts = av_rescale_q(pts, inputTimeBase, PacketTimeBase()) - settings_.StartTime +
              av_rescale_q(sub.start_display_time, kMilliseconds, PacketTimeBase());
    // From here end_display_time holds the display length and the start is zero, so the first
    // packet sits exactly at sub.pts.
    sub.end_display_time -= sub.start_display_time;
    sub.start_display_time = 0;

    // DVB subtitles stay on screen until a second, empty subtitle clears them.
    const bool dvb = encoder_->codec_id == AV_CODEC_ID_DVB_SUBTITLE;
    for (int i = 0; i < (dvb ? 2 : 1); ++i) {
        if (i == 1) sub.num_rects = 0;
        const int size =
            avcodec_encode_subtitle(encoder_, buffer_.data(), static_cast<int>(buffer_.size()), &sub);
        if (size < 0) throw FFmpegException("Subtitle encoding failed");
        AVPacket* packet = packet_.get();
        if (av_new_packet(packet, size) < 0) throw FFmpegException("Subtitle encoding failed");
        std::memcpy(packet->data, buffer_.data(), size);
        const std::uint32_t shownFor = i == 0 ? sub.start_display_time : sub.end_display_time;
        packet->pts = sub.pts + av_rescale_q(shownFor, kMilliseconds, PacketTimeBase());
        packet->dts = packet->pts;
        if (i == 0) packet->duration = av_rescale_q(sub.end_display_time, kMilliseconds, PacketTimeBase());
        packet->flags |= AV_PKT_FLAG_KEY;
        sink_(packet);
        // After the sink returns, the packet's data is released and its fields are reset, so a
        // sink that keeps it must hold its own reference; the second DVB packet therefore carries
        // no duration.
        av_packet_unref(packet);
    }
}

}  // namespace zarvex
