/*
 * Tests the "vhook" option: each value names a shared module and its arguments, and the module is
 * loaded and configured. Its Process runs on frames through Hooks().Process, and Reset releases
 * it. Modules that fail to configure, lack a Process entry point, or cannot be loaded are refused.
 * The module at ZARVEX_TEST_HOOK_MODULE counts its own releases, so the tests compare that count
 * before and after each step.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/options/task_options.h"
#include "options_test_support.h"

namespace zarvex {
namespace {

using test::RefusalOf;
using test::TLogCapture;

const std::string kModule = ZARVEX_TEST_HOOK_MODULE;

// RTLD_NOLOAD yields null when no hook has loaded the module yet, which is reported as 0 releases.
// A missing symbol gives -1. dlclose only drops the extra reference taken here.
int ReleaseCount() {
    // The module stays loaded once a hook used it; this only adds a reference.
    void* module = dlopen(kModule.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module) return 0;
    const auto count = reinterpret_cast<int (*)()>(dlsym(module, "ReleaseCount"));
    const int result = count ? count() : -1;
    dlclose(module);
    return result;
}

// A 16×16 4:2:0 frame whose first luma byte is 0, so a hook's mark can be seen.
AVFramePtr GrayFrame() {
    AVFramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 16;
    frame->height = 16;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    frame->data[0][0] = 0;
    return frame;
}

class VideoHookTest : public testing::Test {
protected:
    TLogCapture log_;
    TTaskOptions options_;
};

TEST_F(VideoHookTest, RunsConfiguredModulesOnFramesAndReleasesThem) {
    options_.Apply("vhook", kModule + " 7");
    EXPECT_TRUE(options_.State().VideoHooksOn);
    AVFramePtr frame = GrayFrame();
    options_.Hooks().Process(frame.get(), 0);
    EXPECT_EQ(frame->data[0][0], 7);

    // The second hook writes 9 after the first wrote 7, so the final byte shows that hooks run in
    // the order they were added.
    options_.Apply("vhook", kModule + "|9");  // "|" separates when present
    options_.Hooks().Process(frame.get(), 40000);
    EXPECT_EQ(frame->data[0][0], 9);  // in the order added

    const int released = ReleaseCount();
    options_.Reset();
    // Reset releases both configured hooks, raising the module's count by 2.
    EXPECT_EQ(ReleaseCount(), released + 2);
    EXPECT_TRUE(options_.Hooks().Empty());
}

TEST_F(VideoHookTest, RefusesModulesThatCannotRun) {
    struct TCase {
        std::string Value;
        std::string Logged;  // at error level; empty: the loader's own text
    };
    const TCase cases[] = {
        {kModule + " fail", "Failed to Configure " + kModule},
        {"libm.so.6", "Failed to find Process entrypoint in libm.so.6"},
        {"/nonexistent/hook.so", ""},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(item.Value);
        log_.Clear();
        const int released = ReleaseCount();
        EXPECT_EQ(RefusalOf([&] { options_.Apply("vhook", item.Value); }),
                  "Failed to add video hook function: " + item.Value);
        const auto lines = log_.Messages();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, llError);
        if (!item.Logged.empty()) {
            EXPECT_EQ(lines[0].Text, item.Logged);
        }
        // No refused value reaches the release counter. The "fail" argument makes Configure return
        // before anything is allocated.
        EXPECT_EQ(ReleaseCount(), released);
    }
    EXPECT_TRUE(options_.Hooks().Empty());
    EXPECT_FALSE(options_.State().VideoHooksOn);
}

}  // namespace
}  // namespace zarvex
