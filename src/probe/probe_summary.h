#pragma once

#include <cstdint>

#include "probe/av_probe.h"

namespace zarvex {

// The stream's media type as the probe counts it: an attached picture (cover art) is not a video
// source and counts as AVMEDIA_TYPE_UNKNOWN.
AVMediaType ProbeMediaType(const AVStream* stream);

// The demuxer's size when it knows one, else the size of the plain file the context names
// (-1 when that cannot be read), else the demuxer's own value.
std::int64_t ProbeFileSize(const AVFormatContext* context);

// Counts and first indexes per media type; all -1 for no context.
TProbeSummary Summarize(const AVFormatContext* context);

}  // namespace zarvex
