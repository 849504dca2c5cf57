/*
 * The function-local static is created once, on the first call.
 */
#include "engine/services/codec_lock.h"

namespace zarvex {

std::mutex& CodecLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace zarvex
