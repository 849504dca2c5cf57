/*
 * Shows and runs the Crop dialog. Load stops any earlier playback, captures the row into the edit
 * preview, and opens the source in a player that draws to a hidden surface. For a source with a
 * picture size, it also places the rubber band from the row's stored margins. On the player's
 * threads the hook paints each frame through preview_ and stores it in copy_, and the timer on the
 * main thread draws the newest copy. The spin boxes and the tracker both edit band_, with busy_
 * keeping one from echoing into the other. Ok writes the band back to the row, and done stops the
 * player on every close.
 */
#include "workflow/crop_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/guarded.h"
#include "core/path_caption.h"
#include "core/time_text.h"
#include "editing/trim_rules.h"
#include "engine/services/bgr_image.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/editing_window.h"
#include "workflow/file_list.h"
#include "workflow/preview_button.h"
#include "workflow/preview_image.h"
#include "workflow/rect_tracker.h"
#include "workflow/selection_slider.h"

namespace zarvex {

namespace {

// At 100 ms the preview shows at most ten painted frames a second, whatever the source's frame
// rate.
constexpr int kRepaintMs = 100;
// Upper bound of each margin box; band_ may still narrow a value in SpinChanged.
constexpr int kLargestMargin = 4096;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Whole hours, ":", minutes, ":", seconds, from microseconds rounded to the nearest second.
QString ClockText(std::int64_t microseconds) {
    // For example, 2 600 000 microseconds divides to 2.6 and rounds to 3 seconds before
    // formatting.
    return Q(TimeTextSec(static_cast<std::int64_t>(std::nearbyint(static_cast<double>(microseconds) / 1e6))));
}

QRect ToQRect(const TFitRect& r) {
    return {r.X, r.Y, r.Width, r.Height};
}

}  // namespace

// The window keeps only its title and close button. The repaint timer is configured here but
// started only by a successful Load.
TfrmCrop::TfrmCrop(TMarkTools markTools, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      preview_(markTools) {
    setWindowTitle(QStringLiteral("Crop"));
    setModal(true);
    BuildControls();
    timer_.setInterval(kRepaintMs);
    connect(&timer_, &QTimer::timeout, this, Guarded([this](auto&&...) { RepaintPreview(); }));
    // A failure shows nothing; the showing's Open then fails.
    LoadPlayerLibraries(player_);
}

TfrmCrop::~TfrmCrop() {
    // The player is stopped before the members go, because its threads paint through preview_ and
    // write copy_.
    StopPlayer();
}

void TfrmCrop::BuildControls() {
    // The tracker is a child of the preview, so its geometry shares the preview's coordinates with
    // band_.Band(). It stays hidden until Load finds a picture.
    imgPreview_ = new TPreviewImage(CropPreviewWidth, CropPreviewHeight, this);
    imgPreview_->setObjectName(QStringLiteral("imgPreview"));
    tracker_ = new TRectTracker(imgPreview_);
    tracker_->setObjectName(QStringLiteral("RectTracker"));
    tracker_->hide();
    imgbtnPlay_ = PreviewButton(QStyle::SP_MediaPlay, "play", this);
    imgbtnPause_ = PreviewButton(QStyle::SP_MediaPause, "pause", this);
    trcPreview_ = new TSelectionSlider(this);
    trcPreview_->setObjectName(QStringLiteral("trcPreview"));
    trcPreview_->setPageStep(5);
    lblPTS_ = new QLabel(this);
    lblLength_ = new QLabel(this);
    lblSourceName_ = new QLabel(this);
    lblSourceName_->setObjectName(QStringLiteral("lblSourceName"));

    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("Time:"), this));
    times->addWidget(lblPTS_);
    times->addStretch(1);
    times->addWidget(new QLabel(QStringLiteral("Length:"), this));
    times->addWidget(lblLength_);
    auto* left = new QVBoxLayout;
    left->addWidget(imgPreview_);
    left->addLayout(PlayControls(imgbtnPlay_, imgbtnPause_, trcPreview_));
    left->addLayout(times);

    auto* group = new QGroupBox(QStringLiteral("Crop Size"), this);
    auto* grid = new QGridLayout(group);
    // One builder for the four boxes: each gets range 0 to kLargestMargin, a caption in column 0,
    // and a valueChanged slot that passes its side to SpinChanged.
    const auto spin = [&](const char* caption, const char* name, int row, TCropSide side) {
        auto* box = new TArrowSpinBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, kLargestMargin);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), row, 0);
        grid->addWidget(box, row, 1);
        connect(box, &QSpinBox::valueChanged, this,
                Guarded([this, side](int value) { SpinChanged(side, value); }));
        return box;
    };
    spedUp_ = spin("Up", "spedUp", 0, TCropSide::Top);
    spedLeft_ = spin("Left", "spedLeft", 1, TCropSide::Left);
    spedDown_ = spin("Down", "spedDown", 2, TCropSide::Bottom);
    spedRight_ = spin("Right", "spedRight", 3, TCropSide::Right);
    btnReset_ = NamedButton("Reset", "btnReset", this);
    btnDefault_ = NamedButton("&Default", "btnDefault", this);
    auto* resets = new QHBoxLayout;
    resets->addWidget(btnReset_);
    resets->addWidget(btnDefault_);
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source File:"), this));
    source->addWidget(lblSourceName_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(group);
    right->addLayout(resets);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    btnOk_ = NamedButton("Ok", "btnOk", this);
    btnCancel_ = NamedButton("Cancel", "btnCancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(source);
    layout->addLayout(RightAligned({btnOk_, btnCancel_}));

    connect(tracker_, &TRectTracker::Pressed, this, Guarded([this] { band_.Pressed(); }));
    connect(tracker_, &TRectTracker::Moved, this, Guarded([this](const QRect& at) { TrackerMoved(at); }));
    connect(btnReset_, &QPushButton::clicked, this, Guarded([this](bool) { Reset(); }));
    // Default runs the same Reset as the Reset button.
    connect(btnDefault_, &QPushButton::clicked, this, Guarded([this](bool) { Reset(); }));
    connect(btnOk_, &QPushButton::clicked, this, Guarded([this](bool) { Ok(); }));
    connect(btnCancel_, &QPushButton::clicked, this, Guarded([this](bool) { reject(); }));
    connect(imgbtnPlay_, &QToolButton::clicked, this, Guarded([this](bool) { Play(); }));
    connect(imgbtnPause_, &QToolButton::clicked, this, Guarded([this](bool) { Pause(); }));
    // valueChanged covers keyboard and programmatic moves, which SeekBarChanged filters. Released
    // seeks once, when a mouse drag ends.
    connect(trcPreview_, &QSlider::valueChanged, this, Guarded([this](int at) { SeekBarChanged(at); }));
    connect(trcPreview_, &TSelectionSlider::Released, this, Guarded([this](int at) { SeekTo(at); }));
}

// preview_ is suspended whenever either flag is set.
void TfrmCrop::SetFlags(bool paused, bool ended) {
    paused_ = paused;
    ended_ = ended;
    preview_.SetSuspended(paused || ended);
}

bool TfrmCrop::OpenSource() {
    // Handlers are attached before Open. Load reads sourceSize_ and duration_ right after Open
    // returns, so FileOpened must already have run through them.
    player_.SetHook(true);
    player_.SetOnHook([this](TCustomPlayer&, TBgrImage& frame, std::int64_t) {
        // Runs on the player's threads. Only frames that preview_ reports as painted are stored,
        // for the timer to draw on the main thread.
        if (preview_.Paint(frame)) copy_.Store(frame);
    });
    player_.SetOnFileOpen([this](TCustomPlayer&, std::int64_t duration, int width, int height, int&, int&) {
        FileOpened(duration, width, height);
    });
    player_.SetOnPosition([this](TCustomPlayer&, std::int64_t pts) { lblPTS_->setText(ClockText(pts)); });
    player_.SetOnState([this](TCustomPlayer&, TPlayState state) { StateChanged(state); });
    return player_.Open(source_, &hidden_, false);
}

void TfrmCrop::Load(TFileList& list, int row) {
    // Every earlier state is dropped first: playback, labels, source size and band. A failed open
    // therefore leaves an empty dialog rather than the previous row.
    StopPlayer();
    lblSourceName_->clear();
    lblPTS_->clear();
    lblLength_->clear();
    // Paused and ended until the source has opened.
    SetFlags(true, true);
    list_ = &list;
    row_ = row;
    const TlvFilesRecord& record = list.Record(row);
    preview_.Capture(record);
    source_ = record.SourceFile;
    // The stored margins are read now but applied only once the picture rectangle exists, since
    // the band is built from it.
    const TCropMargins stored{record.CropEditTop, record.CropEditLeft, record.CropEditBottom,
                              record.CropEditRight};
    sourceSize_ = {};
    band_ = TCropBand();
    tracker_->hide();
    ShowMargins();
    imgPreview_->Clear();

    // On failure every play and margin control is disabled and the timer is never started.
    if (!LoadPlayerLibraries(player_) || !OpenSource()) {
        imgbtnPlay_->setEnabled(false);
        imgbtnPause_->setEnabled(false);
        for (TArrowSpinBox* box : {spedUp_, spedLeft_, spedDown_, spedRight_})
            box->setEnabled(false);
        return;
    }
    SetFlags(false, false);
    imgbtnPlay_->setEnabled(false);
    imgbtnPause_->setEnabled(true);

    // Without both a positive width and height, the margin boxes stay disabled and no band or
    // tracker is shown.
    const bool video = sourceSize_.Width > 0 && sourceSize_.Height > 0;
    for (TArrowSpinBox* box : {spedUp_, spedLeft_, spedDown_, spedRight_})
        box->setEnabled(video);
    if (video) {
        // The first frame is drawn at once instead of waiting for the first timer tick.
        imgPreview_->Draw(player_.CurrentFrame());
        band_ = TCropBand(CropPictureRect(sourceSize_));
        band_.Restore(stored);
        ShowMargins();
        PlaceTracker();
        tracker_->show();
    }
    lblSourceName_->setText(Q(ShortPathCaption(source_, TPathCaption::CropSource)));
    // duration_ is in microseconds, as ClockText reads it. For example, 83 456 789 becomes 83 456
    // ms, and the label reads "83.456 Second", replacing the clock text FileOpened set.
    const std::int64_t milliseconds = duration_ > 0 ? duration_ / 1000 : 0;
    lblLength_->setText(QString::asprintf("%d.%.3d", static_cast<int>(milliseconds / 1000),
                                          static_cast<int>(milliseconds % 1000)) +
                        QStringLiteral(" Second"));
    timer_.start();
}

void TfrmCrop::FileOpened(std::int64_t duration, int frameWidth, int frameHeight) {
    duration_ = duration;
    // Non-positive sizes become 0, which Load treats as no picture.
    sourceSize_ = {frameWidth > 0 ? frameWidth : 0, frameHeight > 0 ? frameHeight : 0};
    lblLength_->setText(ClockText(duration > 0 ? duration : 0));
    lblPTS_->setText(QStringLiteral("0.0"));
    // programmatic_ stops the setValue below from seeking through SeekBarChanged.
    programmatic_ = true;
    trcPreview_->setEnabled(true);
    // The maximum is the bar's width in pixels, at least 1. SeekTo converts a position using this
    // maximum and duration_.
    trcPreview_->setMaximum(std::max(trcPreview_->width(), 1));
    trcPreview_->ClearSelection();
    // With no known duration the thumb is hidden.
    trcPreview_->SetThumbVisible(duration > 0);
    trcPreview_->setValue(0);
    programmatic_ = false;
}

void TfrmCrop::StateChanged(TPlayState state) {
    // Only pause and end change anything. The end is handled once, because ended_ is set before
    // the seek and pause that follow it.
    if (state == psPause) {
        SetFlags(true, false);
        imgbtnPlay_->setEnabled(true);
        imgbtnPause_->setEnabled(false);
    } else if (state == psEnd && !ended_) {
        imgbtnPlay_->setEnabled(true);
        imgbtnPause_->setEnabled(false);
        // paused_ is kept as it was, so a later Play resumes if it is still set and otherwise
        // reopens the source.
        SetFlags(paused_, true);
        player_.Seek(0, false, 0);
        player_.Pause();
    }
}

void TfrmCrop::ShowMargins() {
    // busy_ is saved and restored rather than cleared, so a call from TrackerMoved leaves it set.
    // Meanwhile the valueChanged signals these setValue calls raise are ignored in SpinChanged.
    const bool wasBusy = busy_;
    busy_ = true;
    const TCropMargins& m = band_.Margins();
    spedUp_->setValue(m.Top);
    spedLeft_->setValue(m.Left);
    spedDown_->setValue(m.Bottom);
    spedRight_->setValue(m.Right);
    busy_ = wasBusy;
}

void TfrmCrop::PlaceTracker() {
    tracker_->setGeometry(ToQRect(band_.Band()));
    tracker_->update();
}

void TfrmCrop::SpinChanged(TCropSide side, int value) {
    // Ignored while the dialog itself writes the boxes, and before any picture rectangle exists.
    if (busy_ || band_.Picture().Empty()) return;
    // band_ may adjust the value; when it does, all four boxes are rewritten from the band's
    // margins.
    const int shown = band_.SpinChanged(side, value);
    if (shown != value) ShowMargins();
    PlaceTracker();
}

void TfrmCrop::TrackerMoved(const QRect& geometry) {
    // The drag rewrites the boxes, so busy_ keeps their valueChanged from feeding back into the
    // band.
    busy_ = true;
    band_.Dragged({geometry.x(), geometry.y(), geometry.width(), geometry.height()});
    // The tracker is placed from the band, so it shows the band's rectangle rather than the raw
    // dragged geometry.
    PlaceTracker();
    ShowMargins();
    busy_ = false;
}

void TfrmCrop::Reset() {
    band_.Reset();
    ShowMargins();
    PlaceTracker();
}

void TfrmCrop::SeekBarChanged(int position) {
    // While the left button is held the user is dragging, and Released performs the single seek at
    // the end.
    if (programmatic_ || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    SeekTo(position);
}

void TfrmCrop::SeekTo(int position) {
    const std::int64_t target = SeekTime(position, trcPreview_->maximum(), duration_);
    // Only a positive target is sought.
    if (target > 0) player_.Seek(0, false, target);
}

void TfrmCrop::Play() {
    // A paused player resumes; an ended one is opened again through OpenSource, with its handlers
    // attached once more.
    if (paused_) {
        player_.Resume();
        SetFlags(false, false);
    } else if (ended_) {
        if (!OpenSource()) {
            imgbtnPlay_->setEnabled(false);
            imgbtnPause_->setEnabled(false);
            return;
        }
        SetFlags(false, false);
    }
    imgbtnPlay_->setEnabled(false);
    imgbtnPause_->setEnabled(true);
}

void TfrmCrop::Pause() {
    SetFlags(true, false);
    player_.Pause();
    imgbtnPlay_->setEnabled(true);
    imgbtnPause_->setEnabled(false);
}

void TfrmCrop::Ok() {
    // Only a row still inside the list is written, and the list is told the record changed.
    if (list_ && row_ >= 0 && row_ < list_->Count()) {
        // Without a picture rectangle every margin is 0.
        StoreCrop(list_->Record(row_), band_.Margins(), band_.Picture(), sourceSize_);
        list_->RecordEdited(row_);
    }
    accept();
}

void TfrmCrop::RepaintPreview() {
    // Draws only when TakeNewest hands over a frame, reusing shown_ as the buffer.
    if (copy_.TakeNewest(shown_)) imgPreview_->Draw(shown_);
}

void TfrmCrop::StopPlayer() {
    // The timer stops first, so no repaint runs while the player shuts down. The frame copy and
    // preview image are let go only after StopAndDetach.
    timer_.stop();
    StopAndDetach(player_);
    copy_.Clear();
    preview_.FreeImage();
    SetFlags(paused_, true);
}

// OK, Cancel, Escape and the close button all pass through done, so the player is stopped on every
// way out of the dialog.
void TfrmCrop::done(int result) {
    StopPlayer();
    QDialog::done(result);
}

}  // namespace zarvex
