/*
 * Writes one synthetic stream into an output file that is being muxed. A constructor picks the
 * encoder, sets its parameters and calls Open, which opens it, copies the settings to the output
 * stream and allocates the frame and packet; the constructor then sizes that frame. Each
 * EncodeNext call fills the next frame from nextPts_, sends it and passes every finished packet to
 * the caller's write callback through Drain. Once nextPts_ reaches endPts_ the call flushes the
 * encoder instead and sets finished_, so callers keep calling until Finished() holds.
 */
#include "stream_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/services/codec_lock.h"
#include "media_error.h"
#include "synthetic_content.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
}

namespace zarvex::testmedia {

namespace {

// An empty name means the default encoder for the given codec ID; if none is found it throws,
// naming either the requested encoder or the codec.
const AVCodec* FindEncoder(const std::string& name, AVCodecID fallback) {
    const AVCodec* codec =
        name.empty() ? avcodec_find_encoder(fallback) : avcodec_find_encoder_by_name(name.c_str());
    if (!codec) throw std::runtime_error("no encoder " + (name.empty() ? avcodec_get_name(fallback) : name));
    return codec;
}

// mpeg4 is quick and every container but MPEG-TS readily takes it; MPEG-TS gets the broadcast codec.
AVCodecID DefaultVideoCodec(const AVOutputFormat* format) {
    return std::strcmp(format->name, "mpegts") == 0 ? AV_CODEC_ID_MPEG2VIDEO : AV_CODEC_ID_MPEG4;
}

// A null list means the encoder states no limits, so any rate passes; otherwise the list ends at a
// 0 entry.
bool Supports(const int* rates, int rate) {
    if (!rates) return true;
    for (; *rates; ++rates) {
        if (*rates == rate) return true;
    }
    return false;
}

}  // namespace

TStreamEncoder::TStreamEncoder(AVFormatContext* output, const TVideoDescription& video,
                               std::int64_t frameCount, bool attachedPicture)
    : endPts_(frameCount), pattern_(video.Pattern) {
    const AVCodec* codec = FindEncoder(video.Codec, DefaultVideoCodec(output->oformat));
    stream_ = avformat_new_stream(output, nullptr);
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!stream_ || !encoder_) throw std::runtime_error("out of memory");

    encoder_->width = video.Width;
    encoder_->height = video.Height;
    // This is the encoder's first listed pixel format, or YUV420P when it lists none; the scaler
    // below converts the RGB pictures into it.
    encoder_->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    encoder_->framerate = {video.FrameRateNum, video.FrameRateDen};
    // One tick per frame: 25/1 frames per second gives a time base of 1/25, so frame n gets pts n
    // and endPts_ is the frame count.
    encoder_->time_base = av_inv_q(encoder_->framerate);
    encoder_->sample_aspect_ratio = {video.SampleAspectNum, video.SampleAspectDen};
    stream_->sample_aspect_ratio = encoder_->sample_aspect_ratio;
    // Rotation travels as a 3x3 display matrix in the stream's side data, which the library fills
    // from the angle.
    if (video.Rotation != 0) {
        auto* matrix = reinterpret_cast<std::int32_t*>(
            av_stream_new_side_data(stream_, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
        if (!matrix) throw std::runtime_error("out of memory");
        av_display_rotation_set(matrix, video.Rotation);
    }
    // A key frame every KeyFrameSeconds; no B-frames, so packets come out in display order.
    encoder_->gop_size =
        std::max(1, static_cast<int>(std::lround(av_q2d(encoder_->framerate) * video.KeyFrameSeconds)));
    encoder_->max_b_frames = 0;
    encoder_->bit_rate = video.BitRate;
    if (attachedPicture) stream_->disposition |= AV_DISPOSITION_ATTACHED_PIC;
    // Must come before the frame setup below, since Open is what allocates frame_ and packet_.
    Open(output, codec, video.Language, video.CodecOptions);

    rgb_.reset(av_frame_alloc());
    if (!rgb_) throw std::runtime_error("out of memory");
    rgb_->format = AV_PIX_FMT_RGB24;
    rgb_->width = video.Width;
    rgb_->height = video.Height;
    Check(av_frame_get_buffer(rgb_.get(), 0), "picture buffer");
    scaler_.reset(sws_getContext(video.Width, video.Height, AV_PIX_FMT_RGB24, video.Width, video.Height,
                                 encoder_->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler_) throw std::runtime_error("no conversion to the encoder's pixel format");
    frame_->format = encoder_->pix_fmt;
    frame_->width = video.Width;
    frame_->height = video.Height;
    Check(av_frame_get_buffer(frame_.get(), 0), "picture buffer");
}

// Audio pts count samples from StartSeconds: 0.5 s at 48000 Hz starts at 24000, and endPts_ is
// that plus sampleCount.
TStreamEncoder::TStreamEncoder(AVFormatContext* output, const TAudioDescription& audio,
                               std::int64_t sampleCount)
    : nextPts_(std::llround(audio.StartSeconds * audio.SampleRate)),
      endPts_(nextPts_ + sampleCount),
      toneHz_(audio.ToneHz),
      pattern_(audio.Pattern) {
    const AVCodec* codec = FindEncoder(audio.Codec, output->oformat->audio_codec);
    if (!Supports(codec->supported_samplerates, audio.SampleRate)) {
        throw std::runtime_error(std::string(codec->name) + " does not take " +
                                 std::to_string(audio.SampleRate) + " Hz");
    }
    stream_ = avformat_new_stream(output, nullptr);
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!stream_ || !encoder_) throw std::runtime_error("out of memory");

    encoder_->sample_rate = audio.SampleRate;
    encoder_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&encoder_->ch_layout, audio.Channels);
    encoder_->time_base = {1, audio.SampleRate};
    encoder_->bit_rate = 64000 * audio.Channels;
    Open(output, codec, audio.Language, {});

    frame_->format = encoder_->sample_fmt;
    frame_->sample_rate = encoder_->sample_rate;
    Check(av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout), "channel layout");
    // Encoders that take any frame size report 0.
    frame_->nb_samples = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    // The buffer holds a full frame; MakeAudioFrame may use fewer of its samples for the last one.
    Check(av_frame_get_buffer(frame_.get(), 0), "sound buffer");
}

void TStreamEncoder::Open(AVFormatContext* output, const AVCodec* codec, const std::string& language,
                          const TTags& codecOptions) {
    // Same bytes on every run.
    encoder_->flags |= AV_CODEC_FLAG_BITEXACT;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : codecOptions)
        av_dict_set(&options, key.c_str(), value.c_str(), 0);
    {
        TCodecLockGuard guard(CodecLock());
        // The dictionary comes back holding only the options the encoder did not take.
        const int opened = avcodec_open2(encoder_.get(), codec, &options);
        // Takes ownership of the leftover dictionary before Check can throw, so it is freed on
        // every path.
        const AVDictionaryPtr notTaken(options);
        Check(opened, std::string("open encoder ") + codec->name);
        // Any entry left is an option the encoder did not recognise; an empty key with
        // IGNORE_SUFFIX matches the first one.
        if (const AVDictionaryEntry* left = av_dict_get(notTaken.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX))
            throw std::runtime_error(std::string(codec->name) + " has no option " + left->key);
    }
    // Copied after opening, so the stream gets what opening produced, such as extradata for a
    // global header.
    Check(avcodec_parameters_from_context(stream_->codecpar, encoder_.get()), "stream parameters");
    stream_->time_base = encoder_->time_base;
    if (!language.empty()) av_dict_set(&stream_->metadata, "language", language.c_str(), 0);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) throw std::runtime_error("out of memory");
}

void TStreamEncoder::MakeVideoFrame() {
    const AVRational tb = encoder_->time_base;
    if (pattern_ == TPattern::FlashAndBeep) {
        DrawFlash(rgb_.get(), static_cast<double>(nextPts_) * av_q2d(tb));
    } else {
        // Integer division gives the whole second: pts 50 at 1/25 gives 50*1/25 = 2.
        DrawBars(rgb_.get(), static_cast<int>(nextPts_ * tb.num / tb.den));
        if (pattern_ == TPattern::BarsAndGrain) AddGrain(rgb_.get(), nextPts_);
    }
    // The encoder may still hold a reference to the previous frame's buffers; this gives frame_
    // buffers of its own before sws_scale overwrites them.
    Check(av_frame_make_writable(frame_.get()), "picture buffer");
    sws_scale(scaler_.get(), rgb_->data, rgb_->linesize, 0, rgb_->height, frame_->data, frame_->linesize);
    frame_->pts = nextPts_++;
}

void TStreamEncoder::MakeAudioFrame() {
    Check(av_frame_make_writable(frame_.get()), "sound buffer");
    const std::int64_t left = endPts_ - nextPts_;
    const bool shortLastFrame =
        encoder_->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    const int full = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    // Example: frame size 1024 and 3000 samples from 0 give frames at 0, 1024 and 2048. At 2048,
    // 952 samples are left. An encoder that takes a short last frame gets 952 and ends at 3000;
    // any other gets a full 1024 and ends at 3072.
    frame_->nb_samples = left < full && shortLastFrame ? static_cast<int>(left) : full;
    if (pattern_ == TPattern::FlashAndBeep) {
        FillBeeps(frame_.get(), nextPts_, encoder_->sample_rate);
    } else {
        FillTone(frame_.get(), nextPts_, encoder_->sample_rate, toneHz_);
    }
    frame_->pts = nextPts_;
    nextPts_ += frame_->nb_samples;
}

void TStreamEncoder::EncodeNext(const std::function<void(AVPacket*)>& write) {
    // Past the last frame, a null frame tells the encoder to finish, and the drain collects what
    // it held back.
    if (nextPts_ >= endPts_) {
        Check(avcodec_send_frame(encoder_.get(), nullptr), "flush encoder");
        Drain(write);
        finished_ = true;
        return;
    }
    if (encoder_->codec_type == AVMEDIA_TYPE_VIDEO) {
        MakeVideoFrame();
    } else {
        MakeAudioFrame();
    }
    Check(avcodec_send_frame(encoder_.get(), frame_.get()), "encode");
    Drain(write);
}

void TStreamEncoder::Drain(const std::function<void(AVPacket*)>& write) {
    for (;;) {
        const int result = avcodec_receive_packet(encoder_.get(), packet_.get());
        // EAGAIN means the encoder needs more input, and EOF means a flushed encoder has nothing
        // left; both end this drain without error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        Check(result, "encode");
        // The index ties the packet to this output stream for the caller's muxer.
        packet_->stream_index = stream_->index;
        write(packet_.get());
        // Unreferenced after write so packet_ is empty for the next receive; write sees the data
        // only during its call.
        av_packet_unref(packet_.get());
    }
}

}  // namespace zarvex::testmedia
