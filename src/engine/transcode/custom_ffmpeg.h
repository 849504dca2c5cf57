#pragma once

// The transcoder core of one task: its option state, the input files it opened, the output
// files it created with their first streams, and what the run needs to know about them.
//
//   TCustomFFmpeg task;
//   task.Options().Apply("ss", "5");
//   if (!task.OpenInput(name)) show(task.LastError());
//   if (task.CreateOutput(outName, false) < 0) show(task.LastError());
//
//   task.SetEvents(&events);           // optional: progress, hook, preview, probe detach
//   task.Transcode();                  // raises FFmpegException with the failure text
//
// OpenInput and CreateOutput report failures through LastError; the new-stream calls raise
// FFmpegException. File names are UTF-8; a name with ":" before its first "/" is still a file.
// Transcode runs on the calling thread; another thread may stop or pause it through Control().

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/options/option_host.h"
#include "engine/options/task_options.h"
#include "engine/services/base_component.h"
#include "engine/transcode/run_control.h"
#include "engine/transcode/transcode_events.h"
#include "engine/transcode/transcode_files.h"

namespace zarvex {

inline constexpr const char* kJoiningRefused = "Joining inputs into one output is not supported";

class TCustomFFmpeg : public TFFBaseComponent, public IOptionHost {
public:
    TCustomFFmpeg();
    ~TCustomFFmpeg() override;
    TCustomFFmpeg(const TCustomFFmpeg&) = delete;
    TCustomFFmpeg& operator=(const TCustomFFmpeg&) = delete;

    TTaskOptions& Options() { return options_; }
    const TTaskOptions& Options() const { return options_; }

    // Opens and analyses an input with what the option state says for it, and takes the input's
    // picture and sound parameters into the option state. False with LastError set on failure.
    bool OpenInput(const std::string& fileName);

    // Creates an output file with its video, audio and subtitle streams and opens it for writing.
    // Returns the number of output files, the new one being the last (1 or more), or -1 with
    // LastError set; a failed output leaves nothing behind. With join and more than one input the
    // inputs are written one after another into this file, which then has one entry per input.
    // (A run refuses a joined output with kJoiningRefused.) With newFile the file is created
    // exclusively: a name that is taken fails with "File exists" instead of being overwritten.
    int CreateOutput(const std::string& fileName, bool join, bool newFile = false);

    // Adds a stream to output file outputNumber (1 for the first, as CreateOutput counts), using up
    // the kind's codec name and stream copy setting.
    void NewVideoStream(int outputNumber);
    void NewAudioStream(int outputNumber);
    void NewSubtitleStream(int outputNumber);

    // Converts: prepares the streams, runs the packet loop, writes the trailers, then releases
    // every file (ReleaseFiles), also on failure. The inputs and outputs are gone afterwards: a
    // task runs once.
    void Transcode();
    // The last Transcode reached the end of its inputs without a stop request.
    bool Finished() const { return finished_; }
    // What the last run that finished says of its output: the source ended before its stated
    // length, so the output is shorter. Empty when nothing.
    const std::string& Warning() const { return warning_; }
    TRunControl& Control() { return control_; }
    // The receiver of the run's events; not owned, nullptr for none.
    void SetEvents(ITranscodeEvents* events) { events_ = events; }
    // Least time between two progress reports, microseconds (500 000 unless set).
    void SetProgressInterval(std::int64_t microseconds) { progressInterval_ = microseconds; }
    // Closes every output file, deleting one of size 0 that this task created (after a failed
    // run, any this task created), and every input after telling the events receiver. Safe to
    // call more than once.
    void ReleaseFiles(bool failed = false);

    const std::string& LastError() const { return lastError_; }
    // Microseconds; -1 when unknown.
    std::int64_t ExpectedDuration() const { return expectedDuration_; }
    bool Joining() const { return joining_; }
    // A filter chain ("vf") was set when the last output was created.
    bool FilterMode() const { return filterMode_; }

    const std::vector<TInputFile>& Inputs() const { return inputs_; }
    // One entry per output file; when joining, the joined file once per input.
    const std::vector<std::shared_ptr<TOutputFile>>& Outputs() const { return outputs_; }

    // IOptionHost
    std::vector<AVRational> InputVideoFrameRates() const override;
    int OutputFileCount() const override { return static_cast<int>(outputs_.size()); }
    void NewStream(AVMediaType type) override;
    void SetExpectedDuration(std::int64_t microseconds) override { expectedDuration_ = microseconds; }

protected:
    std::vector<TInputFile>& InputFiles() { return inputs_; }
    std::vector<std::shared_ptr<TOutputFile>>& OutputFiles() { return outputs_; }
    void SetLastError(std::string text) { lastError_ = std::move(text); }

private:
    void OpenInputFile(const std::string& fileName);
    int CreateOutputFile(const std::string& fileName, bool join, bool newFile);
    TOutputFile& OutputOf(int outputNumber);
    void AddVideoStream(TOutputFile& file);
    void AddAudioStream(TOutputFile& file);
    void AddSubtitleStream(TOutputFile& file);

    TTaskOptions options_;
    std::vector<TInputFile> inputs_;
    std::vector<std::shared_ptr<TOutputFile>> outputs_;
    std::int64_t expectedDuration_ = -1;
    std::string lastError_;
    bool joining_ = false;
    bool filterMode_ = false;
    bool finished_ = false;
    std::string warning_;
    TRunControl control_;
    ITranscodeEvents* events_ = nullptr;
    std::int64_t progressInterval_ = 500000;
};

}  // namespace zarvex
