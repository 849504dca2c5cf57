#pragma once

#include <QAbstractTableModel>

#include "workflow/file_list.h"

namespace zarvex {

// Shows a TFileList to a view: one row per file, the five columns' texts, the check mark in the
// first column (which the user may toggle) and tool tips with the full paths and the reason for
// a failure. The list may be changed directly; the model follows through the listener.
class TFileListModel : public QAbstractTableModel, private IFileListListener {
    Q_OBJECT
public:
    explicit TFileListModel(TFileList& list, QObject* parent = nullptr);
    ~TFileListModel() override;

    TFileList& List() const { return list_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void RowsInserting(int first, int last) override;
    void RowsInserted() override;
    void RowsRemoving(int first, int last) override;
    void RowsRemoved() override;
    void RowsChanged(int first, int last) override;

    TFileList& list_;
};

}  // namespace zarvex
