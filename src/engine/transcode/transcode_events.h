#pragma once

// What a run reports while it converts, and the call points where the engine component plugs in
// its progress event, its per-frame hook, its preview and its probes.

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex {

// One progress report. Sizes in bytes, times in microseconds, bit rate in kbit/s.
struct TProgressInfo {
    int FileIndex = -1;                // input of the last packet read; -1 in the final report
    int FrameNumber = -1;              // frames encoded on the first video output stream; -1 without video
    int FPS = -1;                      // 0 within the first second; -1 without video
    float Quality = -1.0f;             // quantiser of the last coded frame; -1 for stream copy or no video
    float BitRate = 0.0f;              // TotalSize * 8 / CurrentDuration
    std::int64_t TotalSize = 0;        // of the first output file so far
    std::int64_t CurrentDuration = 0;  // smallest positive end time written over the output streams
    std::int64_t TotalDuration = -1;   // the task's expected duration; -1 unknown
};

// Preview flags: bit 0 the preview window, bit 1 preview bitmaps.
inline constexpr int kPreviewWindow = 1;
inline constexpr int kPreviewBitmap = 2;

// Receives a run's events on the run's thread. Every method has a do-nothing default.
class ITranscodeEvents {
public:
    virtual ~ITranscodeEvents() = default;

    // When connected, every progress report goes to Progress, and the log sees the progress line
    // only when the dup/drop counts change.
    virtual bool ProgressConnected() const { return false; }
    virtual void Progress(const TProgressInfo& info) {}

    // The application's hook: called with a private, writable copy of every decoded picture
    // (the decoder's own picture is never handed out); pts in microseconds on the task's time line;
    // frameNumber counts decoded pictures from 1. Connected hooks refuse video stream copy.
    virtual bool HookConnected() const { return false; }
    virtual void Hook(AVFrame* picture, std::int64_t pts, int frameNumber) {}

    // Preview flags (above); any flag set refuses video stream copy. Preview is called with the
    // picture as encoded after it produced packets.
    virtual int PreviewFlags() const { return 0; }
    virtual void Preview(const AVFrame* picture, std::int64_t pts, int frameNumber) {}

    // Called before input inputIndex is closed: whatever reads its context (the input's probe)
    // lets go of it here.
    virtual void InputClosing(int inputIndex) {}
};

}  // namespace zarvex
