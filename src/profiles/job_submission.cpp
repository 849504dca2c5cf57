#include "profiles/job_submission.h"

#include <filesystem>
#include <system_error>

#include "engine/component/viroza_vor.h"

namespace zarvex {

namespace {

namespace fs = std::filesystem;

constexpr int kMostRenames = 100;

bool NameInUse(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

// The next free name for the job's source in the job's output folder, with the job's extension.
std::string NextFreeName(const TJob& job) {
    const fs::path output(job.OutputFile);
    return MakeOutputNameIn(output.parent_path().string() + "/", job.Input.FileName,
                            output.extension().string());
}

}  // namespace

TSubmission SubmitJob(TCustomVIrozaVOR& engine, TJob& job) {
    TSubmission result;
    const int task = engine.AddTask(job.Input.FileName, &job.Input);
    if (task < 0) {
        result.Error = engine.LastError();
        return result;
    }
    for (int renames = 0;; ++renames) {
        if (engine.SetOutputFile(task, job.OutputFile, &job.Output)) break;
        // A new file that failed leaves nothing: a file of that name is another program's, which
        // took the name since it was made.
        if (!job.Output.NewFile || !NameInUse(job.OutputFile) || renames == kMostRenames) {
            result.Error = engine.LastError();
            engine.RemoveTask(task);
            return result;
        }
        job.OutputFile = job.Output.FileName = NextFreeName(job);
    }
    result.TaskIndex = task;
    return result;
}

}  // namespace zarvex
