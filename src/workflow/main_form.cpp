/*
 * Builds the main window and routes every command between its parts: the file list controller and
 * view, the option editors, the profile picker, the preview panel and the conversion runner. The
 * constructor works in a fixed order: identity and theme, menus, controls, the engine, the file
 * list (whose default opener needs the engine), the runner (which needs the list) and finally the
 * player libraries. Work that needs the shown window, such as restoring settings, sizing columns
 * and starting the update check, happens once in FirstShow. Closing asks first unless
 * CloseWithoutAsking has set its flag.
 */
#include "workflow/main_form.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/app_paths.h"
#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/version_text.h"
#include "core/web_links.h"
#include "editing/qt_mark_tools.h"
#include "engine/component/viroza_vor.h"
#include "engine/services/ffmpeg_loader.h"
#include "profiles/catalogue_list.h"
#include "profiles/hidden_format_list.h"
#include "profiles/option_editors.h"
#include "profiles/profile_choices.h"
#include "profiles/profile_picker.h"
#include "profiles/settings_form.h"
#include "update/update_check.h"
#include "workflow/application_frame.h"
#include "workflow/conversion_runner.h"
#include "workflow/crop_form.h"
#include "workflow/directory_form.h"
#include "workflow/engine_source_opener.h"
#include "workflow/file_info_form.h"
#include "workflow/file_info_texts.h"
#include "workflow/file_list_controller.h"
#include "workflow/file_list_view.h"
#include "workflow/guide_form.h"
#include "workflow/preference_form.h"
#include "workflow/preview_panel.h"
#include "workflow/source_dialog.h"
#include "workflow/trim_form.h"
#include "workflow/watermark_form.h"

namespace zarvex {

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The hints name no maximize button, so the window offers only minimize and close beside its
// title.
TfrmMain::TfrmMain(TMainFormEnvironment environment)
    : QMainWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      env_(std::move(environment)),
      identity_(std::make_unique<TGlobalObject>()) {
    // These three are used without further checks later, in the menus, on close and by the runner.
    // A missing one therefore fails here with std::invalid_argument, before any widget is built.
    if (!env_.Messages || !env_.Desktop || !env_.ShutDown)
        throw std::invalid_argument("The main window needs a message box, a desktop and a shut-down");
    FillDefaultIdentity(*identity_, env_.ExecutableFolder);
    // An empty settings path keeps the file FillDefaultIdentity chose.
    if (!env_.SettingsFile.empty()) identity_->SetSettingsFile(env_.SettingsFile);
    identity_->SetHelpUrl(Settings().ReadString(settings::Section, settings::HelpUrl, ""));
    setWindowTitle(Q(identity_->ProductName()));

    // When ThemeFromSetting yields no theme for the stored index, currentTheme_ keeps its initial
    // value.
    if (const auto theme =
            ThemeFromSetting(Settings().ReadInteger(settings::Section, settings::SkinIndex, 0))) {
        currentTheme_ = *theme;
    }
    if (env_.Frame) env_.Frame->ApplyTheme(currentTheme_);

    BuildMenus();
    BuildControls();
    // Made before BuildFileList, whose default source opener takes the engine, and before
    // BuildRunner, which converts with it.
    engine_ = std::make_unique<TVIrozaVOR>();
    BuildFileList();
    BuildRunner();
    // Runs last, once the log box from BuildControls exists to take a load error.
    LoadLibraries();
}

TfrmMain::~TfrmMain() = default;

// Builds a TIniFile on the current settings file at each call; no settings object is kept between
// calls.
TIniFile TfrmMain::Settings() const {
    return TIniFile(identity_->SettingsFile());
}

void TfrmMain::BuildMenus() {
    // Every menu handler goes through Guarded. The triggered flag is dropped, so the handlers take
    // no arguments.
    auto action = [this](QMenu* menu, const char* caption, auto handler) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        connect(item, &QAction::triggered, this, Guarded([handler](bool) { handler(); }));
        return item;
    };

    mnuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
    action(mnuFile_, "&Add", [this] { RunCommand(TListCommand::Add); });
    action(mnuFile_, "&Remove", [this] { RunCommand(TListCommand::Remove); });
    action(mnuFile_, "&Clear", [this] { RunCommand(TListCommand::Clear); });
    mnuFile_->addSeparator();
    actStart_ = action(mnuFile_, "&Start", [this] { StartConversion(); });
    mnuFile_->addSeparator();
    action(mnuFile_, "E&xit", [this] { close(); });

    mnuEdit_ = menuBar()->addMenu(QStringLiteral("&Edit"));
    FillCommandMenu(mnuEdit_, EditMenuEntries());
    pmnList_ = new QMenu(this);
    FillCommandMenu(pmnList_, ListPopupMenuEntries());

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuSkin_ = tools->addMenu(QStringLiteral("&Skin"));
    // The skin items are checkable but not grouped. SkinMenuShowing and ChooseSkin set the check
    // marks themselves.
    for (int theme = 0; theme < ThemeCount; ++theme) {
        QAction* item = mnuSkin_->addAction(QString::fromUtf8(ThemeNames()[theme]));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, Guarded([this, theme](bool) { ChooseSkin(theme); }));
        skinActions_[theme] = item;
    }
    connect(mnuSkin_, &QMenu::aboutToShow, this, Guarded([this] { SkinMenuShowing(); }));
    action(tools, "&Preference", [this] { ShowPreferences(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    IDesktop& desktop = *env_.Desktop;
    action(help, "&Help", [this] { ShowHelp(); });
    // These handlers hold a reference to the desktop object itself, not to the env_ pointer.
    action(help, "&Web Site", [this, &desktop] { desktop.OpenUrl(identity_->WebSiteUrl()); });
    action(help, "&Support and Contact", [&desktop] { desktop.OpenUrl(SupportUrl); });
    help->addSeparator();
    action(help, "&About", [this] { ShowAbout(); });

    QMenu* related = menuBar()->addMenu(QStringLiteral("Related Software"));
    for (const TRelatedProduct& product : RelatedSoftware)
        action(related, product.Caption, [&desktop, url = product.Url] { desktop.OpenUrl(url); });
}

void TfrmMain::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(6);

    // Tool-bar row, 4 pixels below the menu bar.
    auto* toolbar = new QHBoxLayout();
    // Every tool-bar button is at least 72 pixels wide.
    auto button = [central](const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), central);
        b->setMinimumWidth(72);
        return b;
    };
    btnAdd_ = button("&Add");
    btnRemove_ = button("&Remove");
    btnClear_ = button("&Clear");
    btnEdit_ = button("&Edit");
    btnStart_ = button("&Start");
    connect(btnStart_, &QPushButton::clicked, this, Guarded([this](bool) { StartConversion(); }));
    btnSettings_ = button("&Settings");
    btnSettings_->setObjectName(QStringLiteral("btnSettings"));
    connect(btnSettings_, &QPushButton::clicked, this, Guarded([this](bool) { ShowSettings(); }));
    btnExit_ = button("E&xit");
    for (QPushButton* b : {btnAdd_, btnRemove_, btnClear_, btnEdit_, btnStart_, btnSettings_})
        toolbar->addWidget(b);
    // Remove, Clear and Start come on with the first file.
    for (QPushButton* b : {btnRemove_, btnClear_, btnStart_})
        b->setEnabled(false);
    toolbar->addStretch();
    toolbar->addWidget(btnExit_);
    connect(btnExit_, &QPushButton::clicked, this, [this] { close(); });
    connect(btnAdd_, &QPushButton::clicked, this, Guarded([this](bool) { RunCommand(TListCommand::Add); }));
    connect(btnRemove_, &QPushButton::clicked, this,
            Guarded([this](bool) { RunCommand(TListCommand::Remove); }));
    connect(btnClear_, &QPushButton::clicked, this,
            Guarded([this](bool) { RunCommand(TListCommand::Clear); }));
    // Edit opens the same pop-up menu as a right click on the list, placed under the button.
    connect(btnEdit_, &QPushButton::clicked, this, Guarded([this](bool) { ShowListMenuBelowEditButton(); }));
    layout->addLayout(toolbar);

    auto* body = new QHBoxLayout();
    layout->addLayout(body, 1);

    // Left: the file list over the option panel and the profile picker.
    auto* left = new QVBoxLayout();
    body->addLayout(left, 1);
    lvFiles_ = new TFileListView(central);
    lvFiles_->SetTheme(currentTheme_);
    left->addWidget(lvFiles_, 1);

    // The option editors get the same settings and profile files as the rest of the window.
    options_ = new TOptionEditors(TOptionEditors::THost::MainWindow,
                                  {identity_->SettingsFile(), identity_->ProfileFile(), env_.Messages,
                                   identity_->ProductName(), env_.Beep},
                                  central);
    options_->setObjectName(QStringLiteral("pnlOptions"));
    left->addWidget(options_);

    // The profile picker sits low so that the catalogue has room to drop up over the list.
    auto* profileRow = new QHBoxLayout();
    profileRow->addWidget(new QLabel(QStringLiteral("Output Format:"), central));
    edtFormat_ = new QLineEdit(central);
    edtFormat_->setReadOnly(true);
    profileRow->addWidget(edtFormat_, 1);
    imgbtnFormat_ = new QToolButton(central);
    imgbtnFormat_->setArrowType(Qt::UpArrow);
    profileRow->addWidget(imgbtnFormat_);
    auto* btnDefault = new QPushButton(QStringLiteral("Default"), central);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    connect(btnDefault, &QPushButton::clicked, this, Guarded([this](bool) { options_->ShowDefaults(); }));
    profileRow->addWidget(btnDefault);
    left->addLayout(profileRow);

    // Right: the preview group.
    preview_ =
        new TPreviewPanel({identity_->SettingsFile(), env_.ExecutableFolder + "LibAV", env_.Messages,
                           env_.Desktop, env_.Loader, [this](const std::string& line) { AddLogLine(line); },
                           [this] { return PreviewFile(); }, [this] { RunCommand(TListCommand::Add); }},
                          central);
    preview_->setFixedWidth(262);
    body->addWidget(preview_);

    // Bottom: the output folder.
    auto* output = new QHBoxLayout();
    output->addWidget(new QLabel(QStringLiteral("Output Folder:"), central));
    edtOutput_ = new QLineEdit(central);
    edtOutput_->setReadOnly(true);  // "Brows" changes it
    output->addWidget(edtOutput_, 1);
    btnBrowse_ = new QPushButton(QStringLiteral("Brows"), central);
    btnOpen_ = new QPushButton(QStringLiteral("Open"), central);
    btnStartOutput_ = new QPushButton(QStringLiteral("&Start"), central);
    for (QPushButton* b : {btnBrowse_, btnOpen_, btnStartOutput_})
        output->addWidget(b);
    btnStartOutput_->setEnabled(false);
    connect(btnBrowse_, &QPushButton::clicked, this, Guarded([this](bool) { BrowseOutputFolder(); }));
    connect(btnOpen_, &QPushButton::clicked, this, Guarded([this](bool) { OpenOutputFolder(); }));
    connect(btnStartOutput_, &QPushButton::clicked, this, Guarded([this](bool) { StartConversion(); }));
    layout->addLayout(output);

    // The log collects loader errors and file descriptions; it is not shown.
    memLog_ = new QPlainTextEdit(central);
    memLog_->setReadOnly(true);
    memLog_->hide();

    // An invisible audio format list; only its position is kept, in "OutPutFormat".
    cmbFormat_ = new QComboBox(central);
    cmbFormat_->hide();

    // The catalogue list lies over the window's controls and may cover the tool-bar as it drops up.
    lstFormat_ = new TCatalogueList(central);
    // The picker drives the read-only format box, the arrow button and the catalogue list. A
    // profile change updates formatCode_ and reloads the option editors for that code.
    picker_ = new TProfilePicker(edtFormat_, imgbtnFormat_, lstFormat_, this);
    picker_->SetSettingsFile(identity_->SettingsFile());
    connect(picker_, &TProfilePicker::ProfileChanged, this, Guarded([this](int code, const QString&) {
                formatCode_ = code;
                options_->Reload(code);
            }));
    PaintCatalogueBackground(edtOutput_);
}

void TfrmMain::BuildFileList() {
    ISourceDialog* dialog = env_.SourceDialog;
    // An injected dialog or opener is used as given. Otherwise the window makes its own and owns
    // it through ownDialog_ or ownOpener_.
    if (!dialog) dialog = (ownDialog_ = std::make_unique<TQtSourceDialog>(this)).get();
    ISourceOpener* opener = env_.SourceOpener;
    if (!opener) opener = (ownOpener_ = std::make_unique<TEngineSourceOpener>(*engine_)).get();
    // Without an injected loader, the controller uses the shared TFFmpegLoader instance, as
    // LoadLibraries does.
    files_ = new TFileListController(lvFiles_,
                                     {identity_->SettingsFile(), identity_->ProfileFile(), env_.Messages,
                                      env_.Loader ? env_.Loader : &TFFmpegLoader::Instance(), dialog, opener,
                                      [this](const std::string& line) { AddLogLine(line); }},
                                     this);
    connect(files_, &TFileListController::FilesAdded, this, Guarded([this] { FilesAdded(); }));
    // An emptied list stops the preview, which has nothing left to play.
    connect(files_, &TFileListController::ListEmptied, this, Guarded([this] { StopPreview(); }));
    connect(lvFiles_, &TFileListView::RowDoubleClicked, this, Guarded([this](int) { PlaySelectedFile(); }));
    connect(lvFiles_, &QWidget::customContextMenuRequested, this,
            Guarded([this](const QPoint& at) { pmnList_->popup(lvFiles_->viewport()->mapToGlobal(at)); }));
    // Queued: the add probes every file, and the drag source should not wait for that.
    connect(lvFiles_, &TFileListView::PathsDropped, this, Guarded([this](const QStringList& paths) {
                // toStdString hands the controller UTF-8 paths.
                std::vector<std::string> dropped;
                for (const QString& path : paths)
                    dropped.push_back(path.toStdString());
                files_->AddDropped(dropped);
            }),
            Qt::QueuedConnection);
}

TFileList& TfrmMain::FileList() const {
    return files_->List();
}

// Each action stores its command as an int in its data, so CommandMenuShowing can read it back.
// Separators carry no command.
void TfrmMain::FillCommandMenu(QMenu* menu, std::span<const TMenuEntry> entries) {
    for (const TMenuEntry& entry : entries) {
        if (entry.Command == TListCommand::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(QString::fromUtf8(entry.Caption));
        item->setData(static_cast<int>(entry.Command));
        connect(item, &QAction::triggered, this,
                Guarded([this, command = entry.Command](bool) { RunCommand(command); }));
    }
    // Enabled states are worked out each time the menu opens, not kept up to date as the list
    // changes.
    connect(menu, &QMenu::aboutToShow, this, Guarded([this, menu] { CommandMenuShowing(menu); }));
}

void TfrmMain::CommandMenuShowing(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        const auto command = static_cast<TListCommand>(item->data().toInt());
        if (command == TListCommand::Effects) item->setVisible(true);
        // The controller's Allows decides each item's state from the list and selection as they
        // are at that moment.
        item->setEnabled(files_->Allows(command));
    }
}

// The single dispatch for the buttons, the File menu and both command menus. Commands not named
// here, the check commands among them, go to the controller.
void TfrmMain::RunCommand(TListCommand command) {
    switch (command) {
        case TListCommand::Add:
            // Tasks left queued by a Start that ended at an error go now.
            if (!runner_->Running()) engine_->ClearTasks();
            files_->AddFiles();
            // After every add, the output box is brought in line with the stored folder.
            ShowOutputFolderInUse();
            break;
        case TListCommand::Remove:
            // The preview is stopped before the row it may be playing goes away.
            StopPreview();
            files_->RemoveFile();
            break;
        case TListCommand::Clear:
            StopPreview();
            files_->ClearFiles();
            break;
        case TListCommand::Start:
            StartConversion();
            break;
        case TListCommand::VideoInformation:
            ShowFileInfo();
            break;
        case TListCommand::Trim:
            ShowTrim();
            break;
        case TListCommand::Crop:
            ShowCrop();
            break;
        case TListCommand::Effects:
            ShowWaterMark();
            break;
        default:
            files_->RunCheckCommand(command);
            break;
    }
}

// The row the editing windows edit: the selected one, or the first when none is selected.
int TfrmMain::EditedRow() {
    // Example: with four rows and none selected, row 0 is selected and returned. An empty list
    // returns -1, and the callers then do nothing.
    const int row = files_->SelectedRow();
    if (row >= 0 || FileList().Empty()) return row;
    lvFiles_->SelectRow(0);
    return 0;
}

TQtMarkTools& TfrmMain::MarkTools() {
    // Made on first use and shared by the trim and crop windows.
    if (!markTools_) markTools_ = std::make_unique<TQtMarkTools>();
    return *markTools_;
}

void TfrmMain::ShowTrim() {
    const int row = EditedRow();
    if (row < 0) return;
    StopPreview();  // one player plays at a time: the main preview gives way first
    // The trim window is made once and reloaded on each call; exec shows it modally.
    if (!frmTrim_) frmTrim_ = std::make_unique<TfrmTrim>(MarkTools().Tools(), this);
    frmTrim_->Load(FileList(), row);
    frmTrim_->exec();
}

void TfrmMain::ShowCrop() {
    const int row = EditedRow();
    if (row < 0) return;
    StopPreview();
    // Unlike the trim window, the crop window is rebuilt on each call. The reset destroys the old
    // one before the new one is made, so two never exist at once.
    frmCrop_.reset();
    frmCrop_ = std::make_unique<TfrmCrop>(MarkTools().Tools(), this);
    frmCrop_->Load(FileList(), row);
    frmCrop_->exec();
}

void TfrmMain::ShowListMenuBelowEditButton() {
    // Opens at the button's bottom-left corner, just under it.
    pmnList_->popup(btnEdit_->mapToGlobal(QPoint(0, btnEdit_->height())));
}

void TfrmMain::FilesAdded() {
    // Remove, Clear and both Start buttons come on with the first add.
    for (QPushButton* b : {btnRemove_, btnClear_, btnStart_, btnStartOutput_})
        b->setEnabled(true);
    preview_->FilesAdded();
}

QSlider* TfrmMain::VolumeBar() const {
    return preview_->VolumeBar();
}

QCheckBox* TfrmMain::MuteBox() const {
    return preview_->MuteBox();
}

void TfrmMain::PlaySelectedFile() {
    // A double click plays only while a row is selected.
    if (files_->SelectedRow() >= 0) preview_->Play();
}

// Returns nullopt on an empty list. Otherwise it selects row 0 when nothing is selected, and
// returns an empty string if there is still no selection.
std::optional<std::string> TfrmMain::PreviewFile() {
    if (FileList().Count() == 0) return std::nullopt;
    if (files_->SelectedRow() < 0) lvFiles_->SelectRow(0);
    const int row = files_->SelectedRow();
    return row >= 0 ? FileList().Row(row).Record.SourceFile : std::string();
}

void TfrmMain::StopPreview() {
    preview_->Stop();
}

void TfrmMain::BuildRunner() {
    runner_ = std::make_unique<TConversionRunner>(
        *engine_, files_->List(),
        TConversionEnvironment{identity_->SettingsFile(), identity_->ProfileFile(), env_.Messages,
                               env_.Desktop, env_.ShutDown, [this] { OpenOutputFolder(); },
                               identity_->ProductName(), identity_->VersionText()},
        this);
    // Starting stops the preview before the run takes the files. RunStarted and RunEnded switch
    // the run buttons off and on.
    connect(runner_.get(), &TConversionRunner::Starting, this, Guarded([this] { StopPreview(); }));
    connect(runner_.get(), &TConversionRunner::RunStarted, this, [this] { SetRunCommandsEnabled(false); });
    connect(runner_.get(), &TConversionRunner::RunEnded, this, [this] { SetRunCommandsEnabled(true); });
}

void TfrmMain::StartConversion() {
    // A typed value whose editor was never left (a menu or a shortcut starts) goes first.
    if (!options_->CommitTyped()) return;
    // Afterwards the output box is made to show the folder the run uses.
    runner_->Start();
    ShowOutputFolderInUse();
}

// A folder that could not be made was replaced by the default one (with a warning) when the
// output names were made: the box shows the folder the files really go to.
void TfrmMain::ShowOutputFolderInUse() {
    // Reads OutputDir with DefaultOutputFolder as the fallback. The box is set only when its text
    // differs, so an unchanged folder is not passed through the box's change handler again.
    const QString used =
        Q(Settings().ReadString(settings::Section, settings::OutputDir, DefaultOutputFolder()));
    if (used != edtOutput_->text()) edtOutput_->setText(used);
}

void TfrmMain::AddPaths(const std::vector<std::string>& paths) {
    // An empty list of paths is ignored; other paths are added the same way as a drop.
    if (!paths.empty()) files_->AddDropped(paths);
}

void TfrmMain::ShowHelp() {
    // A help address from the settings wins, and the guide file is the fallback.
    if (!identity_->HelpUrl().empty()) {
        env_.Desktop->OpenUrl(identity_->HelpUrl());
        return;
    }
    const std::string guide = UserGuideFile(env_.ExecutableFolder);
    // The guide window is made once, parented to the main window, and reused.
    if (!frmGuide_) frmGuide_ = new TfrmGuide(this);
    if (!frmGuide_->ShowGuide(guide))
        env_.Messages->Show(identity_->ProductName(), "Cannot open the user guide " + guide + ".",
                            TMsgIcon::Warning, TMsgButtons::Ok);
}

void TfrmMain::SetRunCommandsEnabled(bool enabled) {
    // Only these five buttons are switched. Re-enabling turns all five on, whatever the list
    // holds.
    for (QPushButton* b : {btnAdd_, btnRemove_, btnClear_, btnStart_, btnStartOutput_})
        b->setEnabled(enabled);
}

void TfrmMain::OutputFolderEdited(const QString& folder) {
    // Every change of the box's text is written as the output folder setting.
    Settings().WriteString(settings::Section, settings::OutputDir, folder.toStdString());
}

IFolderChooser& TfrmMain::FolderChooser() {
    // An injected chooser is used if given. Otherwise a TfmDirectory is made once and kept.
    if (!folderChooser_) folderChooser_ = env_.FolderChooser;
    if (!folderChooser_) folderChooser_ = new TfmDirectory(*env_.Messages, identity_->ProductName(), this);
    return *folderChooser_;
}

void TfrmMain::ShowPreferences() {
    if (!frmPreference_)
        frmPreference_ = new TfrmPreference(identity_->SettingsFile(), FolderChooser(), *env_.Desktop, this);
    frmPreference_->exec();
}

void TfrmMain::BrowseOutputFolder() {
    // The chooser starts at the folder in the box, and an empty answer means the user cancelled.
    const std::string folder = FolderChooser().ChooseFolder(edtOutput_->text().toStdString());
    // The box's change handler stores it; choosing the folder shown already writes nothing.
    if (!folder.empty() && Q(folder) != edtOutput_->text()) edtOutput_->setText(Q(folder));
}

void TfrmMain::OpenOutputFolder() {
    // A box text of two characters or fewer opens nothing. Otherwise the stored folder is opened,
    // not the box text.
    if (edtOutput_->text().size() <= 2) return;
    env_.Desktop->OpenFolder(
        Settings().ReadString(settings::Section, settings::OutputDir, DefaultOutputFolder()));
}

void TfrmMain::ShowFileInfo() {
    if (!frmFileInfo_)
        frmFileInfo_ = new TfrmFileInfo([this](const std::string& line) { AddLogLine(line); }, this);
    // FileInfoRow picks the row from the count and the selection. With no row, the window is given
    // an empty path.
    const int row = FileInfoRow(FileList().Count(), files_->SelectedRow());
    frmFileInfo_->ShowFile(row >= 0 ? FileList().Row(row).Record.SourceFile : std::string());
}

void TfrmMain::ShowWaterMark() {
    // Unlike trim and crop, this needs a selected row and does not fall back to the first one.
    const int row = files_->SelectedRow();
    if (row < 0 || row >= FileList().Count()) return;
    StopPreview();
    // The old watermark window is deleted, and a new one is built for the row's record on each
    // call.
    delete frmWaterMark_;
    frmWaterMark_ = new TfrmWaterMark(FileList().Record(row),
                                      {env_.Loader,
                                       env_.ExecutableFolder + "LibAV",
                                       [this](const std::string& line) { AddLogLine(line); },
                                       {}},
                                      this);
    frmWaterMark_->exec();
}

void TfrmMain::ShowSettings() {
    // Typed values and the picker's group states are saved first, so the settings form sees them.
    // When Execute returns false, nothing else changes.
    if (!options_->CommitTyped()) return;
    picker_->StoreGroupStates();
    if (!frmSettings_)
        frmSettings_ = new TfrmSettings({identity_->SettingsFile(), identity_->ProfileFile(), env_.Messages,
                                         identity_->ProductName(), env_.Beep},
                                        this);
    if (!frmSettings_->Execute()) return;
    // After the form, the catalogue is rebuilt and the options are reloaded for the profile code
    // now stored.
    picker_->BuildCatalogue();
    formatCode_ = CurrentProfileCode(Settings());
    options_->Reload(formatCode_);
}

void TfrmMain::StartUpdateCheck() {
    // There is no update check without a checker in the environment.
    if (!env_.UpdateCheck) return;
    auto* check =
        new TUpdateCheck({identity_->SettingsFile(), identity_->ProductName(), identity_->VersionText(),
                          identity_->DownloadUrl(), env_.Messages, env_.Desktop, *env_.UpdateCheck},
                         this);
    connect(check, &TUpdateCheck::NewsReady, this, Guarded([this, check] {
                news_ = check->News();
                runner_->SetNews(news_);
                if (!check->Problem().empty()) AddLogLine("Update check: " + check->Problem());
            }));
    connect(check, &TUpdateCheck::UpgradeAccepted, this, Guarded([this] { CloseWithoutAsking(); }));
    // The check object deletes itself once finished, and the window keeps only its news.
    connect(check, &TUpdateCheck::Finished, check, &QObject::deleteLater);
    check->Start();
}

void TfrmMain::LoadLibraries() {
    TFFmpegLoader& loader = env_.Loader ? *env_.Loader : TFFmpegLoader::Instance();
    // Libraries the loader already holds are not loaded again.
    if (loader.IsLoaded(PlayerLibraries())) return;
    loader.SetLibraryFolder(env_.ExecutableFolder + "LibAV");
    // A failure only logs the loader's error; the window still opens.
    if (!loader.Load(PlayerLibraries())) AddLogLine(loader.LastError());
}

void TfrmMain::AddLogLine(const std::string& line) {
    memLog_->appendPlainText(Q(line));
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as the one after a skin change, skip FirstShow.
    if (firstShowDone_) return;
    firstShowDone_ = true;
    // Exceptions are caught here and handed to HandleApplicationException, rather than left to
    // leave a Qt event handler.
    try {
        FirstShow();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfrmMain::FirstShow() {
    // Example: an available area of 1920 by 1040 at the origin has centre (959, 519). The window's
    // rect centre is (392, 260), so the window moves to (567, 259).
    setFixedSize(786, 522);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lvFiles_->ResetColumns();

    const TIniFile settings = Settings();
    FillHiddenFormatList(settings);
    edtOutput_->setText(
        Q(settings.ReadString(settings::Section, settings::OutputDir, DefaultOutputFolder())));
    // Connected after the restore, which must not write.
    connect(edtOutput_, &QLineEdit::textChanged, this,
            Guarded([this](const QString& folder) { OutputFolderEdited(folder); }));
    // FormatCode defaults to 1 when it is not stored.
    formatCode_ = settings.ReadInteger(settings::Section, settings::FormatCode, 1);
    edtFormat_->setTextMargins(4, 2, 0, 0);
    preview_->RestoreVolume(settings);

    identity_->SetVersionText(GetVersionText());
    // The title gains the version text once that text is known.
    setWindowTitle(Q(identity_->ProductName() + identity_->VersionText()));

    // The catalogue is built before the options load formatCode_, and the update check starts
    // last.
    picker_->BuildCatalogue();
    options_->Reload(formatCode_);
    StartUpdateCheck();
}

void TfrmMain::FillHiddenFormatList(const TIniFile& settings) {
    for (std::string_view caption : HiddenFormatCaptions)
        cmbFormat_->addItem(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    // The drop-down shows at most 20 items at once.
    cmbFormat_->setMaxVisibleItems(std::min(cmbFormat_->count(), 20));
    cmbFormat_->setCurrentIndex(settings.ReadInteger(settings::Section, settings::OutputFormat, 0));
    // Connected after the restore, which must not write.
    connect(cmbFormat_, &QComboBox::currentIndexChanged, this, Guarded([this](int index) {
                Settings().WriteInteger(settings::Section, settings::OutputFormat, index);
            }));
}

void TfrmMain::SkinMenuShowing() {
    checkedSkin_ = Settings().ReadInteger(settings::Section, settings::SkinIndex, 0);
    // The check marks follow the stored index each time the menu opens.
    for (int theme = 0; theme < ThemeCount; ++theme)
        skinActions_[theme]->setChecked(theme == checkedSkin_);
}

void TfrmMain::ChooseSkin(int theme) {
    if (theme == checkedSkin_) {
        skinActions_[theme]->setChecked(true);  // a click on a checked item must not uncheck it
        return;
    }
    // The window is hidden while the frame applies the theme and shown again afterwards. The index
    // is stored only at the end.
    hide();
    if (env_.Frame) env_.Frame->ApplyTheme(theme);
    currentTheme_ = theme;
    lvFiles_->SetTheme(theme);
    for (int i = 0; i < ThemeCount; ++i)
        skinActions_[i]->setChecked(i == theme);
    checkedSkin_ = theme;
    show();
    Settings().WriteInteger(settings::Section, settings::SkinIndex, theme);
}

void TfrmMain::ShowAbout() {
    if (env_.Frame) env_.Frame->ShowAbout(*identity_, this);
}

void TfrmMain::CloseWithoutAsking() {
    // The flag makes closeEvent skip the question; an accepted upgrade closes this way.
    closeWithoutAsking_ = true;
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Any answer but Yes ignores the close.
    if (!closeWithoutAsking_ &&
        env_.Messages->Show("Warning", "Do you really want to exit?", TMsgIcon::Question,
                            TMsgButtons::YesNo) != TMsgResult::Yes) {
        event->ignore();
        return;
    }
    try {
        options_->CommitTyped();
        picker_->StoreGroupStates();
    } catch (...) {
        // A settings file that cannot be written is reported but does not keep the program open.
        HandleApplicationException(std::current_exception());
    }
    // The preview stops without waiting, and the runner is detached before the window accepts the
    // close.
    preview_->StopWithoutWaiting();
    runner_->Detach();
    event->accept();
}

}  // namespace zarvex
