/*
 * A task wraps the transcoder core and runs it at most once. Start moves the state from idle to
 * running by compare-exchange and runs Execute on the caller or on a new worker thread; Execute
 * either fails early or runs Transcode, releases the files and terminates. TerminateWithoutRun
 * takes the same idle state straight to terminated for tasks that never start, so only one of the
 * two succeeds. Termination, progress, hook frames and preview frames all go to the host, and the
 * runEnded_ signal lets the destructor and Stop wait for a run.
 */
#include "engine/component/ffmpeg_task.h"

#include <exception>

#include "engine/component/thread_priority.h"
#include "engine/services/ff_logger.h"

namespace zarvex {

// The output records are sized kMaxFiles up front so that slots can be indexed by the count of
// outputs created; the hook forwards each frame to the host's TaskHook.
TFFmpeg::TFFmpeg(ITaskHost& host)
    : host_(host),
      outputOptions_(kMaxFiles),
      outputOptionsGiven_(kMaxFiles, false),
      hook_(this, [&host](THookInfo& info) { return host.TaskHook(info); }),
      preview_(this, host) {
    SetEvents(this);
}

TFFmpeg::~TFFmpeg() {
    // The order is stop, wait for the run, join the worker, then release the files; on the run's
    // own thread WaitRunEnded returns at once.
    RequestStop();
    WaitRunEnded(host_.OnMainThread());
    {
        // The join happens under workerLock_ because Start may assign worker_ from another task's
        // worker.
        std::lock_guard guard(workerLock_);
        if (worker_.joinable()) worker_.join();
    }
    ReleaseFiles();
    SetEvents(nullptr);
}

void TFFmpeg::AttachProbe() {
    auto probe = std::make_unique<TAVProbe>();
    // Inputs().back() requires an opened input; one probe per input keeps each probe's slot equal
    // to its input's index.
    probe->AttachContext(Inputs().back().Context.get());
    probes_.push_back(std::move(probe));
}

TAVProbe* TFFmpeg::InputProbe(int slot) const {
    // An out-of-range slot yields nullptr rather than throwing.
    if (slot < 0 || slot >= static_cast<int>(probes_.size())) return nullptr;
    return probes_[static_cast<std::size_t>(slot)].get();
}

void TFFmpeg::StoreInputOptions(const TInputOptions& options) {
    inputOptions_.push_back(options);
}

const TInputOptions* TFFmpeg::InputOptions(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(inputOptions_.size())) return nullptr;
    return &inputOptions_[static_cast<std::size_t>(slot)];
}

void TFFmpeg::StoreOutputOptions(const TOutputOptions& options) {
    // The slot is the count of outputs created so far; the caller checks it against kMaxFiles
    // first.
    outputOptions_[static_cast<std::size_t>(createdOutputs_)] = options;
    outputOptionsGiven_[static_cast<std::size_t>(createdOutputs_)] = true;
}

void TFFmpeg::ResetOutputOptions() {
    InitOutputOptions(outputOptions_[static_cast<std::size_t>(createdOutputs_)]);
    outputOptionsGiven_[static_cast<std::size_t>(createdOutputs_)] = false;
}

const TOutputOptions* TFFmpeg::OutputOptions(int slot) const {
    // A slot is visible only once its output is created and a record was given for it.
    if (slot < 0 || slot >= createdOutputs_ || !outputOptionsGiven_[static_cast<std::size_t>(slot)])
        return nullptr;
    return &outputOptions_[static_cast<std::size_t>(slot)];
}

void TFFmpeg::Start(bool threaded, TThreadPriority priority, std::int64_t reportInterval) {
    int idle = kIdle;
    // Only an idle task starts: a second Start, or one after TerminateWithoutRun, does nothing.
    if (!state_.compare_exchange_strong(idle, kRunning)) return;
    started_ = true;
    // runEnded_ is reset before Execute can run, so waiters block until this run sets it.
    runEnded_.Reset();
    Control().Reset();
    failed_ = false;
    failureText_.clear();
    SetProgressInterval(reportInterval);
    if (!threaded) {
        Execute(false, priority);
        return;
    }
    std::lock_guard guard(workerLock_);
    // worker_ is assigned under the lock the destructor takes to join it.
    worker_ = std::thread([this, priority] { Execute(true, priority); });
}

bool TFFmpeg::TerminateWithoutRun() {
    int idle = kIdle;
    // started_ stays false here, so the host reports Started false for this task.
    if (!state_.compare_exchange_strong(idle, kTerminated)) return false;
    ReleaseFiles();
    host_.TaskTerminated(*this);
    return true;
}

void TFFmpeg::WaitRunEnded(bool pump) {
    // Waiting on its own run's signal from the run's thread would never end.
    if (runThread_.load() == std::this_thread::get_id()) return;
    WaitForSignal(runEnded_, pump);
}

void TFFmpeg::Execute(bool threaded, TThreadPriority priority) {
    runThread_ = std::this_thread::get_id();
    // Applied here: a thread can only set its own nice value.
    if (threaded) ApplyThreadPriority(priority);
    // Outputs are checked first, so a task with neither inputs nor outputs reports the missing
    // output.
    if (Outputs().empty()) {
        FailToStart("At least one output file must be specified");
    } else if (Inputs().empty()) {
        FailToStart("At least one input file must be specified");
    } else {
        Run();
    }
    // runThread_ is cleared before the signal, so a woken waiter no longer matches the run's
    // thread.
    runThread_ = std::thread::id();
    runEnded_.Set();
}

// Each step on its own, so that a failure in one still lets the files be closed and the task
// report its end.
void TFFmpeg::Run() {
    try {
        Transcode();
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    try {
        // The failure flag is passed to the release, so files are released differently after a
        // failed run.
        ReleaseFiles(failed_);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    try {
        Terminate();
    } catch (const std::exception& error) {
        // An error while terminating is only logged; failed_ and FailureText stay as they were.
        TFFLogger::Instance().Log(this, llQuiet, error.what());
    }
}

void TFFmpeg::FailToStart(const std::string& text) {
    ReleaseFiles(true);
    Fail(text);
    Terminate();
}

void TFFmpeg::Fail(const std::string& text) {
    TFFLogger::Instance().Log(this, llQuiet, text);
    // The first failure wins: a Transcode error followed by a release error leaves the Transcode
    // text.
    if (!failed_) failureText_ = text;
    failed_ = true;
}

void TFFmpeg::Terminate() {
    // The state changes before the host is told, so during TaskTerminated the task already reads
    // as Terminated and not Running.
    state_ = kTerminated;
    host_.TaskTerminated(*this);
}

void TFFmpeg::Progress(const TProgressInfo& info) {
    host_.TaskProgress(*this, info);
}

void TFFmpeg::Hook(AVFrame* picture, std::int64_t pts, int frameNumber) {
    // The index is looked up on each frame, from the task's current position in the host's list.
    hook_.Deliver(*picture, pts, frameNumber, Index());
    // A hook switched off takes the task's hook modules with it.
    if (!hook_.Connected()) Options().Hooks().Clear();
}

void TFFmpeg::Preview(const AVFrame* picture, std::int64_t pts, int frameNumber) {
    preview_.Deliver(*picture, pts, frameNumber, Index());
}

void TFFmpeg::InputClosing(int inputIndex) {
    // A slot with no probe is skipped.
    if (TAVProbe* probe = InputProbe(inputIndex)) probe->CloseFile();
}

}  // namespace zarvex
