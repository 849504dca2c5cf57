#include "profiles/job_builder.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/message_box.h"
#include "engine/services/ascii_text.h"
#include "profiles/frame_geometry.h"
#include "profiles/setting_values.h"

namespace zarvex {
namespace {

// Defaults of the "para" keys when neither the settings nor the profile file give a value.
constexpr std::string_view kDefaultVideoSize = "null";
constexpr std::string_view kDefaultVideoBitRate = "512";
constexpr std::string_view kDefaultFrameRate = "29.97";
constexpr std::string_view kDefaultAudioOnlyEncoder = "libfaac";
constexpr std::string_view kDefaultAudioBitRate = "128";
constexpr std::string_view kDefaultSampleRate = "44100";
constexpr std::string_view kDefaultChannel = "2";
// Unchanged volume: a missing key must not turn the sound down to almost nothing.
constexpr std::string_view kDefaultVolume = "256";

constexpr TFrameSize kFallbackFrameSize{320, 240};

struct TDiscTarget {
    std::string_view Format;  // compared in lower case
    TTarget Target;
    TTargetNorm Norm;
    std::string_view WideSize;  // the frame size that makes the disc 16:9; empty: always 4:3
};
constexpr TDiscTarget kDiscTargets[] = {
    {"ntsc-dvd", TTarget::Dvd, TTargetNorm::Ntsc, "720x480"},
    {"pal-dvd", TTarget::Dvd, TTargetNorm::Pal, "720x576"},
    {"ntsc-vcd", TTarget::Vcd, TTargetNorm::Ntsc, ""},
    {"pal-vcd", TTarget::Vcd, TTargetNorm::Pal, ""},
    {"ntsc-svcd", TTarget::Svcd, TTargetNorm::Ntsc, ""},
    {"pal-svcd", TTarget::Svcd, TTargetNorm::Pal, ""},
};

// Video encoder names passed on as they are. Other names that are not below ("mov", "3gp",
// "flv", "wmv3", ...) leave the codec to the container's default.
constexpr std::string_view kPlainVideoCodecs[] = {
    "mpeg4",   "libxvid",  "mpeg1video", "msmpeg4", "msmpeg4v1", "msmpeg4v2", "huffyuv",
    "dvvideo", "rawvideo", "h263p",      "h263",    "rv10",      "rv20",      "ljpeg",
    "mjpeg",   "svq1",     "zlib",       "wmv1",    "wmv2",
};
constexpr std::string_view kDvdVideoCodec = "mpeg2video";
constexpr std::string_view kDvVideoCodec = "dvvideo";
// DV at NTSC's 480 lines is 4:1:1; the encoder refuses the 4:2:0 pictures it would otherwise get.
constexpr int kNtscDvLines = 480;
constexpr std::string_view kNtscDvPixelFormat = "pix_fmt=yuv411p";
constexpr std::string_view kH264Codec = "libx264";

struct TX264Preset {
    std::string_view Format;  // compared in lower case
    std::string_view Preset;
};
constexpr TX264Preset kX264Presets[] = {
    {"psp", "libx264-psp"}, {"ipod", "libx264-ipod"}, {"ps3", "libx264-ps3"}};
constexpr std::string_view kDefaultX264Preset = "libx264-mp4";

// "Format" values (lower case) that name the output container; for any other the extension does.
constexpr std::string_view kNamedContainers[] = {"ipod", "3gp", "3g2", "avi",    "psp",
                                                 "mov",  "vcd", "flv", "mpegts", "vob"};

// Today's name of the AMR-NB encoder.
constexpr std::string_view kOldAmrEncoder = "libamr_nb";
constexpr std::string_view kAmrEncoder = "libopencore_amrnb";

template <typename Range>
bool Contains(const Range& range, std::string_view text) {
    return std::find(std::begin(range), std::end(range), text) != std::end(range);
}

std::string Choice(const std::optional<std::string>& choice, std::string_view fallback) {
    return choice ? *choice : std::string(fallback);
}

std::string SizeText(TFrameSize size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

std::string AspectText(TFrameSize size) {
    return std::to_string(size.Width) + ":" + std::to_string(size.Height);
}

void ApplyDiscTarget(const TProfileChoices& choices, TOutputOptions& out) {
    const std::string format = AsciiLowerCase(choices.Format);
    for (const TDiscTarget& disc : kDiscTargets) {
        if (format != disc.Format) continue;
        out.Target = disc.Target;
        out.TargetNorm = disc.Norm;
        const bool wide =
            !disc.WideSize.empty() && Choice(choices.VideoSize, kDefaultVideoSize) == disc.WideSize;
        out.AspectRatio = wide ? "16:9" : "4:3";
    }
}

void ApplyVideoCodec(const std::string& encoder, const std::string& format, TOutputOptions& out) {
    if (Contains(kPlainVideoCodecs, encoder)) {
        out.VideoCodec = encoder;
    } else if (encoder == kDvdVideoCodec) {
        out.VideoCodec = encoder;
        // MPEG-2 makes a DVD unless the profile names its disc: an SVCD stays an SVCD. The norm
        // stays as the disc target left it.
        if (out.Target == TTarget::None) out.Target = TTarget::Dvd;
    } else if (encoder == kH264Codec) {
        out.VideoCodec = encoder;
        out.VideoPreset = kDefaultX264Preset;
        for (const TX264Preset& preset : kX264Presets)
            if (AsciiLowerCase(format) == preset.Format) out.VideoPreset = preset.Preset;
    }
}

// "ab", "ar", "ac" and "vol" of both kinds of job.
void ApplyAudioBitRate(const TProfileChoices& choices, TOutputOptions& out) {
    const std::string bitRate = Choice(choices.AudioBitRate, kDefaultAudioBitRate);
    if (bitRate == AsSource) return;
    if (const std::optional<int> bits = KbitTextToBits(bitRate)) out.AudioBitrate = *bits;
}

// Channels and sample rate: not "as source", whole, and when positiveOnly above 0.
void ApplyWholeAudioSetting(const std::optional<std::string>& choice, std::string_view fallback,
                            bool positiveOnly, int& field) {
    const std::string text = Choice(choice, fallback);
    if (text == AsSource) return;
    const std::optional<int> value = WholeValue(text);
    if (value && (!positiveOnly || *value > 0)) field = *value;
}

void ApplyVolume(const TProfileChoices& choices, TOutputOptions& out) {
    if (const std::optional<int> scale = VolumeScale(Choice(choices.Volume, kDefaultVolume)))
        out.AudioVolume = *scale;
}

std::string AudioEncoder(const std::optional<std::string>& choice, std::string_view fallback) {
    std::string codec = Choice(choice, fallback);
    if (codec == kOldAmrEncoder) codec = kAmrEncoder;
    return codec;
}

void BuildAudioOnly(const TProfileChoices& choices, TJob& job) {
    TOutputOptions& out = job.Output;
    out.AudioCodec = AudioEncoder(choices.AudioEncoder, kDefaultAudioOnlyEncoder);
    ApplyWholeAudioSetting(choices.Channel, kDefaultChannel, true, out.AudioChannels);
    ApplyWholeAudioSetting(choices.SampleRate, kDefaultSampleRate, true, out.AudioSampleRate);
    ApplyAudioBitRate(choices, out);
    ApplyVolume(choices, out);
    job.Input.ExtOptions = "vn=1";
    out.DisableVideo = true;
    out.DisableSubtitle = true;
}

void ApplyVideoBitRate(const TProfileChoices& choices, const TSourceMedia& source, TOutputOptions& out) {
    const std::string text = Choice(choices.VideoBitRate, kDefaultVideoBitRate);
    const std::optional<int> kbit = text == AsSource ? std::nullopt : WholeValue(text);
    if (!kbit)
        out.VideoBitrate = source.VideoBitRate;
    else if (*kbit > 0 && *kbit <= INT_MAX / 1000)
        out.VideoBitrate = *kbit * 1000;
}

void ApplyFrameRate(const TProfileChoices& choices, TOutputOptions& out) {
    const std::string text = Choice(choices.FrameRate, kDefaultFrameRate);
    if (text == AsSource) return;
    if (const std::optional<double> rate = NumericValue(text); rate && *rate > 0) out.FrameRate = text;
}

// The output frame size: the typed size, or the source's; an invalid text asks for 320x240.
TFrameSize TargetFrameSize(const TProfileChoices& choices, TFrameSize source, const TOutputOptions& out,
                           IMessageBox& messages) {
    TTargetSize target = ParseTargetSize(Choice(choices.VideoSize, kDefaultVideoSize), source);
    if (target.Kind == TTargetSize::Invalid) {
        const TMsgResult answer =
            messages.Show("Warning", "Error output Video Size.Use the default size 320x240?",
                          TMsgIcon::Question, TMsgButtons::YesNo);
        target = answer == TMsgResult::Yes ? TTargetSize{TTargetSize::Typed, kFallbackFrameSize}
                                           : TTargetSize{TTargetSize::AsSource, {}};
    }
    if (target.Kind == TTargetSize::AsSource)
        return source.Width > 0 && source.Height > 0 ? EvenFrameSize(source) : source;
    // 320x240 from the question too: the H.263 encoder refuses it.
    return out.VideoCodec == "h263" ? SnapH263Size(target.Size) : EvenFrameSize(target.Size);
}

void SetCrop(const TCropMargins& crop, TOutputOptions& out) {
    out.CropTop = crop.Top;
    out.CropBottom = crop.Bottom;
    out.CropLeft = crop.Left;
    out.CropRight = crop.Right;
}

void Letterbox(TFrameSize source, TFrameSize frame, const TCropMargins& crop, TOutputOptions& out) {
    const TLetterbox box = ComputeLetterbox(source, frame);
    const std::string pad = "pad=" + std::to_string(frame.Width) + ":" + std::to_string(frame.Height) + ":" +
                            std::to_string(box.Left) + ":" + std::to_string(box.Top);
    out.AspectRatio = AspectText(box.Inner);
    if (!crop.Any()) {
        out.FrameSize = SizeText(box.Inner);
        out.VideoFilters = pad;
        return;
    }
    // The crop is written left:top:width:height; the engine reads it so and rewrites it for
    // today's crop filter.
    out.VideoFilters = "crop=" + std::to_string(crop.Left) + ":" + std::to_string(crop.Top) + ":" +
                       std::to_string(source.Width - crop.Left - crop.Right) + ":" +
                       std::to_string(source.Height - crop.Top - crop.Bottom) +
                       ",scale=" + std::to_string(box.Inner.Width) + ":" + std::to_string(box.Inner.Height) +
                       "," + pad;
}

void PanAndScan(TFrameSize source, TFrameSize frame, const TCropMargins& crop, TOutputOptions& out) {
    // The user's crop stays on the axis that pan and scan does not cut.
    if (crop.Any()) SetCrop(crop, out);
    const TPanScan pan = ComputePanScan(source, crop);
    if (pan.Axis == TPanScan::Sides) out.CropLeft = out.CropRight = pan.Amount;
    if (pan.Axis == TPanScan::TopAndBottom) out.CropTop = out.CropBottom = pan.Amount;
    out.FrameSize = SizeText(frame);
    out.AspectRatio = AspectText(frame);
}

void FitPicture(const std::string& zoom, TFrameSize source, TFrameSize frame, const TCropMargins& crop,
                TOutputOptions& out) {
    if (frame.Width <= 0 || frame.Height <= 0) return;
    const bool sourceKnown = source.Width > 0 && source.Height > 0;
    if (zoom == "full") {
        if (crop.Any()) SetCrop(crop, out);
        out.FrameSize = SizeText(frame);
        out.AspectRatio = AspectText(frame);
    } else if (zoom == "lbox" && sourceKnown) {
        Letterbox(source, frame, crop, out);
    } else if (zoom == "pan" && sourceKnown) {
        PanAndScan(source, frame, crop, out);
    } else if (sourceKnown && EvenFrameSize(source) != source) {
        // Any other mode keeps the source's size and shape, as far as the encoders take it.
        out.FrameSize = SizeText(EvenFrameSize(source));
    }
}

void BuildVideo(const TlvFilesRecord& row, const TProfileChoices& choices, const TSourceMedia& source,
                IMessageBox& messages, TOutputOptions& out) {
    ApplyVideoCodec(*choices.VideoEncoder, choices.Format, out);
    if (source.VideoStreams <= 0) {
        out.DisableVideo = true;
    } else {
        ApplyVideoBitRate(choices, source, out);
        ApplyFrameRate(choices, out);
        if (Contains(kNamedContainers, AsciiLowerCase(choices.Format))) out.FileFormat = choices.Format;
        const TFrameSize sourceSize{source.Width, source.Height};
        const TFrameSize frame = TargetFrameSize(choices, sourceSize, out, messages);
        FitPicture(row.ZoomMode, sourceSize, frame,
                   {row.CropTop, row.CropLeft, row.CropBottom, row.CropRight}, out);
        if (out.VideoCodec == kDvVideoCodec && frame.Height == kNtscDvLines)
            out.ExtOptions = kNtscDvPixelFormat;
    }

    out.AudioCodec = AudioEncoder(choices.AudioEncoder, "");
    if (TrimBlanks(out.AudioCodec).empty()) {
        out.AudioCodec.clear();
        out.DisableAudio = true;
    }
    ApplyWholeAudioSetting(choices.Channel, kDefaultChannel, false, out.AudioChannels);
    ApplyVolume(choices, out);
    ApplyWholeAudioSetting(choices.SampleRate, kDefaultSampleRate, true, out.AudioSampleRate);
    ApplyAudioBitRate(choices, out);
}

// The per-frame hook paints colour effects and watermarks; without them it only costs time.
bool NeedsFrameHook(const TlvFilesRecord& row) {
    return row.Brightness != 255 || row.Contrast != 0 || row.Saturation != 255 || row.Exposure != 0 ||
           !row.MarkText.empty() || !row.MarkImage.empty();
}

}  // namespace

TJob BuildJob(const TlvFilesRecord& row, const TProfileChoices& choices, const TSourceMedia& source,
              const std::string& outputFile, IMessageBox& messages) {
    TJob job;
    InitInputOptions(job.Input);
    InitOutputOptions(job.Output);
    job.Input.FileName = row.SourceFile;
    job.Input.FileFormat = source.Container;
    if (row.TrimStart >= 0) job.Input.StartTime = row.TrimStart;
    job.OutputFile = outputFile;
    job.Output.FileName = outputFile;
    job.Output.NewFile = true;  // the name was free when it was made; never write over another's file

    ApplyDiscTarget(choices, job.Output);
    if (TrimBlanks(choices.VideoEncoder.value_or("")).empty())
        BuildAudioOnly(choices, job);
    else
        BuildVideo(row, choices, source, messages, job.Output);

    if (row.TrimEnd > 0) job.Output.RecordingTime = row.TrimEnd;
    job.Output.CustomHook = NeedsFrameHook(row);
    return job;
}

}  // namespace zarvex
