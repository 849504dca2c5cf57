#pragma once

// What painting the marks needs from the platform: drawing a text and reading a bitmap file. The
// Qt forms are in qt_mark_tools.h; tests give their own.

#include <string>

#include "core/files_record.h"
#include "editing/bgr_view.h"
#include "engine/services/bgr_image.h"

namespace zarvex {

class ITextPainter {
public:
    virtual ~ITextPainter() = default;
    // Draws text once, on one line, with its top-left corner at (x, y): the glyphs only, no
    // background box, in the font's face, size (points), colour and style. Safe to call from
    // several threads on different frames.
    virtual void DrawText(TBgrView frame, const std::string& text, const TMarkFont& font, int x, int y) = 0;
};

class IMarkImageReader {
public:
    virtual ~IMarkImageReader() = default;
    // Reads the bitmap file into image, 24 bits per pixel. Throws std::runtime_error saying why
    // when the file is missing or is not a bitmap file.
    virtual void Read(const std::string& path, TBgrImage& image) = 0;
};

struct TMarkTools {
    ITextPainter* Text = nullptr;
    IMarkImageReader* Images = nullptr;
};

}  // namespace zarvex
