/*
 * Implements TProfileRun. The constructor loads the engine libraries (throwing their error on
 * failure), points the output folder into its own temporary folder and records each task's
 * termination. Convert builds one row's job with the shipped profiles, submits it, runs task 0 and
 * returns the output path, or sets Error and returns none.
 */
#include "profile_run.h"

#include <stdexcept>

#include "core/settings_keys.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"

namespace zarvex::test {

TProfileRun::TProfileRun() : Settings(folder_.Path("settings.ini")), profiles_(ZARVEX_PROFILE_FILE) {
    if (!engine_.LoadLibraries()) throw std::runtime_error(engine_.LastError());
    Settings.WriteString(settings::Section, settings::OutputDir, folder_.Path("out"));
    engine_.SetOnTerminate([this](TCustomVIrozaVOR&, const TTerminateInfo& info) {
        if (info.TaskIndex >= 0) terminated_ = info;
    });
}

std::optional<std::string> TProfileRun::Convert(TlvFilesRecord row, int code) {
    Error.clear();
    Warning.clear();
    // Clearing the previous outcome and the engine's tasks first lets one TProfileRun convert
    // several rows, each one as task 0.
    terminated_.reset();
    engine_.ClearTasks();
    TRowJob built = TJobRun(Settings, profiles_, Messages).Build(row, code);
    if (!built.Job) {
        Error = built.Error;
        return std::nullopt;
    }
    const TSubmission submitted = SubmitJob(engine_, *built.Job);
    if (submitted.TaskIndex < 0) {
        Error = submitted.Error;
        return std::nullopt;
    }
    engine_.StartTask(0);
    // A missing termination report means StartTask returned without the handler firing, hence the
    // fixed message.
    if (!terminated_ || !terminated_->Finished || terminated_->Failed) {
        Error = terminated_ ? terminated_->ErrorMessage : "the task never ended";
        return std::nullopt;
    }
    Warning = terminated_->Warning;
    return built.Job->OutputFile;
}

}  // namespace zarvex::test
