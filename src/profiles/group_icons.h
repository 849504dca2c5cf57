#pragma once

#include <QPixmap>

namespace zarvex {

// The 20 x 20 icon of a catalogue group (a null pixmap for a number without a group), drawn
// once and kept: a coloured badge with the group's short mark.
const QPixmap& GroupIcon(int group);

// The 16 x 16 expander glyph of a group row: a plus while collapsed, a minus while expanded.
const QPixmap& ExpanderGlyph(bool expanded);

}  // namespace zarvex
