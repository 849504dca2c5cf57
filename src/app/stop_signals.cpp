/*
 * Turns the stop signals into a Qt signal through a non-blocking pipe: the handler writes one byte
 * per signal, the notifier wakes the event loop, and ReadPipe emits Received once for each byte.
 */
#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "workflow/main_form.h"

namespace zarvex {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// The one pipe a handler may write to: the handler has no other way to reach the object.
int signalPipe[2] = {-1, -1};

extern "C" void WriteSignalNumber(int signalNumber) {
    // errno is restored so the interrupted code never sees a value the write changed.
    const int saved = errno;
    const char number = static_cast<char>(signalNumber);
    // On a full pipe the non-blocking write fails and that signal is dropped.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = saved;
}

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kStopSignals)
        sigaction(signalNumber, &action, nullptr);
}

}  // namespace

TStopSignals::TStopSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] >= 0) throw std::logic_error("Only one stop-signal watcher at a time");
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("Cannot watch stop signals");
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadPipe(); });
    Handle(&WriteSignalNumber);
}

TStopSignals::~TStopSignals() {
    // The default handling returns before the pipe closes, so no handler writes to a closed
    // descriptor.
    Handle(SIG_DFL);
    delete notifier_;
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TStopSignals::ReadPipe() {
    char number = 0;
    // Reads until the pipe is empty, so several signals in one wake-up each emit once.
    while (read(signalPipe[0], &number, 1) == 1)
        emit Received(number);
}

void QuitOnStopSignals(TStopSignals& watcher, TfrmMain& window) {
    QObject::connect(&watcher, &TStopSignals::Received, &window, [&window] {
        window.CloseWithoutAsking();
        QCoreApplication::quit();
    });
}

}  // namespace zarvex
