/*
 * Decides which encoder's or muxer's private class should hold an option by trying the value on
 * scratch objects, and later copies kept options onto real private data. FindNamedPrivateOwner
 * checks the video, audio and subtitle encoders named so far, then the named muxer.
 * FindAnyPrivateOwner walks every registered encoder, then every muxer. Each candidate whose class
 * has the option goes through Consider, which marks Found and lets the first acceptance fix the
 * result. ApplyPrivateDictionary sets only the entries that a private object's class knows.
 */
#include "engine/options/private_options.h"

#include "engine/services/ff_logger.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {

namespace {

// A codec context of the encoder: its private data holds the encoder's defaults.
bool EncoderAccepts(const AVCodec* encoder, const char* name, const char* value) {
    // A scratch context per check keeps the real contexts untouched; an encoder without private
    // data counts as refusing.
    AVCodecContextPtr scratch(avcodec_alloc_context3(encoder));
    return scratch && scratch->priv_data && av_opt_set(scratch->priv_data, name, value, 0) >= 0;
}

bool MuxerAccepts(const AVOutputFormat* muxer, const char* name, const char* value) {
    AVFormatContext* raw = nullptr;
    // A failed allocation counts as a refusal.
    if (avformat_alloc_output_context2(&raw, muxer, nullptr, nullptr) < 0) return false;
    // Never opened: the output deleter only frees it.
    AVFormatOutputPtr scratch(raw);
    return scratch->priv_data && av_opt_set(scratch->priv_data, name, value, 0) >= 0;
}

// Records a candidate; the first one that accepts the value wins.
void Consider(TPrivateOwner& owner, bool accepted, AVMediaType type, bool muxer) {
    // After the first acceptance later candidates change nothing, so the order of calls sets
    // priority.
    if (owner.Accepted) return;
    // Found without Accepted tells callers that some class knows the name but none took the value.
    owner.Found = true;
    if (!accepted) return;
    owner.Accepted = true;
    owner.Type = type;
    owner.Muxer = muxer;
}

void ConsiderEncoder(TPrivateOwner& owner, const std::string& encoderName, const char* name,
                     const char* value) {
    if (encoderName.empty() || owner.Accepted) return;
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName.c_str());
    // Unknown encoder names and classes without the option are no candidates and leave Found
    // unset.
    if (!encoder || !ClassHasOption(encoder->priv_class, name)) return;
    Consider(owner, EncoderAccepts(encoder, name, value), encoder->type, false);
}

}  // namespace

bool ClassHasOption(const AVClass* avClass, const char* name) {
    // AV_OPT_SEARCH_FAKE_OBJ lets av_opt_find search the class itself, passed by address, without
    // an allocated object.
    return avClass && av_opt_find(&avClass, name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
}

TPrivateOwner FindNamedPrivateOwner(const TPrivateOwnerNames& names, const char* name, const char* value) {
    TPrivateOwner owner;
    ConsiderEncoder(owner, names.VideoEncoder, name, value);
    ConsiderEncoder(owner, names.AudioEncoder, name, value);
    ConsiderEncoder(owner, names.SubtitleEncoder, name, value);
    // The muxer comes last, so an encoder that accepts the option keeps it even when the muxer has
    // it too.
    if (!owner.Accepted && !names.Muxer.empty()) {
        const AVOutputFormat* muxer = av_guess_format(names.Muxer.c_str(), nullptr, nullptr);
        if (muxer && ClassHasOption(muxer->priv_class, name)) {
            Consider(owner, MuxerAccepts(muxer, name, value), AVMEDIA_TYPE_UNKNOWN, true);
        }
    }
    return owner;
}

TPrivateOwner FindAnyPrivateOwner(const char* name, const char* value) {
    TPrivateOwner owner;
    void* state = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&state)) {
        if (!av_codec_is_encoder(codec) || !ClassHasOption(codec->priv_class, name)) continue;
        Consider(owner, EncoderAccepts(codec, name, value), codec->type, false);
        // Stops at the first encoder that accepts, in libavcodec's iteration order.
        if (owner.Accepted) return owner;
    }
    // The iterator state is reset for the muxer walk, which runs only when no encoder accepted.
    state = nullptr;
    while (const AVOutputFormat* muxer = av_muxer_iterate(&state)) {
        if (!ClassHasOption(muxer->priv_class, name)) continue;
        Consider(owner, MuxerAccepts(muxer, name, value), AVMEDIA_TYPE_UNKNOWN, true);
        if (owner.Accepted) return owner;
    }
    return owner;
}

void ApplyPrivateDictionary(void* privData, const AVDictionary* options) {
    if (!privData) return;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX visits every entry in turn.
    while ((entry = av_dict_get(options, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        // Entries for other classes are skipped silently; only a rejected value of a known option
        // is logged.
        if (!av_opt_find(privData, entry->key, nullptr, 0, 0)) continue;
        if (av_opt_set(privData, entry->key, entry->value, 0) < 0) {
            TFFLogger::Instance().LogFmt(nullptr, llWarning, "Invalid value \"%s\" for option \"%s\"",
                                         entry->value, entry->key);
        }
    }
}

void SetDictionaryEntry(AVDictionaryPtr& dictionary, const char* key, const char* value) {
    // av_dict_set can replace the dictionary pointer, allocating it when null, so ownership is
    // released to it and taken back afterwards.
    AVDictionary* raw = dictionary.release();
    av_dict_set(&raw, key, value, 0);
    dictionary.reset(raw);
}

}  // namespace zarvex
