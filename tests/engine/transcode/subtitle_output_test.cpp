/*
 * Checks TSubtitleOutput with real libavcodec subtitle encoders. TTestSubtitle builds a
 * one-rectangle AVSubtitle, a small bitmap or a line of ASS text, with display times in
 * milliseconds. OpenSubtitleEncoder opens an encoder by name with a millisecond time base, a
 * 720x576 canvas and an ASS header. Each test pushes the subtitle with a 90 kHz time stamp, and
 * the packets reaching the TPacketLog sink are checked for time stamps and duration in
 * microseconds, along with the handling of a missing pts and of an encoder that cannot take the
 * subtitle.
 */
#include "engine/transcode/subtitle_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "log_capture.h"

namespace zarvex {
namespace {

using test::TPacketRecord;

// On this 90 kHz clock, the 10 * 90000 pushed by the timing test is 10 s.
constexpr AVRational kMpegTime{1, 90000};

// A subtitle shown from 0.5 s to 2.5 s after its time stamp: a 16x8 two-colour bitmap, or text.
class TTestSubtitle {
public:
    explicit TTestSubtitle(bool bitmap) {
        subtitle_.start_display_time = 500;
        subtitle_.end_display_time = 2500;
        subtitle_.num_rects = 1;
        // Everything is taken from av_mallocz or av_malloc, so avsubtitle_free in the destructor
        // can release the rectangles, pixels, palette and text.
        subtitle_.rects = static_cast<AVSubtitleRect**>(av_mallocz(sizeof(AVSubtitleRect*)));
        AVSubtitleRect* rect = subtitle_.rects[0] =
            static_cast<AVSubtitleRect*>(av_mallocz(sizeof(AVSubtitleRect)));
        if (bitmap) {
            rect->type = SUBTITLE_BITMAP;
            rect->x = 32;
            rect->y = 400;
            rect->w = 16;
            rect->h = 8;
            rect->nb_colors = 2;
            rect->linesize[0] = 16;
            rect->data[0] = static_cast<std::uint8_t*>(av_malloc(16 * 8));
            for (int i = 0; i < 16 * 8; ++i)
                rect->data[0][i] = (i / 4) % 2;
            // The four palette entries are zeroed, so index 0 is all zero and only index 1 is set
            // to white.
            auto* palette = static_cast<std::uint32_t*>(av_mallocz(4 * 4));
            palette[1] = 0xFFFFFFFF;
            rect->data[1] = reinterpret_cast<std::uint8_t*>(palette);
        } else {
            rect->type = SUBTITLE_ASS;
            rect->ass = av_strdup("0,0,Default,,0,0,0,,Hello");
        }
    }
    ~TTestSubtitle() { avsubtitle_free(&subtitle_); }
    // Copying is deleted because the destructor frees the rectangles, and two copies would free
    // them twice.
    TTestSubtitle(const TTestSubtitle&) = delete;
    TTestSubtitle& operator=(const TTestSubtitle&) = delete;

    const AVSubtitle& Get() const { return subtitle_; }

private:
    AVSubtitle subtitle_{};
};

AVCodecContextPtr OpenSubtitleEncoder(const char* name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    AVCodecContextPtr encoder(avcodec_alloc_context3(codec));
    // A millisecond time base matches the units of the subtitle display times; the 720x576 size
    // holds the bitmap placed at (32, 400).
    encoder->time_base = AVRational{1, 1000};
    encoder->width = 720;
    encoder->height = 576;
    // The text encoders take their styles from an ASS header.
    static const char kHeader[] =
        "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,16\n\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    encoder->subtitle_header = static_cast<std::uint8_t*>(av_memdup(kHeader, sizeof kHeader));
    // sizeof kHeader counts the closing NUL, so one is taken off the stated size while the copy
    // still ends in one.
    encoder->subtitle_header_size = sizeof kHeader - 1;
    // A failed open marks the test failed but still returns the context, so the test goes on and
    // reports what follows.
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) ADD_FAILURE() << "cannot open " << name;
    return encoder;
}

struct TTimingCase {
    const char* Encoder;
    bool Bitmap;
    std::int64_t StartTime;
    // Expected pts of each packet, in microseconds.
    std::vector<std::int64_t> Pts;  // microseconds
};

class SubtitleTimingTest : public ::testing::TestWithParam<TTimingCase> {};

// Shown at its time stamp plus the start of its display, lasting until the display ends; DVB gets a
// second packet that clears the screen then.
TEST_P(SubtitleTimingTest, PacketsAtDisplayTimes) {
    // Worked case: pts 10 s plus a 0.5 s display start gives 10'500'000; DVB also clears at 10 +
    // 2.5 = 12'500'000; with StartTime 4 s the subrip packet falls at 6'500'000. The duration is
    // 2500 - 500 ms = 2'000'000.
    const TTimingCase& c = GetParam();
    AVCodecContextPtr encoder = OpenSubtitleEncoder(c.Encoder);
    test::TPacketLog log;
    TSubtitleOutput output(encoder.get(), {.StartTime = c.StartTime}, log.Sink());
    TTestSubtitle subtitle(c.Bitmap);
    output.Push(subtitle.Get(), 10 * 90000, kMpegTime);

    std::vector<std::int64_t> pts;
    for (const TPacketRecord& packet : log.Packets()) {
        pts.push_back(packet.Pts);
        EXPECT_FALSE(packet.Data.empty());
    }
    EXPECT_EQ(pts, c.Pts);
    ASSERT_FALSE(log.Packets().empty());
    EXPECT_EQ(log.Packets()[0].Duration, 2'000'000);
    // Only DVB gives two packets, and the clearing one must not carry the same data as the one
    // that shows the bitmap.
    if (log.Packets().size() == 2) {
        EXPECT_NE(log.Packets()[0].Data, log.Packets()[1].Data);
    }
    // The caller's subtitle is left as it was.
    EXPECT_EQ(subtitle.Get().num_rects, 1u);
    EXPECT_EQ(subtitle.Get().start_display_time, 500u);
}

INSTANTIATE_TEST_SUITE_P(Encoders, SubtitleTimingTest,
                         ::testing::Values(TTimingCase{"dvbsub", true, 0, {10'500'000, 12'500'000}},
                                           TTimingCase{"subrip", false, 0, {10'500'000}},
                                           TTimingCase{"subrip", false, 4'000'000, {6'500'000}}),
                         [](const auto& info) {
                             // The index keeps the two subrip cases apart: dvbsub0, subrip1,
                             // subrip2.
                             return std::string(info.param.Encoder) + std::to_string(info.index);
                         });

TEST(SubtitleOutputTest, RefusesASubtitleWithoutPts) {
    AVCodecContextPtr encoder = OpenSubtitleEncoder("subrip");
    TTestSubtitle subtitle(false);
    test::TPacketLog log;
    test::TLogCapture logged;

    // The lenient output only logs the missing pts once at error level; the strict one, with
    // ExitOnError, throws the same text, and neither sends a packet.
    TSubtitleOutput lenient(encoder.get(), {}, log.Sink());
    lenient.Push(subtitle.Get(), AV_NOPTS_VALUE, kMpegTime);
    EXPECT_EQ(logged.Messages(), (std::vector<test::TLogged>{{llError, "Subtitle packets must have a pts"}}));

    TSubtitleOutput strict(encoder.get(), {.ExitOnError = true}, log.Sink());
    EXPECT_EQ(test::ErrorOf([&] { strict.Push(subtitle.Get(), AV_NOPTS_VALUE, kMpegTime); }),
              "Subtitle packets must have a pts");
    EXPECT_TRUE(log.Packets().empty());
}

TEST(SubtitleOutputTest, ReportsAnEncoderFailure) {
    AVCodecContextPtr encoder = OpenSubtitleEncoder("subrip");
    TTestSubtitle bitmap(true);  // a text encoder cannot take a bitmap
    test::TPacketLog log;
    TSubtitleOutput output(encoder.get(), {}, log.Sink());
    // A failed encode ends in an error text and sends nothing to the sink.
    EXPECT_EQ(test::ErrorOf([&] { output.Push(bitmap.Get(), 0, kMpegTime); }), "Subtitle encoding failed");
    EXPECT_TRUE(log.Packets().empty());
}

}  // namespace
}  // namespace zarvex
