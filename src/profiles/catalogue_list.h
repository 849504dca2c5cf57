#pragma once

#include <QListView>
#include <string>

#include "profiles/catalogue_item_model.h"
#include "profiles/catalogue_model.h"

namespace zarvex {

// Gives a widget the catalogue's background colour (the list, the profile box, the output
// folder box).
void PaintCatalogueBackground(QWidget* widget);

// The owner-drawn catalogue list. The highlight follows the pointer; a press on a group's
// expander opens or closes the group, a press on a profile picks it. The rows and the rules
// live in the catalogue model; this widget shows them and forwards the user's actions.
class TCatalogueList : public QListView {
    Q_OBJECT
public:
    explicit TCatalogueList(QWidget* parent = nullptr);
    ~TCatalogueList() override;

    TCatalogueModel& Catalogue() { return catalogue_; }
    const TCatalogueModel& Catalogue() const { return catalogue_; }

    // The settings file that picks and group states go to.
    void SetSettingsFile(std::string path) { settingsFile_ = std::move(path); }
    // Off: a pick is only reported, not written (the settings dialog's own picker).
    void SetStoresPicks(bool stores) { storesPicks_ = stores; }
    const std::string& SettingsFile() const { return settingsFile_; }

    // The row's rectangle in viewport coordinates.
    QRect RowRect(int row) const;
    void ScrollToRow(int row);

signals:
    // After every press or double click on a row, whatever it did.
    void RowClicked();
    void ProfilePicked(int code, const QString& caption);
    // Escape was pressed.
    void Dismissed();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PressRow(int row, int x);
    void Report(const TPressResult& result);

    TCatalogueModel catalogue_;
    TCatalogueItemModel items_;
    std::string settingsFile_;
    bool storesPicks_ = true;
};

}  // namespace zarvex
