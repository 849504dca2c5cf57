#pragma once

#include <QDialog>
#include <string>

#include "workflow/preferences.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;

namespace zarvex {

class IDesktop;
class IFolderChooser;
class TArrowSpinBox;

// "Preference": the snapshot folder, sizes, formats and JPEG quality, the conversions' work
// priority and the update check at start-up. Reloaded from the settings at each showing; "&Ok"
// writes them, "&Cancel" and the close button do not (a folder chosen with "&Brows" is written at
// once). Widgets are found by their object names ("edtSnapDirectory", "ckFullSize", ...).
class TfrmPreference : public QDialog {
    Q_OBJECT
public:
    TfrmPreference(std::string settingsFile, IFolderChooser& folders, IDesktop& desktop, QWidget* parent);

    // The values on show.
    const TPreferences& Shown() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Show(const TPreferences& preferences);
    void BrowseClicked();
    void OpenClicked();
    void OkClicked();

    std::string settingsFile_;
    IFolderChooser& folders_;
    IDesktop& desktop_;
    TPreferences shown_;

    QLineEdit* edtSnapDirectory_;
    QCheckBox *ckSmallSize_, *ckFullSize_, *ckBmp_, *ckJpg_, *ckCheckUpdates_;
    TArrowSpinBox* spedCmp_;
    QSlider* trcCmp_;
    QButtonGroup* rdGrpPriority_;
};

}  // namespace zarvex
