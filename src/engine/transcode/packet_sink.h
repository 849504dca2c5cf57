#pragma once

#include <functional>

extern "C" {
#include <libavcodec/packet.h>
}

namespace zarvex {

// Receives each encoded packet of one output stream, its stream index not set. The sink may take
// the packet's reference (av_interleaved_write_frame does); whatever is left is released after it
// returns.
using TPacketSink = std::function<void(AVPacket*)>;

}  // namespace zarvex
