/*
 * Tests TFFLogger, the process-wide logger that takes both library av_log output and engine
 * entries. It filters them by level and hands each complete line to an OnLog callback, either
 * directly or through the main-thread hand-over. Library text is collected per thread in
 * LibraryLogLines until a newline ends a line. The text carries the "[class @ address] " prefix
 * that av_log builds from the context. The fixture saves the logger's level and trigger flag,
 * collects events in a mutex-guarded vector, and installs the library callback. TearDown puts the
 * library's default callback and the saved state back.
 */
#include "engine/services/ff_logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/services/main_thread.h"

extern "C" {
#include <libavutil/log.h>
}

namespace zarvex {
namespace {

// A library-style context: the first member points to its class.
struct TestContext {
    // av_log finds the class through the context's first member, so this layout lets a plain
    // struct act as a library context.
    const AVClass* Class;
};

// Built once by the lambda. av_default_item_name returns class_name, so "TestCodec" shows up in
// the prefix.
const AVClass* TestClass() {
    static const AVClass avClass = [] {
        AVClass c{};
        c.class_name = "TestCodec";
        c.item_name = av_default_item_name;
        c.version = LIBAVUTIL_VERSION_INT;
        return c;
    }();
    return &avClass;
}

// The prefix av_log puts before a message from this context, using the context's address as %p
// formats it.
std::string PrefixOf(const TestContext& context) {
    char text[128];
    std::snprintf(text, sizeof text, "[TestCodec @ %p] ", static_cast<const void*>(&context));
    return text;
}

// The logger is process-wide: each test takes it over and gives it back as it found it.
class FFLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        savedLevel_ = logger_.LogLevel();
        savedTrigger_ = logger_.TriggerEventInMainThread();
        // With the trigger off, events are delivered synchronously on the logging thread, so a
        // test can read them right after av_log.
        logger_.SetTriggerEventInMainThread(false);
        logger_.SetLogLevel(llInfo);
        logger_.SetOnLog(
            [this](const void* sender, std::uint64_t threadId, TLogLevel level, const std::string& message) {
                // The interleaving test calls this from two threads at once.
                std::lock_guard guard(eventsLock_);
                events_.push_back({sender, threadId, level, message});
            });
        logger_.InstallLibraryCallback();
    }

    void TearDown() override {
        // Put back before OnLog is cleared, so later library output no longer reaches this logger.
        av_log_set_callback(av_log_default_callback);
        logger_.SetOnLog(nullptr);
        logger_.SetLogLevel(savedLevel_);
        logger_.SetTriggerEventInMainThread(savedTrigger_);
        SetMainThreadHandOver(nullptr);
    }

    // Returns a copy taken under the lock.
    std::vector<TLogInfo> Events() {
        std::lock_guard guard(eventsLock_);
        return events_;
    }

    std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const TLogInfo& event : Events())
            messages.push_back(event.LogMsg);
        return messages;
    }

    // Refers to the singleton; the fixture does not own it.
    TFFLogger& logger_ = TFFLogger::Instance();
    TestContext context_{TestClass()};

private:
    TLogLevel savedLevel_ = llInfo;
    bool savedTrigger_ = true;
    std::mutex eventsLock_;
    std::vector<TLogInfo> events_;
};

TEST_F(FFLoggerTest, LibraryLineIsAssembledFromMessagesOfOneThread) {
    const std::uint64_t threadId = CurrentThreadId();
    // No newline yet, so nothing is delivered and the text waits as this thread's pending line,
    // prefix included.
    av_log(&context_, AV_LOG_ERROR, "Opening %s ", "in.avi");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(LibraryLogLines().Pending(threadId), PrefixOf(context_) + "Opening in.avi ");

    // The newline completes the line: the newline is stripped, the sender is the logger itself,
    // and the library's error level maps to llError.
    av_log(&context_, AV_LOG_ERROR, "failed with %d\n", 5);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].LogMsg, PrefixOf(context_) + "Opening in.avi failed with 5");
    EXPECT_EQ(events[0].Sender, &logger_);
    EXPECT_EQ(events[0].ThreadId, threadId);
    EXPECT_EQ(events[0].LogLevel, llError);
    EXPECT_EQ(LibraryLogLines().Pending(threadId), "");
}

TEST_F(FFLoggerTest, OneMessageMayCompleteSeveralLinesAndStartTheNext) {
    // av_log puts the prefix only at the start of a call, so "second" and "thi" carry none. The
    // null-context call then finishes the pending "thi".
    av_log(&context_, AV_LOG_INFO, "first\nsecond\nthi");
    av_log(nullptr, AV_LOG_INFO, "rd\n");
    EXPECT_EQ(Messages(), (std::vector<std::string>{PrefixOf(context_) + "first", "second", "third"}));
}

TEST_F(FFLoggerTest, InterleavedThreadsAssembleTheirOwnLines) {
    TestContext otherContext{TestClass()};
    // The semaphores force the order a1, b1, a2, b2, so each pending line is interrupted by the
    // other thread's text.
    std::binary_semaphore turnOfA{0}, turnOfB{0};
    std::uint64_t idA = 0, idB = 0;
    // A and B alternate, so each line is split by a part of the other thread's line.
    std::thread a([&] {
        idA = CurrentThreadId();
        av_log(&context_, AV_LOG_WARNING, "a1 ");
        turnOfB.release();
        turnOfA.acquire();
        av_log(&context_, AV_LOG_WARNING, "a2\n");
        turnOfB.release();
    });
    std::thread b([&] {
        idB = CurrentThreadId();
        turnOfB.acquire();
        av_log(&otherContext, AV_LOG_ERROR, "b1 ");
        turnOfA.release();
        turnOfB.acquire();
        av_log(&otherContext, AV_LOG_ERROR, "b2\n");
    });
    a.join();
    b.join();

    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].LogMsg, PrefixOf(context_) + "a1 a2");
    EXPECT_EQ(events[0].ThreadId, idA);
    EXPECT_EQ(events[0].LogLevel, llWarning);
    EXPECT_EQ(events[1].LogMsg, PrefixOf(otherContext) + "b1 b2");
    EXPECT_EQ(events[1].ThreadId, idB);
    EXPECT_EQ(events[1].LogLevel, llError);
    EXPECT_NE(idA, idB);
}

TEST_F(FFLoggerTest, LibraryMessagesAboveTheLevelAreDropped) {
    // Setting the logger level also sets the library's level.
    logger_.SetLogLevel(llWarning);
    EXPECT_EQ(av_log_get_level(), AV_LOG_WARNING);

    av_log(&context_, AV_LOG_INFO, "dropped\n");
    EXPECT_EQ(LibraryLogLines().Pending(CurrentThreadId()), "");
    // Colour bits above the level do not hide a message.
    av_log(&context_, AV_LOG_WARNING | AV_LOG_C(134), "kept\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{PrefixOf(context_) + "kept"});
}

TEST_F(FFLoggerTest, LevelFromTextAlsoSetsTheLibraryLevel) {
    logger_.SetLevelFromText("ERROR");
    EXPECT_EQ(logger_.LogLevel(), llError);
    EXPECT_EQ(av_log_get_level(), AV_LOG_ERROR);
    // "44" lies between verbose (40) and debug (48) and maps to llVerbose. The library level is
    // then set to 40, not 44.
    logger_.SetLevelFromText("44");
    EXPECT_EQ(logger_.LogLevel(), llVerbose);
    EXPECT_EQ(av_log_get_level(), AV_LOG_VERBOSE);
}

TEST_F(FFLoggerTest, EngineEntriesPassByLevelAndVerboseUnlessQuiet) {
    const struct {
        TLogLevel LoggerLevel;
        TLogLevel EntryLevel;
        bool Delivered;
    } cases[] = {
        {llError, llWarning, false}, {llError, llError, true},    {llError, llVerbose, true},
        {llError, llDebug, false},   {llQuiet, llVerbose, false}, {llQuiet, llQuiet, true},
        {llDebug, llDebug, true},    {llInfo, llVerbose, true},
    };
    int sender = 0;
    for (const auto& c : cases) {
        logger_.SetLogLevel(c.LoggerLevel);
        const std::size_t before = Events().size();
        logger_.Log(&sender, c.EntryLevel, "entry");
        EXPECT_EQ(Events().size() - before, c.Delivered ? 1u : 0u)
            << "logger level " << c.LoggerLevel << ", entry level " << c.EntryLevel;
    }
}

TEST_F(FFLoggerTest, FormattedEntryCarriesSenderThreadAndLevel) {
    int sender = 0;
    logger_.LogFmt(&sender, llWarning, "%s has %d streams", "in.avi", 2);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Sender, &sender);
    EXPECT_EQ(events[0].ThreadId, CurrentThreadId());
    EXPECT_EQ(events[0].LogLevel, llWarning);
    EXPECT_EQ(events[0].LogMsg, "in.avi has 2 streams");
}

class CountingHandOver : public IMainThreadHandOver {
public:
    // Counts each hand-over and runs the work at once on the calling thread.
    void Run(const std::function<void()>& fn) override {
        ++Runs;
        fn();
    }
    void ProcessPendingMessages() override {}
    int Runs = 0;
};

TEST_F(FFLoggerTest, MainThreadDeliveryGoesThroughTheHandOver) {
    auto handOver = std::make_shared<CountingHandOver>();
    SetMainThreadHandOver(handOver);
    // With the trigger on, the entry goes through Run once; with it off, the next entry is
    // delivered directly. Both arrive, in order.
    logger_.SetTriggerEventInMainThread(true);
    logger_.Log(nullptr, llError, "through the main thread");
    EXPECT_EQ(handOver->Runs, 1);

    logger_.SetTriggerEventInMainThread(false);
    logger_.Log(nullptr, llError, "on the calling thread");
    EXPECT_EQ(handOver->Runs, 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"through the main thread", "on the calling thread"}));
}

TEST_F(FFLoggerTest, SecondLoggerIsRefused) {
    try {
        // The constructor throws std::logic_error because the singleton already exists, so
        // reaching the next line means the check failed.
        TFFLogger second;
        ADD_FAILURE() << "a second logger was created";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Allow creating only one instance of TFFLogger.");
    }
    EXPECT_EQ(&TFFLogger::Instance(), &logger_);
}

}  // namespace
}  // namespace zarvex
