/*
 * Reduces a format context to the probe's summary: the file size, stream and program counts, and
 * per media type a count and the first index. Summarize walks the streams once in index order and
 * sorts them by ProbeMediaType, which takes attached pictures out of the video count. The size
 * comes from the demuxer's I/O, or else from the file system through the context's url.
 */
#include "probe/probe_summary.h"

#include <filesystem>
#include <system_error>

#include "engine/services/file_url.h"

namespace zarvex {

namespace {

// Streams arrive in ascending index order, so only the first stream of a kind sets first.
void Count(int index, int& count, int& first) {
    ++count;
    if (first < 0) first = index;
}

}  // namespace

AVMediaType ProbeMediaType(const AVStream* stream) {
    const AVMediaType type = stream->codecpar->codec_type;
    // Cover art becomes unknown, so Summarize's default branch leaves it uncounted.
    if (type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return AVMEDIA_TYPE_UNKNOWN;
    return type;
}

std::int64_t ProbeFileSize(const AVFormatContext* context) {
    // A context without I/O gives 0; avio_size gives 0 or a negative error when the size is
    // unknown.
    const std::int64_t reported = context->pb ? avio_size(context->pb) : 0;
    if (reported > 0) return reported;
    // The url is turned back into a plain file name so that the file system can be asked.
    const std::filesystem::path path(FileNameOfUrl(context->url));
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // With a status error, a missing path or a directory, the demuxer's own 0 or negative value is
    // returned.
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return reported;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

TProbeSummary Summarize(const AVFormatContext* context) {
    TProbeSummary summary;
    // A null context leaves every field at -1.
    if (!context) return summary;
    summary.FileSize = ProbeFileSize(context);
    summary.StreamCount = static_cast<int>(context->nb_streams);
    summary.ProgramCount = static_cast<int>(context->nb_programs);
    // The counts start at 0, so a kind with no streams shows a count of 0 and a first index of -1.
    summary.AudioStreamCount = 0;
    summary.VideoStreamCount = 0;
    summary.SubtitleStreamCount = 0;
    for (int index = 0; index < summary.StreamCount; ++index) {
        switch (ProbeMediaType(context->streams[index])) {
            case AVMEDIA_TYPE_AUDIO:
                Count(index, summary.AudioStreamCount, summary.FirstAudioStream);
                break;
            case AVMEDIA_TYPE_VIDEO:
                Count(index, summary.VideoStreamCount, summary.FirstVideoStream);
                break;
            case AVMEDIA_TYPE_SUBTITLE:
                Count(index, summary.SubtitleStreamCount, summary.FirstSubtitleStream);
                break;
            default:
                break;
        }
    }
    return summary;
}

}  // namespace zarvex
