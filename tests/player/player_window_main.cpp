// A plain window playing a generated clip into the player's video surface widget, for looking at
// it (under Xvfb: scripts/player-screenshot). With a file name argument, it saves a picture of the
// screen there after a moment of playing, then quits.
//
//   zarvex_player_window [SCREENSHOT.png]

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "player/ro_vivera.h"
#include "player/video_surface_widget.h"
#include "test_media.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Declared first, so as a local it is destroyed last, after the player and the window that use
    // the clip inside it.
    zarvex::testmedia::TTempFolder folder;
    zarvex::testmedia::TMediaDescription media = zarvex::testmedia::BarsAndToneDescription();
    media.Seconds = 4.0;
    media.Video->Width = 640;
    media.Video->Height = 480;
    media.BoxSubtitle = zarvex::testmedia::TBoxSubtitleDescription{1.0, 3.0, 40, 400, 560, 40, 0xffff00};
    const std::string clip = zarvex::testmedia::MakeMedia(media, folder.Path("bars.mkv"));

    QWidget window;
    window.setWindowTitle("Zarvex player");
    auto* layout = new QVBoxLayout(&window);
    auto* surface = new zarvex::TVideoSurfaceWidget(&window);
    surface->setMinimumSize(640, 360);
    auto* position = new QLabel("00:00:00.000", &window);
    layout->addWidget(surface, 1);
    layout->addWidget(position);
    window.resize(660, 400);
    window.show();
    // Handles the pending events so the window and its surface are shown and laid out before the
    // player is opened on the surface.
    QCoreApplication::processEvents();

    zarvex::TROVivera player;
    // With this off, the position callback below may run on a player thread, which is why it only
    // formats text there and hands the label update to the GUI thread.
    player.SetTriggerEventInMainThread(false);
    player.SetOnPosition([position](zarvex::TCustomPlayer&, std::int64_t pts) {
        // The position is in microseconds: 3,723,456,000 gives 1 hour, 62 % 60 = 2 minutes, 3723 %
        // 60 = 3 seconds and 456 ms, shown as 01:02:03.456.
        const QString text =
            QString::asprintf("%02d:%02d:%02d.%03d", static_cast<int>(pts / 3'600'000'000),
                              static_cast<int>(pts / 60'000'000 % 60), static_cast<int>(pts / 1'000'000 % 60),
                              static_cast<int>(pts / 1000 % 1000));
        // Queued with the label as context, the lambda runs in the label's thread, and it holds
        // its own copy of the text.
        QMetaObject::invokeMethod(
            position, [position, text] { position->setText(text); }, Qt::QueuedConnection);
    });
    if (!player.LoadLibraries() || !player.Open(clip, surface, false)) {
        std::fprintf(stderr, "failed: %s\n", player.LastError().c_str());
        return 1;
    }
    if (argc > 1) {
        const QString path = QString::fromLocal8Bit(argv[1]);
        // The shot is taken 1.5 s after the event loop starts, and the program quits whether or
        // not saving worked.
        QTimer::singleShot(1500, [&window, path] {
            const QRect frame = window.frameGeometry();
            // Grabs the area of the screen under the window's frame, decorations included, rather
            // than rendering the widget itself.
            const QPixmap shot =
                window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            std::printf("%s\n", shot.save(path) ? "saved" : "not saved");
            QApplication::quit();
        });
    }
    const int result = app.exec();
    player.Stop(true);
    return result;
}
