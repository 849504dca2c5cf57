#include "profiles/group_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

#include "profiles/catalogue.h"

namespace zarvex {
namespace {

constexpr int kIconSize = 20;
constexpr int kGlyphSize = 16;

// A badge per group: its colour and the letters on it. Drawn rather than shipped as images so
// that they scale with nothing to keep in step.
struct TBadge {
    QRgb Colour;
    const char* Mark;
};

constexpr std::array<TBadge, CatalogueGroupCount> kBadges{{
    {0x8c8c94, "iP"},   // Apple iPod
    {0x3a3a40, "iPh"},  // Apple iPhone
    {0x1c1c1e, "tv"},   // Apple TV
    {0x3f9c35, "G1"},   // GPhone
    {0x1d3f8f, "PSP"},  // Sony PSP
    {0x101010, "PS3"},  // Sony PS3
    {0xe0701c, "Z"},    // Microsoft Zune
    {0xb0203c, "W"},    // Sony Walkman
    {0x2f6db5, "A"},    // Archos
    {0x5a2d91, "Zen"},  // Creative Zen
    {0x8a1e5c, "iR"},   // iRiver
    {0xc8102e, "S"},    // Sandisk Sansa
    {0x107c10, "X"},    // Microsoft xbox 360
    {0x29a9e0, "Wii"},  // Nintendo Wii
    {0x3d7b8c, "3GP"},  // Mobile Phone
    {0x262626, "BB"},   // BlackBerry
    {0x124191, "N"},    // Nokia
    {0x0078d7, "WM"},   // Windows Mobile
    {0x5b8fd0, "QT"},   // Quick Time
    {0xd6231e, "F"},    // Flash Video
    {0x6b7b8c, "G"},    // Toshiba Gigabeat
    {0x1f5fa8, "HD"},   // HD Video
    {0x303a8c, "DVD"},  // DVD Video
    {0x7a4a1e, "SV"},   // SVCD Video
    {0xa0521e, "VCD"},  // VCD Video
    {0x2c7a4b, "MKV"},  // Matroska
    {0x4a6f9c, ""},     // General video: a film frame
    {0x9c4a8c, ""},     // General audio: a note
}};

constexpr int kGeneralVideo = 26;
constexpr int kGeneralAudio = 27;

QPixmap Canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawBadge(QPainter& painter, const TBadge& badge, int group) {
    const QColor colour(badge.Colour);
    // A pixel of margin keeps the badges of neighbouring rows apart.
    const QRectF body(1.5, 1.5, kIconSize - 3, kIconSize - 3);
    QLinearGradient shade(0, 0, 0, kIconSize);
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour);
    painter.setPen(colour.darker(140));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 4, 4);

    painter.setPen(QPen(Qt::white, 1.6));
    painter.setBrush(Qt::NoBrush);
    if (group == kGeneralVideo) {
        painter.drawRect(QRectF(4.5, 5.5, 11, 9));
        painter.setBrush(Qt::white);
        QPainterPath play;
        play.moveTo(8.5, 7.5);
        play.lineTo(12.5, 10);
        play.lineTo(8.5, 12.5);
        play.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.drawPath(play);
        return;
    }
    if (group == kGeneralAudio) {
        painter.drawLine(QPointF(12.5, 4), QPointF(12.5, 13));
        painter.drawLine(QPointF(12.5, 4), QPointF(15.5, 6));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(10, 13.5), 2.6, 2);
        return;
    }
    const QString mark = QString::fromLatin1(badge.Mark);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(mark.size() >= 3 ? 7 : 9);
    font.setLetterSpacing(QFont::AbsoluteSpacing, mark.size() >= 3 ? -0.4 : 0);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, kIconSize, kIconSize), Qt::AlignCenter, mark);
}

std::vector<QPixmap> DrawIcons() {
    std::vector<QPixmap> icons;
    for (int group = 0; group < CatalogueGroupCount; ++group) {
        QPixmap icon = Canvas(kIconSize);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        DrawBadge(painter, kBadges[static_cast<std::size_t>(group)], group);
        icons.push_back(icon);
    }
    return icons;
}

QPixmap DrawGlyph(bool expanded) {
    QPixmap glyph = Canvas(kGlyphSize);
    QPainter painter(&glyph);
    const QRect box(3, 3, 9, 9);
    painter.setPen(QColor(122, 138, 160));
    painter.setBrush(QColor(252, 252, 253));
    painter.drawRect(box);
    painter.setPen(QColor(32, 48, 96));
    painter.drawLine(5, 7, 10, 7);
    if (!expanded) painter.drawLine(7, 5, 7, 10);
    return glyph;
}

}  // namespace

const QPixmap& GroupIcon(int group) {
    static const std::vector<QPixmap> icons = DrawIcons();
    static const QPixmap none;
    if (group < 0 || group >= static_cast<int>(icons.size())) return none;
    return icons[static_cast<std::size_t>(group)];
}

const QPixmap& ExpanderGlyph(bool expanded) {
    static const QPixmap collapsedGlyph = DrawGlyph(false);
    static const QPixmap expandedGlyph = DrawGlyph(true);
    return expanded ? expandedGlyph : collapsedGlyph;
}

}  // namespace zarvex
