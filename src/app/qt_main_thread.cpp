#include "app/qt_main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zarvex {

void TQtMainThreadHandOver::Run(const std::function<void()>& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

void TQtMainThreadHandOver::ProcessPendingMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace zarvex
