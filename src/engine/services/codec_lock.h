#pragma once

#include <mutex>

namespace zarvex {

// Held around every codec open and close and around stream analysis, in the engine, the probe
// and the player: the libraries do not allow these to run concurrently.
std::mutex& CodecLock();

using TCodecLockGuard = std::lock_guard<std::mutex>;

}  // namespace zarvex
