/*
 * Reads test media back through the libraries. OpenForReading opens and probes a file.
 * DecodePictures uses it to decode the best video stream and converts each frame to packed RGB24
 * with a point scaler. At and Near then let a test compare a pixel with an expected colour, within
 * a tolerance. LoadEngineLibraries stands apart and goes through the engine's loader.
 */
#include "media_reading.h"

#include <cstdlib>
#include <stdexcept>

extern "C" {
#include <libavutil/macros.h>
}

#include "engine/services/ffmpeg_loader.h"

namespace zarvex::testmedia {

void LoadEngineLibraries() {
    if (!TFFmpegLoader::Instance().Load(EngineLibraries()))
        throw std::runtime_error(TFFmpegLoader::Instance().LastError());
}

AVFormatInputPtr OpenForReading(const std::string& path) {
    AVFormatContext* raw = nullptr;
    // On failure the library frees the context itself, so only a successful open is handed to the
    // owning pointer.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    AVFormatInputPtr input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) throw std::runtime_error("cannot analyse " + path);
    return input;
}

TRgb TPicture::At(int x, int y) const {
    // Three bytes per pixel, with rows Stride bytes apart: at Stride 192, pixel (2, 1) starts at
    // byte 198. x and y must lie inside the picture.
    const auto offset = static_cast<std::size_t>(y * Stride + x * 3);
    return {Rgb[offset], Rgb[offset + 1], Rgb[offset + 2]};
}

std::vector<TPicture> DecodePictures(const std::string& path) {
    std::vector<TPicture> pictures;
    AVFormatInputPtr context = OpenForReading(path);
    const AVCodec* codec = nullptr;
    // The library picks the best video stream and its decoder. A file without video gives an empty
    // list rather than an error.
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (video < 0) return pictures;
    const AVStream* stream = context->streams[video];
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) throw std::runtime_error("cannot decode " + path);
    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    SwsContextPtr scaler;
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            TPicture picture;
            picture.Width = frame->width;
            picture.Height = frame->height;
            // best_effort_timestamp is in the stream's time base: 3600 at 1/90000 is 0.04 s.
            picture.Seconds = static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base);
            // The scaler writes whole aligned rows, and a little past the last one.
            picture.Stride = FFALIGN(frame->width * 3, 64);
            // One spare row goes past the last: a width of 100 gives Stride FFALIGN(300, 64) =
            // 320, and 48 rows take 320 * 49 bytes.
            picture.Rgb.resize(static_cast<std::size_t>(picture.Stride * (frame->height + 1)));
            // A scaler is made for each frame, so frames that change size or format each get a
            // matching one. SWS_POINT converts without smoothing.
            scaler.reset(sws_getContext(
                frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
            std::uint8_t* planes[1] = {picture.Rgb.data()};
            const int strides[1] = {picture.Stride};
            sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
            pictures.push_back(std::move(picture));
        }
    };
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        // Packets from other streams are only released.
        if (packet->stream_index == video) {
            avcodec_send_packet(decoder.get(), packet.get());
            receive();
        }
        av_packet_unref(packet.get());
    }
    // A null packet drains the decoder, so frames it held back still come out.
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return pictures;
}

bool Near(const TRgb& actual, const TRgb& expected) {
    // Each channel may differ by up to 40: (200, 10, 10) is near (230, 0, 40) but not near (241,
    // 0, 0).
    constexpr int tolerance = 40;
    return std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
           std::abs(actual.B - expected.B) <= tolerance;
}

void PrintTo(const TRgb& colour, std::ostream* out) {
    *out << "rgb(" << int{colour.R} << "," << int{colour.G} << "," << int{colour.B} << ")";
}

}  // namespace zarvex::testmedia
