#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "profiles/job_builder.h"

namespace zarvex::cli {

// The build step: the settings and profile files the run reads, the profile, its choices with
// the overrides, and a job for every file.

struct TPreparedFile {
    std::string Source;
    std::optional<TJob> Job;  // none: the file was skipped, Error says why
    std::string Error;
    bool Converted = false;  // set by the run step
    std::string Warning;     // set by the run step: what the engine said of a converted file
};

struct TPreparation {
    int ExitCode = ExitOk;  // ExitUsage or ExitFailed when nothing can run; Error says why
    std::string Error;
    std::vector<TPreparedFile> Files;
};

// The profile code a --profile value names: a catalogue code, or a caption (exact, else without
// regard to case); none when it names no profile.
std::optional<int> FindProfile(const std::string& codeOrCaption);

// Reads the settings (the GUI's file beside the executable unless --settings), builds every file's
// job with the job builder and, with --save, stores the overrides. The engine's libraries must be
// loaded (the job builder probes the sources). Questions and warnings go to err.
TPreparation PrepareJobs(const TCliOptions& options, const std::string& executableFolder, std::ostream& err);

}  // namespace zarvex::cli
