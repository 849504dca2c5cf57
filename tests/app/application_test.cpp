/*
 * Checks that an exception escaping an event handler, or thrown inside a slot wrapped by Guarded,
 * is turned into a message box while the program goes on. The fixture reaches the running
 * application as a TZarvexApplication and points its exception box at a scripted box that records
 * every box shown, then detaches it after each test. The two cases show that an FFmpegException is
 * shown with a warning icon and a std::runtime_error with an error icon.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "core/guarded.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {
namespace {

class ApplicationTest : public testing::Test {
protected:
    // Each test starts with an empty record, and TearDown detaches the box before the fixture
    // holding it is destroyed.
    void SetUp() override { app()->SetExceptionBox(&box); }
    void TearDown() override { app()->SetExceptionBox(nullptr); }
    static TZarvexApplication* app() {
        return qobject_cast<TZarvexApplication*>(QCoreApplication::instance());
    }
    TScriptedMessageBox box;
};

// An exception thrown from an event handler is shown and the event loop goes on.
TEST_F(ApplicationTest, ExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn) {
    app()->SetTitle("Zarvex Video Converter");
    QObject receiver;
    // The throwing timer fires first; the 20 ms timer only runs if the loop survived the throw,
    // and it is what ends exec.
    QTimer::singleShot(0, &receiver, [] { throw FFmpegException("Could not open codec"); });
    bool loopWentOn = false;
    QTimer::singleShot(20, &receiver, [&] {
        loopWentOn = true;
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    EXPECT_TRUE(loopWentOn);
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].Title, "Zarvex Video Converter");
    // The shown text gains a full stop: "Could not open codec" comes out as "Could not open
    // codec.".
    EXPECT_EQ(box.Boxes()[0].Text, "Could not open codec.");
    EXPECT_EQ(box.Boxes()[0].Icon, TMsgIcon::Warning);
}

TEST_F(ApplicationTest, GuardedSlotReportsInsteadOfThrowing) {
    // The lambda throws on every call; Guarded's wrapper must swallow it and report one box.
    auto slot = Guarded([](int) { throw std::runtime_error("bad"); });
    EXPECT_NO_THROW(slot(1));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].Icon, TMsgIcon::Error);
}

}  // namespace
}  // namespace zarvex
