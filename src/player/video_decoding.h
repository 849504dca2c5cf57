#pragma once

#include <functional>

#include "engine/services/ff_ptr.h"
#include "engine/transcode/video_filter_graph.h"
#include "player/timestamp_choice.h"

namespace zarvex {

class TPacketQueue;

// What the video thread gets next.
enum class TVideoStep {
    Picture,    // a picture is ready
    Flushed,    // the queue's flush marker: the decoder dropped what it held
    EndMarker,  // the end marker: the decoder gives up its delayed pictures
    Ended,      // the queue was aborted, or no picture can be made: the thread ends
};

// Decodes a video stream's packets (send/receive) and passes each picture the skip rule lets
// through a small filter graph that makes planar YUV 4:2:0 of it (the graph inserts the conversion;
// it is rebuilt when the decoder's size or format changes). Each picture carries the chosen time
// stamp (microseconds on the stream's time line; AV_NOPTS_VALUE when the stream has none for it),
// its byte position and sample aspect.
class TVideoDecoding {
public:
    // logSender: who logged messages come from.
    TVideoDecoding(AVCodecContext& decoder, AVRational timeBase, const void* logSender);

    // Blocks for packets. take() is asked for each decoded picture whether it is wanted (the skip
    // factor); unwanted ones are dropped before filtering.
    TVideoStep Next(TPacketQueue& queue, const std::function<bool()>& take, AVFrame& picture);

    // Every picture of the stream up to the end marker has come out.
    bool Drained() const { return drained_; }

private:
    // A decoded picture into the graph, built or rebuilt for it first; raises FFmpegException when
    // no graph can take it.
    void Filter(AVFrame& decoded);

    AVCodecContext& decoder_;
    AVRational timeBase_;
    const void* logSender_;
    TTimestampChoice stamps_;
    TVideoFilterGraph graph_;
    bool graphReady_ = false;
    AVFramePtr decoded_;
    bool draining_ = false;
    bool drained_ = false;
};

}  // namespace zarvex
