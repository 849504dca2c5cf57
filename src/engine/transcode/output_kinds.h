#pragma once

#include <vector>

#include "engine/options/option_state.h"
#include "engine/transcode/transcode_files.h"

namespace zarvex {

struct TWantedKinds {
    bool Video = false;
    bool Audio = false;
    bool Subtitle = false;
};

// The streams a new output file gets. Video and audio: when copied, when a codec is named, or when
// the format has a default codec of the kind; subtitles only when copied or a codec is named (a
// format's default subtitle encoder usually cannot take the input's subtitles). A kind that no
// input (only the first one when joining) has is dropped; cover art is no video, streams the
// input discards do not count. "vn", "an" and "sn" drop their kinds.
TWantedKinds WantedKinds(const AVOutputFormat* format, const TOptionState& state,
                         const std::vector<TInputFile>& inputs, bool join);

}  // namespace zarvex
