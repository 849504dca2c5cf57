/*
 * Builds a palette and a style sheet from one of the fixed colour sets and installs both, with the
 * Fusion style, for the whole application.
 */
#include "app/themes.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace zarvex {

namespace {

// Each theme is a window colour, a darker frame colour for bars and group titles, and a
// highlight colour for selections and the default button.
struct TThemeColours {
    QRgb Window;
    QRgb Frame;
    QRgb Highlight;
};

// In the order of ThemeNames().
constexpr std::array<TThemeColours, ThemeCount> Themes{{
    {0xeef2f8, 0xc9d6ea, 0x3b73c4},  // Default
    {0xe4e4e4, 0xbdbdbd, 0x5f5f5f},  // Gray
    {0xfcefe0, 0xf3c89a, 0xd9731a},  // Orange
    {0xf0e8f7, 0xd3c0e6, 0x7b4fa8},  // Purple
    {0xf9e6e6, 0xe8b4b4, 0xb83a32},  // Red
    {0xe8f3e6, 0xbcdbb6, 0x3d8b37},  // Green
    {0xe6f3fc, 0xb5dbf3, 0x2f8fd0},  // Light blue
}};

QPalette PaletteFor(const TThemeColours& theme) {
    QPalette palette = QApplication::style()->standardPalette();
    const QColor window(theme.Window), frame(theme.Frame), highlight(theme.Highlight);
    palette.setColor(QPalette::Window, window);
    // lighter(112) makes buttons 12% brighter than the frame colour.
    palette.setColor(QPalette::Button, frame.lighter(112));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Links take the highlight colour darkened by the factor 115.
    palette.setColor(QPalette::Link, highlight.darker(115));
    palette.setColor(QPalette::Mid, frame);
    return palette;
}

QString StyleSheetFor(const TThemeColours& theme) {
    const QString frame = QColor(theme.Frame).name();
    const QString highlight = QColor(theme.Highlight).name();
    // name() gives #rrggbb text; arg puts the frame colour in each %1 and the highlight in each
    // %2.
    return QStringLiteral(
               "QMenuBar { background: %1; }"
               "QMenuBar::item:selected { background: %2; color: white; }"
               "QGroupBox { font-weight: bold; border: 1px solid %1; border-radius: 4px; margin-top: 8px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: %2; }")
        .arg(frame, highlight);
}

}  // namespace

void ApplyTheme(int theme) {
    // at throws std::out_of_range for a theme outside 0 to ThemeCount - 1, before anything is
    // changed.
    const auto& colours = Themes.at(static_cast<std::size_t>(theme));
    // If Fusion cannot be created the current style stays; either way this comes before
    // PaletteFor, which starts from the current style's standard palette.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    QApplication::setPalette(PaletteFor(colours));
    qApp->setStyleSheet(StyleSheetFor(colours));
}

}  // namespace zarvex
