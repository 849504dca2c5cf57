// TCustomFFmpeg's run: the transcode itself and the release of every file afterwards.
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "engine/transcode/transcode_run.h"

namespace zarvex {

namespace {

// An output that received nothing, or whatever a failed run left, is removed; but only a plain
// file this task made: never a device, a pipe, or a file that was there before. A stopped run's
// output stays, finished as far as it got.
void RemoveCreated(const std::string& fileName, bool failed) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) return;
    if (failed || (std::filesystem::file_size(fileName, error) == 0 && !error))
        std::filesystem::remove(fileName, error);
}

}  // namespace

void TCustomFFmpeg::Transcode() {
    finished_ = false;
    // Runs last, after the run below has closed its codecs, whatever happened.
    struct TRelease {
        TCustomFFmpeg& Task;
        const int Exceptions = std::uncaught_exceptions();
        // Leaving by an exception is a failed run: what it wrote is no file to keep.
        ~TRelease() { Task.ReleaseFiles(std::uncaught_exceptions() > Exceptions); }
    } release{*this};
    if (outputs_.empty()) throw FFmpegException("At least one output file must be specified");
    if (inputs_.empty()) throw FFmpegException("At least one input file must be specified");
    const TRunSetup setup{options_,          inputs_,           outputs_,    control_, events_,
                          progressInterval_, expectedDuration_, filterMode_, this};
    TTranscodeRun run(setup);
    warning_.clear();
    finished_ = run.Run();
    for (const std::string& warning : run.Warnings())
        warning_ += (warning_.empty() ? "" : "; ") + warning;
}

void TCustomFFmpeg::ReleaseFiles(bool failed) {
    for (const std::shared_ptr<TOutputFile>& file : outputs_) {
        if (!file->Context) continue;  // a joined file comes once per input
        const bool onDisk = !(file->Context->oformat->flags & AVFMT_NOFILE);
        file->Streams.clear();
        file->Context.reset();  // closes the file
        if (onDisk && file->CreatedFile) RemoveCreated(file->FileName, failed);
    }
    outputs_.clear();
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (events_) events_->InputClosing(static_cast<int>(i));
        inputs_[i].Streams.clear();
        inputs_[i].Context.reset();
    }
    inputs_.clear();
    options_.Hooks().Clear();
}

}  // namespace zarvex
