#pragma once

// For the trim and crop windows' tests: waiting on the main thread while the player's events come
// in, clips of a chosen size, and a file list holding one of them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <string>

#include "app/qt_main_thread.h"
#include "engine/services/main_thread.h"
#include "test_media.h"
#include "workflow/file_list.h"

namespace zarvex::test {

// The player's events reach the windows on the Qt main thread, as in the program, while this
// lives.
class TQtHandOverScope {
public:
    TQtHandOverScope() { SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>()); }
    ~TQtHandOverScope() { SetMainThreadHandOver(nullptr); }
    TQtHandOverScope(const TQtHandOverScope&) = delete;
    TQtHandOverScope& operator=(const TQtHandOverScope&) = delete;
};

// Runs the main thread's events until done() holds; false after a minute (a fault, not a slow
// machine).
inline bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the main thread's events for a while (nothing is asserted about how long anything takes).
inline void RunEventsFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The colour bars and tone at a size, for a number of seconds.
inline std::string MakeBars(const std::string& path, int width, int height, double seconds) {
    testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();
    media.Video->Width = width;
    media.Video->Height = height;
    media.Seconds = seconds;
    return testmedia::MakeMedia(media, path);
}

inline TFileList ListOf(const std::string& source) {
    TFileList list;
    TlvFilesRecord record;
    record.SourceFile = source;
    record.ZoomMode = "pan";
    list.Append(record);
    return list;
}

}  // namespace zarvex::test
