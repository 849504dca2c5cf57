#include <unistd.h>

#include <csignal>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/app_paths.h"
#include "editing/qt_mark_tools.h"

namespace {

// Ctrl+C, termination and a closed terminal (SIGHUP) wait as pending signals (blocked before the engine's
// threads exist, so every thread inherits the mask) and the conversion polls for them: no handler, no shared
// flag.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

bool StopSignalPending() {
    const sigset_t signals = StopSignals();
    const timespec now{0, 0};
    return sigtimedwait(&signals, nullptr, &now) > 0;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Made only for a run with effects or marks, and gone before the program ends.
    std::optional<zarvex::TQtMarkTools> marks;
    const zarvex::cli::TCliEnvironment environment{
        zarvex::ExecutableFolder(), std::cout,         std::cerr,
        isatty(STDERR_FILENO) == 1, StopSignalPending, [&marks] { return marks.emplace().Tools(); }};
    return zarvex::cli::RunCommandLine(args, environment);
}
