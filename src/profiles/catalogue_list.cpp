/*
 * A QListView that owns both the catalogue model and the Qt item model over it, with Qt's own
 * selection and editing turned off. The highlight is the catalogue's selected row, moved by the
 * pointer and by the arrow, Home and End keys. Presses, double clicks, Enter and Space become
 * catalogue presses, given the x offset within the row. Each result goes through Report, which
 * always emits RowClicked and also emits ProfilePicked for a picked profile.
 */
#include "profiles/catalogue_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "core/ini_file.h"
#include "profiles/catalogue_delegate.h"

namespace zarvex {

void PaintCatalogueBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, CatalogueBackground);
    palette.setColor(QPalette::Window, CatalogueBackground);
    widget->setPalette(palette);
}

// items_ is built from catalogue_, which works because catalogue_ is declared first and so already
// exists.
TCatalogueList::TCatalogueList(QWidget* parent) : QListView(parent), items_(catalogue_) {
    setModel(&items_);
    setItemDelegate(new TCatalogueDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    PaintCatalogueBackground(this);
    PaintCatalogueBackground(viewport());
}

TCatalogueList::~TCatalogueList() {
    // Members are destroyed before the QListView base, so the view drops its pointer to items_
    // first.
    setModel(nullptr);
}

QRect TCatalogueList::RowRect(int row) const {
    return visualRect(items_.index(row));
}

void TCatalogueList::ScrollToRow(int row) {
    if (row >= 0 && row < catalogue_.RowCount()) scrollTo(items_.index(row));
}

void TCatalogueList::mouseMoveEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0) catalogue_.SelectRow(row);
    event->accept();
}

void TCatalogueList::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int row = indexAt(at).row();
    // A press at viewport x 15 in a row whose left edge is 0 passes 15, which is inside the
    // 20-pixel expander, so a group row toggles.
    if (row >= 0) PressRow(row, at.x() - RowRect(row).left());
}

void TCatalogueList::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();  // the press did the work; no Qt selection or click handling
}

void TCatalogueList::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int row = indexAt(at).row();
    if (row < 0) return;
    // The second press of a double click counts as a press too, so a double click on the
    // expander leaves the group toggled once, as a double click on its caption does.
    PressRow(row, at.x() - RowRect(row).left());
    // On a group's expander, a double click toggles three times: the first press, the PressRow
    // above, and DoubleClick. That nets one toggle. On the caption, only DoubleClick toggles.
    if (row < catalogue_.RowCount()) Report(catalogue_.DoubleClick(row));
}

void TCatalogueList::keyPressEvent(QKeyEvent* event) {
    const int selected = catalogue_.SelectedRow();
    const int last = catalogue_.RowCount() - 1;
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Up:
            // With nothing selected (-1), Up and Down both go to row 0. On an empty list Down
            // gives last = -1, so nothing is selected.
            target = selected > 0 ? selected - 1 : 0;
            break;
        case Qt::Key_Down:
            target = selected < last ? selected + 1 : last;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // As a press on the expander: a group opens or closes, a profile is picked.
            if (selected >= 0) PressRow(selected, 0);
            event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            emit Dismissed();
            return;
        default:
            // Keys passed on to QListView never move the catalogue highlight, which only SelectRow
            // changes.
            QListView::keyPressEvent(event);
            return;
    }
    catalogue_.SelectRow(target);
    ScrollToRow(target);
    event->accept();
}

void TCatalogueList::PressRow(int row, int x) {
    if (!storesPicks_) {
        Report(catalogue_.Press(row, x));
        return;
    }
    // The file is opened from the stored path on each press, so a pick goes to whichever file
    // SetSettingsFile last named.
    TIniFile settings(settingsFile_);
    Report(catalogue_.Press(row, x, settings));
}

void TCatalogueList::Report(const TPressResult& result) {
    emit RowClicked();
    if (result.Action == TPressResult::PickedProfile)
        emit ProfilePicked(result.Profile.Code, QString::fromStdString(result.Profile.Caption));
}

}  // namespace zarvex
