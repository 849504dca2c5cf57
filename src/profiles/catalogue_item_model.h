#pragma once

#include <QAbstractListModel>

#include "profiles/catalogue_model.h"

namespace zarvex {

// Shows the rows of a catalogue model to a Qt view and passes its changes on as they happen,
// so the view keeps its scroll position when a group opens or closes.
class TCatalogueItemModel : public QAbstractListModel, private ICatalogueListener {
    Q_OBJECT
public:
    enum TRole {
        IsGroupRole = Qt::UserRole + 1,
        CollapsedRole,
        CodeRole,
        HighlightedRole,
    };

    explicit TCatalogueItemModel(TCatalogueModel& catalogue, QObject* parent = nullptr);
    ~TCatalogueItemModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void RowsChanging(const TRowsChange& change) override;
    void RowsChanged(const TRowsChange& change) override;
    void SelectionChanged(int oldRow, int newRow) override;
    void RowChanged(int row);

    TCatalogueModel& catalogue_;
};

}  // namespace zarvex
