/*
 * Builds the probe's text description of a loaded context. Lines are gathered in a vector in this
 * order: file name, format names, size, file-level times, the container's tags, then each
 * program's title, tags and member streams, and last every stream that no program listed. Joining
 * them adds "\r\n" after each line. Stream lines and tag blocks come from StreamLine and
 * AppendMetadataBlock, and the time and size text from shared helpers. TimeStampText turns a
 * creation time into local standard time text.
 */
#include "probe/info_text.h"

#include <ctime>
#include <vector>

#include "engine/services/text_functions.h"
#include "probe/metadata_block.h"
#include "probe/stream_line.h"

namespace zarvex {

namespace {

// Every line gets this ending when the lines are joined, the last line included.
constexpr const char* kLineEnd = "\r\n";

// Each lookup passes the newer key's value as its default, so the older key wins when both are
// present, and "N/A" appears only when neither is. For example, id 1 with only service_provider
// "X" and service_name "Y" gives "Program 1 X@Y".
std::string ProgramTitle(const AVProgram* program) {
    // Older demuxers named the service "provider_name"/"name"; today's MPEG-TS demuxer says
    // "service_provider"/"service_name".
    const AVDictionary* metadata = program->metadata;
    const std::string provider =
        MetadataValue(metadata, "provider_name", MetadataValue(metadata, "service_provider", "N/A"));
    const std::string name = MetadataValue(metadata, "name", MetadataValue(metadata, "service_name", "N/A"));
    return "Program " + std::to_string(program->id) + " " + provider + "@" + name;
}

void AppendFileLines(std::vector<std::string>& lines, const TFileStreamInfo& file) {
    // FileStreamInfo stores an unknown duration as -1, so any negative value prints as N/A.
    lines.push_back("Duration: " + (file.Duration < 0 ? std::string("N/A") : TimeText(file.Duration)));
    if (file.StartTime >= 0) lines.push_back("StartTime: " + SecondsText(file.StartTime));
    // A bit rate of 0 (unknown) or less prints N/A; otherwise integer division truncates, so
    // 128999 gives "128 kb/s".
    lines.push_back("Bit Rate: " +
                    (file.BitRate < 1 ? std::string("N/A") : std::to_string(file.BitRate / 1000) + " kb/s"));
    // A TimeStamp of 0 stands for a missing or unreadable creation_time, so the line is left out.
    if (file.TimeStamp > 0) lines.push_back("Time Stamp: " + TimeStampText(file.TimeStamp));
}

// The caller must pass an index below nb_streams; the stream's tags are indented under its line.
void AppendStream(std::vector<std::string>& lines, const AVFormatContext* context, int index) {
    lines.push_back(StreamLine(context, index));
    AppendMetadataBlock(lines, context->streams[index]->metadata, "  ");
}

}  // namespace

std::string TimeStampText(std::int64_t unixSeconds) {
    // tzset loads the zone from the environment, so the global timezone read below is current.
    tzset();
    // timezone: seconds west of UTC in standard time.
    const std::time_t local = static_cast<std::time_t>(unixSeconds - timezone);
    std::tm parts{};
    // gmtime_r fails for a time it cannot represent; the result is then an empty string.
    if (!gmtime_r(&local, &parts)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::string InfoText(const AVFormatContext* context, const std::string& fileName, std::int64_t fileSize,
                     const TFileStreamInfo& file) {
    std::vector<std::string> lines;
    lines.push_back("File Name: " + fileName);
    // A context without an input format gets empty format names.
    lines.push_back(std::string("Format Name: ") + (context->iformat ? context->iformat->name : ""));
    const char* longName = context->iformat ? context->iformat->long_name : nullptr;
    lines.push_back(std::string("Format Long Name: ") + (longName ? longName : ""));
    lines.push_back("File Size: " + SizeText(fileSize));
    AppendFileLines(lines, file);
    AppendMetadataBlock(lines, context->metadata, "");

    const int streamCount = static_cast<int>(context->nb_streams);
    // The printed flags let the second loop list only the streams that no program showed.
    std::vector<bool> printed(streamCount, false);
    for (unsigned p = 0; p < context->nb_programs; ++p) {
        const AVProgram* program = context->programs[p];
        lines.push_back(ProgramTitle(program));
        AppendMetadataBlock(lines, program->metadata, "  ");
        // A stream shared by several programs is listed under each of them.
        for (unsigned s = 0; s < program->nb_stream_indexes; ++s) {
            const int index = static_cast<int>(program->stream_index[s]);
            // Program entries at or past the stream count are skipped, so they never index past
            // streams or printed.
            if (index >= streamCount) continue;
            AppendStream(lines, context, index);
            printed[index] = true;
        }
    }
    // Streams outside every program follow in index order; with no programs at all, every stream
    // is listed here.
    for (int index = 0; index < streamCount; ++index) {
        if (!printed[index]) AppendStream(lines, context, index);
    }

    std::string text;
    for (const std::string& line : lines)
        text += line + kLineEnd;
    return text;
}

}  // namespace zarvex
