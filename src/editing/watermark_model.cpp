/*
 * Holds the effects and watermark dialog's logic apart from its widgets. ControlsOf fills the
 * controls from a record on opening, the Clear and Reset functions change them, PreviewSettings
 * turns them into what the preview paints, and StoreControls writes them back into the record on
 * OK, placing the marks by the preview's last painted frame size.
 */
#include "editing/watermark_model.h"

#include <cmath>

#include "core/path_caption.h"
#include "editing/effect_ranges.h"
#include "engine/services/ascii_text.h"
#include "profiles/setting_values.h"

namespace zarvex {
namespace {

// A slider takes a stored value when it is above 0, else 0; above its range it stops at the end.
int SliderValue(int stored, const TEffectRange& range) {
    // A stored 0 or negative value gives 0 without clamping; a value above the range gives the
    // range's upper end.
    return stored > 0 ? range.Clamp(stored) : 0;
}

// Trunc(size x percent / 100), as the preview places a mark.
int PlaceOf(int size, int percent) {
    // The same arithmetic as PercentOf in paint_settings.cpp, so the pixel place stored on OK
    // matches where the preview painted the mark at that frame size.
    return static_cast<int>(std::int64_t{size} * PositionRange.Clamp(percent) / 100);
}

}  // namespace

std::string WaterMarkTitle(const std::string& sourceFile) {
    return "Water Mark  " + ShortPathCaption(sourceFile, TPathCaption::EffectsTitle);
}

TWaterMarkControls ControlsOf(const TlvFilesRecord& record, const std::string& firstFont,
                              std::uint32_t firstColour) {
    TWaterMarkControls c;
    c.TextHoriz = SliderValue(record.MarkTextHorizPos, PositionRange);
    c.TextVert = SliderValue(record.MarkTextVertPos, PositionRange);
    c.ImageHoriz = SliderValue(record.MarkImageHorizPos, PositionRange);
    c.ImageVert = SliderValue(record.MarkImageVertPos, PositionRange);
    c.ImageAlpha = SliderValue(record.MarkImageAlpha, ImageAlphaRange);
    // Any stored style other than 1 shows as style 2.
    c.Style1 = record.MarkTransparentStyle == 1;
    c.Brightness = BrightnessRange.Clamp(record.Brightness);
    c.Contrast = ContrastRange.Clamp(record.Contrast);
    c.Saturation = SaturationRange.Clamp(record.Saturation);
    c.Exposure = ExposureRange.Clamp(record.Exposure);
    c.ProcessText = record.ProcessText;
    c.ProcessImage = record.ProcessImage;
    // The font controls take the record's font only when the record has a text mark; otherwise
    // they show the first font, size 7 and the first colour, whatever font the record holds.
    if (!record.MarkText.empty()) {
        const TMarkFont& font = record.MarkFont;
        c.Text = record.MarkText;
        c.FontName = font.Name;
        c.FontSizeText = std::to_string(font.Size);
        // Only the low 24 bits, the 0xRRGGBB part, are kept.
        c.Colour = font.Colour & 0xFFFFFFu;
        c.Bold = font.Bold;
        c.Italic = font.Italic;
        c.Underline = font.Underline;
        c.StrikeOut = font.StrikeOut;
    } else {
        c.FontName = firstFont;
        c.FontSizeText = std::to_string(kFirstFontSize);
        c.Colour = firstColour;
    }
    c.ImagePath = record.MarkImage;
    return c;
}

bool TextPlaceEnabled(const TWaterMarkControls& controls) {
    return !controls.Text.empty();
}

bool ImageEnabled(const TWaterMarkControls& controls) {
    return !controls.ImagePath.empty();
}

int TextBoxFontSize(const TWaterMarkControls& controls) {
    // A blank size text, one that gives no number, or a number of 0 or less all give 7.
    if (TrimBlanks(controls.FontSizeText).empty()) return kFirstFontSize;
    const std::optional<int> size = WholeValue(controls.FontSizeText);
    return size && *size > 0 ? *size : kFirstFontSize;
}

void ClearText(TWaterMarkControls& controls) {
    controls.Text.clear();
    controls.TextHoriz = controls.TextVert = 0;
}

void ClearImage(TWaterMarkControls& controls) {
    controls.ImagePath.clear();
    controls.ImageHoriz = controls.ImageVert = 0;
    controls.ImageAlpha = kClearedImageAlpha;
}

void ResetEffects(TWaterMarkControls& controls) {
    controls.Brightness = BrightnessRange.Neutral;
    controls.Contrast = ContrastRange.Neutral;
    controls.Saturation = SaturationRange.Neutral;
    controls.Exposure = ExposureRange.Neutral;
    controls.ProcessText = controls.ProcessImage = false;
}

TPaintSettings PreviewSettings(const TWaterMarkControls& c) {
    TPaintSettings s;
    s.Brightness = c.Brightness;
    s.Contrast = c.Contrast;
    s.Saturation = c.Saturation;
    s.Exposure = c.Exposure;
    s.ProcessText = c.ProcessText;
    s.ProcessImage = c.ProcessImage;
    s.Text = c.Text;
    // Unlike TextBoxFontSize, a size text that gives no value becomes 0 here, which FontPixelSize
    // turns into the application font's default size.
    s.Font = {c.FontName, WholeValue(c.FontSizeText).value_or(0), c.Colour, c.Bold, c.Italic, c.Underline,
              c.StrikeOut};
    // ByPercent is set so the painter works out pixel places from the percentages for each frame's
    // own size; the zero X and Y are replaced by At.
    s.TextPlace = {0, 0, c.TextHoriz, c.TextVert, true};
    s.ImagePath = c.ImagePath;
    s.ImagePlace = {0, 0, c.ImageHoriz, c.ImageVert, true};
    s.ImageStyle = c.Style1 ? 1 : 2;
    s.ImageAlpha = c.ImageAlpha;
    return s;
}

void StoreControls(const TWaterMarkControls& c, const TPreviewPainter::TPainted& last, TlvFilesRecord& r) {
    // Without a painted frame the places fall back to last's own places, which are (0, 0) from a
    // fresh TPainted or after ForgetTextPlace or ForgetImagePlace.
    const bool sized = last.FrameWidth > 0 && last.FrameHeight > 0;
    TMarkPlace text = last.Text;
    TMarkPlace image = last.Image;
    if (sized) {
        // E.g. a 1280 x 720 frame with text sliders 25 and 50 stores the text at (320, 360).
        text = {PlaceOf(last.FrameWidth, c.TextHoriz), PlaceOf(last.FrameHeight, c.TextVert)};
        image = {PlaceOf(last.FrameWidth, c.ImageHoriz), PlaceOf(last.FrameHeight, c.ImageVert)};
    }
    // A place below 0 stores 0 with its slider.
    const auto store = [](int place, int slider, std::int32_t& x, std::int32_t& pos) {
        x = place < 0 ? 0 : place;
        pos = place < 0 ? 0 : slider;
    };
    r.MarkText = c.Text;
    // The stored size goes through TextBoxFontSize, so an empty or invalid size box stores 7,
    // while the preview painted such text at the default size.
    r.MarkFont = {c.FontName, TextBoxFontSize(c), c.Colour, c.Bold, c.Italic, c.Underline, c.StrikeOut};
    store(text.X, c.TextHoriz, r.MarkTextX, r.MarkTextHorizPos);
    store(text.Y, c.TextVert, r.MarkTextY, r.MarkTextVertPos);
    store(image.X, c.ImageHoriz, r.MarkImageX, r.MarkImageHorizPos);
    store(image.Y, c.ImageVert, r.MarkImageY, r.MarkImageVertPos);
    r.MarkImage = c.ImagePath;
    r.MarkImageAlpha = c.ImageAlpha;
    r.MarkTransparentStyle = c.Style1 ? 1 : 2;
    r.Brightness = c.Brightness;
    r.Contrast = c.Contrast;
    r.Saturation = c.Saturation;
    r.Exposure = c.Exposure;
    r.ProcessText = c.ProcessText;
    r.ProcessImage = c.ProcessImage;
}

std::int64_t SeekTarget(int position, int maximum, std::int64_t duration) {
    if (maximum <= 0 || duration <= 0) return 0;
    // Gives the same value as SeekTime, with the truncation made explicit by std::trunc: 250 of
    // 1000 on 12,000,000 is 3,000,000.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(position) / maximum * duration));
}

bool IsBitmapFileName(const std::string& path) {
    // More than four characters are needed, so a name that is only ".bmp" is rejected; "A.BMP"
    // passes because the suffix is lowercased before the comparison.
    return path.size() > 4 && AsciiLowerCase(path.substr(path.size() - 4)) == ".bmp";
}

}  // namespace zarvex
