/*
 * Builds the Settings dialog: a drop-down profile picker in the dialog's style, the option editors
 * and three buttons. Execute runs Reload and then the modal loop; Reload fills the catalogue,
 * reads the current profile code and the box's caption, and loads the editors for that code. A
 * pick only changes code_ and caption_ and reloads the editors. OK writes the editors, the group
 * states and then the profile name and code; done marks the editors as closing and closes the list
 * on every way out.
 */
#include "profiles/settings_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "profiles/catalogue_list.h"
#include "profiles/profile_choices.h"
#include "profiles/profile_picker.h"

namespace zarvex {

TfrmSettings::TfrmSettings(TOptionEditorsEnvironment environment, QWidget* parent)
    : QDialog(parent), env_(environment) {
    setWindowTitle(QStringLiteral("Settings"));
    editors_ = new TOptionEditors(TOptionEditors::THost::SettingsDialog, std::move(environment), this);
    Build();
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* profileRow = new QHBoxLayout();
    profileRow->addWidget(new QLabel(QStringLiteral("Output Format:"), this));
    edt1_ = new QLineEdit(this);
    edt1_->setObjectName(QStringLiteral("edt1"));
    edt1_->setTextMargins(4, 2, 0, 0);
    profileRow->addWidget(edt1_, 1);
    imgbtn1_ = new QToolButton(this);
    imgbtn1_->setObjectName(QStringLiteral("imgbtn1"));
    imgbtn1_->setArrowType(Qt::DownArrow);
    profileRow->addWidget(imgbtn1_);
    layout->addLayout(profileRow);

    layout->addWidget(editors_);
    layout->addStretch();

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnDefault_ = new QPushButton(QStringLiteral("&Default"), this);
    btnOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnDefault_->setObjectName(QStringLiteral("btnDefault"));
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOk_->setDefault(true);
    for (QPushButton* b : {btnDefault_, btnOk_, btnCancel_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Default only fills the editors with defaults; nothing is stored until OK.
    connect(btnDefault_, &QPushButton::clicked, this, Guarded([this](bool) { editors_->ShowDefaults(); }));
    connect(btnOk_, &QPushButton::clicked, this, Guarded([this](bool) { OkClicked(); }));
    connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
    // OK checks the values itself; Cancel needs none.
    editors_->SkipLeaveCheckFor({btnOk_, btnCancel_});

    // The list lies over the editors as it drops down from the box.
    lst1_ = new TCatalogueList(this);
    lst1_->setObjectName(QStringLiteral("lst1"));
    // In the dialog style the list drops down, the pointer stays put and picks are not stored, so
    // a pick arrives only through ProfileChanged.
    picker_ = new TProfilePicker(edt1_, imgbtn1_, lst1_, this, DialogPickerStyle);
    picker_->SetSettingsFile(env_.SettingsFile);
    connect(picker_, &TProfilePicker::ProfileChanged, this,
            Guarded([this](int code, const QString& caption) { ProfilePicked(code, caption); }));

    setFixedSize(560, 300);
}

void TfrmSettings::Reload() {
    // Undoes the closing mark that done set when the dialog was last closed.
    editors_->SetClosing(false);
    // The catalogue is built first because it writes the stored profile name into the box, which
    // caption_ then reads.
    picker_->BuildCatalogue();
    code_ = CurrentProfileCode(TIniFile(env_.SettingsFile));
    caption_ = edt1_->text().toStdString();
    editors_->Reload(code_);
}

bool TfrmSettings::Execute() {
    Reload();
    return exec() == QDialog::Accepted;
}

void TfrmSettings::ProfilePicked(int code, const QString& caption) {
    code_ = code;
    caption_ = caption.toStdString();
    editors_->Reload(code);
}

void TfrmSettings::OkClicked() {
    // When the editors refuse their values the dialog stays open and nothing else is written.
    if (!editors_->StoreAll(caption_)) return;
    picker_->StoreGroupStates();
    // The profile becomes the current one only after every choice for it was stored.
    TIniFile(env_.SettingsFile)
        .WriteStrings(settings::Section,
                      {{settings::FormatName, caption_}, {settings::FormatCode, std::to_string(code_)}});
    accept();
}

void TfrmSettings::done(int result) {
    // Leaving an editor because the dialog closes is no reason to check it.
    editors_->SetClosing(true);
    // Closes the list so that it is not open when the dialog is shown again.
    picker_->Close();
    QDialog::done(result);
}

}  // namespace zarvex
