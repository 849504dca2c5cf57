/*
 * Turns what the engine reports about a source into the file information window's texts.
 * ReadFileInfo takes the container and the stream counts from the engine's own probe and the
 * stream details from the task's first input probe. The small formatters return empty text for
 * values the file does not give.
 */
#include "workflow/file_info_texts.h"

#include <cmath>

#include "core/path_caption.h"
#include "engine/component/viroza_vor.h"
#include "engine/services/text_functions.h"
#include "probe/stream_line.h"

namespace zarvex {

namespace {

// The rate the description prints as "fps", or the stream's base rate when it has none.
AVRational ShownRate(const TVideoStreamInfo& video) {
    const AVRational average{video.AverageFrameRateNum, video.AverageFrameRateDen};
    // The average rate is used when both of its parts are positive. Otherwise the base rate is
    // used, which may itself be zero; callers check it.
    if (average.num > 0 && average.den > 0) return average;
    return {video.FrameRateNum, video.FrameRateDen};
}

}  // namespace

// Bits per second; empty when the file does not say (0).
std::string BitRateText(int bitsPerSecond) {
    return bitsPerSecond > 0 ? std::to_string(bitsPerSecond) : std::string();
}

int FileInfoRow(int rowCount, int selectedRow) {
    if (rowCount <= 0) return -1;
    // With 3 rows, a selection of 5 or -1 gives 0, and a selection of 2 gives 2.
    return selectedRow >= 0 && selectedRow < rowCount ? selectedRow : 0;
}

std::string FileInfoDuration(std::int64_t microseconds) {
    if (microseconds < 0) return {};
    // For 83500000 microseconds this gives 83 seconds and 83500000 / 1000 % 1000 = 500, so "83.500
    // Second". %.3lld pads the milliseconds, so 7 shows as "007".
    return FormatText("%lld.%.3lld Second", static_cast<long long>(microseconds / 1'000'000),
                      static_cast<long long>(microseconds / 1000 % 1000));
}

std::string FrameRateText(const TVideoStreamInfo& video) {
    const AVRational rate = ShownRate(video);
    if (rate.num <= 0 || rate.den <= 0) return {};
    return RateNumberText(rate);
}

std::string TotalFrameText(const TVideoStreamInfo& video, std::int64_t fileDuration) {
    if (video.FrameCount > 0) return std::to_string(video.FrameCount);
    const AVRational rate = ShownRate(video);
    const std::int64_t duration = video.Duration > 0 ? video.Duration : fileDuration;
    if (rate.num <= 0 || rate.den <= 0 || duration <= 0) return {};
    // For example, 10000000 microseconds at 25/1 gives 10 × 25 = 250 frames, rounded to the
    // nearest frame by llrint.
    return std::to_string(std::llrint(static_cast<double>(duration) / 1e6 * av_q2d(rate)));
}

TFileInfoTexts ReadFileInfo(TCustomVIrozaVOR& engine, const std::string& sourceFile, std::string& error) {
    error.clear();
    // Earlier tasks are cleared first, so the source becomes the engine's only task.
    engine.ClearTasks();
    TInputOptions options;
    InitInputOptions(options);
    const int task = engine.AddTask(sourceFile, &options);
    if (task < 0) {
        error = engine.LastError();
        return {};
    }
    TAVProbe& probe = engine.AVProbe();
    TAVProbe* input = engine.InputProbe(task, 0);
    // Both probes must be there: a failure of either gives empty texts, with the engine probe's
    // error.
    if (!probe.LoadFile(sourceFile) || !input) {
        error = probe.LastError();
        return {};
    }

    TFileInfoTexts texts;
    texts.SourceName = ShortPathCaption(sourceFile, TPathCaption::FileInformation);
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    texts.FileLength = FileInfoDuration(file.Duration);

    if (probe.VideoStreamCount() > 0) {
        TVideoStreamInfo video;
        input->GetVideoStreamInfo(probe.FirstVideoStream(), video);
        texts.Format = probe.FormatName();
        texts.Resolution = std::to_string(video.Width) + "x" + std::to_string(video.Height);
        texts.BitRate = BitRateText(video.BitRate);
        texts.FrameRate = FrameRateText(video);
        texts.TotalFrame = TotalFrameText(video, file.Duration);
    }
    if (probe.AudioStreamCount() > 0) {
        TAudioStreamInfo audio;
        input->GetAudioStreamInfo(probe.FirstAudioStream(), audio);
        texts.AudioFormat = audio.CodecShortName;
        texts.AudioBitRate = BitRateText(audio.BitRate);
        texts.SampleRate = std::to_string(audio.SampleRate);
        texts.Channel = std::to_string(audio.Channels);
    }
    return texts;
}

}  // namespace zarvex
