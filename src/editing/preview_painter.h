#pragma once

// The live painting of an editing dialog's preview. The dialog's change handlers hand in the
// values its controls show (main thread); the player's hook paints them into every displayed
// frame (the player's video thread). Marks are placed by the percentages of each frame, and the
// places and size of the last painted frame are kept for the dialog's OK.
//
//   TPreviewPainter painter(tools);
//   settings.TextPlace.ByPercent = settings.ImagePlace.ByPercent = true;
//   painter.SetSettings(settings);                    // on every control change
//   player hook:  painter.Paint(ViewOf(*frame));      // then the dialog's own outline
//   "Clear Image", close:  painter.FreeImage();

#include <mutex>

#include "editing/mark_tools.h"
#include "editing/paint_settings.h"

namespace zarvex {

class TPreviewPainter {
public:
    explicit TPreviewPainter(TMarkTools tools) : tools_(tools) {}

    void SetSettings(const TPaintSettings& settings);
    TPaintSettings Settings() const;

    // Paints the current values into frame. The mark image is read into the cached image at every
    // frame; an unreadable one throws (the player logs it and shows the frame unpainted).
    void Paint(TBgrView frame);

    // Frees the cached image, waiting for a painting that is using it.
    void FreeImage();

    // The last painted frame: its size (0 x 0 before the first) and where the marks went.
    struct TPainted {
        int FrameWidth = 0;
        int FrameHeight = 0;
        TMarkPlace Text;
        TMarkPlace Image;
    };
    TPainted LastPainted() const;
    // Forgets the last painted places ("Clear Text", "Clear Image"): both back at (0, 0).
    void ForgetTextPlace();
    void ForgetImagePlace();

private:
    TMarkTools tools_;
    mutable std::mutex valuesLock_;  // settings_ and last_
    TPaintSettings settings_;
    TPainted last_;
    std::mutex paintLock_;  // held while painting; the cached image is freed only under it
    TBgrImage image_;
};

}  // namespace zarvex
