#include "probe/av_probe.h"
#include "profiles/job_builder.h"

namespace zarvex {
namespace {

// "parazoom" when the user never chose a zoom: letterbox keeps the picture's shape.
constexpr const char* kDefaultZoom = "lbox";

}  // namespace

TSourceMedia DescribeSource(TAVProbe& probe) {
    TSourceMedia source;
    source.FileName = probe.FileName();
    source.Container = probe.FormatName();
    source.VideoStreams = probe.VideoStreamCount();
    if (source.VideoStreams > 0) {
        TVideoStreamInfo video;
        probe.GetVideoStreamInfo(-1, video);
        source.Width = video.Width;
        source.Height = video.Height;
        source.VideoBitRate = video.BitRate;
    }
    return source;
}

TRowJob TJobRun::Build(TlvFilesRecord& row, int code) {
    return Build(row, ReadProfileChoices(settings_, profiles_, code));
}

TRowJob TJobRun::Build(TlvFilesRecord& row, const TProfileChoices& choices) {
    TAVProbe probe;
    if (!probe.LoadFile(row.SourceFile)) return {std::nullopt, probe.LastError()};
    const TSourceMedia source = DescribeSource(probe);
    probe.CloseFile();

    const std::string ext = "." + choices.FileExt;
    const std::string outputFile =
        outputFolder_.empty() ? MakeOutputName(source.FileName, ext, settings_, messages_, &outputNames_)
                              : MakeOutputNameIn(outputFolder_, source.FileName, ext, &outputNames_);
    row.ZoomMode = choices.Zoom.value_or(kDefaultZoom);
    return {BuildJob(row, choices, source, outputFile, messages_), {}};
}

}  // namespace zarvex
