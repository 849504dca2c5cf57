#include "cli/job_json.h"

#include "cli/json_text.h"

namespace zarvex::cli {
namespace {

// INT64_MIN would lose digits in readers that keep numbers as doubles.
void AddTime(TJsonObject& json, const char* name, std::int64_t time) {
    if (time == NoTimeValue)
        json.AddNull(name);
    else
        json.Add(name, time);
}

std::string MetadataJson(const TStreamInfo& m) {
    return TJsonObject()
        .Add("TimeStamp", m.TimeStamp)
        .Add("Year", m.Year)
        .Add("Track", m.Track)
        .Add("Title", m.Title)
        .Add("Author", m.Author)
        .Add("Copyright", m.Copyright)
        .Add("Comment", m.Comment)
        .Add("Album", m.Album)
        .Add("Genre", m.Genre)
        .Text();
}

}  // namespace

std::string InputOptionsJson(const TInputOptions& in) {
    TJsonObject json;
    json.Add("FileName", in.FileName).Add("FileFormat", in.FileFormat);
    AddTime(json, "StartTime", in.StartTime);
    json.Add("ProgramID", in.ProgramID)
        .Add("ExtOptions", in.ExtOptions)
        .Add("Reserved1", in.Reserved1)
        .Add("Reserved2", in.Reserved2);
    return json.Text();
}

std::string OutputOptionsJson(const TOutputOptions& o) {
    TJsonObject json;
    json.Add("FileName", o.FileName)
        .Add("Reserved3", o.Reserved3)
        .Add("FileFormat", o.FileFormat)
        .Add("PacketSize", o.PacketSize)
        .Add("MuxRate", o.MuxRate)
        .Add("MuxDelay", static_cast<double>(o.MuxDelay))
        .Add("MuxPreload", static_cast<double>(o.MuxPreload))
        .Add("AudioCodec", o.AudioCodec)
        .Add("AudioPreset", o.AudioPreset)
        .Add("DisableAudio", o.DisableAudio)
        .Add("AudioVolume", o.AudioVolume)
        .Add("AudioChannels", o.AudioChannels)
        .Add("AudioSampleRate", o.AudioSampleRate)
        .Add("AudioBitrate", o.AudioBitrate)
        .Add("AudioBitrateTolerance", o.AudioBitrateTolerance)
        .Add("AudioLanguage", o.AudioLanguage)
        .Add("AudioSync", o.AudioSync)
        .Add("AudioTag", o.AudioTag)
        .Add("VideoCodec", o.VideoCodec)
        .Add("VideoPreset", o.VideoPreset)
        .Add("DisableVideo", o.DisableVideo)
        .Add("FrameRate", o.FrameRate)
        .Add("FrameSize", o.FrameSize)
        .Add("AspectRatio", o.AspectRatio)
        .Add("CropTop", o.CropTop)
        .Add("CropBottom", o.CropBottom)
        .Add("CropLeft", o.CropLeft)
        .Add("CropRight", o.CropRight)
        .Add("GopSize", o.GopSize)
        .Add("VideoBitrate", o.VideoBitrate)
        .Add("VideoMaxRate", o.VideoMaxRate)
        .Add("VideoMinRate", o.VideoMinRate)
        .Add("VideoBitrateTolerance", o.VideoBitrateTolerance)
        .Add("VideoBufSize", o.VideoBufSize)
        .Add("VideoSync", o.VideoSync)
        .Add("VideoTag", o.VideoTag)
        .Add("VideoFilters", o.VideoFilters)
        .Add("VideoLanguage", o.VideoLanguage)
        .Add("SubtitleCodec", o.SubtitleCodec)
        .Add("SubtitlePreset", o.SubtitlePreset)
        .Add("DisableSubtitle", o.DisableSubtitle)
        .Add("SubtitleLanguage", o.SubtitleLanguage)
        .Add("InputSync", o.InputSync)
        .Add("CopyTimestamps", o.CopyTimestamps);
    AddTime(json, "StartTime", o.StartTime);
    AddTime(json, "RecordingTime", o.RecordingTime);
    json.AddRaw("Metadata", MetadataJson(o.Metadata))
        .Add("Target", o.Target)
        .Add("TargetNorm", o.TargetNorm)
        .Add("TargetDefaultNorm", o.TargetDefaultNorm)
        .Add("CustomHook", o.CustomHook)
        .Add("Join", o.Join)
        .Add("ExtOptions", o.ExtOptions)
        .Add("Reserved4", o.Reserved4)
        .Add("Reserved5", o.Reserved5);
    return json.Text();
}

std::string JobJson(const std::string& source, const TJob& job) {
    return TJsonObject()
        .Add("Source", source)
        .Add("OutputFile", job.OutputFile)
        .AddRaw("Input", InputOptionsJson(job.Input))
        .AddRaw("Output", OutputOptionsJson(job.Output))
        .Text();
}

}  // namespace zarvex::cli
