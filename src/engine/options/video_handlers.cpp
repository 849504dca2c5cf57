// Handlers of the video options.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/options/option_handlers.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace zarvex {

namespace {

// Crop bands: the band, the frame dimension it takes from, and the names for messages.
struct TCropBand {
    std::string_view Option;
    int TOptionState::*Band;
    bool Vertical;
    const char* Label;
};
constexpr TCropBand kCropBands[] = {
    {"croptop", &TOptionState::CropTop, true, "CropTop"},
    {"cropbottom", &TOptionState::CropBottom, true, "CropBottom"},
    {"cropleft", &TOptionState::CropLeft, false, "CropLeft"},
    {"cropright", &TOptionState::CropRight, false, "CropRight"},
};

// An integer or number, or 0 when the text is none.
int IntegerOrZero(std::string_view text) {
    try {
        return ParseInteger(text);
    } catch (const FFmpegException&) {
        return 0;
    }
}

double FloatOrZero(std::string_view text) {
    try {
        return ParseFloat(text);
    } catch (const FFmpegException&) {
        return 0;
    }
}

void LogPixelFormats(const TTaskOptions& options) {
    TFFLogger& logger = TFFLogger::Instance();
    logger.Log(&options, llInfo, "Pixel formats: name, components, bits per pixel");
    for (const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_next(nullptr); descriptor;
         descriptor = av_pix_fmt_desc_next(descriptor)) {
        logger.LogFmt(&options, llInfo, "%-16s %2d %3d", descriptor->name, descriptor->nb_components,
                      av_get_bits_per_pixel(descriptor));
    }
}

}  // namespace

// "b" and "vb" set the video template's bit rate, "ab" the audio one's; the libraries take bits
// per second, and a value that looks like kbit/s earns a warning.
void SetBitRate(TTaskOptions& options, const std::string& name, const std::string& value) {
    if (!options.SetGeneric(name, value)) return;
    const AVMediaType type = name == "ab" ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO;
    std::int64_t bitRate = 0;
    av_opt_get_int(options.Generic().CodecTemplate(type), "b", 0, &bitRate);
    if (bitRate < 1000) {
        TFFLogger::Instance().Log(
            &options, llWarning,
            "WARNING: The bitrate parameter is set too low. It takes bits/s as argument, not kbits/s");
    }
}

void SetFrameRate(TTaskOptions& options, const std::string&, const std::string& value) {
    AVRational rate{0, 0};
    if (av_parse_video_rate(&rate, value.c_str()) < 0) throw FFmpegException("Incorrect frame rate");
    options.State().FrameRate = rate;
}

void SetFrameSize(TTaskOptions& options, const std::string&, const std::string& value) {
    int width = 0;
    int height = 0;
    if (av_parse_video_size(&width, &height, value.c_str()) < 0)
        throw FFmpegException("Incorrect frame size");
    options.State().FrameWidth = width;
    options.State().FrameHeight = height;
}

// "w:h" or a number. Anything that does not give a positive ratio is refused: a zero or
// negative aspect would reach the encoder as a broken sample aspect ratio.
void SetAspect(TTaskOptions& options, const std::string&, const std::string& value) {
    double aspect = 0;
    const std::size_t colon = value.find(':');
    if (colon != std::string::npos) {
        const int width = IntegerOrZero(std::string_view(value).substr(0, colon));
        const int height = IntegerOrZero(std::string_view(value).substr(colon + 1));
        if (height > 0) aspect = static_cast<double>(width) / height;
    } else {
        aspect = FloatOrZero(value);
    }
    if (!(aspect > 0) || !std::isfinite(aspect))
        throw FFmpegException("Incorrect aspect ratio specification.");
    options.State().FrameAspectRatio = aspect;
}

void SetPixelFormat(TTaskOptions& options, const std::string&, const std::string& value) {
    if (value == "list") {
        LogPixelFormats(options);
        return;
    }
    const AVPixelFormat format = av_get_pix_fmt(value.c_str());
    if (format == AV_PIX_FMT_NONE) throw FFmpegException("Unknown pixel format requested: " + value);
    options.State().PixelFormat = format;
}

// Legacy crop: the band is taken off the current frame size (the input's unless "s" changed
// it), so crop options come after the input is opened and before "s".
void SetCrop(TTaskOptions& options, const std::string& name, const std::string& value) {
    const int band = ParseInteger(value);
    if (band <= 0) return;
    TOptionState& state = options.State();
    for (const TCropBand& crop : kCropBands) {
        if (crop.Option != name) continue;
        int& size = crop.Vertical ? state.FrameHeight : state.FrameWidth;
        if (band >= size) {
            throw FFmpegException(crop.Vertical
                                      ? "Vertical crop dimensions are outside the range of the original "
                                        "image.\nRemember to crop first and scale second."
                                      : "Horizontal crop dimensions are outside the range of the original "
                                        "image.\nRemember to crop first and scale second.");
        }
        TFFLogger::Instance().LogFmt(&options, llWarning, "%s is deprecated in favor of the crop avfilter",
                                     crop.Label);
        state.*crop.Band = band;
        size -= band;
    }
}

void SetQScale(TTaskOptions& options, const std::string&, const std::string& value) {
    const double scale = ParseFloat(value);
    if (!(scale > 0 && scale <= 255)) throw FFmpegException("qscale must be > 0.0 and <= 255");
    options.State().VideoQScale = scale;
}

void SetPass(TTaskOptions& options, const std::string&, const std::string& value) {
    const int pass = ParseInteger(value);
    if (pass != 1 && pass != 2) throw FFmpegException("pass number can be only 1 or 2");
    options.State().PassNumber = pass;
}

// 64 coefficients separated by ","; each is the integer at the start of its field. A coefficient
// of 0 or less is refused like a missing one: the encoder divides by them.
void SetMatrix(TTaskOptions& options, const std::string& name, const std::string& value) {
    const auto fail = [&value](int index) {
        throw FFmpegException("Syntax error in matrix \"" + value + "\" at coeff " + std::to_string(index));
    };
    TQuantMatrix matrix{};
    const char* field = value.c_str();
    for (int i = 0;; ++i) {
        const long coefficient = std::strtol(field, nullptr, 10);
        if (coefficient <= 0 || coefficient > UINT16_MAX) fail(i);
        matrix[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(coefficient);
        if (i == 63) break;
        field = std::strchr(field, ',');
        if (!field) fail(i);
        ++field;
    }
    (name == "intra_matrix" ? options.State().IntraMatrix : options.State().InterMatrix) = matrix;
}

}  // namespace zarvex
