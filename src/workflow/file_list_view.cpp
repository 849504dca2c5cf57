/*
 * Turns the QTreeView into a flat, read-only, single-row table for the file list and paints its
 * rows itself. drawRow fills the striped or selected background across the columns. It then hands
 * each visible cell, clipped, to the item delegate, which the constructor sets to
 * TFileListDelegate. Double clicks, the custom context menu and drops of local files leave as
 * signals, and the owner decides what they do. SelectedRow and SelectRow translate between row
 * numbers and the selection model, with -1 for no row.
 */
#include "workflow/file_list_view.h"

#include <algorithm>

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "workflow/file_columns.h"
#include "workflow/file_list_colours.h"
#include "workflow/file_list_delegate.h"

namespace zarvex {

namespace {

// Keeps only URLs that name local files, in their order. Null mime data or a drag of web links
// gives an empty list, which the drag handlers refuse.
QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    return paths;
}

}  // namespace

TFileListView::TFileListView(QWidget* parent) : QTreeView(parent) {
    // No root decoration or expansion: the tree is used as a plain table.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Right clicks emit customContextMenuRequested instead of showing a built-in menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Headers that cannot be clicked or moved keep the column order FileColumns defines.
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The delegate is parented to the view and lives as long as it.
    setItemDelegate(new TFileListDelegate(this));
}

void TFileListView::SetTheme(int theme) {
    theme_ = theme;
    // Repaints at once so the stripes switch to the new theme.
    viewport()->update();
}

int TFileListView::SelectedRow() const {
    if (!selectionModel()) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection leaves at most one selected row, and its first entry is taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TFileListView::SelectRow(int row) {
    // A missing model or any out-of-range row, -1 included, clears the selection instead.
    if (!model() || row < 0 || row >= model()->rowCount()) {
        if (selectionModel()) selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    // Moving the current index too lets keyboard navigation continue from the chosen row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TFileListView::ResetColumns() {
    // The designed widths, but never narrower than a caption in this platform's font.
    for (int column = 0; column < FileColumnCount; ++column)
        header()->resizeSection(column, std::max(FileColumns()[static_cast<std::size_t>(column)].Width,
                                                 header()->sectionSizeHint(column)));
}

// A double click on a check box only toggles it; anywhere else on a row it asks to play the row.
void TFileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The click is tested against the same CheckArea the delegate uses, built on the column-0
    // cell's visualRect.
    const bool onCheckBox = index.isValid() && index.column() == 0 &&
                            TFileListDelegate::CheckArea(visualRect(index)).contains(at);
    QTreeView::mouseDoubleClickEvent(event);
    // The base class handles the click first, so the selection is updated before the signal goes
    // out.
    if (index.isValid() && !onCheckBox) emit RowDoubleClicked(index.row());
}

void TFileListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // The whole viewport is repainted because drawRow picks the selected row's colours from
    // hasFocus.
    viewport()->update();
}

void TFileListView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void TFileListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The row rectangle runs from the first section's position across the header's full length.
    // The stripes therefore cover every column, even when the view is scrolled sideways.
    const QRect row(header()->sectionViewportPosition(0), option.rect.top(), header()->length(),
                    option.rect.height());
    painter->save();
    // Even rows use one fixed colour, and odd rows take the current theme's stripe. theme_
    // therefore serves as the index into FileListStripes.
    painter->fillRect(row, QColor(index.row() % 2 == 0 ? FileListEvenRow
                                                       : FileListStripes[static_cast<std::size_t>(theme_)]));
    if (selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent())) {
        const bool focused = hasFocus();
        // The selection fill is inset one pixel. The frame is drawn one pixel smaller again,
        // because a one-pixel outline reaches one pixel past the rectangle's right and bottom
        // edges.
        const QRect inner = row.adjusted(1, 1, -1, -1);
        painter->fillRect(inner, QColor(focused ? FileListSelectedFocused : FileListSelected));
        painter->setPen(QColor(focused ? FileListFrameFocused : FileListFrame));
        painter->drawRect(inner.adjusted(0, 0, -1, -1));
    }
    painter->restore();

    // Each visible column gets its own rectangle from the header and a clip to it. A cell's text
    // or box therefore cannot spill into its neighbour.
    for (int column = 0; column < header()->count(); ++column) {
        if (header()->isSectionHidden(column)) continue;
        QStyleOptionViewItem cell = option;
        cell.rect = QRect(header()->sectionViewportPosition(column), row.top(), header()->sectionSize(column),
                          row.height());
        const QModelIndex item = index.siblingAtColumn(column);
        painter->save();
        painter->setClipRect(cell.rect);
        itemDelegateForIndex(item)->paint(painter, cell, item);
        painter->restore();
    }
}

void TFileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (LocalPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // Accepting only drags that carry local paths keeps the drop cursor off for anything else.
    event->acceptProposedAction();
}

void TFileListView::dragMoveEvent(QDragMoveEvent* event) {
    // Checked again on every move, since a drop is allowed only where move events are accepted
    // too.
    if (LocalPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void TFileListView::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The owner receives this through a queued connection, so the drag source is released before
    // the files are probed.
    emit PathsDropped(paths);
}

}  // namespace zarvex
