// Preview frames: OnPreviewBitmap at most every 100 ms, the previewer window, and the main thread
// changing the flags, stopping or destroying the component while workers deliver.

#include <atomic>
#include <chrono>

#include "component_fixture.h"

namespace zarvex::test {
namespace {

using namespace std::chrono_literals;

using PreviewTest = ComponentTest;

// A previewer window as the GUI would make one; it records what reaches it.
struct TWindowLog {
    // The counters are atomic because the window may be made, shown and freed on threads other
    // than the test's.
    std::atomic<int> Made{0};
    std::atomic<int> Shown{0};
    std::atomic<int> Destroyed{0};
    std::atomic<bool> OffMain{false};
    // From the CloseAfter-th call on, Show returns false, as a window the user has closed would.
    int CloseAfter = 1000;  // shows before the user closes it
};

class TFakePreviewer : public IPreviewer {
public:
    TFakePreviewer(TWindowLog& log, TTestMainThread& main) : log_(log), main_(main) { Check(); }
    ~TFakePreviewer() override {
        Check();
        ++log_.Destroyed;
    }
    bool Show(const TBgrImage& picture, int, std::int64_t) override {
        Check();
        return ++log_.Shown < log_.CloseAfter;
    }

private:
    // The flag is sticky: once any call comes off the main thread, OffMain stays true.
    void Check() { log_.OffMain = log_.OffMain || !main_.IsMainThread(); }
    TWindowLog& log_;
    TTestMainThread& main_;
};

// Holds each frame up a little, so that a run lasts long enough for several previews.
TOutputOptions SlowOutput(TCustomVIrozaVOR& engine) {
    // Holding each frame 5 ms makes the 49-frame clip take at least about 245 ms, enough for
    // several 100 ms preview intervals.
    engine.SetOnCustomHook([](TCustomVIrozaVOR&, THookInfo&) { std::this_thread::sleep_for(5ms); });
    TOutputOptions options = Mpeg4Output();
    options.CustomHook = true;
    return options;
}

TPreviewerFactory FactoryFor(TWindowLog& log, TTestMainThread& main) {
    // Captures log and main by reference, so both must outlive the component's use of the factory;
    // the int argument is ignored.
    return [&log, &main](int) {
        ++log.Made;
        return std::make_unique<TFakePreviewer>(log, main);
    };
}

TEST_F(PreviewTest, BitmapsComeAtMostEveryHundredMillisecondsAtTheOutputSize) {
    // Runs once with events on the main thread and once on workers, clearing terminations so
    // WaitForFinal waits for this run's final event.
    for (const bool onMain : {true, false}) {
        SCOPED_TRACE(onMain);
        terminations_.Clear();
        std::mutex lock;
        std::vector<TPreviewInfo> previews;
        std::vector<TBgr> firstPixels;
        std::atomic<bool> wrongThread{false};
        engine_.SetOnPreviewBitmap([&](TCustomVIrozaVOR&, const TPreviewInfo& info) {
            // Records rather than asserts the thread, since this may run on a worker.
            if (Main().IsMainThread() != onMain) wrongThread = true;
            std::lock_guard guard(lock);
            previews.push_back(info);
            // Pixel (4, 60) lies in the first bar of the 160x120 output.
            firstPixels.push_back(PixelAt(*info.Bitmap, 4, 60));
            EXPECT_EQ(info.Bitmap->Width(), 160);
            EXPECT_EQ(info.Bitmap->Height(), 120);
        });
        engine_.SetTriggerEventInMainThread(onMain);
        engine_.SetPreviewBitmap(true);
        TOutputOptions small = Mpeg4Output();
        small.FrameSize = "160x120";
        AddConversion(Media().Bars, onMain ? "main.mkv" : "worker.mkv", small);

        const auto started = std::chrono::steady_clock::now();
        engine_.StartTask(1);
        ASSERT_TRUE(WaitForFinal());
        const auto elapsed = std::chrono::steady_clock::now() - started;

        std::lock_guard guard(lock);
        EXPECT_FALSE(wrongThread);
        ASSERT_FALSE(previews.empty());
        // Allows at most one preview per 100 ms plus the first, so a 350 ms run allows four.
        EXPECT_LE(previews.size(), static_cast<std::size_t>(elapsed / 100ms) + 1);
        EXPECT_EQ(previews[0].TaskIndex, 0);
        EXPECT_PRED2(Near, firstPixels[0], BarBgr(0, 0));
        for (std::size_t i = 1; i < previews.size(); ++i) {
            EXPECT_GT(previews[i].FrameNumber, previews[i - 1].FrameNumber);
            EXPECT_GT(previews[i].PTS, previews[i - 1].PTS);
        }
        // Clearing the tasks puts the next run's task at index 0 again.
        engine_.ClearTasks();
    }
}

TEST_F(PreviewTest, BitmapsGoFirstAndTheWindowOtherwise) {
    TWindowLog windows;
    std::atomic<int> bitmaps{0};
    engine_.SetPreviewerFactory(FactoryFor(windows, Main()));
    engine_.SetOnPreviewBitmap([&](TCustomVIrozaVOR&, const TPreviewInfo&) { ++bitmaps; });
    // With both kinds of preview on, the bitmap event takes precedence and no window is made.
    engine_.SetPreview(true);
    engine_.SetPreviewBitmap(true);
    AddConversion(Media().Bars, "both.mkv");
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_GT(bitmaps, 0);
    EXPECT_EQ(windows.Made, 0);

    engine_.ClearTasks();
    terminations_.Clear();
    // With only the window preview left, exactly one window is made for the task.
    engine_.SetPreviewBitmap(false);
    AddConversion(Media().Bars, "window.mkv");
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_EQ(windows.Made, 1);
    EXPECT_GT(windows.Shown, 0);
    engine_.ClearTasks();  // frees the window
    EXPECT_EQ(windows.Destroyed, 1);
    EXPECT_FALSE(windows.OffMain);
}

TEST_F(PreviewTest, ClosedWindowStopsThePreviewsButNotTheConversion) {
    TWindowLog windows;
    // The first Show returns false, as if the user closed the window straight away.
    windows.CloseAfter = 1;
    engine_.SetPreviewerFactory(FactoryFor(windows, Main()));
    engine_.SetPreview(true);
    AddConversion(Media().Bars, "closed.mkv", SlowOutput(engine_));
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_TRUE(terminations_.Events().at(0).Finished);
    EXPECT_EQ(windows.Shown, 1);
    EXPECT_EQ(windows.Made, 1);
    EXPECT_EQ(windows.Destroyed, 1);  // already, not only when the task goes
    EXPECT_FALSE(windows.OffMain);
    // The closed window changes only this run; the Preview property itself stays on.
    EXPECT_TRUE(engine_.Preview());  // the component's own setting stays
    engine_.ClearTasks();
}

TEST_F(PreviewTest, SwitchingThePreviewOffWhileAWindowShowsFreesIt) {
    // The main thread switches the preview off from inside the window's Show, while the worker is
    // waiting for that Show to return.
    struct TClosingPreviewer : TFakePreviewer {
        TClosingPreviewer(TWindowLog& log, TTestMainThread& main, TCustomVIrozaVOR& engine)
            : TFakePreviewer(log, main), Engine(engine) {}
        bool Show(const TBgrImage& picture, int frame, std::int64_t pts) override {
            // Switches the preview off from inside Show, while the worker waits for this Show to
            // return, before counting the show.
            Engine.SetPreview(false);
            return TFakePreviewer::Show(picture, frame, pts);
        }
        TCustomVIrozaVOR& Engine;
    };
    TWindowLog windows;
    engine_.SetPreviewerFactory([&](int) {
        ++windows.Made;
        return std::make_unique<TClosingPreviewer>(windows, Main(), engine_);
    });
    engine_.SetPreview(true);
    AddConversion(Media().Bars, "off.mkv", SlowOutput(engine_));
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_EQ(windows.Shown, 1);
    EXPECT_EQ(windows.Destroyed, 1);  // before the task is freed
    EXPECT_FALSE(windows.OffMain);
    EXPECT_TRUE(terminations_.Events().at(0).Finished);
    engine_.ClearTasks();
}

TEST(PreviewStress, TogglingAndDestroyingMidRunNeitherDeadlocksNorCrashes) {
    // Makes the shared clips before any component exists.
    Media();
    testmedia::TTempFolder folder;
    TMainThreadScope main;
    std::atomic<int> previews{0};
    std::atomic<bool> paused{false};
    {
        // The engine is scoped so that its destructor runs while a task is still paused.
        TVIrozaVOR engine;
        ASSERT_TRUE(engine.LoadLibraries());
        engine.SetOnPreviewBitmap([&](TCustomVIrozaVOR&, const TPreviewInfo&) { ++previews; });
        // Handlers are installed for progress and termination so those deliveries happen during
        // the toggling.
        engine.SetOnProgress([](TCustomVIrozaVOR&, const TTaskProgressInfo&) {});
        engine.SetOnTerminate([](TCustomVIrozaVOR&, const TTerminateInfo&) {});
        // Slows the workers down so the toggles meet running tasks; the first task then halts
        // itself, so the component is surely destroyed mid-run.
        engine.SetOnCustomHook([&](TCustomVIrozaVOR& sender, THookInfo& info) {
            std::this_thread::sleep_for(2ms);
            // Frame 40 lies within the clip's 49 frames, so task 0 always reaches the pause.
            if (info.TaskIndex == 0 && info.FrameNumber == 40) {
                sender.Pause();
                paused = true;
            }
        });
        engine.SetProgressInterval(100);
        TOutputOptions options = Mpeg4Output();
        options.CustomHook = true;
        for (const char* name : {"a.mkv", "b.mkv"}) {
            const int task = engine.AddTask(Media().Bars);
            ASSERT_GE(task, 0) << engine.LastError();
            ASSERT_TRUE(engine.SetOutputFile(task, folder.Path(name), &options)) << engine.LastError();
        }
        engine.StartTask(2);
        // Makes 100 toggles with about 1 ms of pumping after each, so queued main-thread work runs
        // between them.
        for (int i = 0; i < 100; ++i) {
            engine.SetPreviewBitmap(i % 2 == 0);
            const auto until = std::chrono::steady_clock::now() + 1ms;
            main.Main->PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
        }
        // Waits until the pause has happened, then leaves the scope with the engine still holding
        // the paused task.
        ASSERT_TRUE(main.Main->PumpUntil([&] { return paused.load(); }));
    }
    // Only reaching this line counts; the preview count is reported, not checked, because it
    // depends on timing.
    SUCCEED() << previews << " previews";
}

}  // namespace
}  // namespace zarvex::test
