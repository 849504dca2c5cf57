#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/job_preparation.h"
#include "engine/component/component_events.h"

namespace zarvex::cli {

// The figures a progress line shows, worked out from one report.
struct TProgressFigures {
    std::optional<double> Percent;  // none while the length is unknown
    std::int64_t Time = 0;          // microseconds converted
    std::int64_t Size = 0;          // bytes written
    std::optional<double> Speed;    // media time per wall-clock time
    std::optional<double> Eta;      // seconds left
};
TProgressFigures Figures(const TProgressInfo& info, double elapsedSeconds);

// How a run shows its files while they convert. The runner calls it from one thread at a time;
// files are named by their position among the run's files.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    // Every file of the run; those that already failed (no job, refused by the engine) are done.
    virtual void Begin(const std::vector<TPreparedFile>& files) = 0;
    virtual void Progress(int file, const TProgressInfo& info, double elapsedSeconds) = 0;
    // The file's outcome is set (Status, Error).
    virtual void Done(int file) = 0;
};

// A bar per file on a terminal, redrawn in place: percentage, current time, size, speed, ETA.
std::unique_ptr<IProgressView> MakeTerminalBars(std::ostream& out);
// One JSON object a line for every report and one "done" line for every file, whatever became of it.
std::unique_ptr<IProgressView> MakeJsonLines(std::ostream& out);
// Nothing while converting (output that is not a terminal); the summary tells the rest.
std::unique_ptr<IProgressView> MakeSilentView();

}  // namespace zarvex::cli
