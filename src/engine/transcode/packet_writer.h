#pragma once

// The writer of one output stream: its bitstream filters, then the muxer's interleaving writer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/options/option_state.h"
#include "engine/services/ff_ptr.h"

namespace zarvex {

class TPacketWriter {
public:
    // codecName: the encoder's name, "copy" for stream copy (it names the stream in messages).
    TPacketWriter(AVFormatContext* output, AVStream* stream, std::string codecName, bool exitOnError,
                  const void* sender);

    // Starts the chain on the stream's parameters (set them first) and passes the filtered
    // parameters on to the stream. A filter that refuses the stream is reported like a failed
    // packet and left out.
    void InitFilters(const TBitstreamFilterChain& chain, AVRational timeBase);

    // Writes a packet in the stream's time base (stream index set here). A failing filter is logged
    // ("%s failed for stream %d, codec %s: text") and the packet goes on unfiltered, unless "xerror"
    // makes it fatal. Write errors raise "av_interleaved_write_frame(): text".
    void Write(AVPacket* packet);
    // Whatever the filters still hold.
    void Flush();

    // End (presentation time plus duration) of the last packet written, stream time base;
    // AV_NOPTS_VALUE before the first.
    std::int64_t EndTime() const { return endTime_; }

private:
    void WriteFrom(std::size_t stage, AVPacket* packet);
    void Interleave(AVPacket* packet);
    void Report(const AVBitStreamFilter* filter, int code);

    AVFormatContext* output_;
    AVStream* stream_;
    std::string codecName_;
    bool exitOnError_;
    const void* sender_;
    std::vector<AVBSFContextPtr> filters_;
    std::vector<AVPacketPtr> spare_;  // one per filter, reused for its output
    std::int64_t endTime_ = AV_NOPTS_VALUE;
};

}  // namespace zarvex
