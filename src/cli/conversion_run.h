#pragma once

#include <functional>
#include <vector>

#include "cli/job_preparation.h"
#include "cli/progress_view.h"

namespace zarvex {
class TConversionPainter;
class TCustomVIrozaVOR;
}  // namespace zarvex

namespace zarvex::cli {

// The run step: every prepared job handed to the engine (SubmitJob), up to jobs at once on the
// engine's worker threads, shown by view. Returns with every task terminated. stopRequested is
// polled while waiting; when it answers true the engine is asked to stop (files being written are
// finished properly, the others do not start).
//
// Each prepared file's outcome is written back into it: its Task, its Status and, when it did not
// convert, Error (the engine's text for a job it refused or a conversion that failed; "stopped"
// for a file the stop caught while converting, "not started" for one it kept from starting).
//
// painter, when given, paints each file's effects and marks (its Row) into its frames, the marks
// placed by their percentages of each frame.
void ConvertJobs(TCustomVIrozaVOR& engine, std::vector<TPreparedFile>& files, int jobs, IProgressView& view,
                 const std::function<bool()>& stopRequested, TConversionPainter* painter = nullptr);

}  // namespace zarvex::cli
