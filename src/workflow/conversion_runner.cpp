/*
 * Drives one conversion run. Start reads the settings and the profile, builds one engine task per
 * checked row, records each submitted row in map_, and hands the painter a copy of that row's
 * values. It then opens the progress window and starts the engine. The engine's callbacks come
 * back through Progress, PreviewBitmap, Terminated and the custom hook, and task-level events
 * write the row's Progress cell. A termination with a negative task index ends the run through a
 * queued FinishRun. StopAll and FinishRun share stopping_ and endPending_, so an end that arrives
 * inside the engine's Stop is finished only after Stop returns.
 */
#include "workflow/conversion_runner.h"

#include <QWidget>
#include <cstring>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "core/shut_down.h"
#include "engine/component/viroza_vor.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"
#include "profiles/profile_file.h"
#include "workflow/file_list.h"
#include "workflow/progress_form.h"
#include "workflow/run_priority.h"

namespace zarvex {

namespace {

// Gives the preview its own frame, separate from the engine's bitmap. Only Width*3 bytes of each
// row are copied, one byte each for blue, green and red, so a 640-pixel row moves 1920 bytes.
void CopyPicture(const TBgrImage& from, TBgrImage& to) {
    to.Resize(from.Width(), from.Height());
    const auto rowBytes = static_cast<std::size_t>(from.Width()) * 3;
    for (int y = 0; y < from.Height(); ++y)
        std::memcpy(to.Row(y), from.Row(y), rowBytes);
}

}  // namespace

TConversionRunner::TConversionRunner(TCustomVIrozaVOR& engine, TFileList& list,
                                     TConversionEnvironment environment, QWidget* window)
    : engine_(engine), list_(list), env_(std::move(environment)), window_(window) {
    // Preview bitmaps are requested so that PreviewBitmap receives frames. Every callback captures
    // this, so they must be cleared in Detach before the runner is destroyed.
    engine_.SetPreviewBitmap(true);
    engine_.SetOnProgress([this](TCustomVIrozaVOR&, const TTaskProgressInfo& info) { Progress(info); });
    engine_.SetOnPreviewBitmap([this](TCustomVIrozaVOR&, const TPreviewInfo& info) { PreviewBitmap(info); });
    engine_.SetOnTerminate([this](TCustomVIrozaVOR&, const TTerminateInfo& info) { Terminated(info); });
    engine_.SetOnCustomHook([this](TCustomVIrozaVOR&, THookInfo& info) { painter_.Paint(info); });
}

TConversionRunner::~TConversionRunner() {
    Detach();
}

void TConversionRunner::Detach() {
    // attached_ makes a second call, such as the destructor's after an explicit Detach, a no-op.
    if (!attached_) return;
    attached_ = false;
    // The callbacks are cleared before Stop, so the events Stop delivers while it waits no longer
    // reach this runner.
    engine_.SetOnProgress(nullptr);
    engine_.SetOnPreviewBitmap(nullptr);
    engine_.SetOnTerminate(nullptr);
    engine_.SetOnCustomHook(nullptr);
    engine_.Stop(true);
    map_.Clear();
}

void TConversionRunner::SetNews(const TNewsList& news) {
    // Kept for a progress window that may not exist yet; Window passes it on when it creates one.
    news_ = news;
    if (progress_) progress_->SetNews(news);
}

void TConversionRunner::Start() {
    if (running_ || !attached_) return;
    TIniFile settings(env_.SettingsFile);
    // The priority is read at every Start, with 1 as the default, and it is set even when no row
    // turns out to be checked.
    engine_.SetThreadPriority(RunPriority(settings.ReadInteger(settings::Section, settings::Priority, 1)));
    const std::vector<int> rows = list_.CheckedRows();
    if (rows.empty()) return;

    // Order matters: the old row map and painter tasks go first, then Starting lets the preview
    // player release its tasks, and only then is the engine's task list cleared.
    map_.Clear();
    painter_.ClearTasks();
    emit Starting();
    engine_.ClearTasks();

    const TProfileFile profiles(env_.ProfileFile);
    TJobRun run(settings, profiles, *env_.Messages);
    const int code = settings.ReadInteger(settings::Section, settings::FormatCode, 1);
    // A profile no conversion can use is said once, not for every row.
    if (const std::string problem = profiles.Read(code).Problem(); !problem.empty()) {
        env_.Messages->Show("Warning", "Profile " + std::to_string(code) + " " + problem, TMsgIcon::Warning,
                            TMsgButtons::Ok);
        // Returning here leaves running_ unset, so no window opens and no run starts.
        return;
    }
    for (const int row : rows) {
        // Each row's cell is blanked first, so a skipped row shows only this run's reason.
        list_.SetProgress(row, {});
        TRowJob built = run.Build(list_.Record(row), code);
        if (!built.Job) {
            list_.SetProgress(row, "Cannot open", built.Error);
            continue;
        }
        const TSubmission submitted = SubmitJob(engine_, *built.Job);
        if (submitted.TaskIndex < 0) {
            list_.SetProgress(row, "Failed", submitted.Error);
            continue;
        }
        // Only rows whose task was accepted enter map_, which Progress and Terminated use to find
        // the row of an engine task index.
        map_.Add(row);
        // The run reads the row's values from this copy: the worker never touches the list.
        painter_.SetTask(submitted.TaskIndex, PaintSettingsOf(list_.Record(row)));
    }
    if (map_.TaskCount() == 0) return;  // every row was skipped; their cells say why

    running_ = true;
    endPending_ = false;
    // Emptied so that no frame from the previous run is left for the window.
    previewBitmap_.Resize(0, 0);
    emit RunStarted();
    Window().show();
    engine_.StartTask(1);
}

TfrmProgress& TConversionRunner::Window() {
    // Created once, parented to the main window, and reused by later runs. Its pause, resume and
    // stop requests go to the engine and to StopAll.
    if (!progress_) {
        progress_ =
            new TfrmProgress(previewBitmap_, *env_.Desktop, env_.ProductName, env_.NewestVersion, window_);
        connect(progress_, &TfrmProgress::PauseRequested, this, [this] { engine_.Pause(); });
        connect(progress_, &TfrmProgress::ResumeRequested, this, [this] { engine_.Resume(); });
        connect(progress_, &TfrmProgress::StopRequested, this, [this] { StopAll(); });
        if (news_) progress_->SetNews(*news_);
    }
    return *progress_;
}

void TConversionRunner::Progress(const TTaskProgressInfo& info) {
    const int row = map_.RowOf(info.TaskIndex);
    // Events for tasks outside the map, or events arriving after Detach, are dropped.
    if (row < 0 || !attached_) return;
    const TProgressTexts texts =
        MakeProgressTexts({info.TaskIndex, map_.TaskCount(), info.CurrentDuration, info.TotalDuration,
                           info.TotalSize, list_.Row(row).Record.SourceFile});
    // For example, a percent of 42 writes "42%" into the row's cell.
    list_.SetProgress(row, std::to_string(texts.Percent) + "%");
    if (progress_) progress_->ShowProgress(texts);
}

void TConversionRunner::PreviewBitmap(const TPreviewInfo& info) {
    // Empty or zero-sized bitmaps are skipped, so previewBitmap_ keeps the last good frame.
    if (info.Bitmap && info.Bitmap->Width() > 0 && info.Bitmap->Height() > 0)
        CopyPicture(*info.Bitmap, previewBitmap_);
}

void TConversionRunner::Terminated(const TTerminateInfo& info) {
    if (!attached_) return;
    // A negative task index stands for the end of the whole run rather than of one task.
    if (info.TaskIndex < 0) {
        // Queued: the engine is still delivering this event, and a Stop may be waiting further up.
        QMetaObject::invokeMethod(
            this, [this] { FinishRun(); }, Qt::QueuedConnection);
        return;
    }
    // A task counts as finished only when it ended without failing; only then is the bar filled
    // and AfterTaskEnded told so.
    const bool finished = info.Finished && !info.Failed;
    const TRowOutcome outcome = RowOutcome(info.Finished, info.Failed, info.ErrorMessage, info.Warning);
    if (const int row = map_.RowOf(info.TaskIndex); row >= 0 && outcome.Changes)
        list_.SetProgress(row, outcome.Text, outcome.Tip);
    if (finished && progress_) progress_->SetBar(100);

    // Without a progress window both checkbox values are false. AfterTaskEnded decides from these
    // values whether to open the folder or power off.
    const TAfterConversion after = AfterTaskEnded(info.TaskIndex, finished, map_.TaskCount(),
                                                  progress_ && progress_->OpenFolderChecked(),
                                                  progress_ && progress_->ShutDownChecked());
    if (after.OpenFolder && env_.OpenOutputFolder) env_.OpenOutputFolder();
    if (after.ShutDown) env_.ShutDown->PowerOff();
}

void TConversionRunner::StopAll() {
    // stopping_ brackets the blocking Stop. A FinishRun that runs during Stop only sets
    // endPending_, and the run is then finished here once Stop has returned.
    stopping_ = true;
    engine_.Stop(true);
    stopping_ = false;
    if (endPending_) FinishRun();
}

void TConversionRunner::FinishRun() {
    // After Detach, or when no run is active, this does nothing, so a repeated end event has no
    // effect.
    if (!running_ || !attached_) return;
    if (stopping_) {
        endPending_ = true;
        return;
    }
    endPending_ = false;
    running_ = false;
    // The task list is emptied before the window closes and RunEnded is emitted, so listeners see
    // an empty engine.
    engine_.ClearTasks();
    if (progress_) progress_->CloseAtRunEnd();
    emit RunEnded();
}

}  // namespace zarvex
