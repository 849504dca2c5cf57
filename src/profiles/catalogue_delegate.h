#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace zarvex {

// Colours of the catalogue list and of the boxes painted like it.
inline const QColor CatalogueBackground(246, 247, 248);
inline const QColor CatalogueHighlight(185, 204, 236);
inline const QColor CatalogueHighlightFrame(122, 160, 218);
inline const QColor CatalogueProfileText(0, 0, 128);

// The highlight of the row that has the focus, in the catalogue and in the option editors' lists:
// filled inside a 2-pixel inset and framed one pixel further out.
void PaintHighlight(QPainter* painter, const QRect& row);

// Paints the catalogue rows: 20 pixels high; group rows bold with their expander glyph and
// group icon, profile rows in navy and indented; the highlighted row framed in blue.
class TCatalogueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zarvex
