#include "profiles/job_submission.h"

#include "engine/component/viroza_vor.h"

namespace zarvex {

TSubmission SubmitJob(TCustomVIrozaVOR& engine, const TJob& job) {
    TSubmission result;
    const int task = engine.AddTask(job.Input.FileName, &job.Input);
    if (task < 0) {
        result.Error = engine.LastError();
        return result;
    }
    if (!engine.SetOutputFile(task, job.OutputFile, &job.Output)) {
        result.Error = engine.LastError();
        engine.RemoveTask(task);
        return result;
    }
    result.TaskIndex = task;
    return result;
}

}  // namespace zarvex
