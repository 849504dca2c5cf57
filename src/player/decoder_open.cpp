/*
 * Opens and closes stream decoders. Opening finds the libraries' decoder for the stream's codec
 * id, copies the stream's parameters into a new context, applies the fixed option table by name
 * and sets the thread count. Only then does it open the decoder, under the process-wide codec
 * lock, which closing also takes. Any failed step returns nullptr.
 */
#include "player/decoder_open.h"

#include <cstdint>

#include "engine/services/codec_lock.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {

namespace {

struct TDecoderSetting {
    const char* Name;
    std::int64_t Value;
};

constexpr TDecoderSetting kDecoderSettings[] = {
    {"debug", 0},
    {"bug", FF_BUG_AUTODETECT},
    {"lowres", 0},
    {"idct", FF_IDCT_AUTO},
    {"skip_frame", AVDISCARD_DEFAULT},
    {"skip_idct", AVDISCARD_DEFAULT},
    {"skip_loop_filter", AVDISCARD_DEFAULT},
    {"err_detect", AV_EF_CAREFUL},
    {"ec", FF_EC_GUESS_MVS | FF_EC_DEBLOCK},
};

}  // namespace

AVCodecContextPtr OpenDecoder(const AVStream& stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0) return nullptr;
    // Set before opening, so the decoder reads packet timestamps in the stream's own time base.
    decoder->pkt_timebase = stream.time_base;
    for (const TDecoderSetting& setting : kDecoderSettings)
        av_opt_set_int(decoder.get(), setting.Name, setting.Value, 0);
    decoder->thread_count = threads;
    TCodecLockGuard guard(CodecLock());
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
    return decoder;
}

void CloseDecoder(AVCodecContextPtr& decoder) {
    TCodecLockGuard guard(CodecLock());
    decoder.reset();
}

}  // namespace zarvex
