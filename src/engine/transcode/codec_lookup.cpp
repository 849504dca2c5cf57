/*
 * Resolves a codec option's name to an encoder or decoder, checking it against the stream's media
 * type and the strictness in force, and raises FFmpegException with a readable text when it cannot
 * be used. Encoder names first pass through the substitute table, and a swap is logged at info
 * level. An experimental codec that is refused gets a text that also names the codec library's
 * default codec for the same id, when that one is not experimental.
 */
#include "engine/transcode/codec_lookup.h"

#include "engine/services/codec_substitutes.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

bool IsExperimental(const AVCodec* codec) {
    // Accepts null so callers can test a lookup result directly; only the capability bit decides.
    return codec && (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL);
}

std::string ExperimentalText(const AVCodec* codec, bool encoder) {
    const std::string kind = encoder ? "encoder" : "decoder";
    std::string text = kind + " '" + codec->name +
                       "' is experimental and might produce bad results.\r\n"
                       "Add '-strict experimental' if you want to use it.";
    // Looks up the library's default codec for the same id; the hint is added only when that codec
    // exists and is not experimental itself.
    const AVCodec* usual = encoder ? avcodec_find_encoder(codec->id) : avcodec_find_decoder(codec->id);
    if (usual && !IsExperimental(usual))
        text += "\r\nOr use the non experimental " + kind + " '" + usual->name + "'.";
    return text;
}

}  // namespace

const AVCodec* FindNamedCodec(const std::string& name, AVMediaType type, bool encoder, int strictness,
                              const void* sender) {
    // An empty name means no codec was asked for, so it is not an error.
    if (name.empty()) return nullptr;
    std::string lookup = name;
    if (encoder) {
        // Only encoder names are substituted; a decoder name is looked up as given.
        if (const TCodecSubstitute* substitute = FindCodecSubstitute(name)) {
            TFFLogger::Instance().LogFmt(sender, llInfo, "Encoder '%s' is not available, using '%s' instead",
                                         substitute->Legacy, substitute->Current);
            lookup = substitute->Current;
        }
    }
    const std::string kind = encoder ? "encoder" : "decoder";
    const AVCodec* codec =
        encoder ? avcodec_find_encoder_by_name(lookup.c_str()) : avcodec_find_decoder_by_name(lookup.c_str());
    // The error names the substituted name, not the one given, when a substitute was used.
    if (!codec) throw FFmpegException("Unknown " + kind + " '" + lookup + "'");
    if (codec->type != type) throw FFmpegException("Invalid " + kind + " type '" + lookup + "'");
    // FF_COMPLIANCE_EXPERIMENTAL is -2, so an experimental codec passes only when strictness is -2
    // or lower, as "-strict experimental" sets.
    if (IsExperimental(codec) && strictness > FF_COMPLIANCE_EXPERIMENTAL)
        throw FFmpegException(ExperimentalText(codec, encoder));
    return codec;
}

}  // namespace zarvex
