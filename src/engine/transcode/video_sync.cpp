#include "engine/transcode/video_sync.h"

#include <cmath>

namespace zarvex {

TVideoSyncDecision DecideVideoSync(int method, bool variableRate, double target, std::int64_t next) {
    TVideoSyncDecision decision{1, next};
    // std::llrint rounds half-way cases to even in the default rounding mode.
    if (method == 0) {
        decision.Next = std::llrint(target);
        return decision;
    }
    const double delta = target - static_cast<double>(next);
    if (delta < -1.1) {
        decision.Frames = 0;
    } else if (method == 2 || (method < 0 && variableRate)) {
        if (delta <= -0.6) {
            decision.Frames = 0;
        } else if (delta > 0.6) {
            decision.Next = std::llrint(target);
        }
    } else if (delta > 1.1) {
        decision.Frames = static_cast<int>(std::llrint(delta));
    }
    return decision;
}

}  // namespace zarvex
