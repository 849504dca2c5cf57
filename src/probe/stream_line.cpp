/*
 * Formats one stream as a single text line, and supplies the rate and seconds formats that the
 * info text also uses. StreamLine appends, in order: the index, the demuxer's stream id, the
 * language, the reduced time base and the library's codec description. It then adds an aspect
 * override, the video rates, the start time and the duration. Both times are converted through a
 * repaired time base.
 */
#include "probe/stream_line.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/services/ff_ptr.h"
#include "engine/services/text_functions.h"
#include "probe/stream_fields.h"

namespace zarvex {

namespace {

// avcodec_string truncates a longer description to this buffer.
constexpr int kCodecTextSize = 256;
// This is the upper bound that av_reduce may use for either term of the reduced display ratio.
constexpr int kMaxAspectTerm = 1024 * 1024;

// The library's one-line description of the codec ("Video: mpeg4 (Simple Profile), yuv420p, ...").
std::string CodecText(const AVCodecParameters* parameters) {
    // avcodec_string needs a codec context, so a temporary one is built from the parameters and
    // freed on return. An allocation or copy failure leaves the description empty.
    const AVCodecContextPtr decoder(avcodec_alloc_context3(nullptr));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), parameters) < 0) return {};
    char text[kCodecTextSize] = {};
    avcodec_string(text, sizeof text, decoder.get(), 0);
    return text;
}

std::string AspectText(const AVStream* stream) {
    const AVRational par = stream->sample_aspect_ratio;
    int num = 0;
    int den = 0;
    // The products are taken in 64 bits so that large sizes cannot overflow. For example, 720x576
    // with 16:15 gives 11520/8640, which reduces to 4:3.
    av_reduce(&num, &den, static_cast<std::int64_t>(stream->codecpar->width) * par.num,
              static_cast<std::int64_t>(stream->codecpar->height) * par.den, kMaxAspectTerm);
    char text[96];
    std::snprintf(text, sizeof text, ", PAR %d:%d DAR %d:%d", par.num, par.den, num, den);
    return text;
}

}  // namespace

std::string RateNumberText(AVRational rate) {
    // A zero term would divide by zero or give no meaningful rate.
    if (rate.num == 0 || rate.den == 0) return {};
    const double value = av_q2d(rate);
    // Rounding to hundredths picks the format. 30000/1001 gives 2997, which has a remainder, so it
    // prints "29.97". 25 gives 2500, which prints "25". 90000 gives 9000000, a whole multiple of
    // 100000, which prints "90k".
    const long long hundredths = std::llround(value * 100);
    char text[64];
    if (hundredths % 100 != 0) {
        std::snprintf(text, sizeof text, "%3.2f", value);
    } else if (hundredths % (100 * 1000) != 0) {
        std::snprintf(text, sizeof text, "%1.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%1.0fk", value / 1000);
    }
    return text;
}

std::string RateText(AVRational rate, const char* label) {
    const std::string number = RateNumberText(rate);
    return number.empty() ? std::string() : ", " + number + " " + label;
}

std::string SecondsText(std::int64_t microseconds) {
    // The sign is printed once and the parts are split from the magnitude, so the fraction is
    // never negative; -21333 gives "-0.021333".
    const std::int64_t magnitude = std::llabs(microseconds);
    char text[64];
    std::snprintf(text, sizeof text, "%s%" PRId64 ".%06" PRId64, microseconds < 0 ? "-" : "",
                  magnitude / AV_TIME_BASE, magnitude % AV_TIME_BASE);
    return text;
}

std::string StreamLine(const AVFormatContext* context, int index) {
    const AVStream* stream = context->streams[index];
    const AVCodecParameters* parameters = stream->codecpar;
    std::string line = "Stream #" + std::to_string(index);
    char text[64];
    // Stream ids are shown only for demuxers that set AVFMT_SHOW_IDS.
    if (context->iformat && (context->iformat->flags & AVFMT_SHOW_IDS)) {
        std::snprintf(text, sizeof text, "[0x%x]", static_cast<unsigned>(stream->id));
        line += text;
    }
    const std::string language = MetadataValue(stream->metadata, "language", "");
    if (!language.empty()) line += "(" + language + ")";
    const AVRational timeBase = stream->time_base;
    // The time base is shown reduced, so 2/50 prints "1/25"; a gcd of 0 happens only for 0/0 and
    // falls back to divisor 1.
    const std::int64_t gcd = av_gcd(timeBase.num, timeBase.den);
    const int divisor = gcd != 0 ? static_cast<int>(gcd) : 1;
    line += ", " + std::to_string(timeBase.num / divisor) + "/" + std::to_string(timeBase.den / divisor);
    line += ": " + CodecText(parameters);

    // The aspect part appears only when the stream's sample aspect is known and differs from the
    // codec's.
    if (stream->sample_aspect_ratio.num != 0 &&
        av_cmp_q(stream->sample_aspect_ratio, parameters->sample_aspect_ratio) != 0) {
        line += AspectText(stream);
    }
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
        line += RateText(stream->avg_frame_rate, "fps");
        line += RateText(stream->r_frame_rate, "tbr");
        // tbn is the inverse time base, so 1/90000 prints "90k tbn".
        line += RateText(av_inv_q(timeBase), "tbn");
        // A decoder made from stream parameters has no time base of its own, so there is no "tbc".
    }
    // The repaired time base is used only for the two conversions; the time base printed above
    // stays raw.
    const AVRational usable = UsableTimeBase(timeBase);
    if (stream->start_time != AV_NOPTS_VALUE) {
        line += ", StartTime: " + SecondsText(av_rescale_q(stream->start_time, usable, AV_TIME_BASE_Q));
    }
    line += ", Duration: ";
    // An unknown duration prints "N/A" rather than a converted AV_NOPTS_VALUE.
    line += stream->duration == AV_NOPTS_VALUE
                ? "N/A"
                : TimeText(av_rescale_q(stream->duration, usable, AV_TIME_BASE_Q));
    return line;
}

}  // namespace zarvex
