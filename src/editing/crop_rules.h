#pragma once

// The crop window's arithmetic: the picture's place in the 370 x 253 preview, the rubber band
// over it and the spin boxes beside it, and OK's conversion of preview margins to even source
// pixels (which the command line's --crop shares).

#include <string>

#include "core/files_record.h"
#include "editing/fit_rect.h"
#include "profiles/frame_geometry.h"

namespace zarvex {

inline constexpr int CropPreviewWidth = 370;
inline constexpr int CropPreviewHeight = 253;

// Where a source of that size lies in the preview, in the preview's pixels: the fitted rectangle
// inset by 1 pixel on every side. Empty for a size not known.
TFitRect CropPictureRect(TFrameSize source);

// Preview margins (on a picture rectangle) in source pixels: each scaled by source / picture,
// rounded to the nearest integer (ties to even) and made even by dropping the odd pixel. Zeros
// without a picture rectangle or a source size.
TCropMargins SourceCrop(const TCropMargins& preview, const TFitRect& picture, TFrameSize source);
// The other way: the preview margins that show a source crop: those that OK turns back into the
// same crop when there are such, else the nearest.
TCropMargins PreviewMargins(const TCropMargins& sourceCrop, const TFitRect& picture, TFrameSize source);

// The zoom mode a crop leaves: "lbox", "orig" and "cent" stay, anything else becomes "full".
std::string ZoomModeAfterCrop(const std::string& zoomMode);

// OK: the preview margins in CropEdit*, their source pixels in Crop*, and the zoom mode.
void StoreCrop(TlvFilesRecord& record, const TCropMargins& preview, const TFitRect& picture,
               TFrameSize source);

// The command line's "--crop T,L,B,R" in source pixels: made even as the window makes them, with
// the preview margins the window would show for them.
void StoreCommandLineCrop(TlvFilesRecord& record, const TCropMargins& sourceCrop, TFrameSize source);

enum class TCropSide { Top, Left, Bottom, Right };

// The rubber band over the picture rectangle and the four margins it leaves, in the preview's
// pixels. The spin boxes and the mouse both go through here; the band never leaves the picture.
class TCropBand {
public:
    // Bands this high (or wide) or less are not made smaller by a spin box.
    static constexpr int SmallestSide = 10;

    explicit TCropBand(TFitRect picture = {});

    const TFitRect& Picture() const { return picture_; }
    const TFitRect& Band() const { return band_; }
    // The last accepted margins.
    const TCropMargins& Margins() const { return margins_; }

    // Places the band from stored margins (a reopened window).
    void Restore(const TCropMargins& margins);
    // All margins 0: the band on the whole picture.
    void Reset();

    // A spin box changed to value: returns the value it shows now (a refused change puts back the
    // last accepted one; a negative one becomes 0).
    int SpinChanged(TCropSide side, int value);

    // The mouse went down on the band.
    void Pressed();
    // The band was moved or resized by the mouse to moved; pins it to the picture (an edge dragged
    // past the right or bottom goes onto that edge, and the band's top-left back to where the press
    // found it) and reads the margins back. Returns the band as it is now.
    const TFitRect& Dragged(const TFitRect& moved);

private:
    void PlaceFromMargins();
    int& Margin(TCropSide side);

    TFitRect picture_;
    TFitRect band_;
    TCropMargins margins_;
    int pressLeft_ = 0;
    int pressTop_ = 0;
};

}  // namespace zarvex
