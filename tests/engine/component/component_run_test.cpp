// Runs: tasks one after another or several at once, on the caller, stopped, paused, failing, and
// the worker threads' priority.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

#include "component_fixture.h"

namespace zarvex::test {
namespace {

using namespace std::chrono_literals;

using RunTest = ComponentTest;

TOutputOptions HookedOutput() {
    TOutputOptions options = Mpeg4Output();
    options.CustomHook = true;
    return options;
}

// A flag the worker raises and the test thread waits for while it keeps the main thread going.
class TMark {
public:
    void Raise() { raised_ = true; }
    bool WaitRaised(TTestMainThread& main) const {
        return main.PumpUntil([this] { return raised_.load(); });
    }

private:
    std::atomic<bool> raised_{false};
};

TEST_F(RunTest, ConcurrencyOneRunsTheTasksOneAfterAnother) {
    std::mutex lock;
    std::vector<int> hooked;  // task of each hooked frame, in order
    engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo& info) {
        std::lock_guard guard(lock);
        hooked.push_back(info.TaskIndex);
    });
    for (int i = 0; i < 3; ++i)
        AddConversion(Media().ShortBars, "seq" + std::to_string(i) + ".mkv", HookedOutput());

    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_EQ(terminations_.Order(), (std::vector<int>{0, 1, 2, -1}));
    for (const TTerminateInfo& info : terminations_.Events()) {
        EXPECT_TRUE(info.Finished) << info.TaskIndex << ": " << info.ErrorMessage;
        EXPECT_FALSE(info.Failed);
    }
    // Handed over to the main thread.
    for (const std::thread::id thread : terminations_.Threads())
        EXPECT_EQ(thread, std::this_thread::get_id());
    std::lock_guard guard(lock);
    EXPECT_EQ(hooked.size(), 75u);
    EXPECT_TRUE(std::is_sorted(hooked.begin(), hooked.end())) << "tasks overlapped";
}

TEST_F(RunTest, HigherConcurrencyRunsTasksSideBySide) {
    engine_.SetTriggerEventInMainThread(false);
    engine_.SetProgressInterval(100);
    for (const int tasks : {2, 3}) {
        SCOPED_TRACE(tasks);
        terminations_.Clear();
        // The first task waits in its first hook for a progress report of the second: that comes
        // only when both run at the same time.
        std::mutex lock;
        std::condition_variable reported;
        bool secondReported = false;
        std::atomic<bool> together{true};
        engine_.SetOnProgress([&](TCustomVIrozaVOR&, const TTaskProgressInfo& info) {
            if (info.TaskIndex != 1) return;
            std::lock_guard guard(lock);
            secondReported = true;
            reported.notify_all();
        });
        engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo& info) {
            if (info.FrameNumber != 1) return;
            std::unique_lock guard(lock);
            if (!reported.wait_for(guard, 20s, [&] { return secondReported; })) together = false;
        });
        AddConversion(Media().ShortBars, "side0.mkv", HookedOutput());
        for (int i = 1; i < tasks; ++i)
            AddConversion(Media().Bars, "side" + std::to_string(i) + ".mkv");

        engine_.StartTask(2);
        ASSERT_TRUE(WaitForFinal());
        EXPECT_TRUE(together);
        const std::vector<TTerminateInfo> events = terminations_.Events();
        ASSERT_EQ(events.size(), static_cast<std::size_t>(tasks + 1));
        EXPECT_EQ(events.back().TaskIndex, -1);
        for (const TTerminateInfo& info : events)
            EXPECT_TRUE(info.Finished) << info.ErrorMessage;
        // The third starts only when one of the first two has ended, so it cannot end first.
        if (tasks == 3) {
            EXPECT_NE(events[0].TaskIndex, 2);
        }
        engine_.SetOnCustomHook(nullptr);
        engine_.SetOnProgress(nullptr);
        engine_.ClearTasks();
    }
}

TEST_F(RunTest, SynchronousRunDeliversOnTheCaller) {
    AddConversion(Media().ShortBars, "a.mkv");
    AddConversion(Media().ShortBars, "b.mkv");
    engine_.StartTask(0);
    EXPECT_EQ(terminations_.Order(), (std::vector<int>{0, 1, -1}));
    for (const std::thread::id thread : terminations_.Threads())
        EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(DecodePictures(Out("b.mkv")).size(), 25u);
    // The run closed the inputs, and their probes let go of them first.
    EXPECT_EQ(engine_.InputProbe(1, 0)->FormatContext(), nullptr);
}

TEST_F(RunTest, StopDuringTheSecondTaskEndsItProperlyAndSkipsTheThird) {
    // The second task pauses itself at its tenth frame, so the stop comes mid-run and also has to
    // resume it.
    TMark paused;
    engine_.SetOnCustomHook([&](TCustomVIrozaVOR& sender, THookInfo& info) {
        if (info.TaskIndex == 1 && info.FrameNumber == 10) {
            sender.Pause();
            paused.Raise();
        }
    });
    TOutputOptions mp4 = HookedOutput();
    mp4.AudioCodec = "aac";
    for (int i = 0; i < 3; ++i)
        AddConversion(Media().Bars, "stop" + std::to_string(i) + ".mp4", mp4);

    engine_.StartTask(1);
    ASSERT_TRUE(paused.WaitRaised(Main()));
    engine_.Stop(true);
    ASSERT_TRUE(WaitForFinal());

    const std::vector<TTerminateInfo> events = terminations_.Events();
    ASSERT_EQ(terminations_.Order(), (std::vector<int>{0, 1, 2, -1}));
    EXPECT_TRUE(events[0].Finished);
    EXPECT_FALSE(events[1].Finished);
    EXPECT_FALSE(events[1].Failed) << events[1].ErrorMessage;
    EXPECT_FALSE(events[2].Finished);
    EXPECT_FALSE(events[2].Failed);
    EXPECT_TRUE(events[3].Finished);
    // The stopped MP4 has its index (written with the trailer), so it plays; the one never
    // written is gone.
    const std::size_t frames = DecodePictures(Out("stop1.mp4")).size();
    EXPECT_GE(frames, 1u);
    EXPECT_LT(frames, static_cast<std::size_t>(kBarsPictures));
    EXPECT_FALSE(std::filesystem::exists(Out("stop2.mp4")));
}

TEST_F(RunTest, StopFromAProgressHandlerDoesNotWaitForItsOwnTask) {
    // The worker waits for its progress handler on the main thread, so waiting for the worker
    // there would never end.
    engine_.SetOnCustomHook([](TCustomVIrozaVOR&, THookInfo&) { std::this_thread::sleep_for(5ms); });
    int stops = 0;
    engine_.SetOnProgress([&](TCustomVIrozaVOR& sender, const TTaskProgressInfo& info) {
        if (info.FileIndex >= 0 && stops++ == 0) sender.Stop(true);
    });
    engine_.SetProgressInterval(100);
    AddConversion(Media().Bars, "first.mkv", HookedOutput());
    AddConversion(Media().Bars, "second.mkv");
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_EQ(stops, 1);
    // Not waited for, the running task may end after the one that never ran.
    std::vector<int> order = terminations_.Order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), -1);
    std::sort(order.begin(), order.end() - 1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, -1}));
    for (const TTerminateInfo& info : terminations_.Events()) {
        if (info.TaskIndex >= 0) {
            EXPECT_FALSE(info.Finished) << info.TaskIndex;
            // The stop caught the first while it ran and kept the second from starting.
            EXPECT_EQ(info.Started, info.TaskIndex == 0) << info.TaskIndex;
        }
    }
}

TEST_F(RunTest, PausedWorkerWaitsForResume) {
    TMark paused;
    std::atomic<int> hooked{0};
    engine_.SetOnCustomHook([&](TCustomVIrozaVOR& sender, THookInfo& info) {
        ++hooked;
        if (info.FrameNumber == 5) {
            sender.Pause();
            paused.Raise();
        }
    });
    AddConversion(Media().Bars, "paused.mkv", HookedOutput());

    engine_.StartTask(1);
    ASSERT_TRUE(paused.WaitRaised(Main()));
    // Time for a worker that ignores the pause to show it; a paused one decodes no further picture.
    const auto until = std::chrono::steady_clock::now() + 200ms;
    Main().PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(hooked, 5);
    EXPECT_TRUE(terminations_.Events().empty());

    engine_.Resume();
    ASSERT_TRUE(WaitForFinal());
    EXPECT_EQ(hooked, kBarsPictures);
    EXPECT_TRUE(terminations_.Events().at(0).Finished);
}

TEST_F(RunTest, FailedRunReportsItsErrorAndLeavesNoEmptyOutput) {
    TOutputOptions copy = HookedOutput();
    copy.VideoCodec = "copy";
    AddConversion(Media().Bars, "copy.mkv", copy);
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    const TTerminateInfo info = terminations_.Events().at(0);
    EXPECT_TRUE(info.Failed);
    EXPECT_FALSE(info.Finished);
    EXPECT_EQ(info.ErrorMessage, "-vcodec copy and CustomHook are incompatible (frames are not decoded)");
    EXPECT_FALSE(std::filesystem::exists(Out("copy.mkv")));
}

TEST_F(RunTest, ProgressComesOnTheMainThreadAtTheIntervalAndOnceAtTheEnd) {
    std::vector<TTaskProgressInfo> reports;
    bool offMain = false;
    engine_.SetOnProgress([&](TCustomVIrozaVOR&, const TTaskProgressInfo& info) {
        offMain |= !Main().IsMainThread();
        reports.push_back(info);
    });
    engine_.SetProgressInterval(100);
    AddConversion(Media().Bars, "progress.mkv");

    const auto started = std::chrono::steady_clock::now();
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_FALSE(offMain);
    ASSERT_FALSE(reports.empty());
    EXPECT_LE(reports.size(), static_cast<std::size_t>(elapsed / 100ms) + 2);
    const TTaskProgressInfo& last = reports.back();
    EXPECT_EQ(last.TaskIndex, 0);
    EXPECT_EQ(last.FileIndex, -1);
    EXPECT_EQ(last.FrameNumber, kBarsPictures);
    EXPECT_GT(last.TotalSize, 0);
}

TEST_F(RunTest, WorkersRunAtTheNiceValueOfThePriority) {
    // A thread may not go below the process's own nice value without privileges.
    const int base = getpriority(PRIO_PROCESS, 0);
    const struct {
        TThreadPriority Priority;
        int Nice;
    } cases[] = {{tpIdle, 19}, {tpLowest, 10}, {tpLower, 5}};
    for (const auto& c : cases) {
        std::atomic<int> seen{-100};
        engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo&) {
            seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        });
        engine_.SetThreadPriority(c.Priority);
        TOutputOptions options = HookedOutput();
        options.ExtOptions = "vframes=2";
        terminations_.Clear();
        AddConversion(Media().ShortBars, "nice" + std::to_string(c.Nice) + ".mkv", options);
        engine_.StartTask(1);
        ASSERT_TRUE(WaitForFinal());
        EXPECT_EQ(seen, std::max(c.Nice, base)) << c.Nice;
        engine_.ClearTasks();
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), base);  // the test thread kept its own
}

}  // namespace
}  // namespace zarvex::test
