/*
 * Builds the Trim dialog and drives its preview player. Load clears the previous showing, captures
 * the row into the preview, opens the source and restores the row's trim into range_. From then
 * on, player callbacks for file open, position, end of stream and each frame update the labels,
 * the seek bar and the painting. The Set Start and Set End buttons take the player's current
 * position into range_, and the time boxes and the slider selection are always redrawn from
 * range_. Ok writes the trim back to the row only when the source opened, and every way of closing
 * goes through done, which stops the player first.
 */
#include "workflow/trim_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/guarded.h"
#include "core/path_caption.h"
#include "core/time_text.h"
#include "editing/crop_rules.h"
#include "engine/services/bgr_image.h"
#include "player/video_surface_widget.h"
#include "workflow/editing_window.h"
#include "workflow/file_list.h"
#include "workflow/preview_button.h"
#include "workflow/selection_slider.h"

namespace zarvex {

namespace {

// Microseconds per second. Ok divides the kept length by it, so the list receives whole seconds,
// truncated.
constexpr std::int64_t kSecond = 1'000'000;
const QString kZeroTime = QStringLiteral("00:00:00");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Negative times are shown as zero instead of being formatted.
QString TimeBoxText(std::int64_t microseconds) {
    return Q(TimeTextMs(microseconds > 0 ? microseconds : 0));
}

// The box is read-only: its value changes only through the Set, Reset and player-driven paths.
QLineEdit* TimeBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(kZeroTime, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFixedWidth(110);
    return box;
}

}  // namespace

TfrmTrim::TfrmTrim(TMarkTools markTools, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      preview_(markTools) {
    setWindowTitle(QStringLiteral("Trim"));
    setModal(true);
    // The controls must exist before anything below or in Load touches them.
    BuildControls();
    // A failure shows nothing here; each showing tries again.
    LoadPlayerLibraries(player_);
}

// Stopping here keeps the player's threads from calling into members that are about to be
// destroyed.
TfrmTrim::~TfrmTrim() {
    StopPlayer();
}

void TfrmTrim::BuildControls() {
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("Trim"));

    imgPreview_ = new TVideoSurfaceWidget(page);
    imgPreview_->setObjectName(QStringLiteral("imgPreview"));
    // This fixed size is what FileOpened later reports to the player as its screen size.
    imgPreview_->setFixedSize(CropPreviewWidth, CropPreviewHeight);
    imgbtnPlay_ = PreviewButton(QStyle::SP_MediaPlay, "play", page);
    imgbtnPause_ = PreviewButton(QStyle::SP_MediaPause, "pause", page);
    trcPreview_ = new TSelectionSlider(page);
    trcPreview_->setObjectName(QStringLiteral("trcPreview"));
    lblPTS_ = new QLabel(page);
    lblLength_ = new QLabel(page);
    auto* times = new QHBoxLayout;
    times->addWidget(lblPTS_);
    times->addStretch(1);
    times->addWidget(lblLength_);
    auto* left = new QVBoxLayout;
    left->addWidget(imgPreview_);
    left->addLayout(PlayControls(imgbtnPlay_, imgbtnPause_, trcPreview_));
    left->addLayout(times);

    edtStart_ = TimeBox("edtStart", page);
    edtEnd_ = TimeBox("edtEnd", page);
    edtTrimLength_ = TimeBox("edtTrimLength", page);
    // Black on the light 3-D colour: a result, not a value to set.
    QPalette lengthColours = edtTrimLength_->palette();
    lengthColours.setColor(QPalette::Base, palette().color(QPalette::Light));
    lengthColours.setColor(QPalette::Text, Qt::black);
    edtTrimLength_->setPalette(lengthColours);
    btnOk1_ = NamedButton("&Ok", "btnOk1", page);
    btnOk2_ = NamedButton("&Ok", "btnOk2", page);
    btnReset_ = NamedButton("&Reset", "btnReset", page);
    btnDefault_ = NamedButton("&Default", "btnDefault", page);
    auto* grid = new QGridLayout;
    // The row lambda captures grid and page by reference. A null button leaves column 3 empty, as
    // on the length row.
    const auto row = [&](int at, const char* caption, QLineEdit* box, QPushButton* set) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), at, 0);
        grid->addWidget(box, at, 1);
        grid->addWidget(new QLabel(QStringLiteral("(HH:MM:SS)"), page), at, 2);
        if (set) grid->addWidget(set, at, 3);
    };
    row(0, "Set Start Time:", edtStart_, btnOk1_);
    row(1, "Set End Time:", edtEnd_, btnOk2_);
    row(2, "Trim Length:", edtTrimLength_, nullptr);
    lblSourceName_ = new QLabel(page);
    lblSourceName_->setObjectName(QStringLiteral("lblSourceName"));
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source Name:"), page));
    source->addWidget(lblSourceName_, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addLayout(RightAligned({btnReset_, btnDefault_}));
    right->addStretch(1);
    right->addLayout(source);

    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(left);
    pageLayout->addLayout(right, 1);

    btnOk_ = NamedButton("Ok", "btnOk", this);
    btnCancel_ = NamedButton("Cancel", "btnCancel", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(RightAligned({btnOk_, btnCancel_}));

    connect(btnOk1_, &QPushButton::clicked, this, Guarded([this](bool) { SetStart(); }));
    connect(btnOk2_, &QPushButton::clicked, this, Guarded([this](bool) { SetEnd(); }));
    connect(btnReset_, &QPushButton::clicked, this, Guarded([this](bool) { Reset(); }));
    // Default and Reset both run the same Reset.
    connect(btnDefault_, &QPushButton::clicked, this, Guarded([this](bool) { Reset(); }));
    connect(btnOk_, &QPushButton::clicked, this, Guarded([this](bool) { Ok(); }));
    connect(btnCancel_, &QPushButton::clicked, this, Guarded([this](bool) { reject(); }));
    connect(imgbtnPlay_, &QToolButton::clicked, this, Guarded([this](bool) { Play(); }));
    connect(imgbtnPause_, &QToolButton::clicked, this, Guarded([this](bool) { Pause(); }));
    // A seek happens only when the thumb is released, not while it is being dragged.
    connect(trcPreview_, &TSelectionSlider::Released, this, Guarded([this](int at) { SeekBarReleased(at); }));
}

void TfrmTrim::Load(TFileList& list, int row) {
    // The previous showing's player is stopped first, because its callbacks write the labels and
    // range_ that are cleared next.
    StopPlayer();
    lblSourceName_->clear();
    lblPTS_->clear();
    lblLength_->clear();
    range_ = {};
    // This is cleared before the open, so if the open fails below, Ok leaves the row as it was.
    opened_ = false;
    list_ = &list;
    row_ = row;
    preview_.SetSuspended(false);
    imgPreview_->Clear();
    const TlvFilesRecord& record = list.Record(row);
    // The capture happens before the open, so the frame hook paints only these captured values.
    preview_.Capture(record);
    const std::int64_t trimStart = record.TrimStart;
    const std::int64_t trimEnd = record.TrimEnd;
    // The trim and source are copied out now; nothing after this reads the record again.
    const std::string source = record.SourceFile;

    // If the libraries fail to load, the dialog still shows, with an empty preview and opened_
    // false.
    if (!LoadPlayerLibraries(player_)) return;
    player_.SetHook(true);
    player_.SetOnHook([this](TCustomPlayer&, TBgrImage& frame, std::int64_t) { preview_.Paint(frame); });
    player_.SetOnFileOpen([this](TCustomPlayer&, std::int64_t duration, int, int, int& width, int& height) {
        FileOpened(duration, width, height);
    });
    player_.SetOnPosition([this](TCustomPlayer&, std::int64_t pts) {
        lblPTS_->setText(QStringLiteral("Time:    ") + Q(TimeTextMs(pts)));
    });
    player_.SetOnState([this](TCustomPlayer&, TPlayState state) { StateChanged(state); });
    // A failed open returns with opened_ still false, so seeking and Ok do nothing to the row.
    if (!player_.Open(source, imgPreview_, false)) return;
    opened_ = true;

    lblSourceName_->setText(Q(ShortPathCaption(source, TPathCaption::TrimSource)));
    // range_.Duration is whatever FileOpened stored during the open. If that callback has not run,
    // it is still the zero left by the reset above.
    range_ = TTrimRange::Restored(trimStart, trimEnd, range_.Duration);
    // The buttons are set to the playing state.
    imgbtnPlay_->setEnabled(false);
    imgbtnPause_->setEnabled(true);
    ShowRange();
}

// The out-parameters tell the player to render at the preview's size. range_ becomes the whole
// file with start and end at zero, and Load replaces it right after with the row's restored trim.
void TfrmTrim::FileOpened(std::int64_t duration, int& screenWidth, int& screenHeight) {
    screenWidth = imgPreview_->width();
    screenHeight = imgPreview_->height();
    range_ = {0, 0, duration};
    for (QLineEdit* box : {edtStart_, edtEnd_, edtTrimLength_})
        box->setText(kZeroTime);
    lblLength_->setText(QStringLiteral("Duration:    ") + TimeBoxText(duration));
    lblPTS_->setText(QStringLiteral("0.0"));
    trcPreview_->setEnabled(true);
    // The slider has one tick per pixel of its width, with a minimum of 1, so a width of zero
    // before layout still gives a usable range.
    trcPreview_->setMaximum(std::max(trcPreview_->width(), 1));
    trcPreview_->ClearSelection();
    // The thumb is hidden when the duration is zero, because there is then no scale to place it
    // on.
    trcPreview_->SetThumbVisible(duration > 0);
    trcPreview_->setValue(0);
}

void TfrmTrim::StateChanged(TPlayState state) {
    if (state == psEnd) EndOfStream();
}

// The end repeats while a file with sound only stays there: the first one does it all.
void TfrmTrim::EndOfStream() {
    if (preview_.Suspended()) return;
    // The flag stays set until Play or the next Load clears it, so later end reports return at
    // once.
    preview_.SetSuspended(true);
    trcPreview_->setValue(0);
    player_.Seek(4, false, 0);
    player_.Pause();
    imgbtnPlay_->setEnabled(true);
    imgbtnPause_->setEnabled(false);
    trcPreview_->ClearSelection();
    // The seek bar stays disabled until Play re-enables it.
    trcPreview_->setEnabled(false);
    lblPTS_->setText(kZeroTime);
    lblLength_->setText(kZeroTime);
}

void TfrmTrim::SeekBarReleased(int position) {
    // Before a successful open there is no duration to map ticks to.
    if (!opened_) return;
    player_.Seek(0, false, SeekTime(position, trcPreview_->maximum(), range_.Duration));
}

void TfrmTrim::SetStart() {
    // If range_ refuses the position, every box keeps its old text.
    if (!range_.SetStart(player_.CurrentPosition())) return;
    edtStart_->setText(TimeBoxText(range_.Start));
    // The length box changes only when range_ has a length to show; otherwise it keeps its
    // previous text.
    if (const auto length = range_.ShownLength()) edtTrimLength_->setText(TimeBoxText(*length));
    ShowSelection();
}

void TfrmTrim::SetEnd() {
    if (!range_.SetEnd(player_.CurrentPosition())) return;
    edtEnd_->setText(TimeBoxText(range_.End));
    if (const auto length = range_.ShownLength()) edtTrimLength_->setText(TimeBoxText(*length));
    ShowSelection();
}

void TfrmTrim::Reset() {
    // The boxes and the selection then show the whole file, from 0 to Duration.
    range_.Reset();
    edtStart_->setText(kZeroTime);
    edtEnd_->setText(TimeBoxText(range_.Duration));
    edtTrimLength_->setText(TimeBoxText(range_.Duration));
    trcPreview_->SetSelection(0, trcPreview_->maximum());
}

void TfrmTrim::Play() {
    player_.Resume();
    imgbtnPlay_->setEnabled(false);
    imgbtnPause_->setEnabled(true);
    trcPreview_->setEnabled(true);
    // Clearing the flag lets the next end of stream run EndOfStream again.
    preview_.SetSuspended(false);
}

void TfrmTrim::Pause() {
    player_.Pause();
    imgbtnPause_->setEnabled(false);
    imgbtnPlay_->setEnabled(true);
}

void TfrmTrim::Ok() {
    // A file that did not open leaves the row's trim as it was.
    if (opened_ && list_ && row_ >= 0 && row_ < list_->Count()) {
        // When no trim fields come back, the row keeps its values, but the dialog is still
        // accepted.
        if (const std::optional<TTrimFields> fields = TrimFieldsFor(range_)) {
            TlvFilesRecord& record = list_->Record(row_);
            record.TrimStart = fields->TrimStart;
            record.TrimEnd = fields->TrimEnd;
            // The kept length is stored truncated to whole seconds: 90,900,000 µs is stored as 90.
            list_->SetTrimmedLength(row_, fields->KeptLength / kSecond);
        }
    }
    accept();
}

void TfrmTrim::ShowRange() {
    edtStart_->setText(TimeBoxText(range_.Start));
    edtEnd_->setText(TimeBoxText(range_.End));
    // The length is taken straight from End − Start, unlike SetStart and SetEnd, which ask range_
    // for it.
    edtTrimLength_->setText(TimeBoxText(range_.End - range_.Start));
    // Without a duration there is no scale for SelectionTick to place ticks on, so the slider is
    // left as it is.
    if (range_.Duration > 0) ShowSelection();
}

// From the times, not from the thumb, which does not follow playback.
void TfrmTrim::ShowSelection() {
    const int maximum = trcPreview_->maximum();
    trcPreview_->SetSelection(SelectionTick(range_.Start, range_.Duration, maximum),
                              SelectionTick(range_.End, range_.Duration, maximum));
}

void TfrmTrim::StopPlayer() {
    // The player is stopped before the preview image is freed, so no frame is still painting into
    // it.
    StopAndDetach(player_);
    preview_.FreeImage();
}

// OK, Cancel and the window's close button all arrive here, and the player is stopped before
// QDialog closes the dialog.
void TfrmTrim::done(int result) {
    StopPlayer();
    QDialog::done(result);
}

}  // namespace zarvex
