/*
 * Draws each file-list cell and turns clicks and keys on a row into check-mark changes. The view
 * paints the row background and selection first, then calls paint once per visible cell; paint
 * adds only the column-0 box, its tick and the elided text. CheckBoxRect and CheckArea are static,
 * so the view can test a double click against the same area the delegate uses. Toggling reads and
 * writes the first column's CheckStateRole through setData, so the change goes through the model
 * to the list.
 */
#include "workflow/file_list_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zarvex {

namespace {

// The first column's text starts after the check box area, 3 pixels into its label area.
constexpr int kCheckAreaWidth = 17;
constexpr int kTextInset = 3;
// sizeHint never returns a row lower than this, whatever the font.
constexpr int kMinimumRowHeight = 17;

// Takes the state from column 0 whichever cell the event hit, so a key press on any column toggles
// the row's single check mark. Anything other than Checked counts as unchecked and becomes
// Checked.
void Toggle(QAbstractItemModel* model, const QModelIndex& index) {
    const QModelIndex first = index.siblingAtColumn(0);
    const bool checked = first.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    model->setData(first, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace

// Example: a cell at left 0, top 0 and 18 high gives bottom 18 and a box from (2, 2) to (14, 16).
// That box is 13 by 15 pixels and lies inside the 17-pixel check area.
QRect TFileListDelegate::CheckBoxRect(const QRect& cell) {
    // Corners as offsets from the row's left, top and (exclusive) bottom edges.
    const int bottom = cell.top() + cell.height();
    return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.left() + 14, bottom - 2));
}

QRect TFileListDelegate::CheckArea(const QRect& cell) {
    return QRect(cell.left(), cell.top(), kCheckAreaWidth, cell.height());
}

void TFileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect cell = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    int textLeft = cell.left() + kTextInset;
    if (index.column() == 0) {
        const QRect box = CheckBoxRect(cell);
        const int left = cell.left(), top = cell.top();
        painter->setPen(QPen(Qt::black, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        if (index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked) {
            // The tick's three points are fixed offsets from the cell's corner and do not scale
            // with the row height.
            const QPoint tick[] = {{left + 4, top + 6}, {left + 6, top + 11}, {left + 11, top + 5}};
            painter->drawPolyline(tick, 3);
        }
        // Column 0's text starts 20 pixels in, past the check area; the other columns start 3
        // pixels in.
        textLeft = cell.left() + kCheckAreaWidth + kTextInset;
    }

    // Leaves kTextInset free on the right as well. Example: a column-0 cell from x 0 to 99 gives
    // textLeft 20 and width 99 - 3 - 20 + 1 = 77. A cell narrower than its insets gets width 0
    // rather than a negative width.
    const QRect textRect(textLeft, cell.top(), std::max(0, cell.right() - kTextInset - textLeft + 1),
                         cell.height());
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // Only the horizontal part of the model's alignment is used, and the text is always centred
    // vertically. This model gives no alignment, so the text sits left.
    const Qt::Alignment horizontal =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    painter->drawText(textRect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
    painter->restore();
}

// Keeps the base class's width. Example: a font 13 pixels high gives max(17, 17) = 17, and one 16
// high gives 20.
QSize TFileListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width(), std::max(kMinimumRowHeight, option.fontMetrics.height() + 4)};
}

// Returning true consumes the event. Returning false leaves it to the view, so clicks outside the
// box still select the row.
bool TFileListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A right click, a click in another column, or one beside the box passes through
            // untouched.
            if (index.column() != 0 || mouse->button() != Qt::LeftButton ||
                !CheckArea(option.rect).contains(mouse->position().toPoint()))
                return false;
            // A double click on the box is two clicks: its release toggles the box once more.
            if (event->type() == QEvent::MouseButtonRelease) Toggle(model, index);
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Only Space and Select toggle; every other key goes on to the view for navigation.
            if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
            Toggle(model, index);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace zarvex
