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

// What became of a file. A file without a job has failed; the run step sets the others.
enum class TFileStatus { Pending, Converted, Failed, Stopped, NotStarted };

// "converted", "failed", "stopped", "not started", as the JSON lines and the summary say it.
const char* StatusText(TFileStatus status);

struct TPreparedFile {
    std::string Source;
    TlvFilesRecord Row;       // the file's record: its trim, crop, effects and marks
    std::optional<TJob> Job;  // none: the file was skipped, Error says why
    std::string Error;        // why it did not convert, naming the file
    TFileStatus Status = TFileStatus::Pending;
    int Task = -1;        // the engine's task index once handed over
    std::string Warning;  // set by the run step: what the engine said of a converted file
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
