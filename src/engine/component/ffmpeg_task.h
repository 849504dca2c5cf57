#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/component/component_events.h"
#include "engine/component/frame_hook.h"
#include "engine/component/option_records.h"
#include "engine/component/task_host.h"
#include "engine/component/task_preview.h"
#include "engine/services/signal_wait.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "probe/av_probe.h"

namespace zarvex {

// One task of the component: the transcoder core plus its input probes, the option records it was
// given, its worker thread, and the hook and preview that feed the component's events.
class TFFmpeg final : public TCustomFFmpeg, private ITranscodeEvents {
public:
    explicit TFFmpeg(ITaskHost& host);
    // Stops a run and waits for it (keeping the main thread's hand-over moving), then releases the
    // files: an output that never received data is deleted.
    ~TFFmpeg() override;

    // --- Set-up, before the run
    // A probe for the input opened last, attached to its context.
    void AttachProbe();
    TAVProbe* InputProbe(int slot) const;
    void StoreInputOptions(const TInputOptions& options);
    const TInputOptions* InputOptions(int slot) const;
    // The record of the output about to be created (slot = outputs created so far).
    void StoreOutputOptions(const TOutputOptions& options);
    void ResetOutputOptions();
    const TOutputOptions* OutputOptions(int slot) const;
    void OutputCreated() { ++createdOutputs_; }
    int CreatedOutputs() const { return createdOutputs_; }
    void ConnectHook() { hook_.Connect(); }
    void SetPreviewFlag(int flag, bool on) { preview_.SetFlag(flag, on); }

    // --- Run
    bool Running() const { return state_ == kRunning; }
    bool Terminated() const { return state_ == kTerminated; }
    // Runs the task once: threaded on a new worker thread with that priority, otherwise on the
    // calling thread, returning when it has terminated. Nothing when it has run or is running.
    void Start(bool threaded, TThreadPriority priority, std::int64_t reportInterval);
    // Terminates a task that has not run (files released, Finished false); false when it has started
    // or terminated meanwhile.
    bool TerminateWithoutRun();
    void RequestStop() { Control().RequestStop(); }
    void Pause() { Control().Pause(); }
    void Resume() { Control().Resume(); }
    // Blocks until a run has ended; at once on the run's own thread or when none is going on.
    void WaitRunEnded(bool pump);

    bool Failed() const { return failed_; }
    const std::string& FailureText() const { return failureText_; }
    // The task ran (false: terminated without running, as a stop leaves the tasks not yet started).
    bool Started() const { return started_; }

private:
    enum TState : int { kIdle, kRunning, kTerminated };

    void Execute(bool threaded, TThreadPriority priority);
    void Run();
    void FailToStart(const std::string& text);
    void Fail(const std::string& text);
    void Terminate();
    int Index() const { return host_.IndexOf(*this); }

    // ITranscodeEvents, on the run's thread.
    bool ProgressConnected() const override { return true; }
    void Progress(const TProgressInfo& info) override;
    bool HookConnected() const override { return hook_.Connected(); }
    void Hook(AVFrame* picture, std::int64_t pts, int frameNumber) override;
    int PreviewFlags() const override { return preview_.Flags(); }
    void Preview(const AVFrame* picture, std::int64_t pts, int frameNumber) override;
    void InputClosing(int inputIndex) override;

    ITaskHost& host_;
    std::vector<std::unique_ptr<TAVProbe>> probes_;  // one per opened input
    std::vector<TInputOptions> inputOptions_;
    std::vector<TOutputOptions> outputOptions_;
    std::vector<bool> outputOptionsGiven_;
    int createdOutputs_ = 0;
    TFrameHook hook_;
    TTaskPreview preview_;

    std::atomic<int> state_{kIdle};
    std::atomic<std::thread::id> runThread_{};
    TSignal runEnded_{true};
    bool failed_ = false;   // written by the run, read after it
    bool started_ = false;  // written by Start before the run, read after it
    std::string failureText_;
    std::mutex workerLock_;  // the worker may be started from another task's worker
    std::thread worker_;
};

}  // namespace zarvex
