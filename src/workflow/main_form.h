#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/desktop.h"
#include "core/global_object.h"
#include "core/message_box.h"
#include "core/shut_down.h"
#include "core/theme_names.h"
#include "update/download_limits.h"
#include "update/news_list.h"
#include "workflow/list_commands.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace zarvex {

class IApplicationFrame;
class IFolderChooser;
class ISourceDialog;
class ISourceOpener;
class TConversionRunner;
class TVIrozaVOR;
class TCatalogueList;
class TFFmpegLoader;
class TFileList;
class TFileListController;
class TFileListView;
class TIniFile;
class TOptionEditors;
class TProfilePicker;
class TfrmPreference;
class TPreviewPanel;
class TfrmFileInfo;
class TfrmTrim;
class TfrmCrop;
class TQtMarkTools;
class TfrmWaterMark;
class TfrmGuide;
class TfrmSettings;

// Where the main window finds its files and how it talks to the user and the desktop. Messages,
// Desktop and ShutDown are required.
struct TMainFormEnvironment {
    std::string ExecutableFolder;  // with a trailing "/"
    std::string SettingsFile;      // empty: the usual place for that folder
    IMessageBox* Messages = nullptr;
    IDesktop* Desktop = nullptr;
    TFFmpegLoader* Loader = nullptr;        // the process-wide loader when not given
    ISourceDialog* SourceDialog = nullptr;  // Qt's file dialog when not given
    ISourceOpener* SourceOpener = nullptr;  // the engine when not given
    IShutDown* ShutDown = nullptr;
    IFolderChooser* FolderChooser = nullptr;  // the "Brows" window when not given
    IApplicationFrame* Frame = nullptr;       // themes' look and the about box; none in tests
    // The update check after the first show runs with these limits; none in tests unless given.
    std::optional<TDownloadLimits> UpdateCheck = std::nullopt;
    // The option editors' warning beep; QApplication::beep when not given.
    std::function<void()> Beep = nullptr;
};

// The single main window: file list, profile picker, option panel, preview and output folder,
// with the menus and tool-bar that drive them.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TMainFormEnvironment environment);
    ~TfrmMain() override;

    const TGlobalObject& Identity() const { return *identity_; }
    int CurrentTheme() const { return currentTheme_; }
    int FormatCode() const { return formatCode_; }
    QMenu* SkinMenu() const { return mnuSkin_; }
    QAction* SkinAction(int theme) const { return skinActions_.at(static_cast<std::size_t>(theme)); }
    QPlainTextEdit* LogMemo() const { return memLog_; }
    TPreviewPanel* Preview() const { return preview_; }
    QSlider* VolumeBar() const;
    QCheckBox* MuteBox() const;
    QLineEdit* OutputFolderBox() const { return edtOutput_; }
    QLineEdit* ProfileBox() const { return edtFormat_; }
    QToolButton* ProfileArrow() const { return imgbtnFormat_; }
    TCatalogueList* CatalogueList() const { return lstFormat_; }
    TProfilePicker* ProfilePicker() const { return picker_; }
    QComboBox* HiddenFormatList() const { return cmbFormat_; }
    TOptionEditors* OptionEditors() const { return options_; }
    QPushButton* SettingsButton() const { return btnSettings_; }
    // Created by the first "&Settings".
    TfrmSettings* SettingsWindow() const { return frmSettings_; }
    TFileListView* FileListView() const { return lvFiles_; }
    TFileList& FileList() const;
    QMenu* FileMenu() const { return mnuFile_; }
    QMenu* EditMenu() const { return mnuEdit_; }
    QMenu* ListMenu() const { return pmnList_; }
    QPushButton* AddButton() const { return btnAdd_; }
    QPushButton* RemoveButton() const { return btnRemove_; }
    QPushButton* ClearButton() const { return btnClear_; }
    QPushButton* EditButton() const { return btnEdit_; }
    QPushButton* StartButton() const { return btnStart_; }
    QPushButton* BrowseButton() const { return btnBrowse_; }
    QPushButton* OpenButton() const { return btnOpen_; }
    QPushButton* StartOutputButton() const { return btnStartOutput_; }
    QAction* FileStartAction() const { return actStart_; }
    TVIrozaVOR& Engine() const { return *engine_; }
    TConversionRunner& Runner() const { return *runner_; }
    // The news list and newest version; the built-in news until the update check gives others.
    const TNewsList& News() const { return news_; }
    // Created by the first "Video Infomation".
    TfrmFileInfo* FileInfoWindow() const { return frmFileInfo_; }
    // "&Trim": created by the first use and kept. "&Crop": made anew at each opening.
    TfrmTrim* TrimWindow() const { return frmTrim_.get(); }
    TfrmCrop* CropWindow() const { return frmCrop_.get(); }
    // Made anew by each "&Video Effect && Water Mark"; the last one stays until the next.
    TfrmWaterMark* WaterMarkWindow() const { return frmWaterMark_; }

    // Converts the checked rows (every Start command comes here).
    void StartConversion();

    // Ends the preview, waiting for the player: a conversion, the trim, crop and effects dialogs
    // and removing rows call it first.
    void StopPreview();

    // Adds files, and the listed files of folders, as a drop does: the files given on the
    // command line at start-up.
    void AddPaths(const std::vector<std::string>& paths);

    // Help > Help: the "helpUrl" address when one is set, else the user guide in a window of its
    // own (created by the first call).
    void ShowHelp();
    TfrmGuide* GuideWindow() const { return frmGuide_; }

    // Closes without the exit question (an accepted upgrade closes the window itself).
    void CloseWithoutAsking();

    void AddLogLine(const std::string& line);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TIniFile Settings() const;
    void BuildMenus();
    void BuildControls();
    void LoadLibraries();
    void FirstShow();
    void FillHiddenFormatList(const TIniFile& settings);
    void SkinMenuShowing();
    void ChooseSkin(int theme);
    void ShowAbout();
    void BuildFileList();
    void FillCommandMenu(QMenu* menu, std::span<const TMenuEntry> entries);
    void CommandMenuShowing(QMenu* menu);
    void RunCommand(TListCommand command);
    void ShowListMenuBelowEditButton();
    void FilesAdded();
    void PlaySelectedFile();
    std::optional<std::string> PreviewFile();
    void BuildRunner();
    void SetRunCommandsEnabled(bool enabled);
    void OutputFolderEdited(const QString& folder);
    void ShowOutputFolderInUse();
    IFolderChooser& FolderChooser();
    void ShowPreferences();
    void BrowseOutputFolder();
    void OpenOutputFolder();
    void ShowFileInfo();
    int EditedRow();
    TQtMarkTools& MarkTools();
    void ShowTrim();
    void ShowCrop();
    void ShowWaterMark();
    void ShowSettings();
    void StartUpdateCheck();

    TMainFormEnvironment env_;
    std::unique_ptr<TGlobalObject> identity_;
    int currentTheme_ = DefaultTheme;
    int checkedSkin_ = -1;
    int formatCode_ = 1;
    bool firstShowDone_ = false;
    bool closeWithoutAsking_ = false;

    std::unique_ptr<ISourceDialog> ownDialog_;
    std::unique_ptr<ISourceOpener> ownOpener_;
    IFolderChooser* folderChooser_ = nullptr;  // created on first use unless given
    TfrmPreference* frmPreference_ = nullptr;  // created on first use
    // The runner goes before the engine: it detaches the engine's events first.
    std::unique_ptr<TVIrozaVOR> engine_;
    std::unique_ptr<TConversionRunner> runner_;
    TNewsList news_;
    TfrmFileInfo* frmFileInfo_ = nullptr;
    std::unique_ptr<TQtMarkTools> markTools_;  // the editing windows' text and bitmap marks
    // Owned here rather than by Qt, so that they go before the mark tools they paint with.
    std::unique_ptr<TfrmTrim> frmTrim_;
    std::unique_ptr<TfrmCrop> frmCrop_;
    TfrmWaterMark* frmWaterMark_ = nullptr;
    TfrmGuide* frmGuide_ = nullptr;
    TfrmSettings* frmSettings_ = nullptr;  // created by the first "&Settings"

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* pmnList_ = nullptr;
    QMenu* mnuSkin_ = nullptr;
    QAction* actStart_ = nullptr;
    std::array<QAction*, ThemeCount> skinActions_{};

    QPushButton *btnAdd_, *btnRemove_, *btnClear_, *btnEdit_, *btnStart_, *btnSettings_, *btnExit_;
    TFileListView* lvFiles_;
    TFileListController* files_ = nullptr;
    QLineEdit* edtFormat_;
    QToolButton* imgbtnFormat_;
    TCatalogueList* lstFormat_;
    TProfilePicker* picker_;
    QComboBox* cmbFormat_;
    TOptionEditors* options_;
    TPreviewPanel* preview_;
    QLineEdit* edtOutput_;
    QPushButton *btnBrowse_, *btnOpen_, *btnStartOutput_;
    QPlainTextEdit* memLog_;
};

}  // namespace zarvex
