#pragma once

#include <cstdint>
#include <string>

namespace zarvex {

// Font of a watermark text.
struct TMarkFont {
    std::string Name = "MS Sans Serif";  // a name the font matcher replaces on Linux
    int Size = 8;                        // points
    std::uint32_t Colour = 0x000000;     // 0xRRGGBB
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TMarkFont&) const = default;
};

// Everything the program keeps about one file of the file list: where it comes from and goes
// to, and what the editing dialogs set for it (trim, zoom, crop, watermark, colour effects).
// A default record holds the values a newly added file starts with, apart from the fields
// MakeFilesRecord fills in.
struct TlvFilesRecord {
    std::int32_t ItemIndex = 0;  // position within the file dialog selection that added it
    std::string SourceFile;
    std::string TargetFile;      // the output name made when the file was added
    std::int32_t Duration = 0;   // whole seconds
    std::int64_t TrimStart = 0;  // microseconds from the start of the source; 0 = from the beginning
    std::int64_t TrimEnd = 0;    // length of the kept part in microseconds; 0 = to the end
    std::string ZoomMode;        // "full", "lbox" or "pan"
    // Crop margins in source pixels.
    std::int32_t CropTop = 0, CropLeft = 0, CropBottom = 0, CropRight = 0;
    // The crop dialog's own spin values.
    std::int32_t CropEditTop = 0, CropEditLeft = 0, CropEditBottom = 0, CropEditRight = 0;
    std::string MarkText;  // empty: no watermark text
    TMarkFont MarkFont;
    std::int32_t MarkTextX = 0, MarkTextY = 0, MarkTextHorizPos = 0, MarkTextVertPos = 0;
    std::string MarkImage;  // path of the watermark picture; empty: none
    std::int32_t MarkImageX = 0, MarkImageY = 0, MarkImageHorizPos = 0, MarkImageVertPos = 0;
    std::int32_t MarkImageAlpha = 168;      // opacity 0..255
    std::int32_t MarkTransparentStyle = 1;  // 1 or 2
    // Colour effects at their neutral values.
    std::int32_t Brightness = 255;
    std::int32_t Contrast = 0;
    std::int32_t Saturation = 255;
    std::int32_t Exposure = 0;
    bool ProcessText = false;   // apply the effects to the watermark text too
    bool ProcessImage = false;  // apply the effects to the watermark picture too
};

// The record of a file just added: its place in the dialog selection, its paths, its length
// (the probe's microseconds, cut to whole seconds) and the current profile's zoom mode.
TlvFilesRecord MakeFilesRecord(std::int32_t itemIndex, std::string sourceFile, std::string targetFile,
                               std::int64_t durationMicroseconds, std::string zoomMode);

}  // namespace zarvex
