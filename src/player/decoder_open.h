#pragma once

#include "engine/services/ff_ptr.h"

namespace zarvex {

// The decoder of a stream with the player's fixed settings (bug workarounds on, careful error
// recognition, concealment by guessed motion and deblocking, no low resolution, the automatic
// IDCT, default skipping) and the given number of threads, opened under the process-wide codec
// lock. nullptr when the libraries have no decoder for the stream or it does not open.
AVCodecContextPtr OpenDecoder(const AVStream& stream, int threads);

// Closes it under the codec lock.
void CloseDecoder(AVCodecContextPtr& decoder);

}  // namespace zarvex
