/*
 * Adapts a TCatalogueModel to Qt's flat list-model interface. data reads each row straight from
 * the catalogue's row vector, and the highlight is computed from the selected row rather than
 * stored. The constructor registers this object as the catalogue's single listener, so every
 * reset, insert or remove in the catalogue is wrapped in the matching Qt begin and end calls. A
 * selection move becomes dataChanged on the old and new rows so the delegate repaints both. The
 * catalogue is held by reference and is called in the destructor, so it must outlive this model.
 */
#include "profiles/catalogue_item_model.h"

namespace zarvex {

TCatalogueItemModel::TCatalogueItemModel(TCatalogueModel& catalogue, QObject* parent)
    : QAbstractListModel(parent), catalogue_(catalogue) {
    catalogue_.SetListener(this);
}

TCatalogueItemModel::~TCatalogueItemModel() {
    catalogue_.SetListener(nullptr);
}

int TCatalogueItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : catalogue_.RowCount();
}

QVariant TCatalogueItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= catalogue_.RowCount()) return {};
    const TCatalogueRow& row = catalogue_.Rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(row.Caption);
        case IsGroupRole:
            return row.Info.IsGroup;
        case CollapsedRole:
            return row.Info.Collapsed;
        case CodeRole:
            return row.Info.Code;
        case HighlightedRole:
            return index.row() == catalogue_.SelectedRow();
        default:
            return {};
    }
}

void TCatalogueItemModel::RowsChanging(const TRowsChange& change) {
    // An insert or remove of zero rows gets no begin call here, and RowsChanged checks Count
    // before its end call, so Qt's begin and end calls stay paired.
    if (change.Kind != TRowsChange::Reset && change.Count == 0) return;  // Qt takes no empty range
    switch (change.Kind) {
        case TRowsChange::Reset:
            beginResetModel();
            break;
        case TRowsChange::Insert:
            beginInsertRows({}, change.First, change.First + change.Count - 1);
            break;
        case TRowsChange::Remove:
            beginRemoveRows({}, change.First, change.First + change.Count - 1);
            break;
    }
}

void TCatalogueItemModel::RowsChanged(const TRowsChange& change) {
    switch (change.Kind) {
        case TRowsChange::Reset:
            endResetModel();
            break;
        case TRowsChange::Insert:
            if (change.Count > 0) endInsertRows();
            // After an insert at First, the group row is First - 1. Expanding the group at row 4
            // inserts from row 5, so row 4 repaints with its opened glyph. This runs even for a
            // group with no profiles.
            RowChanged(change.First - 1);  // the group row's expander glyph
            break;
        case TRowsChange::Remove:
            if (change.Count > 0) endRemoveRows();
            RowChanged(change.First - 1);
            break;
    }
}

void TCatalogueItemModel::SelectionChanged(int oldRow, int newRow) {
    RowChanged(oldRow);
    RowChanged(newRow);
}

// Skips -1, which is what a selection move reports when there is no old or new row.
void TCatalogueItemModel::RowChanged(int row) {
    if (row < 0 || row >= catalogue_.RowCount()) return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

}  // namespace zarvex
