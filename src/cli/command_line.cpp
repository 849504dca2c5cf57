#include "cli/command_line.h"

#include <ostream>

#include "cli/cli_options.h"
#include "cli/conversion_run.h"
#include "cli/job_json.h"
#include "cli/json_text.h"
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
    int status = ExitOk;
    for (const TPreparedFile& file : files) {
        if (file.Job) {
            env.Out << JobJson(file.Source, *file.Job) << '\n';
        } else {
            env.Err << "zarvex-cli: " << file.Error << '\n';
            status = ExitFailed;
        }
    }
    return status;
}

int Summarize(const std::vector<TPreparedFile>& files, const TCliEnvironment& env, bool json) {
    int converted = 0;
    for (const TPreparedFile& file : files) {
        if (file.Converted) {
            ++converted;
            if (!json) env.Out << file.Source << " -> " << file.Job->OutputFile << '\n';
            if (!file.Warning.empty()) {
                env.Err << "zarvex-cli: warning: " << file.Warning << '\n';
                if (!json) env.Out << "WARNING " << file.Warning << '\n';
            }
        } else {
            env.Err << "zarvex-cli: " << file.Error << '\n';
            if (!json) env.Out << "FAILED " << file.Error << '\n';
        }
    }
    const int failed = static_cast<int>(files.size()) - converted;
    if (json)
        env.Out
            << TJsonObject().Add("event", "summary").Add("converted", converted).Add("failed", failed).Text()
            << std::endl;
    else
        env.Out << files.size() << " file(s): " << converted << " converted, " << failed << " failed\n";
    return failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const TCliEnvironment& env) {
    const TParsedCommandLine parsed = ParseCommandLine(args);
    const TCliOptions& options = parsed.Options;
    if (options.Action == TCliOptions::Help) {
        env.Out << HelpText();
        return ExitOk;
    }
    if (!parsed.Error.empty()) {
        env.Err << "zarvex-cli: " << parsed.Error << "\nTry 'zarvex-cli --help'.\n";
        return ExitUsage;
    }
    for (const std::string& warning : parsed.Warnings)
        env.Err << "zarvex-cli: " << warning << '\n';
    if (options.Action == TCliOptions::ListProfiles) return ListProfiles(env.Out);

    // The job builder probes the sources, so the libraries load first.
    TVIrozaVOR engine;
    if (!engine.LoadLibraries()) {
        env.Err << "zarvex-cli: " << engine.LastError() << '\n';
        return ExitFailed;
    }
    TPreparation prepared = PrepareJobs(options, env.ExecutableFolder, env.Err);
    if (prepared.ExitCode != ExitOk) {
        env.Err << "zarvex-cli: " << prepared.Error << '\n';
        return prepared.ExitCode;
    }
    if (options.Action == TCliOptions::PrintJob) return PrintJobs(prepared.Files, env);

    const std::unique_ptr<IProgressView> view = options.Json   ? MakeJsonLines(env.Out)
                                                : env.Terminal ? MakeTerminalBars(env.Err)
                                                               : MakeSilentView();
    ConvertJobs(engine, prepared.Files, options.Jobs, *view, env.StopRequested);
    return Summarize(prepared.Files, env, options.Json);
}

}  // namespace zarvex::cli
