/*
 * Drives one zarvex-cli run. It parses the arguments and reports usage errors, lists profiles,
 * checks a mark image, loads the engine's libraries and prepares the jobs. It then either prints
 * each job as JSON or converts them and summarizes. Mark tools are fetched lazily through
 * GetMarkTools and shared by the image check and the painter, so the environment's factory is
 * called at most once per run. Any step that returns a status other than ExitOk ends the run with
 * that status.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "cli/cli_options.h"
#include "cli/conversion_run.h"
#include "cli/job_json.h"
#include "cli/json_line.h"
#include "cli/printable_text.h"
#include "editing/conversion_painter.h"
#include "engine/component/viroza_vor.h"
#include "profiles/catalogue.h"

namespace zarvex::cli {
namespace {

int ListProfiles(std::ostream& out) {
    for (const int code : CatalogueProfileCodes())
        out << code << '\t' << *ProfileCaption(code) << '\n';
    return ExitOk;
}

int PrintJobs(const std::vector<TPreparedFile>& files, const TCliEnvironment& env) {
    // A file without a job prints its error and makes the status ExitFailed, but the remaining
    // jobs are still printed.
    int status = ExitOk;
    for (const TPreparedFile& file : files) {
        if (file.Job) {
            env.Out << JobJson(file.Source, *file.Job, file.Row) << '\n';
        } else {
            env.Err << "zarvex-cli: " << PrintableText(file.Error) << '\n';
            status = ExitFailed;
        }
    }
    return status;
}

// Each file's outcome (errors also on the error stream) and the counts.
int Summarize(const std::vector<TPreparedFile>& files, const TCliEnvironment& env, bool json) {
    // operator[] starts each status not yet seen at 0, so missing statuses count as 0 below.
    std::map<TFileStatus, int> count;
    for (const TPreparedFile& file : files) {
        ++count[file.Status];
        // Errors go to the error stream even in JSON mode; a converted file's warning is reported
        // there too.
        if (file.Status != TFileStatus::Converted)
            env.Err << "zarvex-cli: " << PrintableText(file.Error) << '\n';
        else if (!file.Warning.empty())
            env.Err << "zarvex-cli: warning: " << PrintableText(file.Warning) << '\n';
        if (json) continue;
        switch (file.Status) {
            case TFileStatus::Converted:
                env.Out << PrintableText(file.Source) << " -> " << PrintableText(file.Job->OutputFile)
                        << '\n';
                if (!file.Warning.empty()) env.Out << "WARNING " << PrintableText(file.Warning) << '\n';
                break;
            case TFileStatus::Stopped:
                env.Out << "STOPPED " << PrintableText(file.Source) << " -> "
                        << PrintableText(file.Job->OutputFile) << '\n';
                break;
            case TFileStatus::NotStarted:
                env.Out << "NOT STARTED " << PrintableText(file.Source) << '\n';
                break;
            // Failed and any status not named above print only the error text.
            default:
                env.Out << "FAILED " << PrintableText(file.Error) << '\n';
        }
    }
    const int converted = count[TFileStatus::Converted];
    const int stopped = count[TFileStatus::Stopped], notStarted = count[TFileStatus::NotStarted];
    // Failed is what is left after the three named counts, so every other status counts as failed.
    const int failed = static_cast<int>(files.size()) - converted - stopped - notStarted;
    if (json) {
        TJson summary = TJson::object();
        summary["event"] = "summary";
        summary["converted"] = converted;
        summary["failed"] = failed;
        summary["stopped"] = stopped;
        summary["not_started"] = notStarted;
        // std::endl flushes, so the summary line reaches a reader of the JSON lines at once.
        env.Out << JsonLine(summary) << std::endl;
    } else {
        env.Out << files.size() << " file(s): " << converted << " converted, " << failed << " failed";
        if (stopped + notStarted > 0)
            env.Out << ", " << stopped << " stopped, " << notStarted << " not started";
        env.Out << '\n';
    }
    // A single file that was not converted gives ExitFailed; an empty file list gives ExitOk.
    return converted == static_cast<int>(files.size()) ? ExitOk : ExitFailed;
}

// Text drawing and bitmap reading for the effects and marks, asked for once; the exit status when
// they cannot be had.
int GetMarkTools(const TCliEnvironment& env, std::optional<TMarkTools>& tools) {
    if (tools) return ExitOk;
    try {
        // Without a factory a default-made TMarkTools is used, and the check below judges it like
        // any other.
        tools = env.MarkTools ? env.MarkTools() : TMarkTools{};
    } catch (const std::exception& failure) {
        // A throw leaves tools empty.
        env.Err << "zarvex-cli: cannot paint the effects and marks: " << failure.what() << '\n';
        return ExitFailed;
    }
    if (tools->Text && tools->Images) return ExitOk;
    env.Err << "zarvex-cli: this program cannot paint effects and marks\n";
    return ExitFailed;
}

// A mark image that cannot be read is bad usage, refused before anything is made or converted.
int CheckMarkImage(const std::string& image, const TCliEnvironment& env, std::optional<TMarkTools>& tools) {
    // With no image path nothing is read and the tools are not fetched.
    if (image.empty()) return ExitOk;
    if (const int status = GetMarkTools(env, tools); status != ExitOk) return status;
    try {
        TBgrImage read;
        // The image is read into a throwaway buffer only to prove that it can be read.
        tools->Images->Read(image, read);
    } catch (const std::exception& failure) {
        env.Err << "zarvex-cli: --image-mark " << PrintableText(image) << ": "
                << PrintableText(failure.what()) << "\nTry 'zarvex-cli --help'.\n";
        return ExitUsage;
    }
    return ExitOk;
}

// The painter of the run, made only when a job asks for the frame hook (the job builder's rule).
int MakePainter(const std::vector<TPreparedFile>& files, const TCliEnvironment& env,
                std::optional<TMarkTools>& tools, std::optional<TConversionPainter>& painter) {
    // When no built job sets CustomHook, neither the painter nor the tools are made.
    if (std::none_of(files.begin(), files.end(),
                     [](const TPreparedFile& file) { return file.Job && file.Job->Output.CustomHook; }))
        return ExitOk;
    if (const int status = GetMarkTools(env, tools); status != ExitOk) return status;
    painter.emplace(*tools);
    return ExitOk;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedCommandLine parsed = ParseCommandLine(args);
    const TCliOptions& options = parsed.Options;
    // Help from the parser wins even over a usage error.
    if (options.Action == TCliOptions::Help) {
        env.Out << HelpText();
        return ExitOk;
    }
    if (!parsed.Error.empty()) {
        env.Err << "zarvex-cli: " << PrintableText(parsed.Error) << "\nTry 'zarvex-cli --help'.\n";
        return ExitUsage;
    }
    // Warnings are printed only once the usage is accepted.
    for (const std::string& warning : parsed.Warnings)
        env.Err << "zarvex-cli: " << warning << '\n';
    if (options.Action == TCliOptions::ListProfiles) return ListProfiles(env.Out);

    std::optional<TMarkTools> tools;
    // The image is checked before the libraries load or any job is built, so a bad path fails fast
    // with ExitUsage.
    if (const int status = CheckMarkImage(options.Effects.ImagePath, env, tools); status != ExitOk)
        return status;

    // The job builder probes the sources, so the libraries load first.
    TVIrozaVOR engine;
    if (!engine.LoadLibraries()) {
        env.Err << "zarvex-cli: " << engine.LastError() << '\n';
        return ExitFailed;
    }
    TPreparation prepared = PrepareJobs(options, env.ExecutableFolder, env.Err);
    if (prepared.ExitCode != ExitOk) {
        env.Err << "zarvex-cli: " << PrintableText(prepared.Error) << '\n';
        return prepared.ExitCode;
    }
    // --print-job stops here, before any painter or conversion.
    if (options.Action == TCliOptions::PrintJob) return PrintJobs(prepared.Files, env);
    std::optional<TConversionPainter> painter;
    if (const int status = MakePainter(prepared.Files, env, tools, painter); status != ExitOk) return status;

    // JSON lines go to Out, progress bars go to Err only when it is a terminal, and otherwise
    // nothing shows progress.
    const std::unique_ptr<IProgressView> view = options.Json   ? MakeJsonLines(env.Out)
                                                : env.Terminal ? MakeTerminalBars(env.Err)
                                                               : MakeSilentView();
    // The painter pointer is null when no job uses the frame hook.
    ConvertJobs(engine, prepared.Files, options.Jobs, *view, env.StopRequested,
                painter ? &*painter : nullptr);
    return Summarize(prepared.Files, env, options.Json);
}

}  // namespace zarvex::cli
