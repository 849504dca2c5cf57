#pragma once

#include <functional>

#include <iosfwd>
#include <string>
#include <vector>
#include "editing/mark_tools.h"

namespace zarvex::cli {

// What the program runs in.
struct TCliEnvironment {
    std::string ExecutableFolder;         // where the GUI's settings and profile files are looked for
    std::ostream& Out;                    // listings, --print-job, JSON lines and the summary
    std::ostream& Err;                    // messages and the progress bars
    bool Terminal = false;                // Err is a terminal: draw progress bars
    std::function<bool()> StopRequested;  // polled during a conversion (Ctrl+C)
    // Text drawing and bitmap reading for the effects and marks; asked for once, on this thread,
    // when a run has any. May throw std::exception saying why they cannot be had.
    std::function<TMarkTools()> MarkTools;
};

// zarvex-cli: parses the arguments (after the program name), builds the jobs and converts them.
// Returns the exit status (ExitOk, ExitFailed, ExitUsage).
int RunCommandLine(const std::vector<std::string>& args, const TCliEnvironment& environment);

// The --help text.
const char* HelpText();

}  // namespace zarvex::cli
