#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zarvex::cli {

// What the program runs in.
struct TCliEnvironment {
    std::string ExecutableFolder;         // where the GUI's settings and profile files are looked for
    std::ostream& Out;                    // listings, --print-job, JSON lines and the summary
    std::ostream& Err;                    // messages and the progress bars
    bool Terminal = false;                // Err is a terminal: draw progress bars
    std::function<bool()> StopRequested;  // polled during a conversion (Ctrl+C)
};

// zarvex-cli: parses the arguments (after the program name), builds the jobs and converts them.
// Returns the exit status (ExitOk, ExitFailed, ExitUsage).
int RunCommandLine(const std::vector<std::string>& args, const TCliEnvironment& environment);

// The --help text.
const char* HelpText();

}  // namespace zarvex::cli
