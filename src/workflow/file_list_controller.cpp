/*
 * Connects the file list view to the list through a model and carries out the list commands. Each
 * add first checks the engine's libraries. AddChosen then reads the target settings and profiles
 * from their files and hands the paths to AddSources. FilesAdded is emitted after rows are added,
 * and ListEmptied once removing or clearing leaves no rows.
 */
#include "workflow/file_list_controller.h"

#include "core/ini_file.h"
#include "engine/services/ffmpeg_loader.h"
#include "profiles/profile_file.h"
#include "workflow/add_sources.h"
#include "workflow/add_target.h"
#include "workflow/dropped_paths.h"
#include "workflow/file_list_model.h"
#include "workflow/file_list_view.h"
#include "workflow/source_dialog.h"

namespace zarvex {

TFileListController::TFileListController(TFileListView* view, TFileListEnvironment environment,
                                         QObject* parent)
    : QObject(parent), env_(std::move(environment)), view_(view), model_(new TFileListModel(list_, this)) {
    view_->setModel(model_);
}

// The model stops listening before the list goes (a child would outlive it); a view still
// showing the model lets go of it by itself.
TFileListController::~TFileListController() {
    delete model_;
}

int TFileListController::SelectedRow() const {
    return view_->SelectedRow();
}

bool TFileListController::Allows(TListCommand command) const {
    return CommandEnabled(command, list_.Count(), SelectedRow());
}

bool TFileListController::EngineReady() {
    TFFmpegLoader& loader = *env_.Loader;
    // Libraries already loaded are reused. A failed load is logged, and the command goes no
    // further.
    if (loader.IsLoaded(EngineLibraries()) || loader.Load(EngineLibraries())) return true;
    if (env_.Log) env_.Log(loader.LastError());
    return false;
}

void TFileListController::AddFiles() {
    if (!EngineReady()) return;
    const std::vector<std::string> paths = env_.Dialog->ChooseSources();
    if (!paths.empty()) AddChosen(paths);
}

void TFileListController::AddDropped(const std::vector<std::string>& paths) {
    if (!EngineReady()) return;
    AddChosen(ExpandDroppedPaths(paths));
}

void TFileListController::AddChosen(const std::vector<std::string>& paths) {
    TIniFile settings(env_.SettingsFile);
    const TProfileFile profiles(env_.ProfileFile);
    const TAddTarget target = ReadAddTarget(settings, profiles, *env_.Messages);
    const bool wasEmpty = list_.Empty();
    const TAddResult result = AddSources(list_, paths, *env_.Opener, target);
    if (result.AddedRows.empty()) return;
    // Column widths are reset only when the first rows arrive in an empty list. After every add
    // the selection moves to row 0, not to the first added row.
    if (wasEmpty) view_->ResetColumns();
    view_->SelectRow(0);
    emit FilesAdded();
}

void TFileListController::RemoveFile() {
    const int row = SelectedRow();
    if (row < 0) return;
    // The row Remove returns, the neighbour or -1 once the list is empty, becomes the selection at
    // once.
    view_->SelectRow(list_.Remove(row));
    if (list_.Empty()) emit ListEmptied();
}

void TFileListController::ClearFiles() {
    if (list_.Empty()) return;
    list_.Clear();
    emit ListEmptied();
}

void TFileListController::RunCheckCommand(TListCommand command) {
    zarvex::RunCheckCommand(command, list_, SelectedRow());
}

}  // namespace zarvex
