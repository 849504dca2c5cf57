#pragma once

#include <QObject>

class QSocketNotifier;

namespace zarvex {

class TfrmMain;

// The system's requests to end the program (SIGTERM, SIGINT, SIGHUP: kill, Ctrl+C, the session
// ending) as a Qt signal on the main thread. The handler only writes the signal's number into a
// pipe that the event loop watches, as a signal handler may do little else. One at a time.
class TStopSignals : public QObject {
    Q_OBJECT
public:
    explicit TStopSignals(QObject* parent = nullptr);
    ~TStopSignals() override;  // the default handling comes back

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();
    QSocketNotifier* notifier_ = nullptr;
};

// On a stop request the main window stops running conversions the way Cancel does (outputs
// finalised), stores what it stores on closing, closes without the exit question and the event
// loop ends.
void QuitOnStopSignals(TStopSignals& watcher, TfrmMain& window);

}  // namespace zarvex
