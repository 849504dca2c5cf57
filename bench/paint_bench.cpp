// The CPU time of painting one 1280x720 frame, step by step, on this thread (CPU time, so other
// work on the machine does not count): the colour effects with exposure, the text mark, the image
// mark read from its file, and all of them as a conversion paints them.
//
//   zarvex_paint_bench [FRAMES]
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "editing/paint_sequence.h"
#include "editing/qt_mark_tools.h"

namespace {

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace zarvex;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 250;
    TQtMarkTools qt;
    const std::string logo =
        (std::filesystem::temp_directory_path() / "zarvex-paint-bench-logo.bmp").string();
    QImage picture(200, 100, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    picture.save(QString::fromStdString(logo), "BMP");

    TBgrImage frame;
    frame.Resize(1280, 720);
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width() * 3; ++x)
            frame.Row(y)[x] = static_cast<std::uint8_t>(x * 7 + y);

    TPaintSettings colour;
    colour.Brightness = 300;
    colour.Contrast = 20;
    colour.Saturation = 330;
    colour.Exposure = 60;
    TPaintSettings text;
    text.Text = "Zarvex";
    text.Font = {"DejaVu Sans", 36, 0xFFFFFF, true, false, false, false};
    text.TextPlace = {0, 0, 5, 5, true};
    TPaintSettings image;
    image.ImagePath = logo;
    image.ImagePlace = {0, 0, 78, 78, true};
    TPaintSettings all = colour;
    all.Text = text.Text;
    all.Font = text.Font;
    all.TextPlace = text.TextPlace;
    all.ImagePath = image.ImagePath;
    all.ImagePlace = image.ImagePlace;

    const struct {
        const char* Name;
        const TPaintSettings& Settings;
    } steps[] = {{"colour effects and exposure", colour},
                 {"text mark", text},
                 {"image mark (read from its file)", image},
                 {"all of them", all}};
    std::printf("CPU time per 1280x720 frame (%d frames each):\n", frames);
    for (const auto& step : steps) {
        const double start = ThreadSeconds();
        for (int i = 0; i < frames; ++i) {
            TBgrImage markImage;  // a new one per frame, as the conversion's painter has
            PaintFrame(ViewOf(frame), step.Settings, markImage, qt.Tools());
        }
        std::printf("  %-34s %6.2f ms\n", step.Name, (ThreadSeconds() - start) / frames * 1000);
    }
    std::filesystem::remove(logo);
    return 0;
}
