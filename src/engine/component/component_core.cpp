// The component's properties and its task list: adding tasks and outputs, removing and clearing.
#include "engine/component/component_core.h"

#include <exception>
#include <optional>

#include "engine/component/task_setup.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/ffmpeg_loader.h"

namespace zarvex {

// The creating thread's id is kept as the main thread, and OnMainThread compares against it to
// decide whether a wait must keep the main thread's hand-over moving.
TComponentCore::TComponentCore(TCustomVIrozaVOR& owner)
    : owner_(owner), mainThread_(std::this_thread::get_id()) {}

TComponentCore::~TComponentCore() {
    // No event reaches the application once its component is going.
    SetOnProgress(nullptr);
    SetOnCustomHook(nullptr);
    SetOnPreviewBitmap(nullptr);
    SetOnTerminate(nullptr);
    SetPreviewerFactory(nullptr);
    // Stop waits for each running task and terminates the unstarted ones; with the handlers
    // already empty, DeliverTerminate finds no handler and returns.
    Stop(true);
    // Queued termination calls capture this component, so they are drained before the tasks and
    // the rest of the core go away.
    terminations_.Drain(OnMainThread());
    // Each task's destructor also requests a stop and waits for its run before releasing its
    // files.
    tasks_.Clear();
}

void TComponentCore::SetPreview(bool on) {
    preview_ = on;
    // Tasks added later take the stored flag in AddTask, so the flag holds for every task whatever
    // the order of calls.
    for (int i = 0; i < tasks_.Count(); ++i)
        tasks_.Get(i).SetPreviewFlag(kPreviewWindow, on);
}

void TComponentCore::SetPreviewBitmap(bool on) {
    previewBitmap_ = on;
    for (int i = 0; i < tasks_.Count(); ++i)
        tasks_.Get(i).SetPreviewFlag(kPreviewBitmap, on);
}

void TComponentCore::SetProgressInterval(int milliseconds) {
    // Clamped to at least 100 ms: 50 becomes 100 and 250 stays 250; runs pass it to the tasks
    // multiplied by 1000, in microseconds.
    progressInterval_ = milliseconds > 100 ? milliseconds : 100;
}

bool TComponentCore::LoadLibraries(const std::string& folder) {
    // The loader is reached through Instance(), so the folder set here is shared by every
    // component in the process.
    TFFmpegLoader& loader = TFFmpegLoader::Instance();
    loader.SetLibraryFolder(folder);
    if (loader.Load(EngineLibraries())) return true;
    lastError_ = loader.LastError();
    return false;
}

int TComponentCore::AddTask(const std::string& fileName, const TInputOptions* options) {
    {
        std::lock_guard guard(runLock_);
        // CheckNotBusy throws FFmpegException outside the try below, so a busy component reaches
        // the caller as an exception, not as -1.
        CheckNotBusy("AddTask");
    }
    try {
        auto task = std::make_unique<TFFmpeg>(*this);
        // The log level is read when the task is created, so a later SetTaskLogLevel reaches only
        // tasks added after it.
        task->Options().Apply("v", std::to_string(taskLogLevel_));
        task->SetPreviewFlag(kPreviewWindow, preview_);
        task->SetPreviewFlag(kPreviewBitmap, previewBitmap_);
        if (options) {
            // The record is a copy whose empty FileName is filled from the argument, so
            // InputOptions later returns the name actually opened.
            TInputOptions record = *options;
            if (record.FileName.empty()) record.FileName = fileName;
            task->StoreInputOptions(record);
            ApplyInputOptions(*task, record);
        }
        // On failure the unique_ptr frees the task on return and nothing is listed, so the indices
        // of the other tasks stay as they were.
        if (!task->OpenInput(fileName)) {
            lastError_ = task->LastError();
            return -1;
        }
        // AttachProbe uses the input opened last, so it must follow a successful OpenInput.
        task->AttachProbe();
        // The index is Count() - 1 after adding: with two tasks listed the new one gets 2.
        return tasks_.Add(std::move(task));
    } catch (const std::exception& error) {
        lastError_ = error.what();
        return -1;
    }
}

bool TComponentCore::SetOutputFile(int taskIndex, const std::string& fileName,
                                   const TOutputOptions* options) {
    {
        std::lock_guard guard(runLock_);
        CheckNotBusy("SetOutputFile");
    }
    // Get throws std::out_of_range for a bad index before the try, so that error reaches the
    // caller.
    TFFmpeg& task = tasks_.Get(taskIndex);
    try {
        // The option records are sized kMaxFiles, so this check also keeps StoreOutputOptions
        // inside them.
        if (task.CreatedOutputs() >= kMaxFiles) {
            lastError_ = "max output files " + std::to_string(kMaxFiles) + " reached";
            return false;
        }
        std::optional<TOutputDefaults> defaults;
        bool join = false, newFile = false;
        if (options && options->Join) {
            // The run could not do it: refused now, not when the run starts.
            lastError_ = kJoiningRefused;
            return false;
        }
        // The record goes into the slot of the output about to be created; without options that
        // slot is reset, so OutputOptions returns nullptr for it.
        if (options) {
            TOutputOptions record = *options;
            if (record.FileName.empty()) record.FileName = fileName;
            task.StoreOutputOptions(record);
            // The defaults are kept for AddExtraStreams, which runs only after the output exists.
            defaults.emplace(ApplyOutputOptions(task, record));
            if (record.CustomHook) task.ConnectHook();
            join = record.Join;
            newFile = record.NewFile;
        } else {
            task.ResetOutputOptions();
        }
        // A failed creation resets the slot and does not advance the count, so the next call
        // reuses the same slot.
        if (task.CreateOutput(fileName, join, newFile) < 0) {
            lastError_ = task.LastError();
            task.ResetOutputOptions();
            return false;
        }
        // Only after this does OutputOptions return the record stored above.
        task.OutputCreated();
        // defaults is filled on every path where options is set, so dereferencing it here is
        // covered.
        if (options) AddExtraStreams(task, *options, *defaults);
        return true;
    } catch (const std::exception& error) {
        lastError_ = error.what();
        return false;
    }
}

TAVProbe* TComponentCore::InputProbe(int taskIndex, int fileIndex) const {
    // A bad task index throws std::out_of_range; a bad file index yields nullptr from the task.
    return tasks_.Get(taskIndex).InputProbe(fileIndex);
}

const TInputOptions* TComponentCore::InputOptions(int taskIndex, int fileIndex) const {
    return tasks_.Get(taskIndex).InputOptions(fileIndex);
}

const TOutputOptions* TComponentCore::OutputOptions(int taskIndex, int fileIndex) const {
    return tasks_.Get(taskIndex).OutputOptions(fileIndex);
}

void TComponentCore::RemoveTask(int taskIndex) {
    {
        std::lock_guard guard(runLock_);
        CheckNotBusy("RemoveTask");
    }
    // Later tasks move down one place: removing task 0 of three makes the old task 1 into task 0.
    tasks_.Delete(taskIndex);
}

void TComponentCore::ClearTasks() {
    {
        std::lock_guard guard(runLock_);
        // Unlike CheckNotBusy, a run whose final event has been raised no longer blocks clearing.
        if (busy_ && !allTerminated_) throw FFmpegException("Cannot ClearTasks while working.");
    }
    tasks_.Clear();
    lastError_.clear();
    // The counters are reset under the lock after the tasks are gone; next_ = -1 marks that no run
    // has started.
    std::lock_guard guard(runLock_);
    done_ = 0;
    next_ = -1;
    remaining_ = 0;
    threaded_ = false;
    busy_ = false;
    allTerminated_ = false;
}

}  // namespace zarvex
