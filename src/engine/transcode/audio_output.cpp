/*
 * Takes signed 16-bit samples from decoding and delivers them to a TAudioFramer in the encoder's
 * format, rate and layout, while tying output time stamps to the input clock. PrepareConversion
 * builds a resampling converter when rate, channel count or stretching call for one, and a
 * format-only converter otherwise. It rebuilds when the input rate or channel count changes. With
 * AudioSync at 0, Push follows the input clock by setting the framer's next time stamp. Otherwise
 * it meets the clock by dropping samples, padding with silence, or making the resampler stretch.
 * Lead-in silence precedes the first samples, and Drain flushes the converter and finishes the
 * framer once.
 */
#include "engine/transcode/audio_output.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace zarvex {

namespace {

// Drifts up to this many samples are left alone.
constexpr double kDeadBand = 50;

// For the log: a sample count, kept in range however absurd the clock.
int Truncated(double samples) {
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    return static_cast<int>(std::clamp(samples, double(INT_MIN), double(INT_MAX)));
}

std::string FormatName(AVSampleFormat format) {
    const char* name = av_get_sample_fmt_name(format);
    return name ? name : "none";
}

// s16 at the given rate and channels to the encoder's format, rate and layout. Equal channel counts
// take the encoder's layout on both sides, so channels pass through unmixed.
SwrContextPtr MakeConverter(const AVCodecContext* encoder, int channels, std::uint64_t layoutMask, int rate,
                            bool resample, bool stretch) {
    AVChannelLayout layout{};
    // A stereo input for a stereo encoder uses the encoder's layout. A six-channel input with a
    // six-bit mask uses that mask. Any other input gets the default layout for its channel count.
    if (channels == encoder->ch_layout.nb_channels) {
        av_channel_layout_copy(&layout, &encoder->ch_layout);
    } else if (layoutMask && av_popcount64(layoutMask) == channels) {
        av_channel_layout_from_mask(&layout, layoutMask);
    } else {
        av_channel_layout_default(&layout, channels);
    }
    SwrContext* made = nullptr;
    const int ret =
        swr_alloc_set_opts2(&made, const_cast<AVChannelLayout*>(&encoder->ch_layout), encoder->sample_fmt,
                            encoder->sample_rate, &layout, AV_SAMPLE_FMT_S16, rate, 0, nullptr);
    // The converter has been given the layout by this point, so the local copy can be released.
    av_channel_layout_uninit(&layout);
    SwrContextPtr converter(made);
    // An empty pointer signals failure, and the caller turns it into FFmpegException.
    if (ret < 0 || !converter) return {};
    if (resample) {
        av_opt_set_int(made, "filter_size", 16, 0);
        av_opt_set_int(made, "phase_shift", 10, 0);
        av_opt_set_int(made, "linear_interp", 0, 0);
        av_opt_set_double(made, "cutoff", 0.8, 0);
    }
    // Stretching needs the resampler even when the rates are equal.
    if (stretch) av_opt_set_int(made, "flags", SWR_FLAG_RESAMPLE, 0);
    if (swr_init(made) < 0) return {};
    return converter;
}

}  // namespace

TAudioOutput::TAudioOutput(AVCodecContext* encoder, TAudioOutputSettings settings, TPacketSink sink)
    : encoder_(encoder), settings_(settings), framer_(encoder, std::move(sink)) {
    // Planar formats need one pointer per channel and packed formats need a single pointer; the
    // max keeps at least one.
    const int planes = av_sample_fmt_is_planar(encoder_->sample_fmt) ? encoder_->ch_layout.nb_channels : 1;
    planes_.resize(std::max(planes, 1));
    // LeadIn -1 means no lead-in. A value of 0 still starts the time stamps at the encoder's
    // initial padding.
    if (settings_.LeadIn >= 0) {
        // The priming's packets take the time from zero up to the first frame's time stamp.
        framer_.SetNextPts(encoder_->initial_padding);
        leadIn_ = settings_.LeadIn;
    }
}

double TAudioOutput::NextTime() const {
    return static_cast<double>(framer_.NextPts()) / encoder_->sample_rate;
}

void TAudioOutput::PrepareConversion(const TS16Samples& samples) {
    // The cache key is only the input rate and channel count.
    if (prepared_ && preparedRate_ == samples.SampleRate && preparedChannels_ == samples.Channels) return;
    converter_.reset();
    prepared_ = false;
    const int rate = encoder_->sample_rate;
    const int channels = encoder_->ch_layout.nb_channels;
    const bool stretch = settings_.AudioSync > 1;
    // Three cases: rate, channels or stretching need a resampler; only the sample format differs;
    // or the input is already s16 matching the encoder, where converter_ stays empty and samples
    // pass straight to the framer.
    if (samples.SampleRate != rate || samples.Channels != channels || stretch) {
        if (av_get_packed_sample_fmt(samples.SourceFormat) != AV_SAMPLE_FMT_S16 && settings_.Verbosity > 0)
            TFFLogger::Instance().Log(settings_.Sender, llVerbose,
                                      "Warning, using s16 intermediate sample format for resampling");
        // A zero rate or channel count skips building, which leads straight to the exception
        // naming those values.
        if (samples.SampleRate > 0 && samples.Channels > 0)
            converter_ = MakeConverter(encoder_, samples.Channels, samples.LayoutMask, samples.SampleRate,
                                       true, stretch);
        if (!converter_)
            throw FFmpegException("Can not resample " + std::to_string(samples.Channels) + " channels @ " +
                                  std::to_string(samples.SampleRate) + " Hz to " + std::to_string(channels) +
                                  " channels @ " + std::to_string(rate) + " Hz");
    } else if (encoder_->sample_fmt != AV_SAMPLE_FMT_S16) {
        converter_ = MakeConverter(encoder_, channels, 0, rate, false, false);
        if (!converter_)
            throw FFmpegException("Cannot convert " + FormatName(samples.SourceFormat) +
                                  " sample format to " + FormatName(encoder_->sample_fmt) + " sample format");
    }
    prepared_ = true;
    preparedRate_ = samples.SampleRate;
    preparedChannels_ = samples.Channels;
}

std::int64_t TAudioOutput::PendingSamples() const {
    // Samples inside the resampler count too: they are taken in but not yet handed on.
    const std::int64_t inResampler = converter_ ? swr_get_delay(converter_.get(), encoder_->sample_rate) : 0;
    return framer_.HeldSamples() + inResampler;
}

std::int64_t TAudioOutput::FollowClock(double syncIpts) {
    const std::int64_t rate = encoder_->sample_rate;
    // Without resampling, the next time stamp is the clock in samples minus what is still queued.
    // For example, 2.0 s at 48000 Hz with 1000 samples held gives 95000.
    if (!converter_ || preparedRate_ == rate) return std::llrint(syncIpts * rate) - PendingSamples();
    // Through a resampler its delay is a fraction of a sample: the library keeps it exact in
    // 1 / (input rate * output rate) units, so that the frames stay evenly spaced.
    const std::int64_t unit = rate * preparedRate_;
    // The product unit makes both rates whole numbers, for example 48000 × 44100. Dividing by the
    // input rate then brings the result back to output samples.
    const std::int64_t next = swr_next_pts(converter_.get(), std::llrint(syncIpts * unit));
    return av_rescale_rnd(next, 1, preparedRate_, AV_ROUND_NEAR_INF) - framer_.HeldSamples();
}

void TAudioOutput::Push(const TS16Samples& samples, double syncIpts, bool& inputAtStart) {
    // With positive channels and no samples, the call returns before any conversion setup.
    if (samples.Samples <= 0 && samples.Channels > 0) return;
    PrepareConversion(samples);
    if (samples.Samples <= 0) return;
    // The lead-in is sent once, before the first real samples, because PushLeadIn runs it down to
    // zero.
    if (leadIn_ > 0) PushLeadIn(syncIpts);
    const std::int16_t* data = samples.Data;
    int count = samples.Samples;
    if (settings_.AudioSync != 0) {
        if (!MeetClock(data, count, samples.Channels, samples.SampleRate, syncIpts, inputAtStart)) return;
    } else {
        framer_.SetNextPts(FollowClock(syncIpts));
    }
    ConvertAndEncode(data, count);
}

void TAudioOutput::PushLeadIn(double syncIpts) {
    // Following the input's clock, the silence ends where the first sample lies; meeting it, the
    // silence follows the priming and the clock is met from there.
    if (settings_.AudioSync == 0) framer_.SetNextPts(FollowClock(syncIpts) - leadIn_);
    const int channels = encoder_->ch_layout.nb_channels;
    while (leadIn_ > 0) {
        // With no input, the work buffer holds at least 10000 samples or one frame, so a long
        // lead-in goes out in chunks of that size.
        EnsureWorkBuffer(0, encoder_->sample_rate);
        const int samples = static_cast<int>(std::min<std::int64_t>(leadIn_, workSamples_));
        av_samples_set_silence(planes_.data(), 0, samples, channels, encoder_->sample_fmt);
        framer_.Push(planes_.data(), samples);
        leadIn_ -= samples;
    }
}

bool TAudioOutput::MeetClock(const std::int16_t*& data, int& samples, int channels, int rate, double syncIpts,
                             bool& inputAtStart) {
    const double outRate = encoder_->sample_rate;
    // A positive delta means the input clock is ahead of the output, which is a gap to fill. A
    // negative delta means the output has too much, which calls for dropping. For example, 1.0 s
    // at 48000 Hz against 47900 expected gives 100, which is past kDeadBand.
    const double delta = syncIpts * outRate - static_cast<double>(framer_.NextPts() + PendingSamples());
    if (std::fabs(delta) <= kDeadBand) return true;
    // In input samples; clamped only so that absurd clocks cannot overflow the conversion.
    const auto inputDelta = static_cast<std::int64_t>(std::clamp(delta * rate / outRate, -1e15, 1e15));
    TFFLogger& logger = TFFLogger::Instance();
    const bool verbose = settings_.Verbosity > 2;

    // Hard corrections happen only at the stream's start or beyond AudioDriftThreshold seconds.
    // Smaller drifts are stretched when AudioSync > 1 and otherwise left alone.
    if (inputAtStart || std::fabs(delta) > settings_.AudioDriftThreshold * outRate) {
        if (inputDelta < 0) {
            // At most the whole frame is dropped. If nothing is left, false skips encoding and
            // inputAtStart stays set, so the next frame may be trimmed too.
            const int drop = static_cast<int>(std::min<std::int64_t>(-inputDelta, samples));
            data += static_cast<std::ptrdiff_t>(drop) * channels;
            samples -= drop;
            if (verbose)
                logger.LogFmt(settings_.Sender, llVerbose, "discarding %d audio samples", Truncated(-delta));
            if (samples == 0) return false;
            inputAtStart = false;
            return true;
        }
        inputAtStart = false;
        // padding_ holds the silence followed by the frame. values counts 16-bit values, so twice
        // that many bytes are checked against INT_MAX.
        const std::int64_t values = (inputDelta + samples) * channels;
        if (values * 2 > INT_MAX) throw FFmpegException("Buffer sizes too large in do_audio_out");
        try {
            if (padding_.size() < static_cast<std::size_t>(values)) padding_.resize(values);
        } catch (const std::bad_alloc&) {
            throw FFmpegException("Out of memory in do_audio_out");
        }
        const std::size_t silence = static_cast<std::size_t>(inputDelta) * channels;
        std::fill_n(padding_.begin(), silence, std::int16_t{0});
        std::memcpy(padding_.data() + silence, data, static_cast<std::size_t>(samples) * channels * 2);
        data = padding_.data();
        samples += static_cast<int>(inputDelta);
        if (verbose)
            logger.LogFmt(settings_.Sender, llVerbose, "adding %d audio samples of silence",
                          Truncated(delta));
    } else if (settings_.AudioSync > 1) {
        const int async = settings_.AudioSync;
        // The correction is bounded to ±AudioSync samples and spread over sample_rate output
        // samples. For example, a delta of 300 with AudioSync 100 asks for 100 samples over one
        // second.
        const int compensation = static_cast<int>(std::clamp(delta, -double(async), double(async)));
        if (verbose)
            logger.LogFmt(settings_.Sender, llVerbose,
                          "compensating audio timestamp drift:%f compensation:%d in:%d", delta, compensation,
                          encoder_->sample_rate);
        const int ret = swr_set_compensation(converter_.get(), compensation, encoder_->sample_rate);
        if (ret < 0) throw FFmpegException(ErrorText("swr_set_compensation", ret));
    }
    return true;
}

void TAudioOutput::EnsureWorkBuffer(std::int64_t inputSamples, int inputRate) {
    // Room for twice what the resampler can give for this input, and never less than a frame.
    std::int64_t frames = (inputSamples * encoder_->sample_rate + inputRate) / inputRate;
    frames = std::max<std::int64_t>(frames * 2 + 10000, encoder_->frame_size);
    const int sampleBytes = av_get_bytes_per_sample(encoder_->sample_fmt);
    const std::int64_t bytes = frames * sampleBytes * encoder_->ch_layout.nb_channels;
    if (bytes > INT_MAX) throw FFmpegException("Buffer sizes too large in do_audio_out");
    // The buffer only grows, and workSamples_ never shrinks, so the plane pointers stay valid for
    // the current size.
    if (frames > workSamples_) {
        try {
            work_.resize(bytes);
        } catch (const std::bad_alloc&) {
            throw FFmpegException("Out of memory in do_audio_out");
        }
        workSamples_ = static_cast<int>(frames);
    }
    // Planes lie one after another; an interleaved format has just the first.
    const std::size_t planeBytes =
        planes_.size() == 1 ? work_.size() : std::size_t(workSamples_) * sampleBytes;
    for (std::size_t i = 0; i < planes_.size(); ++i)
        planes_[i] = work_.data() + i * planeBytes;
}

void TAudioOutput::ConvertAndEncode(const std::int16_t* data, int samples) {
    auto* input = reinterpret_cast<const std::uint8_t*>(data);
    // Without a converter, the input already matches the encoder and is passed as one packed
    // plane.
    if (!converter_) {
        framer_.Push(&input, samples);
        return;
    }
    EnsureWorkBuffer(samples, preparedRate_);
    // Output is capped at workSamples_, which EnsureWorkBuffer sized to twice the expected count.
    const int converted = swr_convert(converter_.get(), planes_.data(), workSamples_, &input, samples);
    if (converted < 0) {
        // ExitOnError decides between aborting and logging; when only logging, this frame's
        // samples are dropped.
        if (settings_.ExitOnError) throw FFmpegException("av_audio_convert() failed");
        TFFLogger::Instance().Log(settings_.Sender, llError, "av_audio_convert() failed");
        return;
    }
    framer_.Push(planes_.data(), converted);
}

void TAudioOutput::Drain() {
    // The flag makes later calls no-ops, so the framer is finished and the encoder flushed only
    // once.
    if (drained_) return;
    drained_ = true;
    if (converter_) {
        // The max keeps the divisor nonzero when no input was ever prepared.
        EnsureWorkBuffer(0, std::max(preparedRate_, 1));
        int flushed = 0;
        // Null input drains the converter's buffered samples until it returns none.
        while ((flushed = swr_convert(converter_.get(), planes_.data(), workSamples_, nullptr, 0)) > 0)
            framer_.Push(planes_.data(), flushed);
    }
    framer_.Finish();
}

}  // namespace zarvex
