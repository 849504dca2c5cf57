// The packet loop: which input to read next, time-stamp repair and cuts, decoding, stream copy,
// and the end of the run (decoders flushed, encoders drained, trailers).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <thread>

#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/text_functions.h"
#include "engine/transcode/transcode_run.h"

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

namespace {

// AV_NOPTS_VALUE is the libraries' mark for a missing time stamp. Every test in this file for
// whether a time is known goes through here.
bool IsSet(std::int64_t time) {
    return time != AV_NOPTS_VALUE;
}

// Microseconds per frame from the stream's rate; 0 when it has none.
std::int64_t FramePeriod(const AVStream* stream, int repeat = 0) {
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return 0;
    return std::llround(AV_TIME_BASE / av_q2d(rate) * (1.0 + repeat * 0.5));
}

// Gives the cap on frames written to one output stream of the given kind. Any type other than
// video, audio and subtitle uses the data limit.
int FrameLimit(const TOptionState& state, AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            return state.MaxVideoFrames;
        case AVMEDIA_TYPE_AUDIO:
            return state.MaxAudioFrames;
        case AVMEDIA_TYPE_SUBTITLE:
            return state.MaxSubtitleFrames;
        default:
            return state.MaxDataFrames;
    }
}

}  // namespace

// The order is needed. Prepare sets up the tables and codecs before any packet. After the loop,
// each decoding input gets a null packet, which flushes its decoder and then drains the encoders
// fed from it. Only then are the bitstream filters flushed and the trailers written. Returns false
// when the run ended by a stop request.
bool TTranscodeRun::Run() {
    Prepare();
    startTime_ = av_gettime_relative();
    lastReport_ = startTime_;
    Loop();
    for (TInputStreamState& in : inputStreams_) {
        if (in.DecodingNeeded) OutputPacket(in, nullptr);
    }
    WriteTrailers();
    Report(true, -1);
    CloseCodecs();
    return !control_.StopRequested();
}

// Measures how far an output stream has got, in seconds. It uses the audio path's own clock if
// there is one. Otherwise an encoded stream uses SyncPts in the encoder's time base, and other
// streams use the end of the last written packet in the stream's time base. Before the first
// packet it gives 0.
double TTranscodeRun::OutputSeconds(const TOutputStreamState& out) const {
    if (out.Audio) return out.Audio->NextTime();
    if (out.EncodingNeeded) return static_cast<double>(out.SyncPts) * av_q2d(out.Encoder->time_base);
    const std::int64_t end = out.Writer ? out.Writer->EndTime() : AV_NOPTS_VALUE;
    return IsSet(end) ? static_cast<double>(end) * av_q2d(out.Stream->time_base) : 0.0;
}

// Picks the file to read next: the one feeding the output that lags most. With InputSync the lag
// is measured by the input stream's Pts (microseconds), otherwise by OutputSeconds. Streams past
// the recording time, and files marked in noPacket, are skipped entirely. Ended files are left out
// of the choice but still checked against the frame limit. Returns -1 when no file can be chosen.
int TTranscodeRun::ChooseInput(const std::vector<char>& noPacket, const std::vector<char>& ended) const {
    const TOptionState& state = State();
    int chosen = -1;
    // 1e100 means no candidate yet; any real time is smaller.
    double smallestInput = 1e100;
    double smallestOutput = 1e100;
    for (const TOutputStreamState& out : outputStreams_) {
        const TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
        const auto file = static_cast<std::size_t>(in.FileIndex);
        if (in.PastRecordingTime || noPacket[file]) continue;
        if (!ended[file]) {
            const double inputTime = static_cast<double>(in.Pts);
            const double outputTime = OutputSeconds(out);
            if (state.InputSync && inputTime < smallestInput) {
                smallestInput = inputTime;
                chosen = in.FileIndex;
            }
            if (!state.InputSync && outputTime < smallestOutput) {
                smallestOutput = outputTime;
                chosen = in.FileIndex;
            }
        }
        // A single output stream at its frame limit makes the whole choice -1, which Loop treats
        // as the end of reading.
        if (out.FrameNumber >= FrameLimit(state, out.Stream->codecpar->codec_type)) return -1;
    }
    return chosen;
}

// Reads one packet per turn from the file ChooseInput picks. It stops on a stop request, when no
// input can be read, when the size limit is passed, or, with Shortest, when the first input ends.
// noPacket and ended are indexed by input file. noPacketCount counts EAGAIN answers since the last
// packet read.
void TTranscodeRun::Loop() {
    const TOptionState& state = State();
    std::vector<char> noPacket(inputs_.size(), 0);
    std::vector<char> ended(inputs_.size(), 0);
    // Per input, the end of the furthest packet read on the file's own time line (microseconds).
    std::vector<std::int64_t> reached(inputs_.size(), AV_NOPTS_VALUE);
    int noPacketCount = 0;
    AVPacket* packet = packet_.get();
    while (control_.Proceed()) {
        const int file = ChooseInput(noPacket, ended);
        if (file < 0) {
            // A -1 with no EAGAIN since the last packet means every input has ended or a limit was
            // reached.
            if (noPacketCount == 0) break;
            // Some input had nothing yet (a live source): wait a little and ask all of them again.
            std::fill(noPacket.begin(), noPacket.end(), 0);
            noPacketCount = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Only the first output file's written size is compared with the limit.
        if (state.FileSizeLimit > 0) {
            AVIOContext* pb = outputs_.front()->Context->pb;
            if (pb && avio_tell(pb) > state.FileSizeLimit) break;
        }
        TInputFile& input = inputs_[static_cast<std::size_t>(file)];
        // The same packet_ is reused on every turn; it is unreferenced after HandlePacket.
        const int result = av_read_frame(input.Context.get(), packet);
        if (result == AVERROR(EAGAIN)) {
            noPacket[static_cast<std::size_t>(file)] = 1;
            ++noPacketCount;
            continue;
        }
        // Any read error marks only this file ended. The others go on, unless Shortest ends the
        // loop at the first one.
        if (result < 0) {
            // A damaged or cut file ends here too, but says so.
            if (result != AVERROR_EOF) {
                TFFLogger::Instance().Log(sender_, llError, ErrorText(input.FileName, result));
            } else {
                ReportShortInput(input, reached[static_cast<std::size_t>(file)]);
            }
            ended[static_cast<std::size_t>(file)] = 1;
            if (state.Shortest) break;
            continue;
        }
        // A packet from any file clears every EAGAIN mark, so files that were waiting are asked
        // again on the next turn.
        std::fill(noPacket.begin(), noPacket.end(), 0);
        noPacketCount = 0;
        // reached uses the raw packet time, before HandlePacket applies offsets and scales, so it
        // stays on the file's own time line, the one the container duration uses. Example: pts 900
        // plus duration 100 in a 1/1000 base gives 1000000 µs.
        if (packet->stream_index < static_cast<int>(input.Context->nb_streams)) {
            const std::int64_t time = IsSet(packet->pts) ? packet->pts : packet->dts;
            if (IsSet(time)) {
                const AVRational base = input.Context->streams[packet->stream_index]->time_base;
                std::int64_t& furthest = reached[static_cast<std::size_t>(file)];
                // An unset value compares as INT64_MIN, so the first timed packet always sets it.
                furthest = std::max(IsSet(furthest) ? furthest : INT64_MIN,
                                    av_rescale_q(time + packet->duration, base, AV_TIME_BASE_Q));
            }
        }
        if (state.PacketDump && packet->stream_index < static_cast<int>(input.Context->nb_streams))
            av_pkt_dump_log2(nullptr, AV_LOG_DEBUG, packet, state.HexDump,
                             input.Context->streams[packet->stream_index]);
        // HandlePacket may change the packet's times. Anything it keeps is its own reference, so
        // the unref here frees the packet for the next read.
        HandlePacket(file, packet);
        av_packet_unref(packet);

        const std::int64_t now = av_gettime_relative();
        // Progress is reported at most once per progressInterval_, in the microseconds
        // av_gettime_relative uses.
        if (now - lastReport_ > progressInterval_) {
            lastReport_ = now;
            Report(false, file);
        }
    }
}

// Called on AVERROR_EOF. Example: duration 60 s and start 0 give a margin of max(1 s, 3 s) = 3 s,
// so an end before 57 s is reported. For a 10 s file the margin stays 1 s. The text goes both to
// the log and to warnings_.
void TTranscodeRun::ReportShortInput(const TInputFile& input, std::int64_t reached) {
    // The demuxers end a cut file like a whole one; its stated duration tells the difference.
    const AVFormatContext* context = input.Context.get();
    if (!IsSet(reached) || context->duration == AV_NOPTS_VALUE || context->duration <= 0) return;
    const std::int64_t start = IsSet(context->start_time) ? context->start_time : 0;
    const std::int64_t margin = std::max<std::int64_t>(AV_TIME_BASE, context->duration / 20);
    if (reached >= start + context->duration - margin) return;
    const std::string text = input.FileName + ": End of file at " + TimeText(reached - start) + " of " +
                             TimeText(context->duration) + " (the file is incomplete)";
    TFFLogger::Instance().Log(sender_, llError, text);
    warnings_.push_back(text);
}

// The steps run in order: the file offset, then the scale, then the discontinuity repair, then the
// recording-time cut, then decoding or copying. The repair and the cut therefore see the adjusted
// times.
void TTranscodeRun::HandlePacket(int fileIndex, AVPacket* packet) {
    const TOptionState& state = State();
    TInputFile& input = inputs_[static_cast<std::size_t>(fileIndex)];
    // Streams that appeared during the run have no record.
    if (packet->stream_index >= streamCount_[static_cast<std::size_t>(fileIndex)]) return;
    TInputStreamState& in = inputStreams_[static_cast<std::size_t>(
        firstStream_[static_cast<std::size_t>(fileIndex)] + packet->stream_index)];
    if (in.Discard) return;

    const AVRational base = in.Stream->time_base;
    // TsOffset is kept in microseconds for the whole file and rescaled to each stream's base here.
    const std::int64_t offset = av_rescale_q(input.TsOffset, AV_TIME_BASE_Q, base);
    if (IsSet(packet->dts)) packet->dts += offset;
    if (IsSet(packet->pts)) packet->pts += offset;
    // A scale of 0 means none. The scale is applied after the offset, so the offset is scaled too.
    if (const double scale = input.Streams[static_cast<std::size_t>(packet->stream_index)].TsScale;
        scale != 0) {
        if (IsSet(packet->dts))
            packet->dts = static_cast<std::int64_t>(static_cast<double>(packet->dts) * scale);
        if (IsSet(packet->pts))
            packet->pts = static_cast<std::int64_t>(static_cast<double>(packet->pts) * scale);
    }

    // Formats with discontinuous time stamps (MPEG-TS) may jump; the jump is taken out of the offset.
    if (IsSet(packet->dts) && IsSet(in.NextDts) && (input.Context->iformat->flags & AVFMT_TS_DISCONT) &&
        !state.CopyTimestamps) {
        // Example with a threshold of 10: NextDts at 5 s and a packet at 100 s give a delta of 95
        // s. That is over 10 s, so TsOffset drops by 95 s and the packet moves back to about 5 s.
        // A dts more than 1 µs behind in.Dts also counts as a jump.
        const std::int64_t dts = av_rescale_q(packet->dts, base, AV_TIME_BASE_Q);
        const std::int64_t delta = dts - in.NextDts;
        if (static_cast<double>(std::llabs(delta)) > state.DtsDeltaThreshold * AV_TIME_BASE ||
            dts + 1 < in.Dts) {
            input.TsOffset -= delta;
            if (state.Verbosity >= 3)
                TFFLogger::Instance().LogFmt(sender_, llVerbose,
                                             "timestamp discontinuity %" PRId64 ", new offset= %" PRId64,
                                             delta, input.TsOffset);
            // This packet was already shifted by the old offset, so it is moved by the delta
            // directly.
            const std::int64_t shift = av_rescale_q(delta, AV_TIME_BASE_Q, base);
            packet->dts -= shift;
            if (IsSet(packet->pts)) packet->pts -= shift;
        }
    }

    // RecordingTime counts from StartTime, so the cut is at their sum. Past it, the packet is
    // dropped and ChooseInput no longer picks this file for the stream's outputs.
    if (state.RecordingTime != INT64_MAX && IsSet(packet->pts) &&
        av_compare_ts(packet->pts, base, state.RecordingTime + state.StartTime, AV_TIME_BASE_Q) >= 0) {
        in.PastRecordingTime = true;
        return;
    }
    // A failed decode loses only this packet unless ExitOnError is set; otherwise it is only
    // logged.
    if (OutputPacket(in, packet) < 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Error while decoding stream #%d.%d (%s)", in.FileIndex,
                      in.StreamIndex, MediaTypeName(in.Stream->codecpar->codec_type).c_str());
        if (state.ExitOnError) throw FFmpegException(text);
        if (state.Verbosity >= 0) TFFLogger::Instance().Log(sender_, llVerbose, text);
    }
}

// A time in microseconds is deliverable from StartTime on, and also from the file's FirstTime on
// when that is set.
bool TTranscodeRun::Deliverable(const TInputStreamState& in, std::int64_t time) const {
    const std::int64_t first = inputs_[static_cast<std::size_t>(in.FileIndex)].FirstTime;
    return time >= State().StartTime && (!IsSet(first) || time >= first);
}

// Keeps in.Dts and in.NextDts in microseconds. Dts takes the packet's dts when it has one,
// otherwise the prediction from the previous packet. A null packet flushes the decoder and drains
// the encoders fed by this stream. Stream copies of a real packet are written whatever the decode
// result.
int TTranscodeRun::OutputPacket(TInputStreamState& in, AVPacket* packet) {
    const AVRational base = in.Stream->time_base;
    // The first call seeds the prediction from the start value that StartTimeStamps set.
    if (!IsSet(in.NextDts)) in.NextDts = in.Dts;
    if (packet && IsSet(packet->dts)) in.Dts = in.NextDts = av_rescale_q(packet->dts, base, AV_TIME_BASE_Q);

    int result = 0;
    // An empty packet would read as the end of the stream.
    const bool decode = in.DecodingNeeded && (!packet || packet->size > 0);
    if (decode) {
        switch (in.Stream->codecpar->codec_type) {
            case AVMEDIA_TYPE_VIDEO:
                result = DecodeVideo(in, packet);
                break;
            case AVMEDIA_TYPE_AUDIO:
                result = DecodeAudio(in, packet);
                break;
            case AVMEDIA_TYPE_SUBTITLE:
                result = DecodeSubtitle(in, packet);
                break;
            default:
                result = -1;
                break;
        }
    }

    // Gives the stream's table index, which is what each output's Source holds.
    const int index = static_cast<int>(&in - inputStreams_.data());
    if (!packet) {
        DrainEncoders(index);
        return result;
    }
    for (TOutputStreamState& out : outputStreams_) {
        if (out.Source == index && !out.EncodingNeeded) CopyPacket(out, in, packet);
    }
    // The next dts is predicted from the packet duration. Failing that, it uses one frame period
    // for video, or one codec frame of samples for audio. Example: frame_size 1024 at 48000 Hz
    // gives 1024*1000000/48000 = 21333 µs.
    std::int64_t duration = packet->duration > 0 ? av_rescale_q(packet->duration, base, AV_TIME_BASE_Q) : 0;
    if (duration == 0 && in.Stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        duration = FramePeriod(in.Stream);
    if (duration == 0 && in.Stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        in.Stream->codecpar->sample_rate > 0)
        duration = static_cast<std::int64_t>(in.Stream->codecpar->frame_size) * AV_TIME_BASE /
                   in.Stream->codecpar->sample_rate;
    in.NextDts = in.Dts + duration;
    return result;
}

// A null packet puts the decoder into draining, and the loop then takes out every remaining frame.
// AVERROR_EOF on sending is accepted because the decoder answers a repeated flush that way. A
// frame without a time takes the prediction from the previous frame's duration.
int TTranscodeRun::DecodeVideo(TInputStreamState& in, const AVPacket* packet) {
    AVCodecContext* decoder = in.Decoder;
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF) return -1;
    AVFrame* frame = decoded_.get();
    const AVRational base = in.Stream->time_base;
    while ((result = avcodec_receive_frame(decoder, frame)) >= 0) {
        const std::int64_t time = frame->best_effort_timestamp;
        if (IsSet(time)) {
            in.Pts = av_rescale_q(time, base, AV_TIME_BASE_Q);
        } else if (IsSet(in.NextPts)) {
            in.Pts = in.NextPts;
        }
        std::int64_t duration =
            frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, base, AV_TIME_BASE_Q) : 0;
        // repeat_pict lengthens the frame period by half-frames.
        if (duration == 0) duration = FramePeriod(in.Stream, frame->repeat_pict);
        in.NextPts = in.Pts + duration;
        in.Quality = frame->quality;
        DeliverVideo(in, frame);
        av_frame_unref(frame);
    }
    // EAGAIN (more input needed) and EOF (fully drained) both end the receive loop without error.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : -1;
}

// Works like DecodeVideo, but the next pts is the current one plus the frame's sample count.
// Example: 1024 samples at 44100 Hz add 23219 µs. Frames before the start are decoded but not
// delivered.
int TTranscodeRun::DecodeAudio(TInputStreamState& in, const AVPacket* packet) {
    AVCodecContext* decoder = in.Decoder;
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF) return -1;
    AVFrame* frame = decoded_.get();
    const AVRational base = in.Stream->time_base;
    while ((result = avcodec_receive_frame(decoder, frame)) >= 0) {
        if (IsSet(frame->best_effort_timestamp)) {
            in.Pts = av_rescale_q(frame->best_effort_timestamp, base, AV_TIME_BASE_Q);
        } else if (IsSet(in.NextPts)) {
            in.Pts = in.NextPts;
        }
        if (frame->sample_rate > 0)
            in.NextPts = in.Pts + std::int64_t{frame->nb_samples} * AV_TIME_BASE / frame->sample_rate;
        if (Deliverable(in, in.Pts)) DeliverAudio(in, frame);
        av_frame_unref(frame);
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : -1;
}

// Uses the one-call subtitle API. outPacket_ is shared with CopyPacket, so it is unreferenced
// before use. With a null packet the decoder gets that blank packet, which flushes it.
int TTranscodeRun::DecodeSubtitle(TInputStreamState& in, const AVPacket* packet) {
    AVPacket* input = outPacket_.get();
    av_packet_unref(input);
    if (packet && av_packet_ref(input, packet) < 0) return -1;
    AVSubtitleHolder decoded;
    AVSubtitle& subtitle = decoded.Value;
    int got = 0;
    const int result = avcodec_decode_subtitle2(in.Decoder, &subtitle, &got, input);
    av_packet_unref(input);
    if (result < 0) return -1;
    if (!got) return 0;
    // The output refuses a subtitle without a time of its own (a flush, or a packet without pts).
    const std::int64_t pts = packet && IsSet(packet->pts)
                                 ? av_rescale_q(packet->pts, in.Stream->time_base, AV_TIME_BASE_Q)
                                 : AV_NOPTS_VALUE;
    // Without a pts, the last known in.Pts decides delivery, but the subtitle goes out with no
    // time of its own.
    if (IsSet(pts)) in.Pts = pts;
    if (Deliverable(in, in.Pts)) DeliverSubtitle(in, subtitle, pts);
    return 0;
}

// Times are rescaled from the input stream's base to the output's, then moved back by StartTime
// less the output's TimeOffset. Example: StartTime 10 s, TimeOffset 0 and output base 1/1000 give
// start = 10000, so a packet at 12 s goes out with pts 2000.
void TTranscodeRun::CopyPacket(TOutputStreamState& out, TInputStreamState& in, const AVPacket* packet) {
    const TOptionState& state = State();
    // Copying starts at a key frame at or after the start, so nothing before it leaks out.
    if (!Deliverable(in, in.Dts)) return;
    // FrameNumber 0 means nothing has been written to this output yet. After the first packet,
    // non-key packets pass.
    if (out.FrameNumber == 0 && !(packet->flags & AV_PKT_FLAG_KEY) && !state.CopyInitialNonKeyFrames) return;

    const AVRational from = in.Stream->time_base;
    const AVRational to = out.Stream->time_base;
    const std::int64_t start = av_rescale_q(state.StartTime - out.TimeOffset, AV_TIME_BASE_Q, to);
    AVPacket* copy = outPacket_.get();
    av_packet_unref(copy);
    if (av_packet_ref(copy, packet) < 0) throw FFmpegException("Not enough memory");
    copy->pts = IsSet(packet->pts) ? av_rescale_q(packet->pts, from, to) - start : AV_NOPTS_VALUE;
    // A packet without a dts gets the predicted in.Dts instead.
    copy->dts = (IsSet(packet->dts) ? av_rescale_q(packet->dts, from, to)
                                    : av_rescale_q(in.Dts, AV_TIME_BASE_Q, to)) -
                start;
    copy->duration = av_rescale_q(packet->duration, from, to);
    if (out.Stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
        counters_.AudioBytes += copy->size;
    } else if (out.Stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        counters_.VideoBytes += copy->size;
        ++out.SyncPts;
    }
    // Write sets the stream index and may pass the packet through bitstream filters before the
    // muxer takes its contents.
    out.Writer->Write(copy);
    ++out.FrameNumber;
}

// Called once per decoding input when its null packet arrives. For video, held frames go out
// first, then a null frame starts the encoder draining and the remaining packets are collected.
// Audio drains through its own path. Other kinds need nothing.
void TTranscodeRun::DrainEncoders(int inputIndex) {
    for (TOutputStreamState& out : outputStreams_) {
        if (out.Source != inputIndex || !out.EncodingNeeded) continue;
        switch (out.Encoder->codec_type) {
            case AVMEDIA_TYPE_VIDEO:
                FlushHeld(out);
                if (avcodec_send_frame(out.Encoder, nullptr) < 0)
                    throw FFmpegException("Video encoding failed");
                ReceiveVideoPackets(out);
                break;
            case AVMEDIA_TYPE_AUDIO:
                if (out.Audio) out.Audio->Drain();
                break;
            default:
                break;
        }
    }
}

// Every stream's bitstream filters are flushed before any trailer is written. A failed trailer
// throws, and the files after it get none.
void TTranscodeRun::WriteTrailers() {
    for (TOutputStreamState& out : outputStreams_)
        out.Writer->Flush();
    for (const auto& file : outputs_) {
        if (const int result = av_write_trailer(file->Context.get()); result < 0)
            throw FFmpegException(ErrorText("av_write_trailer()", result));
    }
}

}  // namespace zarvex
