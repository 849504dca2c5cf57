#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "workflow/file_list.h"
#include "workflow/list_commands.h"

namespace zarvex {

class IMessageBox;
class ISourceDialog;
class ISourceOpener;
class TFFmpegLoader;
class TFileListModel;
class TFileListView;

struct TFileListEnvironment {
    std::string SettingsFile;
    std::string ProfileFile;
    IMessageBox* Messages = nullptr;  // the output folder warning
    TFFmpegLoader* Loader = nullptr;
    ISourceDialog* Dialog = nullptr;
    ISourceOpener* Opener = nullptr;
    std::function<void(const std::string&)> Log;  // the loader's error text
};

// The file list's commands on its rows and its view: adding from the open dialog or a drop,
// removing, clearing and the check commands, with the selection each leaves behind.
class TFileListController : public QObject {
    Q_OBJECT
public:
    TFileListController(TFileListView* view, TFileListEnvironment environment, QObject* parent = nullptr);
    ~TFileListController() override;

    TFileList& List() { return list_; }
    int SelectedRow() const;
    // Whether a menu offers the command now (the list's rule; whether it exists yet is the
    // window's business).
    bool Allows(TListCommand command) const;

    // The engine libraries are loaded first: when they cannot be, nothing else happens.
    void AddFiles();
    void AddDropped(const std::vector<std::string>& paths);
    void RemoveFile();
    void ClearFiles();
    void RunCheckCommand(TListCommand command);

signals:
    // At least one row was added (and the first row is selected).
    void FilesAdded();
    // Remove or Clear left the list empty.
    void ListEmptied();

private:
    bool EngineReady();
    void AddChosen(const std::vector<std::string>& paths);

    TFileListEnvironment env_;
    TFileList list_;
    TFileListView* view_;
    TFileListModel* model_;
};

}  // namespace zarvex
