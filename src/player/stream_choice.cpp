#include "player/stream_choice.h"

#include "probe/probe_summary.h"

namespace zarvex {

namespace {

int Choose(AVFormatContext& context, AVMediaType kind) {
    int first = -1;
    for (unsigned i = 0; i < context.nb_streams && first < 0; ++i) {
        if (ProbeMediaType(context.streams[i]) == kind) first = static_cast<int>(i);
    }
    if (first < 0) return -1;
    const int best = av_find_best_stream(&context, kind, -1, -1, nullptr, 0);
    // The libraries may rank an attached picture first when it is the only picture they know.
    if (best < 0 || ProbeMediaType(context.streams[best]) != kind) return first;
    return best;
}

}  // namespace

TChosenStreams ChooseStreams(AVFormatContext& context, bool disableVideo, bool disableAudio) {
    TChosenStreams chosen;
    if (!disableVideo) {
        chosen.Video = Choose(context, AVMEDIA_TYPE_VIDEO);
        chosen.Subtitle = Choose(context, AVMEDIA_TYPE_SUBTITLE);
    }
    if (!disableAudio) chosen.Audio = Choose(context, AVMEDIA_TYPE_AUDIO);
    return chosen;
}

}  // namespace zarvex
