/*
 * Implements TTaskOptions, which owns one task's option state, generic option contexts and hook
 * chain. It routes named options to the option table, to presets, to targets or to the generic
 * setter. Apply tries the table first and falls back to SetGeneric. SetGeneric translates legacy
 * lines and passes each resulting pair to the generic contexts, together with the codec and format
 * names now in the state. PrepareEncoder, PrepareOutput and InputFormatOptions then copy the
 * stored options onto newly allocated encoder, output and demuxer contexts.
 */
#include "engine/options/task_options.h"

#include "engine/options/option_table.h"
#include "engine/options/presets.h"
#include "engine/options/private_options.h"
#include "engine/options/targets.h"

namespace zarvex {

namespace {

// The task with no files that a missing host stands for.
IOptionHost& NoHost() {
    // A function-local static shared by every TTaskOptions without a host, constructed on first
    // use.
    static IOptionHost host;
    return host;
}

// Media types other than video, audio and subtitle get AV_OPT_FLAG_ENCODING_PARAM alone.
int EncoderMask(AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            return kVideoEncoderMask;
        case AVMEDIA_TYPE_AUDIO:
            return kAudioEncoderMask;
        case AVMEDIA_TYPE_SUBTITLE:
            return kSubtitleEncoderMask;
        default:
            return AV_OPT_FLAG_ENCODING_PARAM;
    }
}

}  // namespace

TTaskOptions::TTaskOptions(IOptionHost* host) : host_(host), generic_(std::make_unique<TGenericOptions>()) {}

TTaskOptions::~TTaskOptions() = default;

void TTaskOptions::Reset() {
    // The host is kept; only the state, the generic contexts and the hooks return to their
    // defaults.
    state_ = TOptionState{};
    generic_ = std::make_unique<TGenericOptions>();
    hooks_.Clear();
}

void TTaskOptions::SetHost(IOptionHost* host) {
    host_ = host;
}

IOptionHost& TTaskOptions::Host() const {
    return host_ ? *host_ : NoHost();
}

void TTaskOptions::Apply(const std::string& name, const std::string& value) {
    if (!ApplyTableOption(*this, name, value)) SetGeneric(name, value);
}

bool TTaskOptions::SetGeneric(const std::string& name, const std::string& value, TOptionPair* failed) {
    // Owner names are read from the state at call time, so private options are matched against the
    // codecs and format chosen before this option.
    const TPrivateOwnerNames owners = PrivateOwners();
    // One line may become several pairs, set in order; the first refusal stops the rest and leaves
    // earlier pairs applied.
    for (TOptionPair& pair : TranslateLegacyOption(name, value, owners.VideoEncoder)) {
        if (generic_->Set(pair.Name, pair.Value, owners)) continue;
        if (failed) *failed = std::move(pair);
        return false;
    }
    return true;
}

void TTaskOptions::ApplyPreset(const std::string& kind, const std::string& name) {
    zarvex::ApplyPreset(*this, kind, name);
}

void TTaskOptions::ApplyTarget(const std::string& target, const std::string& norm,
                               const std::string& defaultNorm) {
    zarvex::ApplyTarget(*this, target, norm, defaultNorm);
}

TPrivateOwnerNames TTaskOptions::PrivateOwners() const {
    return {state_.VideoCodecName, state_.AudioCodecName, state_.SubtitleCodecName, state_.FormatName};
}

void TTaskOptions::PrepareEncoder(AVCodecContext* encoder) const {
    if (!encoder) return;
    // The context's codec_type selects both the mask and the media type whose stored options are
    // copied.
    generic_->CopyCodecOptions(encoder, encoder->codec_type, EncoderMask(encoder->codec_type));
    generic_->ApplyEncoderPrivateOptions(encoder);
}

void TTaskOptions::PrepareOutput(AVFormatContext* output) const {
    if (!output) return;
    generic_->CopyFormatOptions(output, kOutputContainerMask);
    const AVClass* muxerClass = output->oformat ? output->oformat->priv_class : nullptr;
    // MuxPreload is in seconds and the muxer takes microseconds: 0.44 becomes 440000, with any
    // fraction truncated by the cast.
    if (output->priv_data && ClassHasOption(muxerClass, "preload")) {
        av_opt_set_int(output->priv_data, "preload", static_cast<std::int64_t>(state_.MuxPreload * 1000000),
                       0);
    }
    // A negative LoopOutput leaves the muxer's own default.
    if (output->priv_data && state_.LoopOutput >= 0 && ClassHasOption(muxerClass, "loop")) {
        av_opt_set_int(output->priv_data, "loop", state_.LoopOutput, 0);
    }
    generic_->ApplyMuxerPrivateOptions(output);
}

AVDictionaryPtr TTaskOptions::InputFormatOptions(const AVInputFormat* format) const {
    AVDictionaryPtr options;
    // "loop" is added only when the demuxer's class has it; otherwise the returned pointer stays
    // empty.
    if (state_.LoopInput && format && ClassHasOption(format->priv_class, "loop")) {
        SetDictionaryEntry(options, "loop", "1");
    }
    return options;
}

}  // namespace zarvex
