#include "engine/transcode/video_sync.h"

#include <algorithm>
#include <cmath>

namespace zarvex {

namespace {

// Time stamps stored in whole milliseconds put a picture up to 0.5 ms off its frame grid: a
// twentieth of a frame still counts as on time, up to 60 frames a second.
constexpr double kRounding = 0.05;

constexpr std::int64_t kMaxFrames = 1 << 30;

}  // namespace

bool ConstantRateSync(int method, bool variableRate) {
    return method == 1 || (method < 0 && !variableRate);
}

std::int64_t FirstSlot(double target) {
    return static_cast<std::int64_t>(std::ceil(target - kRounding));
}

TVideoSyncDecision PlaceHeldPicture(bool constantRate, double heldTarget, double nextTarget,
                                    std::int64_t next, bool last) {
    const std::int64_t end = FirstSlot(nextTarget);
    if (constantRate) {
        const std::int64_t slots = std::clamp<std::int64_t>(end - next, last ? 1 : 0, kMaxFrames);
        return {static_cast<int>(slots), next};
    }
    const std::int64_t own = std::max(next, FirstSlot(heldTarget));
    return {last || end > own ? 1 : 0, own};
}

}  // namespace zarvex
