/*
 * Converts crop margins between the crop preview's pixels and even source pixels, and keeps a
 * rubber band inside the fitted picture rectangle. CropPictureRect gives the rectangle that the
 * other functions scale against. SourceCrop maps preview margins to source pixels and
 * PreviewMargins maps them back, while StoreCrop and StoreCommandLineCrop write both forms into a
 * record. TCropBand keeps its band and margins in step: a spin box changes a margin and places the
 * band from it, a drag places the band and reads the margins back, and Pressed records the
 * top-left that a later drag falls back to.
 */
#include "editing/crop_rules.h"

#include <algorithm>
#include <cmath>

namespace zarvex {

namespace {

// Rounded to the nearest integer (ties to even), then made even.
int EvenPixels(double value) {
    const int rounded = static_cast<int>(std::nearbyint(value));
    // Integer division truncates toward zero, so 7 becomes 6 and -7 becomes -6.
    return rounded / 2 * 2;
}

int Rounded(double value) {
    return static_cast<int>(std::nearbyint(value));
}

bool Usable(const TFitRect& picture, TFrameSize source) {
    return !picture.Empty() && source.Width > 0 && source.Height > 0;
}

// Inner rectangle of the band: its bounds inset by the 2-pixel frame.
constexpr int kFrame = 2;
// How close to the picture's left or top the inner rectangle may come.
constexpr int kNear = 3;

}  // namespace

TFitRect CropPictureRect(TFrameSize source) {
    // Example: a 1920 x 1080 source gives a fitted rectangle of {0, 22, 370, 209}, and after the
    // inset the picture is {1, 23, 368, 207}.
    const TFitRect fitted = FitRect(source.Width, source.Height, CropPreviewWidth, CropPreviewHeight);
    // A fitted side of 2 or less leaves nothing after the 1-pixel inset, so the rectangle is empty
    // and SourceCrop and PreviewMargins return zeros for it.
    if (fitted.Width <= 2 || fitted.Height <= 2) return {};
    return {fitted.X + 1, fitted.Y + 1, fitted.Width - 2, fitted.Height - 2};
}

TCropMargins SourceCrop(const TCropMargins& preview, const TFitRect& picture, TFrameSize source) {
    if (!Usable(picture, source)) return {};
    // Example: a source height of 1080 over a picture height of 207 gives 5.217, so a preview top
    // of 10 gives 52.17, which becomes 52.
    const double vertical = static_cast<double>(source.Height) / picture.Height;
    const double horizontal = static_cast<double>(source.Width) / picture.Width;
    return {EvenPixels(preview.Top * vertical), EvenPixels(preview.Left * horizontal),
            EvenPixels(preview.Bottom * vertical), EvenPixels(preview.Right * horizontal)};
}

TCropMargins PreviewMargins(const TCropMargins& sourceCrop, const TFitRect& picture, TFrameSize source) {
    if (!Usable(picture, source)) return {};
    // The nearest preview margin, or a neighbour of it that OK turns back into this very crop.
    const auto side = [](int crop, int previewLength, int sourceLength) {
        const double toSource = static_cast<double>(sourceLength) / previewLength;
        // Example with a factor of 5.2174: crop 52 gives nearest 10, and 10 maps back to 52, so 10
        // is returned. Crop 50 also gives nearest 10, but 10, 9 and 11 map to 52, 46 and 56, so
        // the fallback of 10 is returned.
        const int nearest = Rounded(crop / toSource);
        // Nearest is tried first, so it wins whenever it round-trips. The check against 0 skips -1
        // when nearest is 0.
        for (const int margin : {nearest, nearest - 1, nearest + 1})
            if (margin >= 0 && EvenPixels(margin * toSource) == crop) return margin;
        return nearest;
    };
    return {side(sourceCrop.Top, picture.Height, source.Height),
            side(sourceCrop.Left, picture.Width, source.Width),
            side(sourceCrop.Bottom, picture.Height, source.Height),
            side(sourceCrop.Right, picture.Width, source.Width)};
}

std::string ZoomModeAfterCrop(const std::string& zoomMode) {
    if (zoomMode == "lbox" || zoomMode == "orig" || zoomMode == "cent") return zoomMode;
    return "full";
}

void StoreCrop(TlvFilesRecord& record, const TCropMargins& preview, const TFitRect& picture,
               TFrameSize source) {
    record.CropEditTop = preview.Top;
    record.CropEditLeft = preview.Left;
    record.CropEditBottom = preview.Bottom;
    record.CropEditRight = preview.Right;
    // SourceCrop gives zeros when the picture or the source size is unusable, so the stored Crop*
    // values are then 0.
    const TCropMargins crop = SourceCrop(preview, picture, source);
    record.CropTop = crop.Top;
    record.CropLeft = crop.Left;
    record.CropBottom = crop.Bottom;
    record.CropRight = crop.Right;
    record.ZoomMode = ZoomModeAfterCrop(record.ZoomMode);
}

void StoreCommandLineCrop(TlvFilesRecord& record, const TCropMargins& sourceCrop, TFrameSize source) {
    // The source itself as the picture: a factor of 1, so only the evening applies.
    const TFitRect whole{0, 0, source.Width, source.Height};
    StoreCrop(record, sourceCrop, whole, source);
    if (whole.Empty()) {
        // A size not known: the margins as given, even.
        record.CropTop = EvenPixels(sourceCrop.Top);
        record.CropLeft = EvenPixels(sourceCrop.Left);
        record.CropBottom = EvenPixels(sourceCrop.Bottom);
        record.CropRight = EvenPixels(sourceCrop.Right);
    }
    // Reads back the stored, evened Crop* values rather than sourceCrop, so the preview margins
    // match what is kept. With an unknown size the picture rectangle is empty and these margins
    // come out zero.
    const TCropMargins shown =
        PreviewMargins({record.CropTop, record.CropLeft, record.CropBottom, record.CropRight},
                       CropPictureRect(source), source);
    record.CropEditTop = shown.Top;
    record.CropEditLeft = shown.Left;
    record.CropEditBottom = shown.Bottom;
    record.CropEditRight = shown.Right;
}

TCropBand::TCropBand(TFitRect picture) : picture_(picture), band_(picture) {
    // Starts the press point at the band's top-left, so a drag past an edge before any press falls
    // back to the picture's corner.
    Pressed();
}

void TCropBand::Restore(const TCropMargins& margins) {
    margins_ = margins;
    PlaceFromMargins();
    // Moves the press point to the restored band, so a later drag falls back to it rather than to
    // the old place.
    Pressed();
}

void TCropBand::Reset() {
    Restore({});
}

int& TCropBand::Margin(TCropSide side) {
    switch (side) {
        case TCropSide::Top:
            return margins_.Top;
        case TCropSide::Left:
            return margins_.Left;
        case TCropSide::Bottom:
            return margins_.Bottom;
        case TCropSide::Right:
            // Right falls through to the shared return, so every path returns a reference, and any
            // value not listed also gives the right margin.
            break;
    }
    return margins_.Right;
}

void TCropBand::PlaceFromMargins() {
    band_.X = picture_.X + margins_.Left;
    band_.Y = picture_.Y + margins_.Top;
    band_.Width = picture_.Width - margins_.Right - margins_.Left;
    band_.Height = picture_.Height - margins_.Bottom - margins_.Top;
}

int TCropBand::SpinChanged(TCropSide side, int value) {
    int& margin = Margin(side);
    const bool vertical = side == TCropSide::Top || side == TCropSide::Bottom;
    const int across = vertical ? band_.Height : band_.Width;
    // Once the band is SmallestSide or less across, a value that would keep or grow the margin is
    // refused. Example: band height 10 and top margin 20; a spin to 21 returns 20, while a spin to
    // 19 is accepted because it widens the band.
    if (across <= SmallestSide && value >= margin) return margin;
    // Only the lower bound is applied here; a negative value becomes 0.
    margin = std::max(value, 0);
    PlaceFromMargins();
    // Moves the press point to the new top-left, so the next drag falls back to it.
    Pressed();
    return margin;
}

void TCropBand::Pressed() {
    pressLeft_ = band_.X;
    pressTop_ = band_.Y;
}

const TFitRect& TCropBand::Dragged(const TFitRect& moved) {
    TFitRect band = moved;
    // The condition holds when the moved left edge is at or left of the picture's left. The band
    // is then put back at the last accepted left margin rather than on the picture's left edge.
    if (moved.X + kFrame < picture_.X + kNear) band.X = picture_.X + margins_.Left;
    // The top edge, unlike the left, goes onto the picture's top.
    if (moved.Y + kFrame < picture_.Y + kNear) band.Y = picture_.Y;
    // The edge must go more than kFrame pixels past the picture. The band then spans from the
    // press point to the picture's edge, so its size changes as well as its place.
    const bool pastRight = moved.Right() - kFrame > picture_.Right();
    const bool pastBottom = moved.Bottom() - kFrame > picture_.Bottom();
    if (pastRight) {
        band.X = pressLeft_;
        band.Width = picture_.Right() - pressLeft_;
    }
    if (pastBottom) {
        band.Y = pressTop_;
        band.Height = picture_.Bottom() - pressTop_;
    }
    band_ = band;
    // The margins are read back in Top, Left, Bottom, Right order, and each is clamped at 0 so a
    // band reaching past the picture never gives a negative margin.
    margins_ = {std::max(band.Y - picture_.Y, 0), std::max(band.X - picture_.X, 0),
                std::max(picture_.Bottom() - band.Bottom(), 0), std::max(picture_.Right() - band.Right(), 0)};
    return band_;
}

}  // namespace zarvex
