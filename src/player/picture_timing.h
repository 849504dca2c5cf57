#pragma once

// The rules that keep pictures in time: which late picture the display drops, and how many
// decoded pictures the video thread lets through (the skip factor).

namespace zarvex {

struct TDropDecision {
    bool Late = false;  // the display is behind: decoding should thin out
    bool Drop = false;  // the picture is not shown at all
    bool operator==(const TDropDecision&) const = default;
};

// For the picture due first, at system time now (seconds): it is late when the next picture is
// already due (only where dropping is allowed, not for live inputs) or a seek has just flushed the
// decoder. A late picture is dropped when the next one is waiting too, when the next one has been
// due for more than half a second, or after a seek (pictures from before it are never shown).
TDropDecision DecideDrop(double now, double nextDue, int queued, bool seekFlushPending, bool droppingAllowed);

// Thins decoding under load: every picture adds 1 to a counter, and a picture is let through when
// the counter reaches the factor, which then takes off the factor (at least 1). The factor starts
// at 1 (every picture); a late display raises it by 5 %, a full picture queue lowers it by 5 % down
// to 0.95. Not locked: the picture queue guards it.
class TPictureSkipper {
public:
    bool Take();
    void DisplayLate() { factor_ *= 1.05f; }
    void QueueFull();
    void Reset();
    float Factor() const { return factor_; }

private:
    float factor_ = 1.0f;
    float counter_ = 0.0f;
};

}  // namespace zarvex
