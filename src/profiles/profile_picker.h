#pragma once

#include <QObject>
#include <string>

class QLineEdit;
class QToolButton;

namespace zarvex {

class TCatalogueList;

// How a picker differs between the main window and the settings dialog.
struct TPickerStyle {
    bool DropsDown = false;    // the list hangs below the box instead of standing on it
    bool MovesPointer = true;  // a click on the box puts the pointer on the current row
    bool StoresPick = true;    // a pick is written to the settings; otherwise only reported and
                               // the box's own text, not the stored name, is the current profile
};

// The settings dialog's picker.
inline constexpr TPickerStyle DialogPickerStyle{true, false, false};

// Drops the catalogue list up from the profile box. A click on the box or its arrow button,
// or a double click on the box, opens the list with the stored profile highlighted, or closes
// it when it is open; a left press anywhere else in the program, or the program losing the
// focus, closes it. Picking a profile puts its caption into the box.
class TProfilePicker : public QObject {
    Q_OBJECT
public:
    // The list is placed in its parent widget's coordinates, directly above the box.
    TProfilePicker(QLineEdit* box, QToolButton* arrow, TCatalogueList* list, QObject* parent = nullptr,
                   TPickerStyle style = {});
    ~TProfilePicker() override;

    void SetSettingsFile(std::string path);

    // Fills the catalogue list from the settings (group states, stored profile) and shows the
    // stored profile name in the box. The list stays hidden.
    void BuildCatalogue();
    // Keeps every group's collapsed state for the next run.
    void StoreGroupStates();

    bool IsOpen() const;
    void Close();

    void BoxClicked();
    void BoxDoubleClicked();
    void ArrowClicked();

signals:
    void ProfileChanged(int code, const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TOpener { Box, Arrow, DoubleClick };
    void OpenOrClose(TOpener opener);
    void Place(int height);
    int ListHeight(bool built) const;
    bool IsPartOfPicker(const QObject* object) const;
    void Pick(int code, const QString& caption);

    QLineEdit* box_;
    QToolButton* arrow_;
    TCatalogueList* list_;
    std::string settingsFile_;
    TPickerStyle style_;
    bool boxPressed_ = false;
};

}  // namespace zarvex
