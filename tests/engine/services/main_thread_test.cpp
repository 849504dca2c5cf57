/*
 * Tests the main-thread helpers. RunInMainThread and ProcessPendingMessages go to the installed
 * IMainThreadHandOver when delivery is enabled; otherwise the work runs directly and no pending
 * messages are processed. Hand-over and delivery flag are process-wide, so the fixture installs a
 * recording hand-over and TearDown removes it and re-enables delivery.
 */
#include "engine/services/main_thread.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

// Records what reaches it and runs the work on the calling thread.
class RecordingHandOver : public IMainThreadHandOver {
public:
    // Runs the work synchronously, so its effect can be checked right after the call.
    void Run(const std::function<void()>& fn) override {
        ++Runs;
        fn();
    }
    void ProcessPendingMessages() override { ++Processed; }
    int Runs = 0;
    int Processed = 0;
};

class MainThreadTest : public testing::Test {
protected:
    void SetUp() override {
        handOver_ = std::make_shared<RecordingHandOver>();
        SetMainThreadHandOver(handOver_);
    }
    void TearDown() override {
        SetMainThreadHandOver(nullptr);
        SetMainThreadDeliveryEnabled(true);
    }
    std::shared_ptr<RecordingHandOver> handOver_;
};

TEST_F(MainThreadTest, InstalledHandOverRunsTheWork) {
    int ran = 0;
    RunInMainThread([&] { ++ran; });
    ProcessPendingMessages();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(handOver_->Runs, 1);
    EXPECT_EQ(handOver_->Processed, 1);
}

TEST_F(MainThreadTest, DisabledDeliveryOrNoHandOverCallsDirectly) {
    int ran = 0;
    // Delivery off: the installed hand-over is bypassed, both for running work and for processing
    // messages.
    SetMainThreadDeliveryEnabled(false);
    EXPECT_FALSE(MainThreadDeliveryEnabled());
    RunInMainThread([&] { ++ran; });
    ProcessPendingMessages();

    SetMainThreadDeliveryEnabled(true);
    // Delivery back on but no hand-over installed: the work again runs directly. The recorder was
    // never called in either step.
    SetMainThreadHandOver(nullptr);
    RunInMainThread([&] { ++ran; });
    ProcessPendingMessages();

    EXPECT_EQ(ran, 2);
    EXPECT_EQ(handOver_->Runs, 0);
    EXPECT_EQ(handOver_->Processed, 0);
}

}  // namespace
}  // namespace zarvex
