#include "engine/transcode/s16_samples.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zarvex {

namespace {

std::string CannotConvert(AVSampleFormat from) {
    const char* name = av_get_sample_fmt_name(from);
    return std::string("Cannot convert ") + (name ? name : "none") + " sample format to s16 sample format";
}

}  // namespace

void ApplyVolume(std::span<std::int16_t> samples, int volume) {
    if (volume == 256) return;
    for (std::int16_t& sample : samples) {
        // 64 bits: a large volume times a full-scale sample overflows 32.
        const std::int64_t scaled = (std::int64_t{sample} * volume + 128) >> 8;
        sample = static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, INT16_MIN, INT16_MAX));
    }
}

TS16Converter::TS16Converter(int volume) : volume_(volume) {}

void TS16Converter::PrepareConverter(AVSampleFormat format, int channels, int rate) {
    if (converter_ && converterFormat_ == format && converterChannels_ == channels) return;
    converter_.reset();
    // The library takes an unset format for a valid one and fails only while converting.
    if (format <= AV_SAMPLE_FMT_NONE || format >= AV_SAMPLE_FMT_NB)
        throw FFmpegException(CannotConvert(format));
    // Format only: the same layout and rate on both sides, so nothing is remixed or resampled (the
    // rate merely has to be valid, also when a broken stream gives none).
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    const int anyRate = rate > 0 ? rate : 48000;
    SwrContext* made = nullptr;
    if (swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_S16, anyRate, &layout, format, anyRate, 0,
                            nullptr) >= 0)
        converter_.reset(made);
    av_channel_layout_uninit(&layout);
    if (!converter_ || swr_init(converter_.get()) < 0) {
        converter_.reset();
        throw FFmpegException(CannotConvert(format));
    }
    converterFormat_ = format;
    converterChannels_ = channels;
}

TS16Samples TS16Converter::Convert(const AVFrame& frame) {
    TS16Samples out;
    out.Channels = frame.ch_layout.nb_channels;
    out.SampleRate = frame.sample_rate;
    out.SourceFormat = static_cast<AVSampleFormat>(frame.format);
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE) out.LayoutMask = frame.ch_layout.u.mask;
    // Without channels there is nothing to convert; the output refuses the stream.
    if (out.Channels <= 0 || frame.nb_samples <= 0) return out;

    const std::size_t values = static_cast<std::size_t>(frame.nb_samples) * out.Channels;
    if (buffer_.size() < values) buffer_.resize(values);
    if (out.SourceFormat == AV_SAMPLE_FMT_S16) {
        std::memcpy(buffer_.data(), frame.data[0], values * sizeof(std::int16_t));
    } else {
        PrepareConverter(out.SourceFormat, out.Channels, out.SampleRate);
        auto* target = reinterpret_cast<std::uint8_t*>(buffer_.data());
        const int converted =
            swr_convert(converter_.get(), &target, frame.nb_samples,
                        const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
        if (converted < 0) throw FFmpegException(CannotConvert(out.SourceFormat));
    }
    ApplyVolume(std::span(buffer_.data(), values), volume_);
    out.Data = buffer_.data();
    out.Samples = frame.nb_samples;
    return out;
}

}  // namespace zarvex
