/*
 * Paints one frame with the colour corrections, the exposure, the text mark and the image mark, in
 * an order set by the two process flags. PaintFrame reads the mark image into the caller's buffer
 * when a path is given and passes a view of it on. PaintEffectsAndMarks clamps the values, skips
 * any correction left at its neutral value, and throws when a mark is asked for without the tool
 * to paint it.
 */
#include "editing/paint_sequence.h"

#include <stdexcept>

#include "editing/color_effects.h"
#include "editing/effect_ranges.h"
#include "editing/overlay_image.h"

namespace zarvex {

std::array<TPaintStep, 4> PaintOrder(bool processText, bool processImage) {
    using S = TPaintStep;
    // With ProcessText the text comes first, and with ProcessImage the image comes before the
    // colour; Exposure directly follows Colour in all four orders. Example: ProcessText false with
    // ProcessImage true gives Image, Colour, Exposure, Text.
    static constexpr std::array<TPaintStep, 4> kOrders[2][2] = {
        // [processText][processImage]
        {{S::Colour, S::Exposure, S::Text, S::Image}, {S::Image, S::Colour, S::Exposure, S::Text}},
        {{S::Text, S::Colour, S::Exposure, S::Image}, {S::Text, S::Image, S::Colour, S::Exposure}},
    };
    return kOrders[processText][processImage];
}

void PaintEffectsAndMarks(TBgrView frame, const TPaintSettings& settings, const TBgrView* image,
                          ITextPainter* text) {
    const int brightness = BrightnessRange.Clamp(settings.Brightness);
    const int contrast = ContrastRange.Clamp(settings.Contrast);
    const int saturation = SaturationRange.Clamp(settings.Saturation);
    const int exposure = ExposureRange.Clamp(settings.Exposure);
    // Example: brightness 255, contrast 0 and saturation 255 are all neutral, so the colour pass
    // is skipped entirely.
    const bool colour = brightness != BrightnessRange.Neutral || contrast != ContrastRange.Neutral ||
                        saturation != SaturationRange.Neutral;
    const bool exposed = exposure != ExposureRange.Neutral;
    const std::array<TPaintStep, 4> order = PaintOrder(settings.ProcessText, settings.ProcessImage);
    for (std::size_t i = 0; i < order.size(); ++i) {
        switch (order[i]) {
            case TPaintStep::Colour:
                // Exposure always follows colour directly: one pass does both.
                if (colour && exposed && i + 1 < order.size() && order[i + 1] == TPaintStep::Exposure) {
                    ApplyColorEffectsAndExposure(frame, brightness, contrast, saturation,
                                                 static_cast<float>(exposure));
                    // Skips the Exposure step, which the combined pass has already done.
                    ++i;
                } else if (colour) {
                    ApplyColorEffects(frame, brightness, contrast, saturation);
                }
                break;
            case TPaintStep::Exposure:
                if (exposed) ApplyExposure(frame, static_cast<float>(exposure));
                break;
            case TPaintStep::Text:
                if (!settings.Text.empty()) {
                    if (!text) throw std::logic_error("no text painter for the text mark");
                    const TMarkPlace place = settings.TextPlace.At(frame.Width, frame.Height);
                    text->DrawText(frame, settings.Text, settings.Font, place.X, place.Y);
                }
                break;
            case TPaintStep::Image:
                if (image) {
                    const TMarkPlace place = settings.ImagePlace.At(frame.Width, frame.Height);
                    OverlayImage(frame, *image, place.X, place.Y, settings.ImageStyle, settings.ImageAlpha);
                }
                break;
        }
    }
}

void PaintFrame(TBgrView frame, const TPaintSettings& settings, TBgrImage& imageBuffer,
                const TMarkTools& tools) {
    TBgrView image;
    if (!settings.ImagePath.empty()) {
        if (!tools.Images) throw std::logic_error("no bitmap reader for the image mark");
        tools.Images->Read(settings.ImagePath, imageBuffer);
        image = ViewOf(imageBuffer);
    }
    // Without a path the image pointer is null, so the image step does nothing and imageBuffer is
    // left untouched.
    PaintEffectsAndMarks(frame, settings, settings.ImagePath.empty() ? nullptr : &image, tools.Text);
}

}  // namespace zarvex
