#pragma once

// The job builder: one file-list row, the current output profile and the user's choices for it
// become the two option records of one engine task and the output file name.
//
//   TJobRun run(settings, profiles, messages);           // one per Start
//   for (TlvFilesRecord& row : checkedRows) {
//       TRowJob built = run.Build(row, CurrentProfileCode(settings));
//       if (!built.Job) { report(built.Error); continue; }
//       queue(built.Job->Input, built.Job->Output, built.Job->OutputFile);  // AddTask, SetOutputFile
//   }
//
// A job is a value: the GUI and the command line submit the same records, and tests compare them.

#include <optional>
#include <set>
#include <string>

#include "core/files_record.h"
#include "engine/component/option_records.h"
#include "profiles/profile_choices.h"

namespace zarvex {

class IMessageBox;
class TAVProbe;
class TIniFile;

struct TJob {
    TInputOptions Input;
    TOutputOptions Output;
    std::string OutputFile;  // also in Output.FileName
};

// What the job builder takes from the source's probe.
struct TSourceMedia {
    std::string FileName;
    std::string Container;  // the demuxer's name, forced on the input so it is not guessed again
    int VideoStreams = 0;
    // The first video stream as shown (upright); -1 when unknown.
    int Width = -1;
    int Height = -1;
    int VideoBitRate = -1;
    int AudioStreams = 0;
    std::int64_t Duration = -1;  // microseconds; -1 when unknown
};

TSourceMedia DescribeSource(TAVProbe& probe);

// Why a source cannot give the output a row asks of a profile, in words the user can act on
// ("the source has no audio stream", "the trim starts beyond the source's length", ...); empty
// when it can. Checked before anything is written.
std::string SourceUnfit(const TlvFilesRecord& row, const TProfileChoices& choices,
                        const TSourceMedia& source);

// The output file for a source: the output folder ("OutPutDir", created when missing, the
// default folder with a warning when it cannot be) + the source's name without its extension +
// "_(new)" + ext, or "_(new_1)", "_(new_2)", ... when that file exists or the name is in
// handedOut. ext begins with ".". The name returned is added to handedOut when given, so that two
// rows of one run never write the same file.
std::string MakeOutputName(const std::string& sourceFile, const std::string& ext, TIniFile& settings,
                           IMessageBox& messages, std::set<std::string>* handedOut = nullptr);
// The same in a folder the caller chose (ending in "/", already there).
std::string MakeOutputNameIn(const std::string& folder, const std::string& sourceFile, const std::string& ext,
                             std::set<std::string>* handedOut = nullptr);

// The task for one row whose source is described by source and whose output goes to outputFile:
// codecs, rates, container, disc target, frame size and picture fit (row.ZoomMode with the row's
// crop), audio settings, the row's trim and whether the per-frame hook is needed. An invalid frame
// size asks once whether to use 320x240 (No keeps the source size). A "paraVolume" that is not a
// whole number throws std::invalid_argument, which ends the Start at this row.
TJob BuildJob(const TlvFilesRecord& row, const TProfileChoices& choices, const TSourceMedia& source,
              const std::string& outputFile, IMessageBox& messages);

struct TRowJob {
    std::optional<TJob> Job;  // none: the source could not be opened, the row is skipped
    std::string Error;        // why not, naming the file
};

// The jobs of one conversion run.
class TJobRun {
public:
    TJobRun(TIniFile& settings, const TProfileFile& profiles, IMessageBox& messages)
        : settings_(settings), profiles_(profiles), messages_(messages) {}

    // Probes the row's source, makes its output name and builds its job. The row's ZoomMode
    // becomes the profile's "parazoom" (default "lbox"), replacing the crop dialog's choice.
    // Errors that end the whole Start (an unreadable volume, engine libraries not loaded) are
    // thrown; a source that does not open only skips its row.
    TRowJob Build(TlvFilesRecord& row, int code);
    // The same with choices the caller read (ReadProfileChoices) and changed for this run only,
    // as the command line's overrides do.
    TRowJob Build(TlvFilesRecord& row, const TProfileChoices& choices);

    // Output files go to this folder (ending in "/", already there) instead of "OutPutDir".
    void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

private:
    TIniFile& settings_;
    const TProfileFile& profiles_;
    IMessageBox& messages_;
    std::set<std::string> outputNames_;
    std::string outputFolder_;
};

}  // namespace zarvex
