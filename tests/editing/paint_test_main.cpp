// Test entry of the painting tests: the Qt mark tools made as the command line makes them, before
// any application object exists, so that they start their own on the offscreen platform.
#include <gtest/gtest.h>

#include "paint_test_support.h"

namespace zarvex::test {
namespace {

TQtMarkTools* tools = nullptr;

}  // namespace

TQtMarkTools& QtTools() {
    return *tools;
}

}  // namespace zarvex::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    zarvex::TQtMarkTools tools;
    zarvex::test::tools = &tools;
    return RUN_ALL_TESTS();
}
