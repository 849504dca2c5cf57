/*
 * Moves the one-shot option fields out of a TOptionState into the settings of one input, output or
 * stream. Each field is reset to its default as it is taken, so the next file or stream starts
 * clean. std::exchange returns the old value and stores the default in a single step. Fields these
 * functions do not touch persist across files.
 */
#include "engine/options/option_state.h"

#include <utility>

namespace zarvex {

TInputSettings TakeInputSettings(TOptionState& state) {
    TInputSettings taken;
    // FormatName is taken by both inputs and outputs, so a forced format applies only to whichever
    // is opened next.
    taken.FormatName = std::exchange(state.FormatName, {});
    taken.StartTime = std::exchange(state.StartTime, 0);
    taken.ProgramId = std::exchange(state.ProgramId, 0);
    taken.VideoChannel = std::exchange(state.VideoChannel, 0);
    taken.VideoCodecName = std::exchange(state.VideoCodecName, {});
    taken.AudioCodecName = std::exchange(state.AudioCodecName, {});
    taken.SubtitleCodecName = std::exchange(state.SubtitleCodecName, {});
    // The scales go back to all zeros, which the field marks as "none".
    taken.TsScale = std::exchange(state.InputTsScale, {});
    return taken;
}

TOutputSettings TakeOutputSettings(TOptionState& state) {
    TOutputSettings taken;
    taken.FormatName = std::exchange(state.FormatName, {});
    taken.Metadata = std::exchange(state.Metadata, {});
    taken.StreamIds = std::exchange(state.StreamIds, {});
    return taken;
}

TStreamSettings TakeStreamSettings(TOptionState& state, AVMediaType type) {
    TStreamSettings taken;
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            // Creating a stream clears the kind's disabled flag, so "vn", "an" or "sn" has to be
            // given again to disable a later stream.
            state.VideoDisabled = false;
            taken.CodecName = std::exchange(state.VideoCodecName, {});
            taken.StreamCopy = std::exchange(state.VideoStreamCopy, false);
            taken.PixelFormat = std::exchange(state.PixelFormat, AV_PIX_FMT_NONE);
            taken.BitstreamFilters = std::exchange(state.VideoBitstreamFilters, {});
            break;
        case AVMEDIA_TYPE_AUDIO:
            state.AudioDisabled = false;
            taken.CodecName = std::exchange(state.AudioCodecName, {});
            taken.StreamCopy = std::exchange(state.AudioStreamCopy, false);
            taken.BitstreamFilters = std::exchange(state.AudioBitstreamFilters, {});
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            state.SubtitleDisabled = false;
            taken.CodecName = std::exchange(state.SubtitleCodecName, {});
            taken.StreamCopy = std::exchange(state.SubtitleStreamCopy, false);
            taken.BitstreamFilters = std::exchange(state.SubtitleBitstreamFilters, {});
            break;
        // For any other media type nothing is taken: the settings come back default-constructed
        // and the state is unchanged.
        default:
            break;
    }
    return taken;
}

}  // namespace zarvex
