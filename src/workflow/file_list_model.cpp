/*
 * Presents the TFileList as a flat table and keeps the view in step with it. The constructor
 * registers the model as the list's listener and the destructor unregisters it. Between the two,
 * the list's notifications become Qt's insert, remove and change signals. setData writes the check
 * mark into the list and emits nothing itself; the view learns of the change only through
 * RowsChanged.
 */
#include "workflow/file_list_model.h"

#include "workflow/file_columns.h"

namespace zarvex {

TFileListModel::TFileListModel(TFileList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {
    list_.SetListener(this);
}

TFileListModel::~TFileListModel() {
    // Cleared here so the list keeps no pointer to a destroyed model.
    list_.SetListener(nullptr);
}

int TFileListModel::rowCount(const QModelIndex& parent) const {
    // A table: only the invisible root has children.
    return parent.isValid() ? 0 : list_.Count();
}

int TFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FileColumnCount;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    // An index can arrive for a row the list no longer has; such an index yields an empty value.
    if (!index.isValid() || index.row() >= list_.Count()) return {};
    const TFileRow& row = list_.Row(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(CellText(row, index.column()));
        case Qt::CheckStateRole:
            // Only the source column carries a check state. The other columns report none, so the
            // view draws no box there.
            if (index.column() == fcSource) return row.Checked ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::ToolTipRole: {
            const std::string tip = CellTip(row, index.column());
            // An empty tip returns no value, so no tool tip is shown.
            if (tip.empty()) return {};
            return QString::fromStdString(tip);
        }
        default:
            return {};
    }
}

bool TFileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a check-state change on the source column is accepted; anything else reports failure.
    if (!index.isValid() || index.column() != fcSource || role != Qt::CheckStateRole) return false;
    list_.SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // No cell is editable; only the source column is also user-checkable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == fcSource) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= FileColumnCount)
        return {};
    return QString::fromLatin1(FileColumns()[static_cast<std::size_t>(section)].Caption);
}

// The listener calls come in pairs. Each Inserting or Removing opens a Qt begin call, and the
// following Inserted or Removed closes it. Qt requires this bracket around the list's own change.
void TFileListModel::RowsInserting(int first, int last) {
    beginInsertRows({}, first, last);
}

void TFileListModel::RowsInserted() {
    endInsertRows();
}

void TFileListModel::RowsRemoving(int first, int last) {
    beginRemoveRows({}, first, last);
}

void TFileListModel::RowsRemoved() {
    endRemoveRows();
}

void TFileListModel::RowsChanged(int first, int last) {
    // Marks every column of rows first to last as changed.
    emit dataChanged(index(first, 0), index(last, FileColumnCount - 1));
}

}  // namespace zarvex
