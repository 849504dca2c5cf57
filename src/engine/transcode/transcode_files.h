#pragma once

// The records a task keeps for its opened inputs and created outputs. The run preparation turns
// them into its stream tables; everything here is released with the task's files.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/options/option_state.h"
#include "engine/services/ff_ptr.h"

namespace zarvex {

struct TInputStream {
    // Made from the stream's codecpar with the generic decoder options copied; not opened. It was
    // allocated for NamedDecoder, else for the default decoder of the codec id (nullptr: none).
    AVCodecContextPtr Decoder;
    const AVCodec* NamedDecoder = nullptr;  // "vcodec"/"acodec"/"scodec" given for the input
    double TsScale = 0;                     // "itsscale"; 0: none
};

struct TInputFile {
    std::string FileName;  // UTF-8, as given
    AVFormatInputPtr Context;
    std::int64_t TsOffset = 0;  // microseconds, added to every time stamp read
    // The start position asked for ("ss"), on the task's time line: decoded frames before it are
    // never delivered, whether the seek landed early or failed. AV_NOPTS_VALUE: none asked.
    std::int64_t FirstTime = AV_NOPTS_VALUE;
    std::vector<TInputStream> Streams;  // one per stream of Context, same order
};

struct TOutputStream {
    AVStream* Stream = nullptr;  // owned by the output's context
    // The encoder's parameters (or, for stream copy, the few the copy keeps). The run
    // preparation opens it and fills Stream->codecpar from it.
    AVCodecContextPtr Encoder;
    const AVCodec* NamedEncoder = nullptr;  // chosen by name; nullptr: Encoder->codec, the format's choice
    bool StreamCopy = false;
    TBitstreamFilterChain BitstreamFilters;
};

struct TOutputFile {
    std::string FileName;  // UTF-8, as given
    AVFormatOutputPtr Context;
    std::array<int, kMaxStreams> StreamIds{};  // "streamid": container id by stream index; 0: default
    std::vector<TOutputStream> Streams;        // one per stream of Context, same order
    bool CreatedFile = false;                  // the file did not exist before this task opened it
};

}  // namespace zarvex
