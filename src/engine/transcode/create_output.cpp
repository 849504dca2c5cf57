// Creating an output file: its format, first streams, metadata, and the file opened for writing.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/services/error_text.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/file_url.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "engine/transcode/output_kinds.h"
#include "engine/transcode/same_file.h"

namespace zarvex {

namespace {

const AVOutputFormat* OutputFormatFor(const std::string& fileName, const std::string& forcedName) {
    if (!forcedName.empty()) {
        const AVOutputFormat* format = av_guess_format(forcedName.c_str(), nullptr, nullptr);
        if (!format)
            throw FFmpegException("Requested output format '" + forcedName +
                                  "' is not a suitable output format");
        return format;
    }
    const AVOutputFormat* format = av_guess_format(nullptr, fileName.c_str(), nullptr);
    if (!format) throw FFmpegException("Unable to find a suitable output format for '" + fileName + "'");
    return format;
}

// Muxers read the creation time from the "creation_time" tag, in UTC.
std::string CreationTimeText(std::int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
    return text;
}

// Newest entry first; for a key queued twice the entry queued first stays.
void WriteMetadata(AVFormatContext* output, const std::vector<TMetadataEntry>& queued,
                   std::int64_t timestamp) {
    if (timestamp != 0)
        av_dict_set(&output->metadata, "creation_time", CreationTimeText(timestamp).c_str(), 0);
    for (auto entry = queued.rbegin(); entry != queued.rend(); ++entry)
        av_dict_set(&output->metadata, entry->Key.c_str(), entry->Value.c_str(), 0);
}

template <typename Add>
void AddStreamOrFail(const char* what, Add&& add) {
    try {
        add();
    } catch (const FFmpegException& error) {
        throw FFmpegException(std::string(what) + " fail: " + error.what());
    }
}

// Takes a half-created output off the task's list again, and deletes the file when this call
// created it, unless the creation completed.
class TOutputRollback {
public:
    explicit TOutputRollback(std::vector<std::shared_ptr<TOutputFile>>& outputs) : outputs_(outputs) {}
    ~TOutputRollback() {
        if (committed_) return;
        std::shared_ptr<TOutputFile> file = outputs_.back();
        outputs_.pop_back();
        if (createdFile_.empty()) return;
        file->Context.reset();  // closes the file before it is deleted
        std::error_code ignored;
        std::filesystem::remove(createdFile_, ignored);
    }
    TOutputRollback(const TOutputRollback&) = delete;
    TOutputRollback& operator=(const TOutputRollback&) = delete;

    void CreatedFile(const std::string& fileName) { createdFile_ = fileName; }
    void Commit() { committed_ = true; }

private:
    std::vector<std::shared_ptr<TOutputFile>>& outputs_;
    std::string createdFile_;
    bool committed_ = false;
};

}  // namespace

int TCustomFFmpeg::CreateOutput(const std::string& fileName, bool join, bool newFile) {
    try {
        return CreateOutputFile(fileName, join, newFile);
    } catch (const FFmpegException& error) {
        lastError_ = error.what();
        return -1;
    }
}

int TCustomFFmpeg::CreateOutputFile(const std::string& fileName, bool join, bool newFile) {
    if (joining_) throw FFmpegException("Cannot join more than one output file.");
    TOptionState& state = options_.State();
    const TOutputSettings taken = options_.TakeOutputSettings();
    filterMode_ = !state.VideoFilters.empty();

    // Opening the output for writing would empty the input before it is read.
    for (const TInputFile& input : inputs_) {
        if (IsSameFile(fileName, input.FileName))
            throw FFmpegException(fileName + ": output file is the same as input file");
    }

    const AVOutputFormat* format = OutputFormatFor(fileName, taken.FormatName);
    auto file = std::make_shared<TOutputFile>();
    file->FileName = fileName;
    file->StreamIds = taken.StreamIds;
    AVFormatContext* created = nullptr;
    if (avformat_alloc_output_context2(&created, format, nullptr, FileUrl(fileName).c_str()) < 0 || !created)
        throw FFmpegException("avformat_alloc_context failed");
    file->Context.reset(created);
    AVFormatContext* output = file->Context.get();

    const TWantedKinds wanted = WantedKinds(format, state, inputs_, join);
    if (wanted.Video) AddStreamOrFail("new_video_stream", [&] { AddVideoStream(*file); });
    if (wanted.Audio) AddStreamOrFail("new_audio_stream", [&] { AddAudioStream(*file); });
    if (wanted.Subtitle) AddStreamOrFail("new_subtitle_stream", [&] { AddSubtitleStream(*file); });
    WriteMetadata(output, taken.Metadata, state.OutputTimestamp);

    outputs_.push_back(file);
    TOutputRollback rollback(outputs_);
    if ((format->flags & AVFMT_NEEDNUMBER) && !av_filename_number_test(fileName.c_str()))
        throw FFmpegException(fileName + ": Number syntax expected in filename");
    if (!(format->flags & AVFMT_NOFILE)) {
        std::error_code error;
        const bool existed =
            !newFile && std::filesystem::exists(std::filesystem::symlink_status(fileName, error));
        // Taken exclusively, so that two programs given the same free name never write one file:
        // the one that comes second fails with "File exists" and has no file of its own.
        if (!existed) {
            const int created = open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (created < 0) throw FFmpegException(ErrorText(fileName, AVERROR(errno)));
            close(created);
            rollback.CreatedFile(fileName);
        }
        if (const int opened = avio_open(&output->pb, output->url, AVIO_FLAG_WRITE); opened < 0)
            throw FFmpegException(ErrorText(fileName, opened));
        file->CreatedFile = !existed;
    }

    output->max_delay = static_cast<int>(state.MuxMaxDelay * AV_TIME_BASE);
    output->flags |= AVFMT_FLAG_NONBLOCK;
    options_.PrepareOutput(output);  // container options, mux preload, loop, private muxer options
    rollback.Commit();

    if (join && inputs_.size() > 1) {
        joining_ = true;
        std::int64_t total = 0;
        for (const TInputFile& input : inputs_) {
            if (input.Context->duration != AV_NOPTS_VALUE) total += input.Context->duration;
        }
        expectedDuration_ = total > 0 ? total : -1;
        // One entry per input: the packet loop writes input n through entry n.
        for (std::size_t i = 1; i < inputs_.size(); ++i)
            outputs_.push_back(file);
    }
    return OutputFileCount();
}

}  // namespace zarvex
