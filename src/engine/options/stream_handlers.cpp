// Handlers of the settings every stream kind has: codec name, tag, bitstream filters, new
// streams, stream ids, and the audio sample format.
#include <cstdint>

#include "engine/options/option_handlers.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavcodec/bsf.h>
#include <libavutil/samplefmt.h>
}

namespace zarvex {

namespace {

// The settings of one stream kind, found by the option's first letter ("vcodec", "atag",
// "sbsf") or its kind name ("newvideo").
struct TKindFields {
    char Letter;
    const char* KindName;
    AVMediaType Type;
    std::string TOptionState::*CodecName;
    bool TOptionState::*StreamCopy;
    std::uint32_t TOptionState::*Tag;
    TBitstreamFilterChain TOptionState::*Filters;
};
constexpr TKindFields kKinds[] = {
    {'v', "video", AVMEDIA_TYPE_VIDEO, &TOptionState::VideoCodecName, &TOptionState::VideoStreamCopy,
     &TOptionState::VideoCodecTag, &TOptionState::VideoBitstreamFilters},
    {'a', "audio", AVMEDIA_TYPE_AUDIO, &TOptionState::AudioCodecName, &TOptionState::AudioStreamCopy,
     &TOptionState::AudioCodecTag, &TOptionState::AudioBitstreamFilters},
    {'s', "subtitle", AVMEDIA_TYPE_SUBTITLE, &TOptionState::SubtitleCodecName,
     &TOptionState::SubtitleStreamCopy, &TOptionState::SubtitleCodecTag,
     &TOptionState::SubtitleBitstreamFilters},
};

// Subtitles when the letter names no other kind.
const TKindFields& KindOf(std::string_view name) {
    if (name.starts_with("new")) name.remove_prefix(3);
    for (const TKindFields& kind : kKinds) {
        if (!name.empty() && name.front() == kind.Letter) return kind;
    }
    return kKinds[2];
}

void LogSampleFormats(const TTaskOptions& options) {
    char line[128];
    TFFLogger& logger = TFFLogger::Instance();
    // -1 gives the header line.
    for (int format = -1; format < AV_SAMPLE_FMT_NB; ++format) {
        av_get_sample_fmt_string(line, sizeof line, static_cast<AVSampleFormat>(format));
        logger.Log(&options, llInfo, line);
    }
}

}  // namespace

// "copy" selects stream copy for the next stream of the kind; any other text names its codec,
// looked up when the stream (or, before an input, the decoder) is created.
void SetCodecName(TTaskOptions& options, const std::string& name, const std::string& value) {
    const TKindFields& kind = KindOf(name);
    TOptionState& state = options.State();
    (state.*kind.CodecName).clear();
    if (value == "copy") {
        state.*kind.StreamCopy = true;
    } else {
        state.*kind.CodecName = value;
    }
}

// Four characters read as a little-endian 32-bit number.
void SetCodecTag(TTaskOptions& options, const std::string& name, const std::string& value) {
    const TKindFields& kind = KindOf(name);
    if (value.size() != 4) {
        throw FFmpegException(std::string(kind.KindName) + " tag parameter must be 4 chars");
    }
    options.State().*kind.Tag = MKTAG(value[0], value[1], value[2], value[3]);
}

void NewStream(TTaskOptions& options, const std::string& name, const std::string&) {
    if (options.Host().OutputFileCount() <= 0)
        throw FFmpegException("At least one output file must be specified");
    options.Host().NewStream(KindOf(name).Type);
}

// "index:id" for the next output file.
void SetStreamId(TTaskOptions& options, const std::string& name, const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
        throw FFmpegException("Invalid value \"" + value + "\" for option \"" + name +
                              "\", required syntax is \"index:value\"");
    }
    const int index = ParseInteger(std::string_view(value).substr(0, colon));
    const int id = ParseInteger(std::string_view(value).substr(colon + 1));
    if (index < 0 || index >= kMaxStreams) {
        throw FFmpegException("stream index over MAX_STREAMS(" + std::to_string(kMaxStreams) + ")");
    }
    options.State().StreamIds[static_cast<std::size_t>(index)] = id;
}

void SetSampleFormat(TTaskOptions& options, const std::string&, const std::string& value) {
    if (value == "list") {
        LogSampleFormats(options);
        return;
    }
    const AVSampleFormat format = av_get_sample_fmt(value.c_str());
    if (format == AV_SAMPLE_FMT_NONE) {
        TFFLogger::Instance().LogFmt(&options, llWarning, "Unknown sample format requested: %s",
                                     value.c_str());
    }
    options.State().SampleFormat = format;
}

// "name[=arguments]", appended to the kind's chain for the streams created next.
void AddBitstreamFilter(TTaskOptions& options, const std::string& name, const std::string& value) {
    const std::string text(TrimBlanks(value));
    if (text.empty() || text.front() == '=') return;
    const std::size_t equals = text.find('=');
    const std::string filterName = text.substr(0, equals);
    const AVBitStreamFilter* filter = av_bsf_get_by_name(filterName.c_str());
    if (!filter) throw FFmpegException("Unknown bitstream filter " + text);
    const std::string arguments = equals == std::string::npos ? "" : text.substr(equals + 1);
    (options.State().*KindOf(name).Filters).push_back({filter, arguments});
}

}  // namespace zarvex
