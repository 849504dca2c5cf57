#pragma once

// The logic of the effects and watermark dialog, without its widgets: what its controls show
// when it opens, what its buttons do to them, what the preview paints and what OK stores. The
// dialog keeps one TWaterMarkControls in step with its controls and asks these functions.

#include <cstdint>
#include <string>

#include "core/files_record.h"
#include "editing/paint_settings.h"
#include "editing/preview_painter.h"

namespace zarvex {

// The size box's entries are "7" to "70".
inline constexpr int kFirstFontSize = 7;
inline constexpr int kLastFontSize = 70;
// "Clear Image" sets the transparency to this (a new row has 168).
inline constexpr int kClearedImageAlpha = 125;

// What the dialog's controls show.
struct TWaterMarkControls {
    // "Add Text"
    std::string Text;
    std::string FontName;
    std::string FontSizeText;  // the size box's text; empty when no size is selected
    std::uint32_t Colour = 0;  // 0xRRGGBB
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int TextHoriz = 0;  // percent of the frame's width
    int TextVert = 0;   // percent of its height
    // "Add Image"
    std::string ImagePath;
    int ImageHoriz = 0;
    int ImageVert = 0;
    int ImageAlpha = 0;
    bool Style1 = true;  // "Transparent style 1"; else style 2
    // "Effect"
    int Brightness = 255;
    int Contrast = 0;
    int Saturation = 255;
    int Exposure = 0;
    bool ProcessText = false;
    bool ProcessImage = false;

    bool operator==(const TWaterMarkControls&) const = default;
};

// "Water Mark  " and the source path, shortened when it has more than 55 characters.
std::string WaterMarkTitle(const std::string& sourceFile);

// The controls on opening for a record. firstFont and firstColour: the first entries of the font
// and colour boxes, selected when the record has no text mark.
TWaterMarkControls ControlsOf(const TlvFilesRecord& record, const std::string& firstFont,
                              std::uint32_t firstColour);

// The text position sliders are enabled only with a text, the image sliders only with an image.
bool TextPlaceEnabled(const TWaterMarkControls& controls);
bool ImageEnabled(const TWaterMarkControls& controls);

// The text box's font size: the size box's number, 7 when its text is empty.
int TextBoxFontSize(const TWaterMarkControls& controls);

// "Clear Text": no text, both text sliders 0. "Clear Image": no image, both image sliders 0,
// transparency 125. "Reset": brightness 255, contrast 0, saturation 255, exposure 0, both process
// boxes cleared; the marks stay.
void ClearText(TWaterMarkControls& controls);
void ClearImage(TWaterMarkControls& controls);
void ResetEffects(TWaterMarkControls& controls);

// What the preview paints: the controls' values, the marks placed by their percentages of each
// frame, the text at the size box's size (0, the default height, when none is selected).
TPaintSettings PreviewSettings(const TWaterMarkControls& controls);

// OK: every effect and mark field of the record from the controls. The marks' pixel places are
// worked out from the sliders for the last painted frame's size, so a slider moved while the
// preview was paused counts; before any frame was painted they are (0, 0).
void StoreControls(const TWaterMarkControls& controls, const TPreviewPainter::TPainted& last,
                   TlvFilesRecord& record);

// Where a click on the seek bar goes: Trunc(position / maximum x duration) microseconds.
std::int64_t SeekTarget(int position, int maximum, std::int64_t duration);

// A bitmap file name: ".bmp" in any case.
bool IsBitmapFileName(const std::string& path);

}  // namespace zarvex
