/*
 * Writes one output stream's packets. InitFilters builds a chain of bitstream filters, each
 * started on the previous one's output parameters and time base. Write then pushes packets through
 * the chain stage by stage, with WriteFrom recursing into the next stage, until Interleave hands
 * them to the muxer. Each filter has a spare packet reused for its output. A failing filter is
 * reported and the packet skips it. Flush sends a null packet down the chain so each filter gives
 * out what it still holds.
 */
#include "engine/transcode/packet_writer.h"

#include <cstdio>
#include <new>
#include <utility>

#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {

TPacketWriter::TPacketWriter(AVFormatContext* output, AVStream* stream, std::string codecName,
                             bool exitOnError, const void* sender)
    : output_(output),
      stream_(stream),
      codecName_(std::move(codecName)),
      exitOnError_(exitOnError),
      sender_(sender) {}

// With exitOnError the message is thrown instead of logged.
void TPacketWriter::Report(const AVBitStreamFilter* filter, int code) {
    char text[256];
    std::snprintf(text, sizeof text, "%s failed for stream %d, codec %s", filter->name, stream_->index,
                  codecName_.c_str());
    const std::string message = ErrorText(text, code);
    if (exitOnError_) throw FFmpegException(message);
    TFFLogger::Instance().Log(sender_, llError, message);
}

// A filter that cannot take the parameters or options, or fails to initialise, is reported and
// left out, and the next filter is started on the same parameters. Arguments are parsed as
// key=value pairs joined by ':'. Only allocation failures throw.
void TPacketWriter::InitFilters(const TBitstreamFilterChain& chain, AVRational timeBase) {
    const AVCodecParameters* parameters = stream_->codecpar;
    for (const TBitstreamFilterEntry& entry : chain) {
        AVBSFContext* raw = nullptr;
        if (av_bsf_alloc(entry.Filter, &raw) < 0) throw std::bad_alloc();
        AVBSFContextPtr filter(raw);
        int result = avcodec_parameters_copy(filter->par_in, parameters);
        filter->time_base_in = timeBase;
        if (result >= 0 && !entry.Arguments.empty() && filter->priv_data) {
            AVDictionary* options = nullptr;
            result = av_dict_parse_string(&options, entry.Arguments.c_str(), "=", ":", 0);
            if (result >= 0) result = av_opt_set_dict2(filter->priv_data, &options, AV_OPT_SEARCH_CHILDREN);
            av_dict_free(&options);
        }
        if (result >= 0) result = av_bsf_init(filter.get());
        if (result < 0) {
            Report(entry.Filter, result);
            continue;
        }
        parameters = filter->par_out;
        timeBase = filter->time_base_out;
        filters_.push_back(std::move(filter));
        spare_.emplace_back(av_packet_alloc());
        if (!spare_.back()) throw std::bad_alloc();
    }
    // The stream's parameters change to the chain's output only when at least one filter was kept.
    if (parameters != stream_->codecpar) avcodec_parameters_copy(stream_->codecpar, parameters);
}

void TPacketWriter::Write(AVPacket* packet) {
    packet->stream_index = stream_->index;
    WriteFrom(0, packet);
}

// When stage equals the filter count, the packet goes to the muxer. A null packet flushes this
// stage and is then passed on, so the stages flush in order.
void TPacketWriter::WriteFrom(std::size_t stage, AVPacket* packet) {
    if (stage == filters_.size()) {
        Interleave(packet);
        return;
    }
    AVBSFContext* filter = filters_[stage].get();
    AVPacket* out = spare_[stage].get();
    // The filter takes a reference, so the unfiltered packet is still there if it fails.
    if (packet && av_packet_ref(out, packet) < 0) throw std::bad_alloc();
    int result = av_bsf_send_packet(filter, packet ? out : nullptr);
    if (result < 0) {
        av_packet_unref(out);
        Report(filter->filter, result);
        // On a refused send, the original packet goes past this filter unchanged.
        if (packet) WriteFrom(stage + 1, packet);
        return;
    }
    while ((result = av_bsf_receive_packet(filter, out)) >= 0) {
        out->stream_index = stream_->index;
        WriteFrom(stage + 1, out);
        av_packet_unref(out);
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
        Report(filter->filter, result);
        if (packet) WriteFrom(stage + 1, packet);
    }
    if (!packet) WriteFrom(stage + 1, nullptr);
}

void TPacketWriter::Flush() {
    if (!filters_.empty()) WriteFrom(0, nullptr);
}

void TPacketWriter::Interleave(AVPacket* packet) {
    if (!packet) return;
    // endTime_ is read here because the muxer blanks the packet below. A null packet, the end of a
    // flush, writes nothing.
    const std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (start != AV_NOPTS_VALUE) endTime_ = start + packet->duration;
    // The writer takes the packet's contents and leaves it blank.
    if (const int result = av_interleaved_write_frame(output_, packet); result < 0)
        throw FFmpegException(ErrorText("av_interleaved_write_frame()", result));
}

}  // namespace zarvex
