/*
 * Fills the probe's file, audio and video records from a format context or a stream. File times
 * already come in microseconds and have AV_NOPTS_VALUE mapped to -1. Stream times are kept raw and
 * are also converted to microseconds through a repaired copy of the time base. A shared template
 * fills the fields that both stream records have, and each record then adds its own codec
 * parameters. Tags are read through MetadataValue with a default for missing keys.
 */
#include "probe/stream_fields.h"

#include <cstdlib>

#include "engine/services/display_rotation.h"
#include "engine/services/text_functions.h"

extern "C" {
#include <libavutil/parseutils.h>
}

namespace zarvex {

namespace {

// Tags are free text: "2019-05-06" gives the year 2019, "3/12" the track 3.
int LeadingNumber(const AVDictionary* metadata, const char* key) {
    // atoi reads the leading digits and stops at the first non-digit; a missing tag yields "0" and
    // text without leading digits also gives 0.
    return std::atoi(MetadataValue(metadata, key, "0").c_str());
}

// "creation_time" as seconds since 1970; 0 when absent or unreadable.
std::int64_t CreationTime(const AVDictionary* metadata) {
    const std::string text = MetadataValue(metadata, "creation_time", "");
    std::int64_t microseconds = 0;
    // av_parse_time with 0 reads the text as a date, not a duration; a parse failure gives 0, the
    // same as an absent tag.
    if (text.empty() || av_parse_time(&microseconds, text.c_str(), 0) < 0) return 0;
    // Integer division drops the sub-second part.
    return microseconds / AV_TIME_BASE;
}

// The fields that audio and video records share.
template <typename TInfo>
void FillCommon(const AVStream* stream, TInfo& info) {
    info.Language = MetadataValue(stream->metadata, "language", "");
    info.CodecName = CodecName(stream->codecpar);
    // The raw values are kept, so AV_NOPTS_VALUE passes through to StartPTS and DurationPTS
    // unchanged.
    info.StartPTS = stream->start_time;
    info.DurationPTS = stream->duration;
    // The stream keeps its own time base: the repair is for these sums only.
    const AVRational timeBase = UsableTimeBase(stream->time_base);
    info.StartTime = StreamMicroseconds(info.StartPTS, timeBase);
    info.Duration = StreamMicroseconds(info.DurationPTS, timeBase);
    // bit_rate is 64-bit in the parameters and is narrowed to int here.
    info.BitRate = static_cast<int>(stream->codecpar->bit_rate);
    info.CodecShortName = avcodec_get_name(stream->codecpar->codec_id);
}

}  // namespace

TFileStreamInfo FileStreamInfo(const AVFormatContext* context) {
    const AVDictionary* metadata = context->metadata;
    TFileStreamInfo info;
    // The context's times are in AV_TIME_BASE units, which are microseconds, so only the unknown
    // value needs mapping.
    info.StartTime = context->start_time == AV_NOPTS_VALUE ? -1 : context->start_time;
    info.Duration = context->duration == AV_NOPTS_VALUE ? -1 : context->duration;
    info.BitRate = static_cast<int>(context->bit_rate);
    info.TimeStamp = CreationTime(metadata);
    info.Year = LeadingNumber(metadata, "date");
    info.Track = LeadingNumber(metadata, "track");
    info.Title = MetadataValue(metadata, "title", "");
    // "artist" is read only when "author" is missing.
    info.Author = MetadataValue(metadata, "author", MetadataValue(metadata, "artist", ""));
    info.Copyright = MetadataValue(metadata, "copyright", "");
    info.Comment = MetadataValue(metadata, "comment", "");
    info.Album = MetadataValue(metadata, "album", "");
    info.Genre = MetadataValue(metadata, "genre", "");
    return info;
}

TAudioStreamInfo AudioStreamInfo(const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    TAudioStreamInfo info;
    FillCommon(stream, info);
    // The channel count is taken from the channel layout.
    info.Channels = parameters->ch_layout.nb_channels;
    info.SampleRate = parameters->sample_rate;
    // For audio, the parameters' format field holds an AVSampleFormat; for video, the same field
    // holds an AVPixelFormat.
    info.SampleFormat = parameters->format;
    return info;
}

TVideoStreamInfo VideoStreamInfo(const AVStream* stream) {
    const AVCodecParameters* parameters = stream->codecpar;
    TVideoStreamInfo info;
    FillCommon(stream, info);
    info.Height = parameters->height;
    info.Width = parameters->width;
    const AVRational aspect = parameters->sample_aspect_ratio;
    // The display ratio is the sample aspect times width over height. For example, a sample aspect
    // of 64:45 at 720x576 gives 1.4222 x 720 / 576 = 1.7778. A zero term or a zero height gives 0
    // instead of a division.
    info.DisplayAspectRatio = aspect.num == 0 || aspect.den == 0 || info.Height == 0
                                  ? 0.0f
                                  : static_cast<float>(av_q2d(aspect) * info.Width / info.Height);
    info.PixelFormat = parameters->format;
    info.FrameRateNum = stream->r_frame_rate.num;
    info.FrameRateDen = stream->r_frame_rate.den;
    info.Rotation = DisplayRotation(stream);
    info.AverageFrameRateNum = stream->avg_frame_rate.num;
    info.AverageFrameRateDen = stream->avg_frame_rate.den;
    // nb_frames is 0 when the container does not count frames, so 0 and below become -1.
    info.FrameCount = stream->nb_frames > 0 ? stream->nb_frames : -1;
    return info;
}

std::string CodecName(const AVCodecParameters* parameters) {
    // Parameters carry no codec name of their own: the fallbacks go from the id to the tag.
    return CodecDescription(parameters->codec_id, parameters->codec_tag, nullptr, false);
}

AVRational UsableTimeBase(AVRational timeBase) {
    // With a zero denominator, 1/0 becomes 1/1, 0/0 becomes 0/1 and 5/0 becomes 5/5.
    if (timeBase.den == 0) timeBase.den = timeBase.num != 0 ? timeBase.num : 1;
    return timeBase;
}

std::int64_t StreamMicroseconds(std::int64_t pts, AVRational timeBase) {
    // av_rescale_q rounds to the nearest value; for example, 90000 at 1/90000 gives 1000000.
    return pts == AV_NOPTS_VALUE ? -1 : av_rescale_q(pts, timeBase, AV_TIME_BASE_Q);
}

}  // namespace zarvex
