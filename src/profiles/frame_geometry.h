#pragma once

#include <string_view>

namespace zarvex {

// Picture arithmetic of the job builder: target sizes, H.263 sizes, letterbox and pan and scan.

struct TFrameSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TFrameSize&) const = default;
};

// Crop margins in source pixels, as the crop dialog keeps them.
struct TCropMargins {
    int Top = 0, Left = 0, Bottom = 0, Right = 0;
    bool Any() const { return Top > 0 || Left > 0 || Bottom > 0 || Right > 0; }
    // Whether something of a picture of that size is left (a size not known passes).
    bool LeavePicture(TFrameSize source) const {
        return source.Width <= 0 || source.Height <= 0 ||
               (source.Width - Left - Right > 0 && source.Height - Top - Bottom > 0);
    }
    bool operator==(const TCropMargins&) const = default;
};

// A "paraVideoSize" text read against the source's size.
struct TTargetSize {
    enum TKind { AsSource, Typed, Invalid };
    TKind Kind = Invalid;
    TFrameSize Size;  // for Typed
    bool operator==(const TTargetSize&) const = default;
};

// Width "x" height, split at the first "x"; a part that is not a whole number takes the source's
// dimension ("abcx200" is the source width by 200). A text containing "as source" in any case
// (the frame size editor accepts it so) keeps the source size. An "x" that is missing, first or
// last makes the text invalid, and so does a dimension of 0 or less.
TTargetSize ParseTargetSize(std::string_view text, TFrameSize source);

// A size every encoder of the profiles takes: 4:2:0 pictures have colour planes of half the size,
// so both dimensions are made even (rounded down, at least 2). 721x405 becomes 720x404.
TFrameSize EvenFrameSize(TFrameSize size);

// The H.263 encoder takes only a few sizes: a listed size stays, any other size goes up to the
// next of 352x288 and 704x576 by its width; widths of 176 or less are left to the encoder.
TFrameSize SnapH263Size(TFrameSize size);

// The picture scaled into the target keeping its shape, in even sizes, with equal bars top and
// bottom or left and right. The bars are even so that chroma planes stay aligned, and leave at
// least two lines or columns of picture however extreme the shapes.
struct TLetterbox {
    int Top = 0;   // also the bottom bar
    int Left = 0;  // also the right bar
    TFrameSize Inner;
    bool operator==(const TLetterbox&) const = default;
};
TLetterbox ComputeLetterbox(TFrameSize source, TFrameSize target);

// Pan and scan: the cropped picture cut on one axis, by the same even amount on both sides, to the
// shape nearest 4:3. The amount is measured on the source with the user's crop of the other axis
// applied, so the kept picture is 4:3 and is not stretched when scaled to a 4:3 frame.
struct TPanScan {
    enum TAxis { None, Sides, TopAndBottom };
    TAxis Axis = None;
    int Amount = 0;  // per side
    bool operator==(const TPanScan&) const = default;
};
TPanScan ComputePanScan(TFrameSize source, const TCropMargins& crop);

}  // namespace zarvex
