// The two painters: the conversion's hook on real conversions read back by decoding the output,
// and the previews' live painter changed from one thread while another paints.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "editing/conversion_painter.h"
#include "editing/preview_painter.h"
#include "engine/component/viroza_vor.h"
#include "log_capture.h"
#include "media_reading.h"
#include "paint_test_support.h"
#include "test_media.h"

namespace zarvex::test {
namespace {

using testmedia::TRgb;

// Pictures in the generated 2 s clip at 25 fps: its last packet is a not-coded picture.
constexpr std::size_t kPictures = 49;

// Each test converts the same generated bars clip, made once for the suite, into its own output
// folder. It uses a fresh engine whose libraries must load before anything runs.
class ConversionPainterTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        clips_ = std::make_unique<testmedia::TTempFolder>();
        testmedia::MakeVideoOnly(clips_->Path("bars.mp4"));
    }
    static void TearDownTestSuite() { clips_.reset(); }
    void SetUp() override { ASSERT_TRUE(engine_.LoadLibraries()) << engine_.LastError(); }

    // Converts the bars clip with settings painted into every frame (as the window and the
    // command line do: the painter on the engine's hook) and decodes the output.
    std::vector<testmedia::TPicture> Convert(const TPaintSettings& settings) {
        TConversionPainter painter(QtTools().Tools());
        engine_.SetOnCustomHook([&](TCustomVIrozaVOR&, THookInfo& info) { painter.Paint(info); });
        std::mutex lock;
        std::condition_variable ended;
        bool final = false;
        bool finished = false;
        // Task 0 reports whether the one conversion finished without failing. A negative task
        // index is taken as the end of all work and wakes the wait below.
        engine_.SetOnTerminate([&](TCustomVIrozaVOR&, const TTerminateInfo& info) {
            const std::lock_guard guard(lock);
            if (info.TaskIndex == 0) finished = info.Finished && !info.Failed;
            final = final || info.TaskIndex < 0;
            ended.notify_all();
        });
        TOutputOptions options;
        InitOutputOptions(options);
        options.VideoCodec = "mpeg4";
        options.VideoBitrate = 4000000;
        options.CustomHook = true;
        const std::string output = folder_.Path("painted.mkv");
        const int task = engine_.AddTask(clips_->Path("bars.mp4"));
        EXPECT_TRUE(engine_.SetOutputFile(task, output, &options)) << engine_.LastError();
        // The settings are bound to the task number that AddTask returned, after the output is set
        // and before the start.
        painter.SetTask(task, settings);
        engine_.StartTask(1);
        std::unique_lock wait(lock);
        // Waits at most two minutes for the final report; the predicate guards against wakeups
        // that come before final is set.
        EXPECT_TRUE(ended.wait_for(wait, std::chrono::minutes(2), [&] { return final; }));
        wait.unlock();
        // Both callbacks capture this call's locals by reference, so they are removed before those
        // locals go out of scope.
        engine_.SetOnCustomHook(nullptr);
        engine_.SetOnTerminate(nullptr);
        EXPECT_TRUE(finished);
        return testmedia::DecodePictures(output);
    }

    // Static, so that the clip lives from SetUpTestSuite to TearDownTestSuite and is shared by
    // every test of the fixture.
    static inline std::unique_ptr<testmedia::TTempFolder> clips_;
    testmedia::TTempFolder folder_;
    TVIrozaVOR engine_;
};

TEST_F(ConversionPainterTest, BrightnessZeroGivesBlackAndAWhiteTextShowsAtItsPlace) {
    TPaintSettings settings;
    settings.Brightness = 0;
    settings.Text = "ZX";
    settings.Font.Name = "DejaVu Sans";
    settings.Font.Size = 40;
    settings.Font.Bold = true;
    settings.Font.Colour = 0xFFFFFF;
    settings.TextPlace = {100, 60};
    // The text's full-coverage pixels, without their edges, which lossy coding blurs.
    std::vector<std::pair<int, int>> core;
    // Same font and place as the settings, on a 320 x 240 frame, sorted so that inked can use
    // binary search.
    std::vector<std::pair<int, int>> ink = InkCore(320, 240, "ZX", settings.Font, 100, 60);
    std::sort(ink.begin(), ink.end());
    const auto inked = [&](int x, int y) {
        return std::binary_search(ink.begin(), ink.end(), std::pair{x, y});
    };
    // Keeps an ink pixel only if the pixels two steps left, right, above and below are ink too, so
    // pixels on a stroke's edge drop out.
    for (const auto [x, y] : ink)
        if (inked(x - 2, y) && inked(x + 2, y) && inked(x, y - 2) && inked(x, y + 2)) core.emplace_back(x, y);
    ASSERT_GT(core.size(), 100u);

    const std::vector<testmedia::TPicture> pictures = Convert(settings);
    ASSERT_EQ(pictures.size(), kPictures);
    for (const testmedia::TPicture& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.Seconds << " s");
        // Brightness 0 sends every level to 1; the bars under it (white among them) are gone.
        for (const auto [x, y] : {std::pair{5, 5}, {40, 200}, {300, 120}, {200, 230}})
            EXPECT_PRED2(testmedia::Near, picture.At(x, y), (TRgb{0, 0, 0})) << x << "," << y;
        int white = 0;
        for (const auto [x, y] : core)
            white += testmedia::Near(picture.At(x, y), TRgb{255, 255, 255});
        // At least 95 % of the core must stay near white; with 200 core pixels, 190 must.
        EXPECT_GE(white, static_cast<int>(core.size() * 95 / 100));
    }
}

TEST_F(ConversionPainterTest, AnUnreadableMarkImageLeavesEveryFrameAsDecoded) {
    TPaintSettings settings;
    settings.Brightness = 0;  // would blacken the frame if the painting were kept
    settings.ImagePath = folder_.Path("gone.bmp");
    TLogCapture log;
    const std::vector<testmedia::TPicture> pictures = Convert(settings);
    EXPECT_EQ(log.Count(llError, "Error occurs OnCustomHook: Cannot read the mark image " +
                                     settings.ImagePath + ": File not found"),
              static_cast<int>(kPictures))
        << "every frame tries again";
    ASSERT_EQ(pictures.size(), kPictures);
    for (const testmedia::TPicture& picture : pictures) {
        const int second = static_cast<int>(picture.Seconds);
        // Sample x = bar x 40 + 20 is the middle of each 40-pixel bar, taken in row 120; the
        // expected colour depends on the bar and on the whole second.
        for (int bar = 0; bar < testmedia::BarCount; ++bar)
            EXPECT_PRED2(testmedia::Near, picture.At(bar * 40 + 20, 120), testmedia::BarColour(bar, second))
                << "bar " << bar << " at " << picture.Seconds << " s";
    }
}

// Uses the painter without the engine. Only task 1 has settings, so tasks 0, 2 and -1 must be left
// untouched and not marked updated.
TEST(ConversionPainter, EachTaskGetsItsOwnValuesAndATaskWithoutNoneIsLeftAlone) {
    TConversionPainter painter(QtTools().Tools());
    TPaintSettings dark;
    dark.Brightness = 0;
    painter.SetTask(1, dark);
    for (const int task : {0, 1, 2, -1}) {
        TBgrImage bitmap;
        bitmap.Resize(4, 2);
        // Fills both rows, including any stride padding, with level 200.
        std::fill_n(bitmap.Bits(), bitmap.Stride() * 2, 200);
        THookInfo info;
        info.TaskIndex = task;
        info.Bitmap = &bitmap;
        painter.Paint(info);
        EXPECT_EQ(info.Update, task == 1) << "task " << task;
        // Byte 3 of row 1 is the blue level of pixel 1; brightness 0 sends 200 to 1.
        EXPECT_EQ(bitmap.Row(1)[3], task == 1 ? 1 : 200) << "task " << task;
    }
    // After ClearTasks, task 1 has no settings left, so its frame is no longer marked updated.
    painter.ClearTasks();
    THookInfo info;
    TBgrImage bitmap;
    bitmap.Resize(4, 2);
    info.TaskIndex = 1;
    info.Bitmap = &bitmap;
    painter.Paint(info);
    EXPECT_FALSE(info.Update);
}

// The dialog's side: its handlers change the values and free the cached image on the main thread
// while the player's thread paints frames; the places of the last painted frame are kept.
TEST(PreviewPainter, ChangedAndFreedWhilePaintingOnAnotherThread) {
    testmedia::TTempFolder folder;
    QImage mark(16, 12, QImage::Format_RGB888);
    mark.fill(Qt::black);
    const std::string path = folder.Path("mark.bmp");
    ASSERT_TRUE(mark.save(QString::fromStdString(path), "BMP"));

    TPreviewPainter painter(QtTools().Tools());
    TPaintSettings settings;
    settings.Text = "preview";
    settings.TextPlace = {0, 0, 50, 25, true};
    settings.ImagePath = path;
    settings.ImagePlace = {0, 0, 10, 10, true};
    settings.ImageStyle = 2;
    painter.SetSettings(settings);

    std::atomic<bool> stop{false};
    std::atomic<int> painted{0};
    // The player thread paints the same 640 x 480 frame again and again until stop is set,
    // counting each painting.
    std::thread player([&] {
        TTestFrame frame(640, 480, {200, 200, 200});
        while (!stop) {
            painter.Paint(frame.View());
            ++painted;
        }
    });
    // Changes the values, frees the image every third round and reads the last places while the
    // player paints. The bound on i ends the loop if the player never reaches 40 paintings.
    for (int i = 0; painted < 40 && i < 100000; ++i) {
        TPaintSettings changed = painter.Settings();
        changed.Brightness = 200 + i % 100;
        changed.Font.Size = 8 + i % 20;
        painter.SetSettings(changed);
        if (i % 3 == 0) painter.FreeImage();
        const TPreviewPainter::TPainted last = painter.LastPainted();
        // Width 0 is accepted while no frame has been painted yet.
        EXPECT_TRUE(last.FrameWidth == 0 || last.FrameWidth == 640);
        std::this_thread::yield();
    }
    stop = true;
    player.join();
    painter.FreeImage();

    const TPreviewPainter::TPainted last = painter.LastPainted();
    EXPECT_EQ(last.FrameWidth, 640);
    EXPECT_EQ(last.FrameHeight, 480);
    // Percent places on 640 x 480: the text at 50 % and 25 % gives 320 and 120, and the image at
    // 10 % gives 64 and 48.
    EXPECT_EQ(last.Text.X, 320);
    EXPECT_EQ(last.Text.Y, 120);
    EXPECT_EQ(last.Image.X, 64);
    EXPECT_EQ(last.Image.Y, 48);

    // A painting after the image was freed reads it again.
    TTestFrame frame(640, 480, {200, 200, 200});
    painter.Paint(frame.View());
    // The 16 x 12 black image at (64, 48) covers x 64 to 79 and y 48 to 59. Multiplied onto grey,
    // pixel (70, 50) turns black.
    EXPECT_EQ(frame.At(70, 50), TBgrPixel{});
    // Forgetting the text place resets only the text's place; the image's place stays.
    painter.ForgetTextPlace();
    EXPECT_EQ(painter.LastPainted().Text.X, 0);
    EXPECT_EQ(painter.LastPainted().Image.X, 64);
}

}  // namespace
}  // namespace zarvex::test
