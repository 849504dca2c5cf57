/*
 * Puts together the task's host side: it reports input frame rates to the options, routes
 * new-stream requests to output files by number, and builds each new stream from the options'
 * state before attaching it to its file. Stream creation takes the kind's settings out of the
 * options, prepares the stream for the file, then attaches it with the kind's language. Output
 * numbers count from 1, as CreateOutput returns them.
 */
#include "engine/transcode/custom_ffmpeg.h"

#include <string>

#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/output_streams.h"

namespace zarvex {

// The option set is given this task as its host, so applying options can ask it for frame rates,
// new streams and the expected duration.
TCustomFFmpeg::TCustomFFmpeg() : options_(this) {}

TCustomFFmpeg::~TCustomFFmpeg() = default;

std::vector<AVRational> TCustomFFmpeg::InputVideoFrameRates() const {
    std::vector<AVRational> rates;
    for (const TInputFile& input : inputs_) {
        // Every stream of every opened input is scanned; the filter below keeps only video that is
        // read.
        for (unsigned i = 0; i < input.Context->nb_streams; ++i) {
            const AVStream* stream = input.Context->streams[i];
            // Only pictures that are read: no cover art, nothing of other programs.
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && stream->discard != AVDISCARD_ALL &&
                !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                rates.push_back(stream->r_frame_rate);
        }
    }
    return rates;
}

// A stream requested through the options goes to the last output created; with no output yet,
// OutputOf raises an error.
void TCustomFFmpeg::NewStream(AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            NewVideoStream(OutputFileCount());
            break;
        case AVMEDIA_TYPE_AUDIO:
            NewAudioStream(OutputFileCount());
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            NewSubtitleStream(OutputFileCount());
            break;
        default:
            throw FFmpegException("invalid codec_type");
    }
}

void TCustomFFmpeg::NewVideoStream(int outputNumber) {
    AddVideoStream(OutputOf(outputNumber));
}

void TCustomFFmpeg::NewAudioStream(int outputNumber) {
    AddAudioStream(OutputOf(outputNumber));
}

void TCustomFFmpeg::NewSubtitleStream(int outputNumber) {
    AddSubtitleStream(OutputOf(outputNumber));
}

TOutputFile& TCustomFFmpeg::OutputOf(int outputNumber) {
    // Numbers start at 1, so 0 and anything past the count are refused; when joining, a number may
    // reach one of the joined file's extra entries.
    if (outputNumber < 1 || outputNumber > OutputFileCount())
        throw FFmpegException("Invalid output file index " + std::to_string(outputNumber));
    return *outputs_[static_cast<std::size_t>(outputNumber - 1)];
}

void TCustomFFmpeg::AddVideoStream(TOutputFile& file) {
    // Taking the settings consumes the kind's codec name and stream copy setting, so the next
    // stream of that kind starts without them.
    TOutputStream slot =
        PrepareVideoStream(options_, file, options_.TakeStreamSettings(AVMEDIA_TYPE_VIDEO), this);
    // The slot is moved into the file together with the language set for its kind.
    AttachStream(file, std::move(slot), options_.State().VideoLanguage);
}

void TCustomFFmpeg::AddAudioStream(TOutputFile& file) {
    TOutputStream slot =
        PrepareAudioStream(options_, file, options_.TakeStreamSettings(AVMEDIA_TYPE_AUDIO), this);
    AttachStream(file, std::move(slot), options_.State().AudioLanguage);
}

void TCustomFFmpeg::AddSubtitleStream(TOutputFile& file) {
    TOutputStream slot =
        PrepareSubtitleStream(options_, file, options_.TakeStreamSettings(AVMEDIA_TYPE_SUBTITLE), this);
    AttachStream(file, std::move(slot), options_.State().SubtitleLanguage);
}

}  // namespace zarvex
