// Audio and subtitle outputs of a run: each encoded output stream gets its output object once the
// encoders are open, decoded sound and subtitles are handed to them, and their packets go through
// the stream's writer.
#include <algorithm>

#include "engine/transcode/transcode_run.h"

namespace zarvex {

TPacketSink TTranscodeRun::SinkOf(TOutputStreamState& out, AVRational packetTimeBase) {
    // By table index: the table is complete before any sink exists, but an index stays honest even
    // if that changes.
    const bool audio = out.Encoder->codec_type == AVMEDIA_TYPE_AUDIO;
    return [this, index = static_cast<std::size_t>(out.TableIndex), packetTimeBase, audio](AVPacket* packet) {
        TOutputStreamState& stream = outputStreams_[index];
        av_packet_rescale_ts(packet, packetTimeBase, stream.Stream->time_base);
        if (audio) counters_.AudioBytes += packet->size;
        ++stream.FrameNumber;
        stream.Writer->Write(packet);
    };
}

void TTranscodeRun::StartAudioAndSubtitles() {
    const TOptionState& state = State();
    for (TOutputStreamState& out : outputStreams_) {
        if (!out.EncodingNeeded) continue;
        TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
        if (out.Encoder->codec_type == AVMEDIA_TYPE_AUDIO) {
            // A file that starts later holds the priming and then silence up to the first sample.
            std::int64_t leadIn = -1;
            if (out.TimeOffset > 0) {
                const std::int64_t start = av_rescale(out.TimeOffset, out.Encoder->sample_rate, AV_TIME_BASE);
                leadIn = std::max<std::int64_t>(0, start - out.Encoder->initial_padding);
            }
            const TAudioOutputSettings settings{state.AudioSync, state.AudioDriftThreshold,
                                                state.Verbosity, state.ExitOnError,
                                                sender_,         leadIn};
            out.Audio =
                std::make_unique<TAudioOutput>(out.Encoder, settings, SinkOf(out, out.Encoder->time_base));
            // One conversion per decoded frame, whatever the number of outputs it feeds.
            if (!in.Samples) in.Samples = std::make_unique<TS16Converter>(state.Volume);
        } else if (out.Encoder->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            const TSubtitleOutputSettings settings{state.ExitOnError, state.StartTime - out.TimeOffset,
                                                   sender_};
            out.Subtitles = std::make_unique<TSubtitleOutput>(out.Encoder, settings,
                                                              SinkOf(out, TSubtitleOutput::PacketTimeBase()));
        }
    }
}

void TTranscodeRun::DeliverAudio(TInputStreamState& in, const AVFrame* decoded) {
    if (!in.Samples) return;
    const TS16Samples samples = in.Samples->Convert(*decoded);
    const int index = static_cast<int>(&in - inputStreams_.data());
    for (TOutputStreamState& out : outputStreams_) {
        if (out.Source != index || !out.Audio) continue;
        const double syncIpts =
            static_cast<double>(in.Pts - State().StartTime + out.TimeOffset) / AV_TIME_BASE;
        out.Audio->Push(samples, syncIpts, in.AtStart);
    }
}

void TTranscodeRun::DeliverSubtitle(TInputStreamState& in, const AVSubtitle& subtitle, std::int64_t pts) {
    const int index = static_cast<int>(&in - inputStreams_.data());
    for (TOutputStreamState& out : outputStreams_) {
        if (out.Source == index && out.Subtitles) out.Subtitles->Push(subtitle, pts, AV_TIME_BASE_Q);
    }
}

}  // namespace zarvex
