// Building tasks: inputs, outputs, the records they keep, and the operations refused while busy.

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "component_fixture.h"
#include "engine/services/ffmpeg_exception.h"
#include "probe/av_probe.h"

namespace zarvex::test {
namespace {

using TasksTest = ComponentTest;

// Values below 100 are raised to 100; larger ones are kept as given.
TEST_F(TasksTest, ProgressIntervalHasAFloorOfOneHundred) {
    engine_.SetProgressInterval(50);
    EXPECT_EQ(engine_.ProgressInterval(), 100);
    engine_.SetProgressInterval(250);
    EXPECT_EQ(engine_.ProgressInterval(), 250);
    EXPECT_EQ(engine_.Version(), "3.3");
}

TEST_F(TasksTest, AddTaskOpensTheInputWithItsProbe) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    EXPECT_EQ(engine_.InputOptions(0, 0), nullptr);  // no record given

    TInputOptions options;
    InitInputOptions(options);
    options.StartTime = 1000000;
    ASSERT_EQ(engine_.AddTask(Media().Bars, &options), 1);
    ASSERT_NE(engine_.InputOptions(1, 0), nullptr);
    EXPECT_EQ(engine_.InputOptions(1, 0)->FileName, Media().Bars);  // empty name filled in

    // The probe that AddTask opened is reached by task index and input index. A task with one
    // input has no input 1, so asking for it gives null.
    TAVProbe* probe = engine_.InputProbe(1, 0);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->VideoStreamCount(), 1);
    EXPECT_EQ(probe->AudioStreamCount(), 1);
    EXPECT_EQ(engine_.InputProbe(1, 1), nullptr);
    EXPECT_EQ(engine_.TaskCount(), 2);
}

TEST_F(TasksTest, AddTaskFailuresLeaveNoTask) {
    // A text file named like a video makes the open fail on its content rather than on a missing
    // file.
    const std::string text = testmedia::MakeTextFile(Out("not_video.avi"));
    TInputOptions refused;
    InitInputOptions(refused);
    refused.ExtOptions = "threads=2";
    const struct {
        std::string File;
        const TInputOptions* Options;
        std::string Error;  // empty: any text
    } cases[] = {
        {Out("missing.avi"), nullptr, ""},
        {text, nullptr, ""},
        {Media().Bars, &refused, "TODO: option - threads"},
    };
    // Each failing AddTask returns -1 and sets LastError. The count after the loop shows that none
    // of them left a task behind.
    for (const auto& c : cases) {
        EXPECT_EQ(engine_.AddTask(c.File, c.Options), -1) << c.File;
        if (c.Error.empty()) {
            EXPECT_FALSE(engine_.LastError().empty()) << c.File;
        } else {
            EXPECT_EQ(engine_.LastError(), c.Error);
        }
    }
    EXPECT_EQ(engine_.TaskCount(), 0);
}

TEST_F(TasksTest, IndexOutsideTheListRaises) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    // Indexes are checked against the task list and raise std::out_of_range instead of returning a
    // failure. With a single task, index 1 is already outside.
    EXPECT_THROW(engine_.SetOutputFile(1, Out("a.mkv")), std::out_of_range);
    EXPECT_THROW(engine_.InputProbe(-1, 0), std::out_of_range);
    EXPECT_THROW(engine_.RemoveTask(1), std::out_of_range);
    // After the failed removal at index 1, index 0 still removes the only task.
    engine_.RemoveTask(0);
    EXPECT_EQ(engine_.TaskCount(), 0);
}

// Twenty outputs go through, and the twenty-first is refused with a message naming the limit.
TEST_F(TasksTest, TwentyOutputsAtMost) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(engine_.SetOutputFile(0, Out("out" + std::to_string(i) + ".mkv"))) << engine_.LastError();
    EXPECT_FALSE(engine_.SetOutputFile(0, Out("out20.mkv")));
    EXPECT_EQ(engine_.LastError(), "max output files 20 reached");
}

// Refused when the job is handed over, not when the run starts: the run could not do it.
TEST_F(TasksTest, JoiningIsRefusedWhenTheOutputIsSet) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    TOutputOptions options = Mpeg4Output();
    options.Join = true;
    EXPECT_FALSE(engine_.SetOutputFile(0, Out("joined.mkv"), &options));
    EXPECT_EQ(engine_.LastError(), "Joining inputs into one output is not supported");
    EXPECT_FALSE(std::filesystem::exists(Out("joined.mkv")));
}

// A new file is never written over: two programs given one free name must not share one file.
TEST_F(TasksTest, ANewFileWhoseNameIsTakenIsRefusedAndTheOtherFileKept) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    // Another file is created under the name before the task asks for it as a new file.
    std::ofstream(Out("taken.mkv")) << "another program's file";
    TOutputOptions options = Mpeg4Output();
    options.NewFile = true;
    EXPECT_FALSE(engine_.SetOutputFile(0, Out("taken.mkv"), &options));
    // The error is the path followed by the system's text for an existing file.
    EXPECT_EQ(engine_.LastError(), Out("taken.mkv") + ": File exists");
    std::ifstream kept(Out("taken.mkv"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "another program's file");

    // A free name is accepted with the same options, so the refusal depends only on the name being
    // taken.
    EXPECT_TRUE(engine_.SetOutputFile(0, Out("free.mkv"), &options)) << engine_.LastError();
}

TEST_F(TasksTest, TaskWhoseOutputFailedReportsItWhenStarted) {
    ASSERT_EQ(engine_.AddTask(Media().Bars), 0);
    const TOutputOptions options = Mpeg4Output();
    // An unknown extension gives no output format, so no output is added and OutputOptions stays
    // null.
    EXPECT_FALSE(engine_.SetOutputFile(0, Out("clip.unknownext"), &options));
    EXPECT_EQ(engine_.LastError(),
              "Unable to find a suitable output format for '" + Out("clip.unknownext") + "'");
    EXPECT_EQ(engine_.OutputOptions(0, 0), nullptr);

    // The task still runs and fails for lack of an output. The run's final event (-1) reports
    // finished, not failed.
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    const std::vector<TTerminateInfo> events = terminations_.Events();
    ASSERT_EQ(terminations_.Order(), (std::vector<int>{0, -1}));
    EXPECT_TRUE(events[0].Failed);
    EXPECT_FALSE(events[0].Finished);
    EXPECT_EQ(events[0].ErrorMessage, "At least one output file must be specified");
    EXPECT_TRUE(events[1].Finished);
    EXPECT_FALSE(events[1].Failed);
}

TEST_F(TasksTest, StartingAnEmptyListEndsTheRunAtOnce) {
    // Concurrency 0 runs on the calling thread and 1 on a worker. Both end an empty list with the
    // final event alone.
    for (const int concurrency : {0, 1}) {
        terminations_.Clear();
        engine_.StartTask(concurrency);
        // On the calling thread the event has come before StartTask returns.
        if (concurrency == 0) {
            EXPECT_TRUE(terminations_.FinalSeen());
        }
        ASSERT_TRUE(WaitForFinal()) << concurrency;
        const std::vector<TTerminateInfo> events = terminations_.Events();
        ASSERT_EQ(terminations_.Order(), std::vector<int>{-1});
        EXPECT_TRUE(events[0].Finished);
        // The component stays busy after the run has ended, until ClearTasks.
        EXPECT_TRUE(engine_.Busy());
        engine_.ClearTasks();
        EXPECT_FALSE(engine_.Busy());
    }
}

TEST_F(TasksTest, BusyComponentRefusesChangesUntilCleared) {
    // The task waits in its hook until the test has tried ClearTasks mid-run.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    // The hook blocks on every frame until release is set under the lock, which keeps the run
    // going while ClearTasks is tried.
    engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo&) {
        std::unique_lock guard(lock);
        released.wait(guard, [&] { return release; });
    });
    TOutputOptions options = Mpeg4Output();
    options.CustomHook = true;
    AddConversion(Media().ShortBars, "busy.mkv", options);

    engine_.StartTask(1);
    // ClearTasks mid-run must raise FFmpegException; returning normally counts as a test failure.
    try {
        engine_.ClearTasks();
        ADD_FAILURE() << "ClearTasks went through mid-run";
    } catch (const FFmpegException& error) {
        EXPECT_STREQ(error.what(), "Cannot ClearTasks while working.");
    }
    {
        std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(WaitForFinal());

    // Still busy after the run: only ClearTasks goes through.
    const struct {
        const char* Operation;
        std::function<void()> Call;
    } refused[] = {
        {"AddTask", [&] { engine_.AddTask(Media().Bars); }},
        {"SetOutputFile", [&] { engine_.SetOutputFile(0, Out("again.mkv")); }},
        {"RemoveTask", [&] { engine_.RemoveTask(0); }},
        {"StartTask", [&] { engine_.StartTask(1); }},
    };
    // Each refused call must raise, and its message must carry its own operation name.
    for (const auto& c : refused) {
        try {
            c.Call();
            ADD_FAILURE() << c.Operation << " went through";
        } catch (const FFmpegException& error) {
            EXPECT_EQ(error.what(), std::string("Cannot ") + c.Operation + " while working.");
        }
    }
    // ClearTasks ends the busy state, after which AddTask works again and numbers tasks from 0.
    engine_.ClearTasks();
    EXPECT_EQ(engine_.TaskCount(), 0);
    EXPECT_EQ(engine_.AddTask(Media().Bars), 0);
}

}  // namespace
}  // namespace zarvex::test
