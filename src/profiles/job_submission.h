#pragma once

#include <string>

#include "profiles/job_builder.h"

namespace zarvex {

class TCustomVIrozaVOR;

// A job handed to the engine: the task's index, or -1 with the engine's reason.
struct TSubmission {
    int TaskIndex = -1;
    std::string Error;
};

// Adds one job to the engine as a task with one output file (AddTask, then SetOutputFile). A task
// whose output cannot be set is removed again, so a started run never holds a task that would
// only fail. The engine takes a free output name for itself alone; when another program took it
// meanwhile, the job moves on to the next free name by the output name rule (job.OutputFile and
// job.Output.FileName then name it).
TSubmission SubmitJob(TCustomVIrozaVOR& engine, TJob& job);

}  // namespace zarvex
