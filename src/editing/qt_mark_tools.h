#pragma once

// The Qt forms of the mark tools: text through QPainter on the frame's own bytes, bitmap files
// through Qt's image reader. No Qt type shows here, so Qt-free code can hold them.

#include <memory>

#include "editing/mark_tools.h"

namespace zarvex {

// Text sizes are points; they become pixels at dpi: Round(points x dpi / 72), at least 1. 0 or
// less asks for the default size of the application's font.
int FontPixelSize(double points, double dpi);

// Text drawing and bitmap reading for the frame painters. Text needs Qt's fonts, and they need a
// QGuiApplication: a program without one (the command line) gets one on the offscreen platform
// for as long as this lives, so no display is needed or touched. Create and destroy it on the main
// thread, before and after every painting; the screen's logical DPI is read here, once.
class TQtMarkTools {
public:
    TQtMarkTools();
    ~TQtMarkTools();
    TQtMarkTools(const TQtMarkTools&) = delete;
    TQtMarkTools& operator=(const TQtMarkTools&) = delete;

    TMarkTools Tools();
    double Dpi() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace zarvex
