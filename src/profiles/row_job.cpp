/*
 * Turns a file row and a profile into a conversion job, or into a message saying why it can't.
 * Build with a code first rejects a profile whose section is unusable, then reads the choices and
 * goes on through Build with choices. That overload checks the extension, probes the source
 * through DescribeSource, rejects an unfit source through SourceUnfit, picks the output name and
 * sets the row's zoom before BuildJob makes the job. Each failure returns no job and a text.
 */
#include <string_view>

#include "core/time_text.h"
#include "engine/services/ascii_text.h"
#include "engine/services/display_rotation.h"
#include "probe/av_probe.h"
#include "profiles/frame_geometry.h"
#include "profiles/job_builder.h"

namespace zarvex {
namespace {

// "parazoom" when the user never chose a zoom: letterbox keeps the picture's shape.
constexpr const char* kDefaultZoom = "lbox";

// Containers whose muxer takes nothing but one picture and one sound stream.
constexpr std::string_view kPictureAndSoundFormats[] = {"psp"};

}  // namespace

TSourceMedia DescribeSource(TAVProbe& probe) {
    TSourceMedia source;
    source.FileName = probe.FileName();
    source.Container = probe.FormatName();
    source.VideoStreams = probe.VideoStreamCount();
    source.AudioStreams = probe.AudioStreamCount();
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    source.Duration = file.Duration;
    if (source.VideoStreams > 0) {
        TVideoStreamInfo video;
        probe.GetVideoStreamInfo(-1, video);
        // The picture as it is shown: a phone's upright clip is stored on its side.
        const bool sideways = TurnsSideways(video.Rotation);
        // A 1920x1080 stream whose rotation turns it sideways is described as 1920 high and 1080
        // wide.
        source.Width = sideways ? video.Height : video.Width;
        source.Height = sideways ? video.Width : video.Height;
        source.VideoBitRate = video.BitRate;
    }
    return source;
}

std::string SourceUnfit(const TlvFilesRecord& row, const TProfileChoices& choices,
                        const TSourceMedia& source) {
    // A profile without a video encoder, or with only blanks there, counts as an audio-only
    // profile.
    const bool audioProfile = TrimBlanks(choices.VideoEncoder.value_or("")).empty();
    if (audioProfile && source.AudioStreams <= 0) return "the source has no audio stream";
    const std::string format = AsciiLowerCase(choices.Format);
    // Format names are compared in lower case; for such a container a missing sound track is
    // reported before a missing picture.
    for (std::string_view needsBoth : kPictureAndSoundFormats) {
        if (format != needsBoth) continue;
        if (source.AudioStreams <= 0) return "this profile needs a sound track and the source has none";
        if (source.VideoStreams <= 0) return "this profile needs a picture and the source has none";
    }
    // The check needs both values positive: a trim start of 90000 against a length of 60000 fails,
    // and an unknown length of 0 never does.
    if (row.TrimStart > 0 && source.Duration > 0 && row.TrimStart >= source.Duration)
        return "the trim starts at " + TimeTextMs(row.TrimStart) + ", beyond the source's length of " +
               TimeTextMs(source.Duration);
    const TCropMargins crop{row.CropTop, row.CropLeft, row.CropBottom, row.CropRight};
    // The crop is checked only when a picture will be made and the source has one to crop.
    if (!audioProfile && source.VideoStreams > 0 && !crop.LeavePicture({source.Width, source.Height}))
        return "the crop leaves no picture of its " + std::to_string(source.Width) + "x" +
               std::to_string(source.Height);
    return {};
}

TRowJob TJobRun::Build(TlvFilesRecord& row, int code) {
    // The section's problem is prefixed with the code, as in "Profile 7 " followed by the problem
    // text.
    if (const std::string problem = profiles_.Read(code).Problem(); !problem.empty())
        return {std::nullopt, "Profile " + std::to_string(code) + " " + problem};
    return Build(row, ReadProfileChoices(settings_, profiles_, code));
}

TRowJob TJobRun::Build(TlvFilesRecord& row, const TProfileChoices& choices) {
    // The name is made in the output folder and nowhere else.
    if (!IsPlainExtension(choices.FileExt))
        return {std::nullopt, "The profile's extension is not a plain one: \"" + choices.FileExt + "\""};
    TAVProbe probe;
    // A source the probe can't open is reported with the probe's own error text.
    if (!probe.LoadFile(row.SourceFile)) return {std::nullopt, probe.LastError()};
    const TSourceMedia source = DescribeSource(probe);
    probe.CloseFile();
    if (const std::string unfit = SourceUnfit(row, choices, source); !unfit.empty())
        return {std::nullopt, row.SourceFile + ": " + unfit};

    // The profile holds the extension without its dot, so "mp4" becomes ".mp4" here.
    const std::string ext = "." + choices.FileExt;
    // Without an output folder the name comes from the settings; both paths receive the run's
    // outputNames_.
    const std::string outputFile =
        outputFolder_.empty() ? MakeOutputName(source.FileName, ext, settings_, messages_, &outputNames_)
                              : MakeOutputNameIn(outputFolder_, source.FileName, ext, &outputNames_);
    // The zoom goes onto the row before BuildJob reads the row.
    row.ZoomMode = choices.Zoom.value_or(kDefaultZoom);
    return {BuildJob(row, choices, source, outputFile, messages_), {}};
}

}  // namespace zarvex
