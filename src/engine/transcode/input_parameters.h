#pragma once

// How an input is opened from the option state, and what the option state takes from it.

#include "engine/options/option_state.h"
#include "engine/services/ff_ptr.h"

namespace zarvex {

// The demuxer options that stand for the old format parameters (sample rate, channels, frame
// rate, size, pixel format, capture channel, TV standard); a demuxer takes those it has.
AVDictionaryPtr InputOpenOptions(const TOptionState& state, int videoChannel);

// Keeps only the streams of the program with the id and discards the other programs; false
// when no program has the id.
bool SelectProgram(AVFormatContext* input, int programId);

// The display aspect the option state keeps for a picture: the sample aspect (the stream's, else
// the codec's) times width / height; width / height when no sample aspect is known; 4:3 for no size.
double DisplayAspectOf(AVRational streamSampleAspect, AVRational codecSampleAspect, int width, int height);

// The picture parameters of an input video stream become the option state's: size (reduced by
// the decoder's low-resolution factor), aspect, pixel format (yuv420p when unknown) and frame rate.
// A codec frame rate other than the container's is logged at info level with sender.
void TakeVideoParameters(TOptionState& state, const AVStream* stream, const AVCodecContext* decoder,
                         const void* sender);

// The sound parameters of an input audio stream become the option state's.
void TakeAudioParameters(TOptionState& state, const AVCodecContext* decoder);

}  // namespace zarvex
