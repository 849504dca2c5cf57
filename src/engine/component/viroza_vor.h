#pragma once

// The conversion engine as the application sees it: a list of tasks (one input file, one or more
// output files each) run on worker threads, with progress, per-frame hook, preview and termination
// events.
//
//   TVIrozaVOR engine;
//   engine.SetOnTerminate([](TCustomVIrozaVOR&, const TTerminateInfo& info) { ... });
//   if (!engine.LoadLibraries()) fail(engine.LastError());
//   const int task = engine.AddTask("in.avi");                 // -1: see LastError()
//   TOutputOptions out;
//   InitOutputOptions(out);
//   out.VideoCodec = "mpeg4";
//   if (!engine.SetOutputFile(task, "out.mkv", &out)) fail(engine.LastError());
//   engine.StartTask(1);   // one task after another on worker threads; returns at once
//   ...                    // OnTerminate once per task, then with TaskIndex -1
//   engine.ClearTasks();   // ready for the next batch
//
// All calls belong to one thread, the main thread (the thread that created the component). Events
// that go to the main thread travel through the hand-over of engine/services/main_thread.h; the
// main thread's waits (Stop with wait, ClearTasks, destruction) keep that hand-over moving, so a
// worker waiting for the main thread never deadlocks them. Do not destroy the component or replace
// a handler from inside that handler.
//
// Busy operations raise FFmpegException "Cannot <operation> while working."; a task index outside
// the list raises std::out_of_range.

#include <memory>
#include <string>

#include "engine/component/component_events.h"
#include "engine/component/option_records.h"
#include "engine/component/previewer.h"
#include "engine/services/base_component.h"
#include "probe/av_probe.h"

namespace zarvex {

class TComponentCore;

class TCustomVIrozaVOR : public TFFBaseComponent {
public:
    TCustomVIrozaVOR();
    // Stops every task (waiting for the running ones) and frees them; no events after it began.
    ~TCustomVIrozaVOR() override;
    TCustomVIrozaVOR(const TCustomVIrozaVOR&) = delete;
    TCustomVIrozaVOR& operator=(const TCustomVIrozaVOR&) = delete;

    // --- Properties
    const std::string& About() const { return about_; }
    void SetAbout(std::string text) { about_ = std::move(text); }
    const std::string& Version() const;  // "3.3"

    // Show converted frames in a previewer window (needs SetPreviewerFactory).
    bool Preview() const;
    void SetPreview(bool on);
    // Deliver converted frames through OnPreviewBitmap.
    bool PreviewBitmap() const;
    void SetPreviewBitmap(bool on);
    // Milliseconds between two progress events of a task; 100 or less is stored as 100.
    int ProgressInterval() const;
    void SetProgressInterval(int milliseconds);
    TThreadPriority ThreadPriority() const;
    void SetThreadPriority(TThreadPriority priority);
    // OnProgress and OnPreviewBitmap on the main thread (default) or on the worker.
    bool TriggerEventInMainThread() const;
    void SetTriggerEventInMainThread(bool on);
    // Verbosity ("v") given to every new task; 1 unless set.
    int TaskLogLevel() const;
    void SetTaskLogLevel(int level);

    // --- Events. OnCustomHook runs on the worker; OnTerminate on the main thread in threaded mode
    // (handed over from a short-lived thread) and on the StartTask caller otherwise.
    void SetOnProgress(TProgressEvent handler);
    void SetOnCustomHook(TCustomHookEvent handler);
    void SetOnPreviewBitmap(TPreviewBitmapEvent handler);
    void SetOnTerminate(TTerminateEvent handler);
    void SetPreviewerFactory(TPreviewerFactory factory);

    // --- Operations
    // Loads the engine's libraries; false with LastError set on failure. The folder is kept for
    // callers that name one; the libraries are linked.
    bool LoadLibraries(const std::string& folder = {});
    // Opens the input of a new task; its index, or -1 with LastError set.
    int AddTask(const std::string& fileName, const TInputOptions* options = nullptr);
    // Adds an output file (up to 20 a task); false with LastError set.
    bool SetOutputFile(int taskIndex, const std::string& fileName, const TOutputOptions* options = nullptr);
    // The probe of a task's input slot (0..19), owned by the task; nullptr when that slot is empty.
    // It describes the input until the task runs.
    TAVProbe* InputProbe(int taskIndex, int fileIndex);
    // The records a task was given, with the file name filled in; nullptr for a slot without one.
    const TInputOptions* InputOptions(int taskIndex, int fileIndex) const;
    const TOutputOptions* OutputOptions(int taskIndex, int fileIndex) const;
    int TaskCount() const;
    // concurrency > 0: up to that many tasks at once on worker threads, each finishing task starting
    // the next; returns at once. concurrency <= 0: every task on the calling thread, returning when
    // all are done. With no task the final OnTerminate comes at once.
    void StartTask(int concurrency);
    void Pause();
    void Resume();
    // No further task starts; running tasks are asked to stop (their files are finished properly),
    // tasks not yet run terminate with Finished false. With wait, returns when the running ones
    // ended, except a task whose OnProgress or OnPreviewBitmap the call comes from.
    void Stop(bool wait);
    void RemoveTask(int taskIndex);
    // Frees every task; refused while a run has not terminated.
    void ClearTasks();
    const std::string& LastError() const;
    // Busy from StartTask until ClearTasks.
    bool Busy() const;

    // A probe for the application's own inspections.
    TAVProbe& AVProbe();

private:
    std::string about_;
    std::unique_ptr<TComponentCore> core_;
};

class TVIrozaVOR final : public TCustomVIrozaVOR {};

}  // namespace zarvex
