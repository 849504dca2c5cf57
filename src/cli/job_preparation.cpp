/*
 * Turns the parsed command line into one prepared job per source file for the run step.
 * PrepareJobs reads the settings and profile files, resolves the profile, applies the overrides to
 * its stored choices, settles the output folder, saves the choices when asked, and only then
 * builds each file's record and job. Any failure before the build returns a TPreparation holding
 * an exit code and reason but no files. A file whose job cannot be built is kept with Failed
 * status and its reason, while the others stay Pending. FindProfile resolves --profile, and
 * StatusText names a file's status.
 */
#include "cli/job_preparation.h"

#include <charconv>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "cli/choice_overrides.h"
#include "cli/cli_message_box.h"
#include "core/app_paths.h"
#include "core/global_object.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "editing/crop_rules.h"
#include "editing/paint_settings.h"
#include "editing/trim_rules.h"
#include "probe/av_probe.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"

namespace zarvex::cli {
namespace {

namespace fs = std::filesystem;

// Lowers ASCII letters only; other bytes, UTF-8 included, stay as they are, so caption matching
// ignores case only for plain letters.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A preparation that stops the run: it holds the exit code and the reason, and its Files list
// stays empty.
TPreparation Refused(int exitCode, std::string error) {
    TPreparation prepared;
    prepared.ExitCode = exitCode;
    prepared.Error = std::move(error);
    return prepared;
}

// An exception's text; a settings file that cannot be written says why.
std::string FailureText(const std::exception& failure) {
    // Only settings-file exceptions carry a Reason; any other exception is reported by what()
    // alone.
    const auto* ini = dynamic_cast<const EIniFileException*>(&failure);
    return ini && !ini->Reason().empty() ? std::string(failure.what()) + ": " + ini->Reason()
                                         : failure.what();
}

// The record the window's trim and crop dialogs would leave for the same choices: the trim through
// the trim window's rule against the source's length, the crop made even as the crop window makes
// it. A source that cannot be read keeps the values as typed (the job builder then says why).
TlvFilesRecord RowFor(const std::string& source, const TCliOptions& options) {
    TlvFilesRecord row;
    row.SourceFile = source;
    TSourceMedia media;
    // The source is probed only when trim or crop needs its length or size; when it cannot be
    // loaded, media keeps its defaults and the values are stored as typed.
    if (options.Trim || options.Crop) {
        TAVProbe probe;
        if (probe.LoadFile(source)) media = DescribeSource(probe);
    }
    if (options.Trim) {
        const TTrimFields trim = CommandLineTrim(options.Trim->Start, options.Trim->Length, media.Duration);
        row.TrimStart = trim.TrimStart;
        row.TrimEnd = trim.TrimEnd;
    }
    if (options.Crop) StoreCommandLineCrop(row, *options.Crop, {media.Width, media.Height});
    StoreInRecord(options.Effects, row);
    return row;
}

// -o, made absolute (output names are shown and stored); created unless create is false.
std::optional<std::string> OutputFolder(const std::string& folder, bool create, std::string& error) {
    std::error_code failure;
    // When create is false the folder is only made absolute and normalised; whether it exists is
    // not checked.
    const fs::path absolute = fs::absolute(folder, failure);
    if (!failure && create) fs::create_directories(absolute, failure);
    if (failure || (create && !fs::is_directory(absolute))) {
        error = "cannot create the output folder " + folder + ": " + failure.message();
        return std::nullopt;
    }
    // lexically_normal drops "." and ".." parts, so -o out/./x and -o out/x give the same folder.
    return WithTrailingSlash(absolute.lexically_normal().string());
}

}  // namespace

std::optional<int> FindProfile(const std::string& codeOrCaption) {
    int code = -1;
    const char* end = codeOrCaption.data() + codeOrCaption.size();
    // The value counts as a code only when the whole text parses as an integer and that code has a
    // caption: "12" may be a code, but "12 fps" goes on to caption matching.
    if (std::from_chars(codeOrCaption.data(), end, code).ptr == end && ProfileCaption(code)) return code;
    // Every caption is tried for an exact match before any match that ignores case, so an exact
    // caption wins even when an earlier profile matches it apart from case.
    for (const bool exact : {true, false}) {
        for (const int candidate : CatalogueProfileCodes()) {
            const std::string caption(*ProfileCaption(candidate));
            if (exact ? caption == codeOrCaption : Lower(caption) == Lower(codeOrCaption)) return candidate;
        }
    }
    return std::nullopt;
}

const char* StatusText(TFileStatus status) {
    switch (status) {
        case TFileStatus::Converted:
            return "converted";
        case TFileStatus::Failed:
            return "failed";
        case TFileStatus::Stopped:
            return "stopped";
        case TFileStatus::NotStarted:
            return "not started";
        case TFileStatus::Pending:
            break;
    }
    // Pending, and any value outside the listed enumerators, ends up here.
    return "pending";
}

TPreparation PrepareJobs(const TCliOptions& options, const std::string& executableFolder, std::ostream& err) {
    TGlobalObject identity;
    FillDefaultIdentity(identity, executableFolder);
    TIniFile settings(options.SettingsFile.value_or(identity.SettingsFile()));
    // The checks run in a fixed order, so the first problem found is the one reported: settings,
    // profile file, profile name, its section, then its contents.
    if (const std::string why = settings.ReadError(); !why.empty())
        return Refused(ExitUsage, "cannot read settings " + settings.FileName() + ": " + why);
    const TProfileFile profiles(options.ProfileFile.value_or(identity.ProfileFile()));
    if (const std::string why = TIniFile(profiles.FileName()).ReadError(); !why.empty())
        return Refused(ExitUsage, "cannot read the profile file " + profiles.FileName() + ": " + why);
    if (!fs::is_regular_file(profiles.FileName()))
        return Refused(ExitUsage, "cannot read the profile file " + profiles.FileName() + ": no such file");

    const std::optional<int> code =
        options.Profile ? FindProfile(*options.Profile) : std::optional<int>(CurrentProfileCode(settings));
    if (!code || !ProfileCaption(*code))
        return Refused(ExitUsage, "no such profile: " +
                                      options.Profile.value_or(std::to_string(CurrentProfileCode(settings))) +
                                      " (see --list-profiles)");
    if (!profiles.HasSection(*code))
        return Refused(ExitUsage, profiles.FileName() + " holds no profile " + std::to_string(*code));

    const TProfileSection profile = profiles.Read(*code);
    if (const std::string problem = profile.Problem(); !problem.empty())
        return Refused(ExitUsage, "profile " + std::to_string(*code) + " " + problem);
    TProfileChoices choices = ReadProfileChoices(settings, profiles, *code);
    std::string error;
    const std::vector<TEditorStore> stored = ApplyOverrides(options.Overrides, profile, choices, error);
    if (!error.empty()) return Refused(ExitUsage, error);

    // --print-job changes nothing: no folder is made, and the output names are those a run would
    // give now.
    const bool printOnly = options.Action == TCliOptions::PrintJob;
    std::optional<std::string> folder;
    // The assignment inside the condition stores the folder, and the run is refused when the
    // folder cannot be made.
    if (options.OutputFolder && !(folder = OutputFolder(*options.OutputFolder, !printOnly, error)))
        return Refused(ExitFailed, error);
    // Printing without -o shows the folder stored in the settings, so the printed output names
    // match those a run would give.
    if (printOnly && !folder)
        folder = WithTrailingSlash(
            settings.ReadString(settings::Section, settings::OutputDir, DefaultOutputFolder()));

    // Saving comes before any job is built, so a refused or failed save stops the run with nothing
    // converted.
    if (options.Save) {
        try {
            const TStoreResult saved = TOptionPanelModel(profiles).StoreChoices(settings, *code, stored);
            if (saved.Kind != TStoreResult::Stored)
                return Refused(ExitUsage,
                               saved.Message + " " + saved.Reason + " Nothing was saved or converted.");
            // The profile code, its caption and, when given, the output folder are written only
            // after the choices have been stored.
            settings.WriteInteger(settings::Section, settings::FormatCode, *code);
            settings.WriteString(settings::Section, settings::FormatName, *ProfileCaption(*code));
            if (folder) settings.WriteString(settings::Section, settings::OutputDir, *folder);
        } catch (const EIniFileException& failure) {
            return Refused(ExitFailed,
                           "cannot save the choices: " + FailureText(failure) + "; nothing was converted");
        }
    }

    TPreparation prepared;
    try {
        TCliMessageBox messages(err, options.KeepSourceSize);
        TJobRun run(settings, profiles, messages);
        if (folder) run.SetOutputFolder(*folder);
        for (const std::string& source : options.Files) {
            TlvFilesRecord row = RowFor(source, options);
            TRowJob built = run.Build(row, choices);
            TPreparedFile& file = prepared.Files.emplace_back();
            file.Source = source;
            file.Row = row;
            file.Job = std::move(built.Job);
            file.Error = std::move(built.Error);
            // A file with no job is marked Failed here; files with a job stay Pending for the run
            // step to settle.
            if (!file.Job) file.Status = TFileStatus::Failed;
        }
    } catch (const std::exception& failure) {
        // An unreadable stored volume or a settings file that cannot be written ends the run.
        return Refused(ExitFailed, FailureText(failure) + "; nothing was converted");
    }
    return prepared;
}

}  // namespace zarvex::cli
