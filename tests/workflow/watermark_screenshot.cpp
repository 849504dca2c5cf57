// Pictures of the effects and watermark window for the README, taken on a real display
// (scripts/screenshots runs this under Xvfb): a clip playing in the preview with colour effects, a
// text mark and an image mark, on the "Add Text" and "Add Image" pages.
//
//   watermark_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <iostream>

#include "app/themes.h"
#include "player/ro_vivera.h"
#include "screenshot.h"
#include "test_media.h"
#include "workflow/watermark_form.h"

int main(int argc, char** argv) {
    using namespace zarvex;
    // Built before the argument check, because QApplication removes Qt's own options from argc and
    // argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: watermark_screenshot OUTPUT_FOLDER\n";
        // Exit code 2 marks wrong usage, and 1 marks a failure while taking the shots.
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    ApplyTheme(DefaultTheme);

    const std::filesystem::path media = std::filesystem::temp_directory_path() / "zarvex-watermark-shots";
    // Clears anything left in the folder by an earlier run, so the clip and logo are written
    // fresh.
    std::filesystem::remove_all(media);
    std::filesystem::create_directories(media / "Videos");
    testmedia::TMediaDescription clip = testmedia::BarsAndToneDescription();
    // Eight seconds gives time to wait for the first frame and still catch the clip mid-play.
    clip.Seconds = 8.0;
    clip.Video->Width = 640;
    clip.Video->Height = 480;

    // A logo: a blue disc with a yellow ring on white.
    QImage logo(160, 120, QImage::Format_RGB888);
    logo.fill(Qt::white);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 200, 0), 10));
        painter.setBrush(QColor(20, 60, 200));
        painter.drawEllipse(QRect(25, 5, 110, 110));
    }
    const std::string logoFile = (media / "logo.bmp").string();
    // Written as BMP to a file, because the record names the image mark by path.
    logo.save(QString::fromStdString(logoFile), "BMP");

    TlvFilesRecord record;
    record.SourceFile =
        testmedia::MakeMedia(clip, (media / "Videos" / "Holiday at the lake, day 2.mp4").string());
    record.MarkText = "Zarvex 2026";
    record.MarkFont = {"DejaVu Sans", 22, 0xFF0000, true, false, false, false};
    record.MarkTextHorizPos = 5;
    record.MarkTextVertPos = 5;
    record.MarkImage = logoFile;
    record.MarkImageHorizPos = 60;
    record.MarkImageVertPos = 62;
    record.MarkImageAlpha = 200;
    record.MarkTransparentStyle = 1;
    // Brightness 270 and saturation 300 lie above the 255 that Reset uses, so the preview shows
    // the effects.
    record.Brightness = 270;
    record.Contrast = 15;
    record.Saturation = 300;

    TfrmWaterMark window(
        record, {nullptr, "", [](const std::string& line) { std::cerr << line << "\n"; }, {}}, nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QElapsedTimer timer;
    timer.start();
    // Waits up to 30 s for the first painted frame, polling every 50 ms.
    while (window.Painter().LastPainted().FrameWidth == 0 && timer.elapsed() < 30'000)
        QTest::qWait(50);
    // Lets the clip play 1.5 s more before pausing, so both shots show the same still picture.
    QTest::qWait(1500);
    window.Player().Pause();
    QTest::qWait(300);
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pgcWaterMark"));
    const struct {
        int Page;
        const char* Picture;
    } shots[] = {{0, "watermark-text.png"}, {1, "watermark-image.png"}};
    for (const auto& shot : shots) {
        pages->setCurrentIndex(shot.Page);
        // Gives each page 300 ms to lay out and paint before it is captured.
        QTest::qWait(300);
        // On failure the program exits at once, leaving the window open and the media folder in
        // place.
        if (!testmedia::SaveScreenshot(window, output / shot.Picture)) return 1;
    }
    window.reject();
    // The media folder is removed only after both shots are saved.
    std::filesystem::remove_all(media);
    return 0;
}
