#include "workflow/preview_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/desktop.h"
#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/time_text.h"
#include "editing/watermark_model.h"
#include "engine/services/bgr_image.h"
#include "player/ro_vivera.h"
#include "player/video_surface_widget.h"
#include "workflow/preview_button.h"
#include "workflow/preview_image.h"
#include "workflow/seek_bar.h"
#include "workflow/snapshot.h"

namespace zarvex {

namespace {

// Tells the volume slider's mouse releases, after Qt has moved the value.
class TReleaseFilter : public QObject {
public:
    TReleaseFilter(QObject* parent, std::function<void()> released)
        : QObject(parent), released_(std::move(released)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, released_);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> released_;
};

}  // namespace

TPreviewPanel::TPreviewPanel(TPreviewEnvironment environment, QWidget* parent)
    : QGroupBox(QStringLiteral("Preview"), parent),
      env_(std::move(environment)),
      player_(env_.Loader ? std::make_unique<TROVivera>(*env_.Loader) : std::make_unique<TROVivera>()) {
    BuildControls();
    AttachPlayer();
    ShowControls();
}

TPreviewPanel::~TPreviewPanel() = default;

void TPreviewPanel::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    pan1_ = new TVideoSurfaceWidget(this);
    pan1_->setFixedSize(243, 171);
    pan1_->SetBackground(QColor(64, 64, 64));
    layout->addWidget(pan1_, 0, Qt::AlignHCenter);

    auto* times = new QHBoxLayout();
    lblTime_ = new QLabel(QString::fromLatin1(ResetTimeText), this);
    lblPTS_ = new QLabel(QString::fromLatin1(ResetTimeText), this);
    times->addWidget(lblTime_);
    times->addStretch();
    times->addWidget(lblPTS_);
    layout->addLayout(times);

    trcPreview_ = new TSeekBar(this);
    layout->addWidget(trcPreview_);

    auto* buttons = new QHBoxLayout();
    imgbtnPlay_ = PreviewButton(QStyle::SP_MediaPlay, "play", this);
    imgbtnPause_ = PreviewButton(QStyle::SP_MediaPause, "pause", this);
    imgbtnStop_ = PreviewButton(QStyle::SP_MediaStop, "stop", this);
    imgbtnSnap_ = PreviewButton(QStyle::SP_DialogSaveButton, "capture image", this);
    for (QToolButton* b : {imgbtnPlay_, imgbtnPause_, imgbtnStop_, imgbtnSnap_})
        buttons->addWidget(b);
    buttons->addStretch();
    ckMute_ = new QCheckBox(QStringLiteral("Mute"), this);
    buttons->addWidget(ckMute_);
    layout->addLayout(buttons);

    auto* volume = new QHBoxLayout();
    volume->addWidget(new QLabel(QStringLiteral("Volume:"), this));
    trcVolume_ = new QSlider(Qt::Horizontal, this);
    trcVolume_->setRange(0, kMaxAudioVolume);
    volume->addWidget(trcVolume_, 1);
    layout->addLayout(volume);
    layout->addStretch();

    connect(imgbtnPlay_, &QToolButton::clicked, this, Guarded([this](bool) { Play(); }));
    connect(imgbtnPause_, &QToolButton::clicked, this, Guarded([this](bool) { Pause(); }));
    connect(imgbtnStop_, &QToolButton::clicked, this, Guarded([this](bool) { Stop(); }));
    connect(imgbtnSnap_, &QToolButton::clicked, this, Guarded([this](bool) { Snapshot(); }));
    connect(trcPreview_, &TSeekBar::SeekRequested, this, Guarded([this](int position) { SeekTo(position); }));
    connect(trcVolume_, &QSlider::valueChanged, this,
            [this](int value) { player_->SetAudioVolume(static_cast<TAudioVolume>(value)); });
    trcVolume_->installEventFilter(new TReleaseFilter(this, Guarded([this] { VolumeReleased(); })));
    connect(ckMute_, &QCheckBox::clicked, this, Guarded([this](bool checked) { MuteClicked(checked); }));
}

void TPreviewPanel::AttachPlayer() {
    // Every picture takes the hook's way, as in the editing dialogs; the handler leaves it alone.
    player_->SetHook(true);
    player_->SetOnHook([](TCustomPlayer&, TBgrImage&, std::int64_t) {});
    player_->SetOnFileOpen([this](TCustomPlayer&, std::int64_t duration, int frameWidth, int frameHeight,
                                  int& screenWidth, int& screenHeight) {
        FileOpened(duration, frameWidth, frameHeight, screenWidth, screenHeight);
    });
    player_->SetOnPosition([this](TCustomPlayer&, std::int64_t pts) {
        // The rewind after the end of a file may still report: the stopped look keeps its labels.
        if (!state_.Stopped()) lblTime_->setText(QString::fromStdString(TimeTextMs(pts)));
    });
    player_->SetOnState([this](TCustomPlayer&, TPlayState state) { StateChanged(state); });
}

void TPreviewPanel::RestoreVolume(const TIniFile& settings) {
    trcVolume_->setValue(StoredVolume(settings));
    ckMute_->setChecked(settings.ReadInteger(settings::Section, settings::Mute, 0) == 1);
    // Qt says nothing when a control already shows the value: the player is told here.
    player_->SetAudioVolume(static_cast<TAudioVolume>(trcVolume_->value()));
    player_->SetMute(ckMute_->isChecked());
}

void TPreviewPanel::ShowControls() {
    const TPreviewControls& c = state_.Controls();
    imgbtnPlay_->setEnabled(c.Play);
    imgbtnPause_->setEnabled(c.Pause);
    imgbtnStop_->setEnabled(c.Stop);
    imgbtnSnap_->setEnabled(c.Snapshot);
    trcPreview_->setEnabled(c.SeekBar);
}

// The stopped look: bar at the start, both labels reset.
void TPreviewPanel::ShowStopped() {
    trcPreview_->setValue(0);
    ShowControls();
    lblTime_->setText(QString::fromLatin1(ResetTimeText));
    lblPTS_->setText(QString::fromLatin1(ResetTimeText));
}

void TPreviewPanel::Play() {
    if (state_.Paused()) {
        player_->Resume();
        state_.Resumed();
        ShowControls();
        return;
    }
    if (!player_->LibrariesLoaded() && !player_->LoadLibraries(env_.LibraryFolder)) {
        env_.Log(player_->LastError());
        return;
    }
    const std::optional<std::string> file = env_.FileToPlay();
    if (!file) {
        playAfterAdding_ = true;
        env_.AddFiles();
        playAfterAdding_ = false;  // the dialog was cancelled, or the files were played
        return;
    }
    if (file->empty()) return;
    if (!player_->Open(*file, pan1_, false)) {
        // Open ended whatever played before: the panel shows that.
        env_.Log(player_->LastError());
        state_.Ended();
        ShowStopped();
        pan1_->Clear();
        return;
    }
    state_.Started();
    ShowControls();
}

void TPreviewPanel::FilesAdded() {
    if (!playAfterAdding_) return;
    playAfterAdding_ = false;
    Play();
}

void TPreviewPanel::Pause() {
    if (state_.Paused()) return;
    player_->Pause();
    state_.PausedByUser();
    ShowControls();
}

void TPreviewPanel::Stop() {
    const bool wasStopped = !state_.StoppedByUser();
    // A file that played to its end stays open, paused at its start: it is let go too, so that a
    // dialog's own player or a conversion never finds it holding the sound device.
    player_->Stop(true);
    if (wasStopped) return;
    ShowStopped();
    pan1_->Clear();
}

void TPreviewPanel::StopWithoutWaiting() {
    player_->Stop(false);
}

void TPreviewPanel::FileOpened(std::int64_t duration, int frameWidth, int frameHeight, int& screenWidth,
                               int& screenHeight) {
    for (const std::string& line :
         OpenedFileLines(player_->DescriptionText(), duration, frameWidth, frameHeight))
        env_.Log(line);
    screenWidth = pan1_->width();
    screenHeight = pan1_->height();
    duration_ = duration;
    lblPTS_->setText(QString::fromStdString(DurationText(duration)));
    // The bar counts pixels: a release maps its place onto the file's length.
    trcPreview_->setRange(0, trcPreview_->width());
    trcPreview_->SetThumbVisible(duration > 0);
    trcPreview_->setValue(0);
}

void TPreviewPanel::StateChanged(int state) {
    // A file with sound only reports its end at every refresh while it stays there.
    if (state != psEnd || state_.Stopped()) return;
    trcPreview_->setValue(0);
    player_->Seek(4, false, 0);
    player_->Pause();
    state_.Ended();
    ShowStopped();
}

void TPreviewPanel::SeekTo(int position) {
    // Without a length (or a bar to measure it on) there is nowhere to go.
    if (trcPreview_->maximum() <= 0 || duration_ <= 0) return;
    player_->Seek(0, false, SeekTarget(position, trcPreview_->maximum(), duration_));
}

void TPreviewPanel::VolumeReleased() {
    TIniFile(env_.SettingsFile).WriteInteger(settings::Section, settings::Volume, trcVolume_->value());
}

void TPreviewPanel::MuteClicked(bool checked) {
    player_->SetMute(checked);
    TIniFile(env_.SettingsFile).WriteInteger(settings::Section, settings::Mute, checked ? 1 : 0);
}

void TPreviewPanel::Snapshot() {
    const TBgrImage& frame = player_->CurrentFrame();
    if (frame.Width() <= 0 || frame.Height() <= 0) return;
    const QImage full = BgrImageView(frame).copy();
    // The small picture: the frame stretched over the whole video area.
    QImage small(pan1_->size(), QImage::Format_RGB32);
    small.fill(pan1_->Background());
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(small.rect(), full);
    painter.end();
    if (const auto folder = SaveSnapshot(full, small, env_.SettingsFile, *env_.Messages))
        env_.Desktop->OpenFolder(*folder);
}

}  // namespace zarvex
