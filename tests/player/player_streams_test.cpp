// Which streams the player takes, and what the audio decoder makes of them.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "player/audio_decoder.h"
#include "player/decoder_open.h"
#include "player/packet_queue.h"
#include "player/stream_choice.h"
#include "player_test_support.h"

namespace zarvex::test {
namespace {

// Checks stream choice and audio decoding against the generated clips. ChooseStreams returns
// {video, audio, subtitle} indices, with −1 for none, so a cover picture is not taken as video.
// DecodeAll opens the clip, queues every packet of the chosen audio stream behind a flush marker
// and pulls chunks from TAudioDecoder. It collects them as 16-bit interleaved values, and the
// tests then check the count and the loudness.
TEST(StreamChoiceTest, TheFirstOfEqualStreamsAndNoCoverAsVideo) {
    const struct {
        std::string File;
        bool DisableVideo, DisableAudio;
        TChosenStreams Expected;
    } cases[] = {
        {Media().TwoAudio, false, false, {0, 1, -1}},  // two tones of one length: the first
        {Media().TwoAudio, true, false, {-1, 1, -1}},   {Media().TwoAudio, false, true, {0, -1, -1}},
        {Media().Cover, false, false, {-1, 0, -1}},     {Media().Subtitles, false, false, {-1, -1, 0}},
        {Media().Subtitles, true, false, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        AVFormatInputPtr input = testmedia::OpenForReading(c.File);
        EXPECT_EQ(ChooseStreams(*input, c.DisableVideo, c.DisableAudio), c.Expected)
            << c.File << " " << c.DisableVideo << c.DisableAudio;
    }
}

// Decodes a whole audio stream as the audio callback would.
struct TDecoded {
    int Channels = 0;
    std::vector<std::int16_t> Samples;
    // Stays −1 until the first chunk, so only that chunk's start is kept.
    double FirstStart = -1;
};

TDecoded DecodeAll(const std::string& path, int channelsWanted) {
    AVFormatInputPtr input = testmedia::OpenForReading(path);
    const int index = ChooseStreams(*input, true, false).Audio;
    AVStream* stream = input->streams[index];
    AVCodecContextPtr decoder = OpenDecoder(*stream, 1);
    if (!decoder) throw std::runtime_error("no decoder");
    TPacketQueue queue;
    queue.PutFlush();
    AVPacketPtr packet(av_packet_alloc());
    // av_packet_move_ref leaves the reading packet blank. The unref releases packets of other
    // streams, which are dropped.
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            AVPacketPtr taken(av_packet_alloc());
            av_packet_move_ref(taken.get(), packet.get());
            queue.Put(std::move(taken));
        }
        av_packet_unref(packet.get());
    }
    TAudioDecoder audio(*decoder, stream->time_base, channelsWanted, decoder->sample_rate, nullptr);
    TDecoded decoded;
    decoded.Channels = audio.Channels();
    // Ends at the first chunk of zero bytes. Halving Bytes gives the number of 16-bit values.
    for (TAudioChunk chunk = audio.Next(queue, false); chunk.Bytes > 0; chunk = audio.Next(queue, false)) {
        if (decoded.FirstStart < 0) decoded.FirstStart = chunk.StartSeconds;
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.Data);
        decoded.Samples.insert(decoded.Samples.end(), samples, samples + chunk.Bytes / 2);
    }
    CloseDecoder(decoder);
    return decoded;
}

TEST(AudioDecoderTest, MoreThanTwoChannelsAreMixedDownToTwo) {
    const TDecoded decoded = DecodeAll(Media().Surround, 2);
    EXPECT_EQ(decoded.Channels, 2);
    // 0.5 s at 44.1 kHz, two values a sample.
    ASSERT_EQ(decoded.Samples.size(), 22'050u * 2);
    EXPECT_EQ(decoded.FirstStart, 0.0);
    // Every speaker had the same tone: both sides carry it, equally, without clipping.
    int left = 0, right = 0;
    for (std::size_t i = 0; i < decoded.Samples.size(); i += 2) {
        left = std::max(left, std::abs(static_cast<int>(decoded.Samples[i])));
        right = std::max(right, std::abs(static_cast<int>(decoded.Samples[i + 1])));
    }
    EXPECT_GT(left, 8'000);
    EXPECT_LT(left, 32'767);
    EXPECT_EQ(left, right);
}

TEST(AudioDecoderTest, AMonoToneStaysItself) {
    const TDecoded decoded = DecodeAll(Media().ShortTone, 1);
    // One channel, so 0.6 × 44,100 = 26,460 values.
    ASSERT_EQ(decoded.Samples.size(), 26'460u);  // 0.6 s
    // The generator's tone is at half of full scale.
    EXPECT_NEAR(Peak(decoded.Samples), 16'384, 2);
}

}  // namespace
}  // namespace zarvex::test
