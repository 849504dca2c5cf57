// The generated files hold what test_media.h promises: later tests rely on the colours, the tone
// and the time stamps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "media_reading.h"
#include "sync_marks.h"
#include "test_media.h"

namespace zarvex::testmedia {
namespace {

// All tests of the suite share one temporary folder and three generated files. Tests that need
// their own variant write it into the same folder, which lives until TearDownTestSuite.
class TestMediaTest : public testing::Test {
protected:
    // Runs once before the first test, so each shared file is generated once per run.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TTempFolder>();
        bars_ = MakeVideoOnly(folder_->Path("bars.avi"));
        tone_ = MakeAudioOnly(folder_->Path("tone.wav"));
        jump_ = MakeTimeStampJump(folder_->Path("jump.ts"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string bars_, tone_, jump_;
};

// Every decoded frame of stream 0, handed to check.
template <typename TCheck>
void DecodeAll(const std::string& path, TCheck check) {
    const AVFormatInputPtr input = OpenForReading(path);
    const AVCodecParameters* parameters = input->streams[0]->codecpar;
    AVCodecContextPtr decoder(avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id)));
    ASSERT_GE(avcodec_parameters_to_context(decoder.get(), parameters), 0);
    ASSERT_GE(avcodec_open2(decoder.get(), decoder->codec, nullptr), 0);
    const AVPacketPtr packet(av_packet_alloc());
    const AVFramePtr frame(av_frame_alloc());
    bool draining = false;
    // When av_read_frame fails, a null packet puts the decoder into draining, so frames it still
    // holds come out before the loop stops.
    while (!draining) {
        if (av_read_frame(input.get(), packet.get()) < 0) {
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
        } else {
            avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
        }
        // One packet can yield zero or more frames, and every available one goes to check before
        // the next read.
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0)
            check(frame.get(), input->streams[0]->time_base);
    }
}

TEST_F(TestMediaTest, BarsMoveOneBarLeftEverySecond) {
    int frames = 0;
    DecodeAll(bars_, [&](AVFrame* frame, AVRational timeBase) {
        // Whole seconds, truncated by integer division: a time stamp of 37 in a 1/25 time base
        // gives 37/25 = 1.
        const int second = static_cast<int>(frame->best_effort_timestamp * timeBase.num / timeBase.den);
        // SWS_POINT converts to RGB24 at the same size without filtering, so a sampled pixel is
        // not blended with a neighbouring bar.
        const SwsContextPtr scaler(sws_getContext(
            frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
            frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
        const AVFramePtr rgb(av_frame_alloc());
        rgb->format = AV_PIX_FMT_RGB24;
        rgb->width = frame->width;
        rgb->height = frame->height;
        ASSERT_GE(av_frame_get_buffer(rgb.get(), 0), 0);
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize);
        for (int bar = 0; bar < BarCount; ++bar) {
            // Centre column of each bar: at width 320 with 8 bars, bar 0 is read at x = 1*320/16 =
            // 20 and bar 7 at x = 15*320/16 = 300.
            const int x = (2 * bar + 1) * frame->width / (2 * BarCount);
            // Middle row of the picture, at three bytes per RGB24 pixel.
            const std::uint8_t* pixel = rgb->data[0] + frame->height / 2 * rgb->linesize[0] + 3 * x;
            const TRgb expected = BarColour(bar, second);
            // Coding and colour conversion move values a little.
            EXPECT_NEAR(pixel[0], expected.R, 16) << "frame " << frames << " bar " << bar;
            EXPECT_NEAR(pixel[1], expected.G, 16) << "frame " << frames << " bar " << bar;
            EXPECT_NEAR(pixel[2], expected.B, 16) << "frame " << frames << " bar " << bar;
        }
        ++frames;
    });
    // 2 s at 25 fps.
    EXPECT_EQ(frames, 50);
}

TEST_F(TestMediaTest, ToneIsA440HzSineAtHalfScale) {
    std::int64_t samples = 0;
    DecodeAll(tone_, [&](AVFrame* frame, AVRational) {
        // Packed 16-bit samples; with one channel, data[0] holds every sample of the frame.
        ASSERT_EQ(frame->format, AV_SAMPLE_FMT_S16);
        const auto* values = reinterpret_cast<const std::int16_t*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i, ++samples) {
            // samples counts across frames, so the expected phase carries on from one frame to the
            // next. Half of full scale is 0.5 * 32767.
            const double expected = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * samples / 44100) * 32767;
            ASSERT_NEAR(values[i], expected, 1.0) << "sample " << samples;
        }
    });
    // 2 s at 44100 Hz, with nothing past the duration.
    EXPECT_EQ(samples, 88200);
}

TEST_F(TestMediaTest, TimeStampsJumpTwentySecondsAfterTheFirstSecond) {
    const AVFormatInputPtr input = OpenForReading(jump_);
    const AVPacketPtr packet(av_packet_alloc());
    std::int64_t last = AV_NOPTS_VALUE;
    int jumps = 0;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Only video stream 0 is checked; the other packets are still released.
        if (packet->stream_index == 0) {
            if (last != AV_NOPTS_VALUE) {
                // MPEG-TS time stamps count at 90 kHz, so a pts difference divided by 90000 gives
                // seconds.
                const double step = static_cast<double>(packet->pts - last) / 90000;
                // A normal step is one frame, 0.04 s at 25 fps, so only the jump exceeds 1 s.
                if (step > 1.0) {
                    ++jumps;
                    EXPECT_NEAR(step, 20.04, 0.001);  // the jump plus one frame
                }
            }
            last = packet->pts;
        }
        av_packet_unref(packet.get());
    }
    EXPECT_EQ(jumps, 1);
}

TEST_F(TestMediaTest, LateSoundStartsAtItsStartTimeAndEndsWithTheFile) {
    TMediaDescription media = BarsAndToneDescription();
    media.Seconds = 1.0;
    media.Audio[0].Codec = "pcm_s16le";
    // pcm_s16le does not pad to whole frames, so the end of the sound can be held to the 1 s file
    // closely.
    media.Audio[0].StartSeconds = 0.5;
    const AVFormatInputPtr input = OpenForReading(MakeMedia(media, folder_->Path("late.mkv")));
    const AVPacketPtr packet(av_packet_alloc());
    double first = -1;
    double end = 0;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const AVStream* stream = input->streams[packet->stream_index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            const double start = static_cast<double>(packet->pts) * av_q2d(stream->time_base);
            if (first < 0) first = start;
            // end keeps the end of the last audio packet seen: its start plus its duration.
            end = start + static_cast<double>(packet->duration) * av_q2d(stream->time_base);
        }
        av_packet_unref(packet.get());
    }
    EXPECT_NEAR(first, 0.5, 0.001);
    EXPECT_NEAR(end, 1.0, 0.001);
}

TEST_F(TestMediaTest, FlashesAndBeepsStartTogether) {
    // Exact codecs, so that the marks read back where they were written.
    TMediaDescription media = FlashAndBeepDescription();
    media.Video->Codec = "mjpeg";
    media.Audio[0].Codec = "pcm_s16le";
    const TSyncMarks marks = ReadSyncMarks(MakeMedia(media, folder_->Path("flash.mkv")));
    // One flash and one beep for each of the three entries of FlashSeconds.
    ASSERT_EQ(marks.Flashes.size(), std::size(FlashSeconds));
    ASSERT_EQ(marks.Beeps.size(), std::size(FlashSeconds));
    for (std::size_t i = 0; i < std::size(FlashSeconds); ++i) {
        EXPECT_NEAR(marks.Flashes[i], FlashSeconds[i], 0.0005) << "flash " << i;
        // The beep's sine passes the reader's threshold within a twentieth of its period.
        EXPECT_NEAR(marks.Beeps[i], FlashSeconds[i], 0.0005 + 0.05 / BeepHz) << "beep " << i;
    }
    // Picture time stamps start at 0 and step by 1/25 s.
    EXPECT_EQ(marks.FirstPicture, 0.0);
    EXPECT_NEAR(marks.FramePeriod, 0.04, 1e-9);
}

TEST_F(TestMediaTest, ABoxSubtitleReadsBackAsItsBitmapAtItsTime) {
    TMediaDescription media = VideoOnlyDescription();
    media.Seconds = 1.0;
    media.BoxSubtitle = TBoxSubtitleDescription{};
    const AVFormatInputPtr input = OpenForReading(MakeMedia(media, folder_->Path("box.mkv")));
    // Stream 0 is the video and stream 1 the box subtitle added after it.
    ASSERT_EQ(input->nb_streams, 2u);
    const AVStream* stream = input->streams[1];
    ASSERT_EQ(stream->codecpar->codec_id, AV_CODEC_ID_DVD_SUBTITLE);
    AVCodecContextPtr decoder(avcodec_alloc_context3(avcodec_find_decoder(stream->codecpar->codec_id)));
    ASSERT_GE(avcodec_parameters_to_context(decoder.get(), stream->codecpar), 0);
    decoder->pkt_timebase = stream->time_base;
    ASSERT_GE(avcodec_open2(decoder.get(), decoder->codec, nullptr), 0);
    const AVPacketPtr packet(av_packet_alloc());
    int shown = 0;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == 1) {
            // The default box starts at 0.2 s.
            EXPECT_NEAR(packet->pts * av_q2d(stream->time_base), 0.2, 0.001);
            AVSubtitleHolder subtitle;
            int got = 0;
            ASSERT_GE(avcodec_decode_subtitle2(decoder.get(), &subtitle.Value, &got, packet.get()), 0);
            ASSERT_TRUE(got);
            ++shown;
            // Format 0 marks a bitmap subtitle rather than text.
            EXPECT_EQ(subtitle.Value.format, 0);
            // DVD subtitles count display times in steps of 1024/90000 s.
            EXPECT_NEAR(subtitle.Value.end_display_time - subtitle.Value.start_display_time, 600, 12);
            ASSERT_EQ(subtitle.Value.num_rects, 1u);
            const AVSubtitleRect& rect = *subtitle.Value.rects[0];
            // The position and size are the TBoxSubtitleDescription defaults: 250, 100, 60 by 40.
            EXPECT_EQ(rect.x, 250);
            EXPECT_EQ(rect.y, 100);
            EXPECT_EQ(rect.w, 60);
            EXPECT_EQ(rect.h, 40);
            // Palette index of the pixel in the middle of the box, at row 20 and column 30 of the
            // 40 by 60 bitmap.
            const std::uint8_t index = rect.data[0][20 * rect.linesize[0] + 30];
            // data[1] holds the palette as 32-bit ARGB values, so the default white box reads as
            // opaque white, 0xffffffff.
            const std::uint32_t colour = reinterpret_cast<const std::uint32_t*>(rect.data[1])[index];
            EXPECT_EQ(colour, 0xffffffffu);
        }
        av_packet_unref(packet.get());
    }
    // The box makes exactly one subtitle packet.
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace zarvex::testmedia
