/*
 * Decodes a file's best video and audio streams in one pass and records where the flash-and-beep
 * pattern appears. TMarkReader opens both decoders; Read then demuxes every packet, feeds it to
 * its stream's decoder through Decode and finally flushes both decoders. Each decoded picture goes
 * to TakePicture and each sound frame to TakeSound. Both keep state across frames, the previous
 * brightness and the last loud sample, so a mark is recorded only where black turns white or
 * silence turns into sound. ReadSyncMarks runs one reader per call and puts the path in front of
 * any error.
 */
#include "sync_marks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "media_error.h"
#include "media_reading.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex::testmedia {

namespace {

// The beep's half-scale sine against the silence around it; well above the noise lossy codecs leave.
constexpr double kLoud = 0.15;
// Sound that starts after this much silence is a new beep (the beeps are 2 s apart).
constexpr double kQuietBefore = 0.5;
// Mid-grey on 8-bit luma: black pictures decode far below it, white ones far above.
constexpr int kBrightLuma = 128;

class TMarkReader {
public:
    explicit TMarkReader(const std::string& path);
    TSyncMarks Read();

private:
    AVCodecContextPtr OpenDecoder(int index);
    void Decode(int index, const AVPacket* packet);
    void TakePicture(const AVFrame* frame, AVRational timeBase);
    void TakeSound(const AVFrame* frame, AVRational timeBase);

    AVFormatInputPtr input_;
    int video_ = -1;
    int audio_ = -1;
    AVCodecContextPtr videoDecoder_;
    AVCodecContextPtr audioDecoder_;
    SwrContextPtr toDouble_;
    AVFramePtr frame_{av_frame_alloc()};
    std::vector<double> samples_;
    TSyncMarks marks_;
    // Holds whether the previous picture was bright, so only a change from dark to bright counts
    // as a flash.
    bool bright_ = false;
    double lastPicture_ = NAN;
    double soundEnd_ = NAN;  // where the last decoded sound frame ended
    double lastLoud_ = NAN;  // time of the last loud sample
};

TMarkReader::TMarkReader(const std::string& path) {
    input_ = OpenForReading(path);
    video_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audio_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video_ >= 0) videoDecoder_ = OpenDecoder(video_);
    if (audio_ >= 0) audioDecoder_ = OpenDecoder(audio_);
    if (!frame_) throw std::runtime_error("out of memory");
}

AVCodecContextPtr TMarkReader::OpenDecoder(int index) {
    const AVCodecParameters* parameters = input_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        throw std::runtime_error(std::string("no decoder for ") + avcodec_get_name(parameters->codec_id));
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) throw std::runtime_error("out of memory");
    Check(avcodec_parameters_to_context(decoder.get(), parameters), "decoder parameters");
    // Lets the decoder read packet timestamps in the stream's time base, which the frame times
    // below rely on.
    decoder->pkt_timebase = input_->streams[index]->time_base;
    Check(avcodec_open2(decoder.get(), codec, nullptr), std::string("open decoder ") + codec->name);
    return decoder;
}

TSyncMarks TMarkReader::Read() {
    marks_.HasVideo = video_ >= 0;
    marks_.HasAudio = audio_ >= 0;
    marks_.FirstPicture = marks_.FirstSound = NAN;
    if (video_ >= 0) {
        const AVStream* stream = input_->streams[video_];
        // Uses avg_frame_rate first and r_frame_rate when the average is unknown; 25/1 gives a
        // period of 0.04 s, and an unknown rate gives 0.
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        marks_.FramePeriod = rate.num > 0 && rate.den > 0 ? 1 / av_q2d(rate) : 0;
    }
    const AVPacketPtr packet(av_packet_alloc());
    if (!packet) throw std::runtime_error("out of memory");
    while (av_read_frame(input_.get(), packet.get()) >= 0) {
        if (packet->stream_index == video_ || packet->stream_index == audio_)
            Decode(packet->stream_index, packet.get());
        av_packet_unref(packet.get());
    }
    // A null packet flushes each decoder, so pictures and sound it held back still count.
    if (video_ >= 0) Decode(video_, nullptr);
    if (audio_ >= 0) Decode(audio_, nullptr);
    return marks_;
}

void TMarkReader::Decode(int index, const AVPacket* packet) {
    // When a null packet's send fails, the receive loop still runs and collects what the flushed
    // decoder returns.
    AVCodecContext* decoder = index == video_ ? videoDecoder_.get() : audioDecoder_.get();
    // A damaged packet costs that packet only, as in a player.
    if (avcodec_send_packet(decoder, packet) < 0 && packet) return;
    const AVRational timeBase = input_->streams[index]->time_base;
    while (avcodec_receive_frame(decoder, frame_.get()) >= 0) {
        if (index == video_) {
            TakePicture(frame_.get(), timeBase);
        } else {
            TakeSound(frame_.get(), timeBase);
        }
        av_frame_unref(frame_.get());
    }
}

void TMarkReader::TakePicture(const AVFrame* frame, AVRational timeBase) {
    // A picture without a time of its own (MPEG program streams) follows the one before.
    double time = lastPicture_ + marks_.FramePeriod;
    // Example: at 25 frames per second, a picture without a time after one at 2.00 s gets 2.04 s;
    // with no earlier time it stays NaN and the check below throws.
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        time = static_cast<double>(frame->best_effort_timestamp) * av_q2d(timeBase);
    if (std::isnan(time)) throw std::runtime_error("a picture without a time");
    lastPicture_ = time;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!format || (format->flags & AV_PIX_FMT_FLAG_RGB) || format->comp[0].depth != 8)
        throw std::runtime_error("pictures without an 8-bit luma plane");
    // The middle of the picture: letterboxing and padding fill the edges with black.
    long sum = 0;
    int count = 0;
    // Samples a grid over the middle half: at 720x576, rows 144 to 396 in steps of 36 and columns
    // 180 to 495 in steps of 45 give 64 samples.
    for (int y = frame->height / 4; y < frame->height * 3 / 4; y += std::max(1, frame->height / 16)) {
        const std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        for (int x = frame->width / 4; x < frame->width * 3 / 4; x += std::max(1, frame->width / 16), ++count)
            sum += row[x];
    }
    // Mean luma above 128 counts as bright; count is 0 only for pictures too small to have a
    // middle.
    const bool bright = count > 0 && sum / count > kBrightLuma;
    if (bright && !bright_) marks_.Flashes.push_back(time);
    bright_ = bright;
    if (std::isnan(marks_.FirstPicture) || time < marks_.FirstPicture) marks_.FirstPicture = time;
}

void TMarkReader::TakeSound(const AVFrame* frame, AVRational timeBase) {
    const double rate = frame->sample_rate;
    double start = soundEnd_;
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE)
        start = static_cast<double>(frame->best_effort_timestamp) * av_q2d(timeBase);
    // The start comes from the timestamp, otherwise straight after the previous frame, and 0 for a
    // first frame without a time.
    if (std::isnan(start)) start = 0;
    if (std::isnan(marks_.FirstSound)) marks_.FirstSound = start;
    soundEnd_ = start + frame->nb_samples / rate;

    // The first channel as doubles; the format changes only, so the converter holds nothing back.
    if (!toDouble_) {
        SwrContext* made = nullptr;
        // The library's signature lacks the const of the layout it only reads.
        auto* layout = const_cast<AVChannelLayout*>(&frame->ch_layout);
        // Layout and rate are the same on both sides and only the format changes to planar double,
        // so each call returns all its samples at once.
        Check(swr_alloc_set_opts2(&made, layout, AV_SAMPLE_FMT_DBLP, frame->sample_rate, layout,
                                  static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr),
              "sound converter");
        toDouble_.reset(made);
        Check(swr_init(made), "sound converter");
    }
    const int channels = frame->ch_layout.nb_channels;
    // In planar doubles, channel c starts at c * nb_samples, so the indices below nb_samples
    // checked later are the first channel.
    samples_.resize(static_cast<std::size_t>(frame->nb_samples) * channels);
    std::vector<std::uint8_t*> planes(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c)
        planes[static_cast<std::size_t>(c)] = reinterpret_cast<std::uint8_t*>(
            samples_.data() + static_cast<std::ptrdiff_t>(c) * frame->nb_samples);
    const int converted =
        swr_convert(toDouble_.get(), planes.data(), frame->nb_samples,
                    const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    Check(converted, "convert sound");
    for (int i = 0; i < converted; ++i) {
        if (std::fabs(samples_[static_cast<std::size_t>(i)]) < kLoud) continue;
        const double time = start + i / rate;
        // Example: loud samples from 1.00 s to 1.10 s and then at 3.00 s give beeps at 1.00 and
        // 3.00; the quiet zero crossings inside a beep are far shorter than 0.5 s.
        if (std::isnan(lastLoud_) || time - lastLoud_ > kQuietBefore) marks_.Beeps.push_back(time);
        lastLoud_ = time;
    }
}

}  // namespace

// Pairs the i-th flash with the i-th beep: flashes at 1.0 and 3.0 with one beep at 1.02 give one
// offset, 0.02.
std::vector<double> TSyncMarks::Offsets() const {
    std::vector<double> offsets;
    for (std::size_t i = 0; i < std::min(Flashes.size(), Beeps.size()); ++i)
        offsets.push_back(Beeps[i] - Flashes[i]);
    return offsets;
}

TSyncMarks ReadSyncMarks(const std::string& path) {
    try {
        // Any std::exception, from opening to decoding, is rethrown as std::runtime_error with the
        // path in front.
        return TMarkReader(path).Read();
    } catch (const std::exception& error) {
        throw std::runtime_error("ReadSyncMarks " + path + ": " + error.what());
    }
}

}  // namespace zarvex::testmedia
