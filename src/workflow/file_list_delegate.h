#pragma once

#include <QStyledItemDelegate>

namespace zarvex {

// Paints one cell of the file list on the row background the view has drawn: the check box and
// its tick in the first column, then the cell's text on one line, vertically centred and cut
// with an ellipsis. A click in the check box, or the space bar anywhere on a row, toggles the
// row's check mark.
class TFileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the first column draws its check box, and the area around it that takes clicks.
    static QRect CheckBoxRect(const QRect& cell);
    static QRect CheckArea(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace zarvex
