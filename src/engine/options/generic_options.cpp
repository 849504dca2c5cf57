/*
 * Keeps template contexts that absorb generic name=value options: one codec context per media type
 * in kCodecTypes, a container context and a scaler context. It also keeps dictionaries of private
 * options for encoders and for muxers. Set tries the places in a fixed order and records the name
 * of each option it sets. CopyCodecOptions and CopyFormatOptions later replay only those recorded
 * names onto real contexts, filtered by a flag mask, and the Apply*PrivateOptions calls push the
 * dictionaries into an encoder's or muxer's private data. The scaler template starts with a 16x16
 * source and destination and bicubic flags, which ScalerFlags reports until an option changes
 * them.
 */
#include "engine/options/generic_options.h"

#include <algorithm>
#include <stdexcept>

#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ff_ptr.h"

namespace zarvex {

namespace {

struct TTypeMask {
    AVMediaType Type;
    int Mask;
};

// The codec templates, in the order the setter tries them.
constexpr TTypeMask kCodecTypes[] = {
    {AVMEDIA_TYPE_VIDEO, AV_OPT_FLAG_VIDEO_PARAM},
    {AVMEDIA_TYPE_AUDIO, AV_OPT_FLAG_AUDIO_PARAM},
    {AVMEDIA_TYPE_DATA, 0},
    {AVMEDIA_TYPE_SUBTITLE, AV_OPT_FLAG_SUBTITLE_PARAM},
    {AVMEDIA_TYPE_ATTACHMENT, 0},
};

// Options whose flags grew since the option vocabulary was settled: "b" is the video bit rate
// ("ab" is the audio one), so it must neither be set on nor copied to audio contexts.
struct TFlagOverride {
    const char* Name;
    // Flag bits cleared from the option's own flags before any mask test.
    int Removed;
};
constexpr TFlagOverride kFlagOverrides[] = {{"b", AV_OPT_FLAG_AUDIO_PARAM}};

// If an option named "b" carries the audio flag, it is cleared here, so Matches fails for the
// audio mask and "b" is neither set on nor copied to audio contexts.
int EffectiveFlags(const AVOption* option) {
    int flags = option->flags;
    for (const TFlagOverride& item : kFlagOverrides) {
        if (std::string_view(option->name) == item.Name) flags &= ~item.Removed;
    }
    return flags;
}

bool Matches(const AVOption* option, int mask) {
    // A null option never matches. A mask of 0 matches any option found, which is how the data and
    // attachment templates take everything the video template knows.
    return option && (EffectiveFlags(option) & mask) == mask;
}

// Prefix letters that address one codec template: "ab" and "vb" set "b", "abt" sets "bt".
struct TPrefix {
    char Letter;
    AVMediaType Type;
};
constexpr TPrefix kPrefixes[] = {
    {'a', AVMEDIA_TYPE_AUDIO}, {'v', AVMEDIA_TYPE_VIDEO}, {'s', AVMEDIA_TYPE_SUBTITLE}};

// Copies only names recorded by Set, reading each as text from the source and writing it to the
// target. Names the source lacks, that fail the mask or that cannot be read are skipped, and a
// failed write is ignored.
void CopyMatching(void* target, void* source, const std::vector<std::string>& names, int mask) {
    for (const std::string& name : names) {
        if (!Matches(av_opt_find(source, name.c_str(), nullptr, 0, 0), mask)) continue;
        std::uint8_t* raw = nullptr;
        if (av_opt_get(source, name.c_str(), 0, &raw) < 0 || !raw) continue;
        // Takes ownership of the buffer av_opt_get allocated, so it is freed at the end of each
        // iteration.
        const AVTextPtr text(raw);
        av_opt_set(target, name.c_str(), reinterpret_cast<const char*>(text.get()), 0);
    }
}

std::int64_t IntOption(void* context, const char* name) {
    // Starts at 0, so an option that cannot be read counts as 0.
    std::int64_t value = 0;
    av_opt_get_int(context, name, 0, &value);
    return value;
}

}  // namespace

TGenericOptions::TGenericOptions() : format_(avformat_alloc_context()), scaler_(sws_alloc_context()) {
    // If a later allocation throws, the templates already built and the format and scaler members
    // are freed by their own destructors.
    for (const TTypeMask& item : kCodecTypes) {
        AVCodecContextPtr codec(avcodec_alloc_context3(nullptr));
        if (!codec) throw std::bad_alloc();
        codec->codec_type = item.Type;
        codecs_[item.Type] = std::move(codec);
    }
    if (!format_ || !scaler_) throw std::bad_alloc();
    av_opt_set_int(scaler_.get(), "srcw", 16, 0);
    av_opt_set_int(scaler_.get(), "srch", 16, 0);
    av_opt_set_int(scaler_.get(), "dstw", 16, 0);
    av_opt_set_int(scaler_.get(), "dsth", 16, 0);
    av_opt_set_int(scaler_.get(), "sws_flags", SWS_BICUBIC, 0);
}

AVCodecContext* TGenericOptions::CodecTemplate(AVMediaType type) const {
    // AVMEDIA_TYPE_UNKNOWN (-1) and out-of-range values give nullptr instead of indexing past the
    // array.
    if (type < 0 || type >= AVMEDIA_TYPE_NB) return nullptr;
    return codecs_[type].get();
}

int TGenericOptions::ScalerFlags() const {
    return static_cast<int>(IntOption(scaler_.get(), "sws_flags"));
}

const AVDictionary* TGenericOptions::EncoderPrivateOptions(AVMediaType type) const {
    if (type < 0 || type >= AVMEDIA_TYPE_NB) return nullptr;
    return encoderPrivate_[type].get();
}

// Search order: the codec templates by media type (the video template's option decides which
// types match), the container template, the scaler template, the private classes of the named
// encoders and muxer, the "a"/"v"/"s" prefix on one codec template, and last every encoder's and
// muxer's private class (the one that will be used may not be named yet).
bool TGenericOptions::Set(std::string_view nameText, std::string_view valueText,
                          const TPrivateOwnerNames& owners) {
    // Trimmed copies give the NUL-terminated strings the libav calls need; an empty name or value
    // after trimming is refused without any log entry.
    const std::string name(TrimBlanks(nameText));
    const std::string value(TrimBlanks(valueText));
    if (name.empty() || value.empty()) return false;

    // Each later step runs only while the result is NotFound, so a value rejected at one step is
    // never tried at a later one.
    TResult result = SetOnCodecTemplates(name.c_str(), value.c_str());
    if (result == TResult::NotFound) result = SetOnContext(format_.get(), name.c_str(), value.c_str());
    if (result == TResult::NotFound) result = SetOnContext(scaler_.get(), name.c_str(), value.c_str());
    if (result == TResult::NotFound) {
        result = SetPrivate(FindNamedPrivateOwner(owners, name.c_str(), value.c_str()), name.c_str(),
                            value.c_str());
    }
    if (result == TResult::NotFound && name.size() > 1) {
        // Example: "ab", found nowhere under its own name, sets "b" on the audio template only.
        // Every prefix is checked, but at most one can match the first letter.
        for (const TPrefix& prefix : kPrefixes) {
            if (name.front() != prefix.Letter) continue;
            result = SetOnContext(codecs_[prefix.Type].get(), name.c_str() + 1, value.c_str());
        }
    }
    if (result == TResult::NotFound) {
        result = SetPrivate(FindAnyPrivateOwner(name.c_str(), value.c_str()), name.c_str(), value.c_str());
    }

    if (result == TResult::Rejected) {
        TFFLogger::Instance().LogFmt(this, llError, "Invalid value \"%s\" for option \"%s\"", value.c_str(),
                                     name.c_str());
    }
    // NotFound returns false silently; only Rejected is logged.
    if (result != TResult::Set) return false;

    // Checked after every successful set: once video "debug" or container "fdebug" is nonzero, the
    // process-wide log level is raised to debug.
    if (IntOption(codecs_[AVMEDIA_TYPE_VIDEO].get(), "debug") != 0 ||
        IntOption(format_.get(), "fdebug") != 0) {
        TFFLogger::Instance().SetLogLevel(llDebug);
    }
    return true;
}

TGenericOptions::TResult TGenericOptions::SetOnCodecTemplates(const char* name, const char* value) {
    // The name is looked up on the video template only; that option's flags decide which templates
    // receive the value.
    const AVOption* option = av_opt_find(codecs_[AVMEDIA_TYPE_VIDEO].get(), name, nullptr, 0, 0);
    if (!option) return TResult::NotFound;
    TResult result = TResult::NotFound;
    for (const TTypeMask& item : kCodecTypes) {
        if (!Matches(option, item.Mask)) continue;
        // A refusal by any template returns Rejected at once, leaving the earlier templates
        // already set and the name not remembered.
        if (av_opt_set(codecs_[item.Type].get(), name, value, 0) < 0) return TResult::Rejected;
        result = TResult::Set;
    }
    // The name stored is the one av_opt_find reports, not the text the caller gave.
    if (result == TResult::Set) Remember(option->name);
    return result;
}

TGenericOptions::TResult TGenericOptions::SetOnContext(void* context, const char* name, const char* value) {
    const AVOption* option = av_opt_find(context, name, nullptr, 0, 0);
    if (!option) return TResult::NotFound;
    if (av_opt_set(context, name, value, 0) < 0) return TResult::Rejected;
    Remember(option->name);
    return TResult::Set;
}

TGenericOptions::TResult TGenericOptions::SetPrivate(const TPrivateOwner& owner, const char* name,
                                                     const char* value) {
    // Found but not accepted means the owner knows the name but refused the value.
    if (!owner.Found) return TResult::NotFound;
    if (!owner.Accepted) return TResult::Rejected;
    // Muxer options go into one shared dictionary; encoder options go into the dictionary for the
    // owner's media type.
    SetDictionaryEntry(owner.Muxer ? muxerPrivate_ : encoderPrivate_[owner.Type], name, value);
    return TResult::Set;
}

void TGenericOptions::Remember(const char* name) {
    // A linear search keeps each name once, in the order first set, so CopyMatching copies each
    // option once with the template's latest value.
    if (std::find(setNames_.begin(), setNames_.end(), name) == setNames_.end()) setNames_.emplace_back(name);
}

void TGenericOptions::CopyCodecOptions(AVCodecContext* target, AVMediaType type, int mask) const {
    AVCodecContext* source = CodecTemplate(type);
    if (target && source) CopyMatching(target, source, setNames_, mask);
}

void TGenericOptions::CopyFormatOptions(AVFormatContext* target, int mask) const {
    if (target) CopyMatching(target, format_.get(), setNames_, mask);
}

void TGenericOptions::ApplyEncoderPrivateOptions(AVCodecContext* encoder) const {
    // The encoder's codec_type picks the dictionary, so options set for one media type reach only
    // encoders of that type.
    if (encoder) ApplyPrivateDictionary(encoder->priv_data, EncoderPrivateOptions(encoder->codec_type));
}

void TGenericOptions::ApplyMuxerPrivateOptions(AVFormatContext* output) const {
    if (output) ApplyPrivateDictionary(output->priv_data, muxerPrivate_.get());
}

}  // namespace zarvex
