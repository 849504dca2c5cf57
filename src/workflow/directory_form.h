#pragma once

#include <QDialog>

#include "workflow/folder_chooser.h"

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace zarvex {

class IMessageBox;

// The folder chooser ("Brows"): a tree of folders from "/" that opens at the current folder, a
// "&Home" button for the home folder, and "Ok"/"Cancel". A folder on a CD-ROM (a read-only or
// optical-disc volume) is refused with a message and the window stays.
class TfmDirectory : public QDialog, public IFolderChooser {
    Q_OBJECT
public:
    TfmDirectory(IMessageBox& messages, std::string title, QWidget* parent);

    std::string ChooseFolder(const std::string& start) override;

    QTreeView* Tree() const { return tvFolders_; }
    QPushButton* OkButton() const { return btnOk_; }
    // The folder selected in the tree; empty for none.
    std::string SelectedFolder() const;
    void SelectFolder(const std::string& folder);

private:
    void UpdateOk();
    void OkClicked();
    void FolderLoaded(const QString& loaded);

    IMessageBox& messages_;
    std::string title_;
    std::string chosen_;
    QString pending_;  // the folder to show once the tree has loaded the way to it
    QFileSystemModel* model_;
    QTreeView* tvFolders_;
    QPushButton *btnOk_, *btnCancel_;
};

}  // namespace zarvex
