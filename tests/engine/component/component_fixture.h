#pragma once

#include <gtest/gtest.h>

#include <string>

#include "component_test_support.h"

namespace zarvex::test {

// A component with its libraries loaded, the test thread as its main thread, a recorder of its
// termination events and a folder for the outputs.
class ComponentTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }
    void SetUp() override { ASSERT_TRUE(engine_.LoadLibraries()) << engine_.LastError(); }

    std::string Out(const std::string& name) const { return folder_.Path(name); }
    TTestMainThread& Main() { return *main_.Main; }
    bool WaitForFinal() { return terminations_.WaitForFinal(main_.Main.get()); }

    // A task converting input into Out(output); its index.
    int AddConversion(const std::string& input, const std::string& output,
                      const TOutputOptions& options = Mpeg4Output()) {
        const int task = engine_.AddTask(input);
        EXPECT_GE(task, 0) << engine_.LastError();
        EXPECT_TRUE(engine_.SetOutputFile(task, Out(output), &options)) << engine_.LastError();
        return task;
    }

    testmedia::TTempFolder folder_;
    TMainThreadScope main_;
    TVIrozaVOR engine_;
    TTerminateLog terminations_{engine_};
};

}  // namespace zarvex::test
