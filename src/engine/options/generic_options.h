#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/options/private_options.h"
#include "engine/services/ff_ptr.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {

// Flag masks for copying the set options into a new context: an option is copied when its
// flags include every bit of the mask.
inline constexpr int kInputContainerMask = AV_OPT_FLAG_DECODING_PARAM;                                // 2
inline constexpr int kVideoDecoderMask = AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_DECODING_PARAM;        // 18
inline constexpr int kAudioDecoderMask = AV_OPT_FLAG_AUDIO_PARAM | AV_OPT_FLAG_DECODING_PARAM;        // 10
inline constexpr int kVideoEncoderMask = AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_ENCODING_PARAM;        // 17
inline constexpr int kAudioEncoderMask = AV_OPT_FLAG_AUDIO_PARAM | AV_OPT_FLAG_ENCODING_PARAM;        // 9
inline constexpr int kSubtitleEncoderMask = AV_OPT_FLAG_SUBTITLE_PARAM | AV_OPT_FLAG_ENCODING_PARAM;  // 33
inline constexpr int kOutputContainerMask = AV_OPT_FLAG_ENCODING_PARAM;                               // 1

// The generic option contexts of a task: a template codec context per media type, a container
// template, a scaler template, the names set on them in order, and the private options of
// encoders and muxers, kept until the encoder or output file is created.
class TGenericOptions {
public:
    TGenericOptions();

    // Sets a library option by name (see the .cpp for the search order). False when no context
    // has the option, or when the value was rejected ("Invalid value ..." logged at error level).
    bool Set(std::string_view name, std::string_view value, const TPrivateOwnerNames& owners);

    // Copies the set options whose flags match the mask from the template into the context.
    void CopyCodecOptions(AVCodecContext* target, AVMediaType type, int mask) const;
    void CopyFormatOptions(AVFormatContext* target, int mask) const;

    // The private options kept for the encoder's media type, set on its private data (call after
    // avcodec_alloc_context3(encoder), before opening it).
    void ApplyEncoderPrivateOptions(AVCodecContext* encoder) const;
    // The muxer's private options, on an output context from avformat_alloc_output_context2.
    void ApplyMuxerPrivateOptions(AVFormatContext* output) const;

    // video, audio, data, subtitle or attachment.
    AVCodecContext* CodecTemplate(AVMediaType type) const;
    AVFormatContext* FormatTemplate() const { return format_.get(); }
    SwsContext* ScalerTemplate() const { return scaler_.get(); }
    // "sws_flags" of the scaler template (4, bicubic, unless set).
    int ScalerFlags() const;

    const std::vector<std::string>& SetNames() const { return setNames_; }
    const AVDictionary* EncoderPrivateOptions(AVMediaType type) const;
    const AVDictionary* MuxerPrivateOptions() const { return muxerPrivate_.get(); }

private:
    enum class TResult { NotFound, Set, Rejected };
    TResult SetOnCodecTemplates(const char* name, const char* value);
    TResult SetOnContext(void* context, const char* name, const char* value);
    TResult SetPrivate(const TPrivateOwner& owner, const char* name, const char* value);
    void Remember(const char* name);

    std::array<AVCodecContextPtr, AVMEDIA_TYPE_NB> codecs_;
    // A template, never opened: the output deleter just frees it.
    AVFormatOutputPtr format_;
    SwsContextPtr scaler_;
    std::vector<std::string> setNames_;
    std::array<AVDictionaryPtr, AVMEDIA_TYPE_NB> encoderPrivate_;
    AVDictionaryPtr muxerPrivate_;
};

}  // namespace zarvex
