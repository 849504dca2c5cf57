// AUDIO STEP and subtitles. The audio step here is the simple form: decoded sound is converted to
// the encoder's format, framed and encoded, its time line starting where the first delivered
// samples lie. Volume ("vol"), drift handling ("async") and the exact audio time-stamp rules
// belong here and are not done yet.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/transcode_run.h"

namespace zarvex {

void TTranscodeRun::AudioOut(TOutputStreamState& out, TInputStreamState& in, const AVFrame* decoded) {
    if (!out.Audio) {
        out.Audio = std::make_unique<TAudioFeed>(out.Encoder);
        // Sound that starts after the picture keeps its place on the output's time line.
        const double seconds = static_cast<double>(in.Pts - State().StartTime) / AV_TIME_BASE;
        out.SyncPts = std::max<std::int64_t>(0, std::llrint(seconds * out.Encoder->sample_rate));
    }
    out.Audio->Push(decoded);
    while (out.Audio->Pop(audioFrame_.get(), false))
        EncodeAudio(out, audioFrame_.get());
}

void TTranscodeRun::DrainAudio(TOutputStreamState& out) {
    if (out.Audio) {
        while (out.Audio->Pop(audioFrame_.get(), true))
            EncodeAudio(out, audioFrame_.get());
    }
    EncodeAudio(out, nullptr);
}

void TTranscodeRun::EncodeAudio(TOutputStreamState& out, const AVFrame* samples) {
    AVCodecContext* encoder = out.Encoder;
    AVFrame* frame = const_cast<AVFrame*>(samples);
    if (frame) frame->pts = out.SyncPts;
    if (avcodec_send_frame(encoder, frame) < 0) throw FFmpegException("Audio encoding failed");
    if (frame) {
        out.SyncPts += frame->nb_samples;
        ++out.FrameNumber;
    }
    AVPacket* packet = outPacket_.get();
    int result = 0;
    while ((result = avcodec_receive_packet(encoder, packet)) >= 0) {
        counters_.AudioBytes += packet->size;
        av_packet_rescale_ts(packet, encoder->time_base, out.Stream->time_base);
        out.Writer->Write(packet);
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) throw FFmpegException("Audio encoding failed");
}

void TTranscodeRun::SubtitleOut(TOutputStreamState& out, TInputStreamState& in, const AVSubtitle& source) {
    const TOptionState& state = State();
    if (source.pts == AV_NOPTS_VALUE) {
        if (state.ExitOnError) throw FFmpegException("Subtitle packets must have a pts");
        TFFLogger::Instance().Log(sender_, llError, "Subtitle packets must have a pts");
        return;
    }
    if (subtitleBuffer_.empty()) subtitleBuffer_.resize(1024 * 1024);
    AVCodecContext* encoder = out.Encoder;
    // DVB subtitles take a second packet that clears the screen.
    const int packets = encoder->codec_id == AV_CODEC_ID_DVB_SUBTITLE ? 2 : 1;
    AVSubtitle subtitle = source;
    const std::int64_t time = in.Pts - state.StartTime + std::int64_t{source.start_display_time} * 1000;
    subtitle.end_display_time -= subtitle.start_display_time;
    subtitle.start_display_time = 0;
    subtitle.pts = time;
    for (int i = 0; i < packets; ++i) {
        if (i == 1) subtitle.num_rects = 0;
        const int size = avcodec_encode_subtitle(encoder, subtitleBuffer_.data(),
                                                 static_cast<int>(subtitleBuffer_.size()), &subtitle);
        if (size < 0) throw FFmpegException("Subtitle encoding failed");
        AVPacket* packet = outPacket_.get();
        av_packet_unref(packet);
        if (av_new_packet(packet, size) < 0) throw std::bad_alloc();
        std::memcpy(packet->data, subtitleBuffer_.data(), static_cast<std::size_t>(size));
        const AVRational base = out.Stream->time_base;
        packet->pts = av_rescale_q(time, AV_TIME_BASE_Q, base);
        if (packets == 2)
            packet->pts += av_rescale_q(i == 0 ? subtitle.start_display_time : subtitle.end_display_time,
                                        {1, 1000}, base);
        packet->dts = packet->pts;
        packet->duration = av_rescale_q(subtitle.end_display_time, {1, 1000}, base);
        out.Writer->Write(packet);
        ++out.FrameNumber;
    }
}

}  // namespace zarvex
