/*
 * Applies a recording target as a fixed sequence of option calls taken from the kTargets table.
 * The norm comes from normText when it names one. Otherwise it is detected from the task's frame
 * rate, then from the inputs' video frame rates, then from defaultNorm. ApplyTarget sends codec,
 * format, size, pixel format and rate through TTaskOptions::Apply, and sends the GOP and the
 * table's other settings through the generic setter, warning on each refusal. It then writes
 * sample rate, channels and mux preload straight into the option state and sets a default aspect.
 */
#include "engine/options/targets.h"

#include <cmath>
#include <span>
#include <string_view>

#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

enum class TNorm { Pal, Ntsc, Film };

// A setting made through the generic option setter.
struct TSetting {
    std::string_view Name;
    std::string_view Value;
};

struct TTarget {
    std::string_view Name;
    std::string_view Format;
    std::string_view VideoCodec;  // empty: unchanged
    std::string_view AudioCodec;
    std::string_view SizePal;
    std::string_view SizeNtsc;        // NTSC and FILM
    std::string_view PixelFormatPal;  // empty: unchanged
    std::string_view PixelFormatNtsc;
    // When true, ApplyTarget sets "g" to 15 for PAL and 18 for NTSC and FILM.
    bool SetsGop;
    // Applied in array order through the generic setter, after the GOP.
    std::span<const TSetting> Settings;
    // Always written to SampleRate, replacing any earlier value.
    int SampleRate;
    int Channels;  // 0: unchanged
    // Raises a mono channel count to stereo; it is checked after Channels is applied.
    bool MonoToStereo;
    double MuxPreload;        // negative: unchanged
    std::string_view Aspect;  // assumed when none is set
};

constexpr TSetting kVcdSettings[] = {
    {"b", "1150000"}, {"maxrate", "1150000"}, {"minrate", "1150000"}, {"bufsize", "327680"},
    {"ab", "224000"}, {"packetsize", "2324"}, {"muxrate", "1411200"},
};
constexpr TSetting kSvcdSettings[] = {
    {"b", "2040000"},          {"maxrate", "2516000"}, {"minrate", "0"},       {"bufsize", "1835008"},
    {"flags", "+scan_offset"}, {"ab", "224000"},       {"packetsize", "2324"},
};
constexpr TSetting kDvdSettings[] = {
    {"b", "6000000"},       {"maxrate", "9000000"},  {"minrate", "0"}, {"bufsize", "1835008"},
    {"packetsize", "2048"}, {"muxrate", "10080000"}, {"ab", "448000"},
};

// The VCD mux preload: (36000 + 3 * 1200) / 90000 seconds.
constexpr double kVcdMuxPreload = 0.44;

// dv and dv50 both pass "dv" to "f" and differ only in pixel formats; neither sets codecs, GOP,
// settings or a default aspect.
constexpr TTarget kTargets[] = {
    {"vcd", "vcd", "mpeg1video", "mp2", "352x288", "352x240", "", "", true, kVcdSettings, 44100, 2, false,
     kVcdMuxPreload, "4:3"},
    {"svcd", "svcd", "mpeg2video", "mp2", "480x576", "480x480", "", "", true, kSvcdSettings, 44100, 0, true,
     -1, "4:3"},
    {"dvd", "dvd", "mpeg2video", "ac3", "720x576", "720x480", "", "", true, kDvdSettings, 48000, 0, true, -1,
     "16:9"},
    {"dv", "dv", "", "", "720x576", "720x480", "yuv420p", "yuv411p", false, {}, 48000, 2, false, -1, ""},
    {"dv50", "dv", "", "", "720x576", "720x480", "yuv422p", "yuv422p", false, {}, 48000, 2, false, -1, ""},
};

// Exact, case-sensitive match on the target name.
const TTarget* FindTarget(std::string_view name) {
    for (const TTarget& target : kTargets) {
        if (target.Name == name) return &target;
    }
    return nullptr;
}

// 25 frames per second is PAL, 29.97 and 23.976 are NTSC.
bool NormOfRate(double rate, TNorm& norm) {
    // Rounding to thousandths lets both NTSC rates match: 30000/1001 is about 29.97003 and gives
    // 29970, and 24000/1001 gives 23976. A rate of 30 gives 30000 and matches nothing.
    const long scaled = std::lround(rate * 1000);
    if (scaled == 25000) {
        norm = TNorm::Pal;
        return true;
    }
    if (scaled == 29970 || scaled == 23976) {
        norm = TNorm::Ntsc;
        return true;
    }
    return false;
}

TNorm DetectNorm(const TTaskOptions& options, const std::string& defaultNorm) {
    const AVRational rate = options.State().FrameRate;
    // A zero denominator is refused before the rate is used at all.
    if (rate.den == 0) throw FFmpegException("frame_rate is invalid.");
    TNorm norm = TNorm::Pal;
    // The task's own rate decides first; input streams are consulted only when it names neither
    // PAL nor NTSC.
    bool found = NormOfRate(av_q2d(rate), norm);
    for (const AVRational& streamRate : options.Host().InputVideoFrameRates()) {
        if (found) break;
        // Streams with a zero denominator are skipped, and the first matching stream ends the
        // search.
        if (streamRate.den != 0) found = NormOfRate(av_q2d(streamRate), norm);
    }
    if (!found) {
        // Any defaultNorm other than "film" or "ntsc", including an empty one, gives PAL.
        norm = EqualsIgnoringCase(defaultNorm, "film")   ? TNorm::Film
               : EqualsIgnoringCase(defaultNorm, "ntsc") ? TNorm::Ntsc
                                                         : TNorm::Pal;
    }
    if (options.State().Verbosity > 0) {
        // FILM is logged as NTSC.
        TFFLogger::Instance().LogFmt(&options, llVerbose, "Assuming %s for target.",
                                     norm == TNorm::Pal ? "PAL" : "NTSC");
    }
    return norm;
}

TNorm NormOf(const TTaskOptions& options, const std::string& norm, const std::string& defaultNorm) {
    if (EqualsIgnoringCase(norm, "pal")) return TNorm::Pal;
    if (EqualsIgnoringCase(norm, "ntsc")) return TNorm::Ntsc;
    if (EqualsIgnoringCase(norm, "film")) return TNorm::Film;
    // Detection yields Film only through defaultNorm, since NormOfRate maps 23.976 to NTSC.
    return DetectNorm(options, defaultNorm);
}

std::string_view FrameRateOf(TNorm norm) {
    switch (norm) {
        case TNorm::Pal:
            return "25";
        case TNorm::Ntsc:
            return "30000/1001";
        case TNorm::Film:
            break;
    }
    // Film leaves the switch and gets 24000/1001.
    return "24000/1001";
}

// A setting the libraries refuse must not vanish without a word.
void SetGeneric(TTaskOptions& options, const TTarget& target, std::string_view name, std::string_view value) {
    if (options.SetGeneric(std::string(name), std::string(value))) return;
    TFFLogger::Instance().LogFmt(&options, llWarning, "Target %s: option \"%s\" = \"%s\" was not applied",
                                 std::string(target.Name).c_str(), std::string(name).c_str(),
                                 std::string(value).c_str());
}

}  // namespace

void ApplyTarget(TTaskOptions& options, const std::string& targetName, const std::string& normText,
                 const std::string& defaultNorm) {
    const TTarget* target = FindTarget(targetName);
    if (!target) throw FFmpegException("Unknown target type");
    const TNorm norm = NormOf(options, normText, defaultNorm);
    // pal is false for Film, so Film uses the NTSC size, NTSC pixel format and a GOP of 18.
    const bool pal = norm == TNorm::Pal;

    if (!target->VideoCodec.empty()) options.Apply("vcodec", std::string(target->VideoCodec));
    if (!target->AudioCodec.empty()) options.Apply("acodec", std::string(target->AudioCodec));
    options.Apply("f", std::string(target->Format));
    // The size before the rate.
    options.Apply("s", std::string(pal ? target->SizePal : target->SizeNtsc));
    if (!target->PixelFormatPal.empty()) {
        options.Apply("pix_fmt", std::string(pal ? target->PixelFormatPal : target->PixelFormatNtsc));
    }
    options.Apply("r", std::string(FrameRateOf(norm)));
    if (target->SetsGop) SetGeneric(options, *target, "g", pal ? "15" : "18");
    for (const TSetting& setting : target->Settings)
        SetGeneric(options, *target, setting.Name, setting.Value);

    TOptionState& state = options.State();
    state.SampleRate = target->SampleRate;
    if (target->Channels > 0) state.Channels = target->Channels;
    // This runs after the fixed count: vcd always forces 2 channels, while svcd and dvd turn a
    // mono request into stereo.
    if (target->MonoToStereo && state.Channels == 1) state.Channels = 2;
    if (target->MuxPreload >= 0) state.MuxPreload = target->MuxPreload;
    // A FrameAspectRatio of 0 means no aspect was set; an aspect set earlier is kept.
    if (!target->Aspect.empty() && state.FrameAspectRatio == 0) {
        TFFLogger::Instance().LogFmt(&options, llInfo, "Assuming %s for aspect ratio",
                                     std::string(target->Aspect).c_str());
        options.Apply("aspect", std::string(target->Aspect));
    }
}

}  // namespace zarvex
