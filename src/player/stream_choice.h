#pragma once

#include "engine/services/ff_ptr.h"

namespace zarvex {

struct TChosenStreams {
    int Video = -1;
    int Audio = -1;
    int Subtitle = -1;
    bool operator==(const TChosenStreams&) const = default;
};

// The stream of each kind the player plays: the libraries' best stream of that kind (the one with
// the most frames seen while the streams were analysed; the first one of equal ones). Cover art is
// no video. Disabled video also leaves subtitles out.
TChosenStreams ChooseStreams(AVFormatContext& context, bool disableVideo, bool disableAudio);

}  // namespace zarvex
