/*
 * Converts between a file record's stored effect and mark fields and the plain TPaintSettings
 * value, and turns a percentage mark place into pixels for a given frame size. PaintSettingsOf and
 * StoreInRecord mirror each other field by field, so a field added to one must be added to the
 * other.
 */
#include "editing/paint_settings.h"

#include <cstdint>

#include "editing/effect_ranges.h"

namespace zarvex {
namespace {

// The percentage is clamped to PositionRange first, and the product is taken in 64 bits so a large
// size times the percentage cannot overflow int; the division truncates, e.g. a width of 1279 at
// 50 gives 639.
int PercentOf(int size, int percent) {
    return static_cast<int>(std::int64_t{size} * PositionRange.Clamp(percent) / 100);
}

}  // namespace

TMarkPlace TMarkPlace::At(int frameWidth, int frameHeight) const {
    // A pixel place comes back unchanged whatever the frame size; a percentage place keeps its
    // percentages and ByPercent and only gets new X and Y.
    if (!ByPercent) return *this;
    TMarkPlace place = *this;
    place.X = PercentOf(frameWidth, HorizPercent);
    place.Y = PercentOf(frameHeight, VertPercent);
    return place;
}

TPaintSettings PaintSettingsOf(const TlvFilesRecord& record) {
    TPaintSettings settings;
    settings.Brightness = record.Brightness;
    settings.Contrast = record.Contrast;
    settings.Saturation = record.Saturation;
    settings.Exposure = record.Exposure;
    settings.ProcessText = record.ProcessText;
    settings.ProcessImage = record.ProcessImage;
    settings.Text = record.MarkText;
    settings.Font = record.MarkFont;
    // The brace lists fill X, Y, HorizPercent and VertPercent in that order and leave ByPercent
    // false, so a place read from a record is used at its stored pixels.
    settings.TextPlace = {record.MarkTextX, record.MarkTextY, record.MarkTextHorizPos,
                          record.MarkTextVertPos};
    settings.ImagePath = record.MarkImage;
    settings.ImagePlace = {record.MarkImageX, record.MarkImageY, record.MarkImageHorizPos,
                           record.MarkImageVertPos};
    settings.ImageStyle = record.MarkTransparentStyle;
    settings.ImageAlpha = record.MarkImageAlpha;
    return settings;
}

void StoreInRecord(const TPaintSettings& settings, TlvFilesRecord& record) {
    record.Brightness = settings.Brightness;
    record.Contrast = settings.Contrast;
    record.Saturation = settings.Saturation;
    record.Exposure = settings.Exposure;
    record.ProcessText = settings.ProcessText;
    record.ProcessImage = settings.ProcessImage;
    record.MarkText = settings.Text;
    record.MarkFont = settings.Font;
    // ByPercent has no record field, so settings that place by percentage store both pixels and
    // percentages but read back as a pixel place.
    record.MarkTextX = settings.TextPlace.X;
    record.MarkTextY = settings.TextPlace.Y;
    record.MarkTextHorizPos = settings.TextPlace.HorizPercent;
    record.MarkTextVertPos = settings.TextPlace.VertPercent;
    record.MarkImage = settings.ImagePath;
    record.MarkImageX = settings.ImagePlace.X;
    record.MarkImageY = settings.ImagePlace.Y;
    record.MarkImageHorizPos = settings.ImagePlace.HorizPercent;
    record.MarkImageVertPos = settings.ImagePlace.VertPercent;
    record.MarkTransparentStyle = settings.ImageStyle;
    record.MarkImageAlpha = settings.ImageAlpha;
}

}  // namespace zarvex
