#pragma once

#include <QStringList>
#include <QTreeView>

#include "core/theme_names.h"

namespace zarvex {

// The file list's view: whole-row single selection kept visible without the focus, read-only,
// fixed column headers, rows painted in the theme's stripes with the selection framed, check
// boxes drawn by TFileListDelegate. It shows and forwards: double clicks, right clicks
// (customContextMenuRequested) and dropped files go to its owner.
class TFileListView : public QTreeView {
    Q_OBJECT
public:
    explicit TFileListView(QWidget* parent = nullptr);

    void SetTheme(int theme);
    int Theme() const { return theme_; }

    // The selected row, -1 for none.
    int SelectedRow() const;
    // Selects the row and brings it into view; -1 clears the selection.
    void SelectRow(int row);
    // Puts every column back to its own width.
    void ResetColumns();

signals:
    void RowDoubleClicked(int row);
    // Local paths of the files and folders dropped on the list, in the order dropped.
    void PathsDropped(const QStringList& paths);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The selected row's colours follow the focus; the base class repaints only the current cell.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int theme_ = DefaultTheme;
};

}  // namespace zarvex
