#include "app/system_shut_down.h"

#include <QProcess>
#include <QStringList>

namespace zarvex {

void TSystemShutDown::PowerOff() {
    // Started detached and not waited for; a failure is not reported.
    QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

}  // namespace zarvex
