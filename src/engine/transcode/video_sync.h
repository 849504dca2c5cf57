#pragma once

#include <cstdint>

namespace zarvex {

// Video sync places each decoded picture into the output's frame slots (the encoder's time base).
// Every slot shows the latest picture whose time has come, never one from the future, so a picture
// is held until the next one arrives and shows where it ends. Pass through ("vsync" 0) keeps each
// picture's own time instead.

// Whether sync fills every slot (constant rate: "vsync" 1, or automatic on a format without variable
// frame rates); otherwise pictures keep their own slots and the gaps between them.
bool ConstantRateSync(int method, bool variableRate);

// The first slot a picture at target (in frames) may show in: never before its time, give or take
// the rounding of the time stamps it came with.
std::int64_t FirstSlot(double target);

// What becomes of the held picture: Frames copies of it from slot Next on (0 drops it, 2 and more
// duplicate it).
struct TVideoSyncDecision {
    int Frames = 1;
    std::int64_t Next = 0;
};

// heldTarget: the held picture's time in frames; nextTarget: the following picture's, or where the
// held one ends when last; next: the stream's next slot. Constant rate fills every slot from next up
// to the one nextTarget takes; variable rate puts the picture once into its own slot unless the
// following picture takes that slot too. The last picture shows at least once.
TVideoSyncDecision PlaceHeldPicture(bool constantRate, double heldTarget, double nextTarget,
                                    std::int64_t next, bool last);

}  // namespace zarvex
