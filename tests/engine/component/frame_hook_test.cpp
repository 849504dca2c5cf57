// The per-frame hook: frames as BGR24 images through OnCustomHook and back into the conversion.

#include <stdexcept>

#include "component_fixture.h"
#include "engine/component/frame_hook.h"
#include "engine/services/frame_image_converter.h"
#include "log_capture.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex::test {
namespace {

// Pure green in BGR order, painted by the handlers and looked for in the output.
const TBgr kGreen{0, 255, 0};

// The caller passes the size because the painted area can be smaller than the image, as with the
// 32x32 corner painted on 320x240 pictures.
void Fill(TBgrImage& image, int width, int height, const TBgr& colour) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.Row(y) + x * 3;
            pixel[0] = static_cast<std::uint8_t>(colour.B);
            pixel[1] = static_cast<std::uint8_t>(colour.G);
            pixel[2] = static_cast<std::uint8_t>(colour.R);
        }
}

AVFramePtr MakeFrame(AVPixelFormat format, int width, int height) {
    AVFramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    // Alignment 0 lets FFmpeg choose, and the frame then owns buffers for the given format and
    // size.
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::runtime_error("no frame buffer");
    return frame;
}

TEST(FrameImageConverter, RoundTripsThroughEveryKindOfFormat) {
    const struct {
        AVPixelFormat Format;
        int Width;
        int Height;
    } cases[] = {
        {AV_PIX_FMT_YUV420P, 160, 120},
        {AV_PIX_FMT_YUV444P, 161, 121},
        {AV_PIX_FMT_BGR24, 161, 121},  // copied, row by row across different strides
        {AV_PIX_FMT_RGB24, 33, 7},
    };
    // Each channel has a distinct value, so swapped R and B (40 against 220) would fail Near.
    const TBgr colour{40, 160, 220};
    for (const auto& c : cases) {
        // Names the format in any failure message from this pass.
        SCOPED_TRACE(av_get_pix_fmt_name(c.Format));
        TBgrImage painted;
        painted.Resize(c.Width, c.Height);
        Fill(painted, c.Width, c.Height, colour);
        AVFramePtr frame = MakeFrame(c.Format, c.Width, c.Height);
        TFrameImageConverter converter;
        // Paints the BGR picture into the frame's format and then reads it back; the odd sizes
        // check that no edge row or column is lost.
        ASSERT_TRUE(converter.FromImage(painted, *frame));

        TBgrImage image;
        ASSERT_TRUE(converter.ToImage(*frame, image));
        EXPECT_EQ(image.Width(), c.Width);
        EXPECT_EQ(image.Height(), c.Height);
        EXPECT_GE(image.Stride(), c.Width * 3);
        // Rows are padded to a multiple of four bytes: 161 pixels need 483 bytes, so the stride is
        // at least 484.
        EXPECT_EQ(image.Stride() % 4, 0);
        // Both opposite corners are checked, so a lost first or last row or column shows.
        EXPECT_PRED2(Near, PixelAt(image, 0, 0), colour);
        EXPECT_PRED2(Near, PixelAt(image, c.Width - 1, c.Height - 1), colour);
    }
}

// A format the scaler reads but cannot write.
AVPixelFormat ReadOnlyFormat() {
    // Walks every pixel-format descriptor, skipping hardware and bitstream formats, which hold no
    // pixels the scaler could read.
    for (const AVPixFmtDescriptor* d = av_pix_fmt_desc_next(nullptr); d; d = av_pix_fmt_desc_next(d)) {
        const AVPixelFormat format = av_pix_fmt_desc_get_id(d);
        if (d->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)) continue;
        // Returns the first such format the linked libswscale reports; the test asserts one
        // exists.
        if (sws_isSupportedInput(format) && !sws_isSupportedOutput(format)) return format;
    }
    return AV_PIX_FMT_NONE;
}

TEST(FrameHook, ConversionFailureLogsAndSwitchesTheHookOff) {
    const AVPixelFormat readOnly = ReadOnlyFormat();
    ASSERT_NE(readOnly, AV_PIX_FMT_NONE);
    const struct {
        AVPixelFormat Format;
        const char* Message;
        int Calls;  // of the handler
    } cases[] = {
        {AV_PIX_FMT_VAAPI, "Cannot initialize the toRGB conversion context", 0},
        {readOnly, "Cannot initialize the fromRGB conversion context", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(av_get_pix_fmt_name(c.Format));
        TLogCapture log;
        int calls = 0;
        // The handler counts its calls and returns true each time.
        TFrameHook hook(nullptr, [&](THookInfo&) { return ++calls > 0; });
        hook.Connect();
        // A hardware frame has no buffers to make here; the conversion is refused before reading it.
        AVFramePtr frame =
            c.Format == AV_PIX_FMT_VAAPI ? AVFramePtr(av_frame_alloc()) : MakeFrame(c.Format, 64, 48);
        // These are set again after allocation, so the VAAPI frame gets a format and size without
        // any buffer.
        frame->format = c.Format;
        frame->width = 64;
        frame->height = 48;
        // Delivering twice means that once the first failure switches the hook off, the second
        // delivery adds no call and no error, so each count stays at its single value.
        hook.Deliver(*frame, 0, 1, 0);
        hook.Deliver(*frame, 40000, 2, 0);
        EXPECT_FALSE(hook.Connected());
        // VAAPI fails on the way into BGR, before the handler runs. The read-only format converts
        // in, calls the handler once, and then fails on the way back.
        EXPECT_EQ(calls, c.Calls);
        EXPECT_EQ(log.Count(llError, c.Message), 1);
    }
}

// What the handler does with each picture; NoHandler installs none at all.
enum class TAction { Paint, PaintNoUpdate, PaintAndStop, Throw, NoHandler };

struct THookCase {
    const char* Name;
    TAction Action;
    int Calls;
    // Calls counts handler invocations, PaintedPictures the leading output pictures expected
    // green, and Errors the expected log lines.
    int PaintedPictures;  // the first ones
    int Errors;           // "Error occurs OnCustomHook: boom"
};

class FrameHookRunTest : public ComponentTest, public testing::WithParamInterface<THookCase> {};

TEST_P(FrameHookRunTest, HandlerDecidesWhatReachesTheOutput) {
    const THookCase& c = GetParam();
    TLogCapture log;
    struct TSeen {
        THookInfo Info;  // as the handler found it
        int Width, Height;
    };
    std::vector<TSeen> seen;
    if (c.Action != TAction::NoHandler) {
        // Every call paints a 32x32 green corner before acting, so green in the output shows
        // exactly which pictures were taken back.
        engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo& info) {
            // The copy is taken before any change, so Update and StopHook are recorded as the
            // handler received them.
            seen.push_back({info, info.Bitmap->Width(), info.Bitmap->Height()});
            Fill(*info.Bitmap, 32, 32, kGreen);
            if (c.Action == TAction::Throw) throw std::runtime_error("boom");
            if (c.Action == TAction::PaintNoUpdate) info.Update = false;
            if (c.Action == TAction::PaintAndStop) info.StopHook = true;
        });
    }
    TOutputOptions options = Mpeg4Output();
    options.CustomHook = true;
    // CustomHook is set in the output record even for NoHandler, so that case shows the hook with
    // no handler leaves the output alone.
    AddConversion(Media().Bars, "hooked.mkv", options);
    engine_.StartTask(1);
    ASSERT_TRUE(WaitForFinal());
    EXPECT_TRUE(terminations_.Events().at(0).Finished) << terminations_.Events().at(0).ErrorMessage;

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.Calls));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const THookInfo& info = seen[i].Info;
        EXPECT_EQ(info.TaskIndex, 0);
        // FrameNumber counts from 1 within the task.
        EXPECT_EQ(info.FrameNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(seen[i].Width, 320);
        EXPECT_EQ(seen[i].Height, 240);
        EXPECT_TRUE(info.Update);
        EXPECT_FALSE(info.StopHook);
        if (i > 0) {
            EXPECT_GT(info.PTS, seen[i - 1].Info.PTS);
        }
    }
    EXPECT_EQ(log.Count(llError, "Error occurs OnCustomHook: boom"), c.Errors);

    // The top-left corner is painted only where the handler's picture was taken back. A picture
    // painted in the decoder's own buffer would also show in the frames predicted from it.
    const std::vector<TBgrImage> pictures = DecodePictures(Out("hooked.mkv"));
    // The output always has 49 pictures, whatever the handler did.
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kBarsPictures));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const bool painted = static_cast<int>(i) < c.PaintedPictures;
        // The bar colour depends on the second, at 25 fps: pictures 0 to 24 use second 0, and
        // pictures 25 to 48 use second 1.
        const TBgr expected = painted ? kGreen : BarBgr(0, static_cast<int>(i) / 25);
        EXPECT_PRED2(Near, PixelAt(pictures[i], 8, 8), expected) << "picture " << i;
        // Away from the painted corner the bars are intact.
        EXPECT_PRED2(Near, PixelAt(pictures[i], 20, 120), BarBgr(0, static_cast<int>(i) / 25))
            << "picture " << i;
    }
}

// StopHook is called once and paints only picture 0. Throwing is called for every frame and logs
// each error, but none of its pictures is taken back. NoUpdate paints without effect.
INSTANTIATE_TEST_SUITE_P(Hook, FrameHookRunTest,
                         testing::Values(THookCase{"Update", TAction::Paint, kBarsPictures, kBarsPictures, 0},
                                         THookCase{"NoUpdate", TAction::PaintNoUpdate, kBarsPictures, 0, 0},
                                         THookCase{"StopHook", TAction::PaintAndStop, 1, 1, 0},
                                         THookCase{"Throwing", TAction::Throw, kBarsPictures, 0,
                                                   kBarsPictures},
                                         THookCase{"NoHandler", TAction::NoHandler, 0, 0, 0}),
                         [](const testing::TestParamInfo<THookCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zarvex::test
