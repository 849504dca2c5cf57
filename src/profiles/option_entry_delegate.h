#pragma once

#include <QStyledItemDelegate>

namespace zarvex {

// Paints the entries of the option editors' drop-down lists: the entry under the focus
// highlighted as in the catalogue, in black; the others on white; the text 3 pixels in from both
// sides, on one line, vertically centred, cut with an ellipsis when it does not fit.
class TOptionEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace zarvex
