/*
 * Submits each prepared job to the engine, converts up to jobs of them at once, and records each
 * file's outcome. Engine callbacks arrive on worker threads and share the view, the files and the
 * timing state under one mutex. The calling thread waits on a condition variable, polling
 * stopRequested every 100 ms, until the terminate callback reports a negative task index.
 * Callbacks are installed before StartTask; after the wait, the hook is removed and the tasks are
 * cleared.
 */
#include "cli/conversion_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "editing/conversion_painter.h"
#include "engine/component/viroza_vor.h"
#include "profiles/job_submission.h"

namespace zarvex::cli {
namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kStopPoll = std::chrono::milliseconds(100);

}  // namespace

void ConvertJobs(TCustomVIrozaVOR& engine, std::vector<TPreparedFile>& files, int jobs, IProgressView& view,
                 const std::function<bool()>& stopRequested, TConversionPainter* painter) {
    std::vector<std::size_t> fileOfTask;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Job) continue;
        const TSubmission submitted = SubmitJob(engine, *files[i].Job);
        // A negative task index means the engine refused the job. The file is marked failed and
        // never reaches the callbacks.
        if (submitted.TaskIndex < 0) {
            files[i].Error = files[i].Source + ": " + submitted.Error;
            files[i].Status = TFileStatus::Failed;
            continue;
        }
        files[i].Task = submitted.TaskIndex;
        // Maps each engine task index back to its file index; resizing to index + 1 makes room for
        // the new index.
        fileOfTask.resize(submitted.TaskIndex + 1);
        fileOfTask[submitted.TaskIndex] = i;
        if (painter) {
            TPaintSettings settings = PaintSettingsOf(files[i].Row);
            // Mark places from the command line are percentages of each frame, so both places are
            // forced to percent.
            settings.TextPlace.ByPercent = settings.ImagePlace.ByPercent = true;
            painter->SetTask(submitted.TaskIndex, std::move(settings));
        }
    }
    view.Begin(files);
    // With nothing submitted, the engine is never started, though the view has still begun.
    if (fileOfTask.empty()) return;

    // The engine reports from its worker threads; one lock keeps the view and the outcomes whole.
    std::mutex lock;
    std::condition_variable allDone;
    bool done = false;
    // When each task began, for its speed: the engine starts the tasks in order, each in the slot
    // that the last one to end left free.
    std::vector<std::optional<TClock::time_point>> taskStart(fileOfTask.size());
    // One start time per usable slot, all now: jobs = 4 with 2 tasks gives 2 entries.
    std::deque<TClock::time_point> freeSlots(std::min<std::size_t>(jobs, fileOfTask.size()), TClock::now());

    engine.SetOnProgress([&](TCustomVIrozaVOR&, const TTaskProgressInfo& info) {
        const std::lock_guard<std::mutex> guard(lock);
        if (info.TaskIndex < 0 || info.TaskIndex >= static_cast<int>(fileOfTask.size())) return;
        std::optional<TClock::time_point>& start = taskStart[info.TaskIndex];
        if (!start) {
            // A task's first report takes the oldest free-slot time as its start, so time before
            // that report counts toward its speed. With no slot recorded, the start is now.
            start = freeSlots.empty() ? TClock::now() : freeSlots.front();
            if (!freeSlots.empty()) freeSlots.pop_front();
        }
        view.Progress(static_cast<int>(fileOfTask[info.TaskIndex]), info,
                      std::chrono::duration<double>(TClock::now() - *start).count());
    });
    engine.SetOnTerminate([&](TCustomVIrozaVOR&, const TTerminateInfo& info) {
        const std::lock_guard<std::mutex> guard(lock);
        if (info.TaskIndex < 0) {
            done = true;
            allDone.notify_all();
            return;
        }
        if (info.TaskIndex >= static_cast<int>(fileOfTask.size())) return;
        // Only a task that started gives its slot back for the next task's start time.
        if (info.Started) freeSlots.push_back(TClock::now());
        TPreparedFile& file = files[fileOfTask[info.TaskIndex]];
        file.Warning = info.Warning;
        if (info.Failed) {
            file.Status = TFileStatus::Failed;
            file.Error = file.Source + ": " + info.ErrorMessage;
        } else if (info.Finished) {
            file.Status = TFileStatus::Converted;
        } else {
            // Neither failed nor finished: stopped if it had started, otherwise never started.
            file.Status = info.Started ? TFileStatus::Stopped : TFileStatus::NotStarted;
            file.Error = file.Source + ": " + StatusText(file.Status);
        }
        view.Done(static_cast<int>(fileOfTask[info.TaskIndex]));
    });

    if (painter)
        engine.SetOnCustomHook([painter](TCustomVIrozaVOR&, THookInfo& info) { painter->Paint(info); });
    engine.StartTask(jobs);
    std::unique_lock<std::mutex> wait(lock);
    bool stopping = false;
    // Each 100 ms timeout asks stopRequested, and only until a stop has been asked once.
    while (!allDone.wait_for(wait, kStopPoll, [&] { return done; })) {
        if (stopping || !stopRequested || !stopRequested()) continue;
        stopping = true;
        // The lock is released while Stop runs so the engine's callbacks are not blocked
        // meanwhile.
        wait.unlock();
        engine.Stop(false);
        wait.lock();
    }
    wait.unlock();
    // The hook is cleared before the tasks because its lambda holds the painter pointer.
    engine.SetOnCustomHook(nullptr);
    engine.ClearTasks();
}

}  // namespace zarvex::cli
