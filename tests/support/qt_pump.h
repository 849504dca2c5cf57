#pragma once

// Waiting in window tests: the Qt event loop runs until a condition holds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace zarvex::testmedia {

// Pumps the event loop until done() holds; false after the guard time (a hang, not a timing check).
inline bool PumpQtUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace zarvex::testmedia
