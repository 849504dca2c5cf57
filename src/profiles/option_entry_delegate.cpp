/*
 * Paints one drop-down entry: a white row, the catalogue's highlight when the entry is selected or
 * has the focus, then black text on one line.
 */
#include "profiles/option_entry_delegate.h"

#include <QPainter>

#include "profiles/catalogue_delegate.h"

namespace zarvex {

void TOptionEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    constexpr int kTextInset = 3;
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, Qt::white);
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) PaintHighlight(painter, row);
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    const QRect textRect = row.adjusted(kTextInset, 0, -kTextInset, 0);
    // The width has already lost 3 pixels on each side, so a 100-pixel row leaves 94 pixels before
    // the text is cut with an ellipsis.
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

}  // namespace zarvex
