/*
 * Builds the synthetic audio that the audio-path tests feed in, and checks what comes out: a 440
 * Hz tone computed per sample index, frames of that tone in several sample formats, an encoder
 * opened by name, a log of the packets it yields, and a decoding pass that counts samples and
 * measures loudness. ToneSample is the single reference: ToneFrame scales it into each frame
 * format, and tests compare PCM packet bytes against it directly. DecodeAll builds its decoder
 * from the encoder context's own parameters, so any codec header the encoder produced carries
 * over.
 */
#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zarvex::test {

std::int16_t ToneSample(int rate, std::int64_t i, int channel) {
    // The phase uses the absolute index i, so frames started at successive first values join
    // without a seam.
    const double phase = 2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate;
    // Peak is 16000 for channel 0 and 8000 for channel 1, about half of full scale and below it,
    // so volume tests can double without clamping.
    return static_cast<std::int16_t>(std::lrint(std::sin(phase) * 16000.0 / (channel + 1)));
}

namespace {

template <typename T>
void Fill(AVFrame* frame, int rate, int channels, std::int64_t first, double scale) {
    // Planar frames hold one plane per channel indexed by i; packed frames interleave in plane 0
    // at i * channels + c, e.g. stereo i=3, c=1 lands at 7.
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < frame->nb_samples; ++i) {
            // Normalises the s16 tone to full scale 1 and then rescales; for s16 the scale 32768
            // returns the sample unchanged, and for s32 it becomes the s16 value times 65536.
            const double value = ToneSample(rate, first + i, c) / 32768.0 * scale;
            T* plane = reinterpret_cast<T*>(frame->extended_data[planar ? c : 0]);
            plane[planar ? i : i * channels + c] = static_cast<T>(value);
        }
    }
}

}  // namespace

AVFramePtr ToneFrame(AVSampleFormat format, int rate, int channels, int samples, std::int64_t first) {
    AVFramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->sample_rate = rate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::runtime_error("no frame buffer");
    // Mapping planar formats to their packed twin lets one case cover both layouts, since Fill
    // checks planarity itself.
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16:
            Fill<std::int16_t>(frame.get(), rate, channels, first, 32768.0);
            break;
        case AV_SAMPLE_FMT_S32:
            Fill<std::int32_t>(frame.get(), rate, channels, first, 2147483648.0);
            break;
        case AV_SAMPLE_FMT_FLT:
            Fill<float>(frame.get(), rate, channels, first, 1.0);
            break;
        case AV_SAMPLE_FMT_DBL:
            Fill<double>(frame.get(), rate, channels, first, 1.0);
            break;
        default:
            throw std::invalid_argument("ToneFrame: unsupported format");
    }
    return frame;
}

AVCodecContextPtr OpenAudioEncoder(const std::string& name, int rate, int channels, AVSampleFormat format) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) throw std::runtime_error("no encoder " + name);
    AVCodecContextPtr encoder(avcodec_alloc_context3(codec));
    // With no format given, the codec's first listed sample format is used.
    encoder->sample_fmt = format != AV_SAMPLE_FMT_NONE ? format : codec->sample_fmts[0];
    encoder->sample_rate = rate;
    encoder->time_base = AVRational{1, rate};
    av_channel_layout_default(&encoder->ch_layout, channels);
    // AMR-NB only takes its mode rates, of which 12200 is one; every other codec gets 128000.
    encoder->bit_rate = codec->id == AV_CODEC_ID_AMR_NB ? 12200 : 128000;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) throw std::runtime_error("cannot open " + name);
    return encoder;
}

TPacketSink TPacketLog::Sink() {
    return [this](AVPacket* packet) {
        // The bytes are copied into the record, so the log keeps them independently of the
        // packet's buffer.
        packets_.push_back({packet->pts, packet->duration, {packet->data, packet->data + packet->size}});
    };
}

std::vector<std::int16_t> TPacketLog::PcmSamples() const {
    std::vector<std::int16_t> samples;
    for (const TPacketRecord& packet : packets_) {
        const std::size_t start = samples.size();
        // An odd trailing byte is dropped: a 5-byte packet gives 2 samples and copies 4 bytes.
        samples.resize(start + packet.Data.size() / 2);
        std::memcpy(samples.data() + start, packet.Data.data(), packet.Data.size() / 2 * 2);
    }
    return samples;
}

TDecoded DecodeAll(const AVCodecContext* encoder, const std::vector<TPacketRecord>& packets) {
    const AVCodec* codec = avcodec_find_decoder(encoder->codec_id);
    if (!codec) throw std::runtime_error("no decoder");
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    const AVCodecParametersPtr parameters(avcodec_parameters_alloc());
    avcodec_parameters_from_context(parameters.get(), encoder);
    avcodec_parameters_to_context(decoder.get(), parameters.get());
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) throw std::runtime_error("cannot open decoder");

    TDecoded result;
    double energy = 0;
    std::int64_t values = 0;
    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    auto receive = [&] {
        // Takes every frame the decoder has ready, stopping when it wants more input or has
        // finished.
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            result.Samples += frame->nb_samples;
            const int channels = frame->ch_layout.nb_channels;
            // The decoders of these codecs give planar or packed float or s16.
            const auto format = static_cast<AVSampleFormat>(frame->format);
            const bool planar = av_sample_fmt_is_planar(format);
            for (int c = 0; c < channels; ++c) {
                for (int i = 0; i < frame->nb_samples; ++i) {
                    const int at = planar ? i : i * channels + c;
                    const std::uint8_t* plane = frame->extended_data[planar ? c : 0];
                    double value = 0;
                    if (av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_FLT)
                        value = reinterpret_cast<const float*>(plane)[at];
                    else if (av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_S16)
                        value = reinterpret_cast<const std::int16_t*>(plane)[at] / 32768.0;
                    else
                        ADD_FAILURE() << "decoded format " << av_get_sample_fmt_name(format);
                    energy += value * value;
                    ++values;
                }
            }
            // Releases the frame's buffers before the next receive reuses it.
            av_frame_unref(frame.get());
        }
    };
    for (const TPacketRecord& record : packets) {
        // Records without data are not sent, so only real packets reach the decoder.
        if (record.Data.empty()) continue;
        av_new_packet(packet.get(), static_cast<int>(record.Data.size()));
        std::memcpy(packet->data, record.Data.data(), record.Data.size());
        packet->pts = record.Pts;
        avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        receive();
    }
    // The null packet starts draining, so frames the decoder still holds are returned by the final
    // receive.
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    // RMS over every value of every channel; an empty decode gives 0 rather than a division by
    // zero.
    result.Rms = values ? std::sqrt(energy / values) : 0;
    return result;
}

}  // namespace zarvex::test
