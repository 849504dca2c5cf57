#pragma once

#include <QDialog>
#include <string>

#include "profiles/option_editors.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace zarvex {

class TCatalogueList;
class TProfilePicker;

// The modal "Settings" dialog: a profile picker of its own whose list drops down, the ten option
// editors, "&Default", "&Ok" and "&Cancel". Picking a profile changes only the dialog's current
// profile; nothing is written before OK, which checks the typed values and stores every choice,
// the group states and the dialog's profile as the current one.
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSettings(TOptionEditorsEnvironment environment, QWidget* parent = nullptr);
    ~TfrmSettings() override;

    // Everything again from the settings: the catalogue, the current profile and the editors.
    void Reload();
    // Reloads and shows the dialog modally; true when OK stored the choices.
    bool Execute();

    void done(int result) override;

private:
    void Build();
    void ProfilePicked(int code, const QString& caption);
    void OkClicked();

    TOptionEditorsEnvironment env_;
    QLineEdit* edt1_;
    QToolButton* imgbtn1_;
    TCatalogueList* lst1_;
    TProfilePicker* picker_;
    TOptionEditors* editors_;
    QPushButton *btnDefault_, *btnOk_, *btnCancel_;
    int code_ = 1;
    std::string caption_;
};

}  // namespace zarvex
