#pragma once

// Waiting in window tests: the Qt event loop runs until a condition holds, or for a while.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace zarvex::testmedia {

// Pumps the event loop until done() holds; false after the guard time (a hang, not a timing check).
inline bool PumpQtUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 120'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for a while (nothing is asserted about how long anything takes).
inline void RunEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

}  // namespace zarvex::testmedia

namespace zarvex {
using testmedia::PumpQtUntil;
using testmedia::RunEventsFor;
}  // namespace zarvex
