/*
 * Reads a converted file back through libavformat and libavcodec so that tests can check it.
 * ProbeBack takes the codec names and parameters from the best video and audio streams, counts the
 * video packets, and decodes the whole audio stream to count samples per channel. ReadPcm16 copies
 * the raw payload of a pcm_s16le stream. ReadSubtitleTimes lists each subtitle packet's start and
 * duration in seconds. Each function opens its own context through testmedia::OpenAnalysed and
 * reads it to the end, and throws std::runtime_error when the stream it needs is absent or cannot
 * be decoded.
 */
#include "output_probe.h"

#include <cstring>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "test_media.h"

namespace zarvex::test {

namespace {

// The context is allocated before the codec is checked, and every failure (no decoder for the id,
// no context, bad parameters, open failing) ends in the same throw; this is only called for the
// audio stream, hence the message.
AVCodecContextPtr OpenDecoder(const AVStream* stream, const std::string& path) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!codec || !decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        throw std::runtime_error("cannot decode the audio of " + path);
    // Set after opening, so decoded frames carry time stamps on the stream's own time base.
    decoder->pkt_timebase = stream->time_base;
    return decoder;
}

std::string CodecName(AVCodecID id) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    // Unknown ids give "none", so a probed codec name is never empty once its stream exists.
    return descriptor ? descriptor->name : "none";
}

}  // namespace

TProbedFile ProbeBack(const std::string& path) {
    TProbedFile probed;
    AVFormatInputPtr context = testmedia::OpenAnalysed(path);
    // A negative index means no such stream; it never equals a packet's stream_index, so the read
    // loop below then ignores that kind.
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(context.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const AVStream* stream = context->streams[video];
        probed.VideoCodec = CodecName(stream->codecpar->codec_id);
        probed.Width = stream->codecpar->width;
        probed.Height = stream->codecpar->height;
        // avg_frame_rate is 0/0 when the demuxer could not average it; r_frame_rate is the
        // fallback, e.g. 25/1 gives 25.0.
        const AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        probed.FrameRate = av_q2d(rate);
    }
    // Stays null without audio; the loop only reaches receive() for audio packets, so a null
    // decoder is never used there.
    AVCodecContextPtr decoder;
    if (audio >= 0) {
        const AVStream* stream = context->streams[audio];
        probed.AudioCodec = CodecName(stream->codecpar->codec_id);
        probed.SampleRate = stream->codecpar->sample_rate;
        probed.Channels = stream->codecpar->ch_layout.nb_channels;
        probed.AudioFrameSize = stream->codecpar->frame_size;
        decoder = OpenDecoder(stream, path);
    }

    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    // Pulls every frame that is ready; stops on EAGAIN (more input needed) or at end of stream.
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
            probed.AudioSamples += frame->nb_samples;
    };
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) ++probed.VideoFrames;
        // A packet the decoder refuses is skipped rather than ending the probe.
        if (packet->stream_index == audio && avcodec_send_packet(decoder.get(), packet.get()) >= 0) receive();
        av_packet_unref(packet.get());
    }
    if (decoder) {
        // A null packet puts the decoder into draining mode, so frames it still holds are counted
        // too.
        avcodec_send_packet(decoder.get(), nullptr);
        receive();
    }
    return probed;
}

TStoredAudio ReadPcm16(const std::string& path) {
    TStoredAudio stored;
    AVFormatInputPtr context = testmedia::OpenAnalysed(path);
    const int audio = av_find_best_stream(context.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Only pcm_s16le is accepted, so every two payload bytes are exactly one little-endian sample.
    if (audio < 0 || context->streams[audio]->codecpar->codec_id != AV_CODEC_ID_PCM_S16LE)
        throw std::runtime_error(path + " has no pcm_s16le audio");
    const AVRational base = context->streams[audio]->time_base;
    AVPacketPtr packet(av_packet_alloc());
    bool first = true;
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == audio) {
            // Only the first audio packet sets the start time; later ones just add samples.
            if (first) stored.FirstSeconds = static_cast<double>(packet->pts) * av_q2d(base);
            first = false;
            const std::size_t old = stored.Samples.size();
            // A 64-byte packet adds 32 samples; with 100 already stored the vector grows to 132
            // and the copy below writes (132 - 100) * 2 = 64 bytes after the old ones. An odd
            // trailing byte would be left out.
            stored.Samples.resize(old + static_cast<std::size_t>(packet->size) / 2);
            std::memcpy(stored.Samples.data() + old, packet->data, stored.Samples.size() * 2 - old * 2);
        }
        av_packet_unref(packet.get());
    }
    return stored;
}

std::vector<std::pair<double, double>> ReadSubtitleTimes(const std::string& path) {
    std::vector<std::pair<double, double>> times;
    AVFormatInputPtr context = testmedia::OpenAnalysed(path);
    const int subtitles = av_find_best_stream(context.get(), AVMEDIA_TYPE_SUBTITLE, -1, -1, nullptr, 0);
    if (subtitles < 0) throw std::runtime_error(path + " has no subtitles");
    // Taken once as a double; each packet's pts and duration are multiplied by it, e.g. pts 1500
    // at 1/1000 is 1.5 s.
    const double base = av_q2d(context->streams[subtitles]->time_base);
    AVPacketPtr packet(av_packet_alloc());
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == subtitles)
            times.emplace_back(static_cast<double>(packet->pts) * base,
                               static_cast<double>(packet->duration) * base);
        av_packet_unref(packet.get());
    }
    return times;
}

}  // namespace zarvex::test
