// Test entry for window tests: one application object for the whole run, on Qt's offscreen
// platform unless another one is asked for. The application's own object only where its tests
// need it; elsewhere an exception that escapes a slot fails the test run instead of showing a box.
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef ZARVEX_TEST_APPLICATION
#include "app/application.h"
using TTestApplication = zarvex::TZarvexApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TTestApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
