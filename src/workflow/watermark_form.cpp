/*
 * Builds the Watermark dialog for one file-list record: three tabs of controls for overlay text,
 * an overlay image and colour effects, beside a live source preview. All controls are funnelled
 * into one value, controls_. ShowControls writes a value into the widgets with signals held back,
 * then calls ReadControls once. ReadControls reads every widget back, refreshes the number boxes,
 * the enabled states and the text box's font, and hands the painter its settings. The player's
 * video-thread hook paints only through painter_ and the crop copied at construction. The preview
 * opens after the first show, and done stops the player and, on accept, stores controls_ into the
 * record.
 */
#include "workflow/watermark_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/guarded.h"
#include "core/time_text.h"
#include "editing/bgr_view.h"
#include "editing/effect_ranges.h"
#include "editing/mark_colours.h"
#include "engine/services/ffmpeg_loader.h"
#include "player/ro_vivera.h"
#include "player/video_surface_widget.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/named_widget.h"
#include "workflow/seek_bar.h"

namespace zarvex {

namespace {

// This fixed preview size is what FileOpened reports to the player as its screen size.
constexpr int kPreviewWidth = 352;
constexpr int kPreviewHeight = 264;
// The libraries' seek flag "any": the start of the file, key picture or not.
constexpr int kSeekAny = 4;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The slider's limits come from the effect range's Min and Max, so a value outside them is clamped
// by QSlider.
QSlider* Slider(const char* name, const TEffectRange& range, QWidget* parent) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    slider->setRange(range.Min, range.Max);
    return slider;
}

// The box is read-only; ReadControls writes the matching slider's value into it.
QLineEdit* NumberBox(const char* name, QWidget* parent) {
    auto* box = Named(new QLineEdit(QStringLiteral("0"), parent), name);
    box->setReadOnly(true);
    box->setFixedWidth(44);
    return box;
}

QLabel* Label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// Unpacks a 0xRRGGBB value; for example, 0x3366CC gives red 0x33, green 0x66 and blue 0xCC.
QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A slider with its read-only number box and "%" in one grid row.
void AddPercentRow(QGridLayout* grid, int row, const char* caption, QSlider* slider, QLineEdit* box,
                   bool percent, QWidget* parent) {
    grid->addWidget(Label(caption, parent), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(box, row, 2);
    if (percent) grid->addWidget(Label("%", parent), row, 3);
}

// Returns an empty string on cancel or when nothing is selected; BrowseImage treats that as no
// change.
std::string ChooseWithQt(QWidget* parent) {
    QFileDialog dialog(parent);
    // Qt's own dialog: its name filter matches without regard to case (".BMP" too).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Bitmap files (*.bmp)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

TfrmWaterMark::TfrmWaterMark(TlvFilesRecord& record, TWaterMarkEnvironment environment, QWidget* parent)
    : QDialog(parent),
      record_(record),
      env_(std::move(environment)),
      crop_{record.CropTop, record.CropLeft, record.CropBottom, record.CropRight},
      painter_(tools_.Tools()),
      player_(std::make_unique<TROVivera>(env_.Loader ? *env_.Loader : TFFmpegLoader::Instance())) {
    setWindowTitle(QStringLiteral("Watermark"));
    pages_ = Named(new QTabWidget(this), "pgcWaterMark");
    pages_->addTab(BuildTextPage(), QStringLiteral("Add Text"));
    pages_->addTab(BuildImagePage(), QStringLiteral("Add Image"));
    pages_->addTab(BuildEffectPage(), QStringLiteral("Effect"));
    pages_->setCurrentIndex(1);  // opens on "Add Image"

    QPushButton* btnOk = Named(new QPushButton(QStringLiteral("&Ok"), this), "btnOk");
    QPushButton* btnCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, Guarded([this](bool) { accept(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this](bool) { reject(); }));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* top = new QHBoxLayout();
    top->addWidget(pages_, 1);
    top->addWidget(BuildPreview());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The row's values (the record is read here, once, on the main thread).
    ShowControls(ControlsOf(record_, suiFontCmb_->itemText(0).toStdString(), MarkColours().front().Colour));
    Connect();
    setWindowTitle(Q(WaterMarkTitle(record_.SourceFile)));

    // These callbacks are registered before OpenPreview calls Open, so the file-open report is not
    // missed.
    player_->SetOnFileOpen([this](TCustomPlayer&, std::int64_t duration, int, int, int& width, int& height) {
        FileOpened(duration, width, height);
    });
    player_->SetOnPosition(
        [this](TCustomPlayer&, std::int64_t pts) { lblPTS_->setText(Q("Time:    " + TimeTextMs(pts))); });
    player_->SetOnState([this](TCustomPlayer&, TPlayState state) { StateChanged(state); });
    // The video thread: the values the controls showed last, the row's crop; no control is read.
    player_->SetOnHook([this](TCustomPlayer&, TBgrImage& bitmap, std::int64_t) {
        painter_.Paint(ViewOf(bitmap));
        DrawCropOutline(ViewOf(bitmap), crop_);
    });
}

// Stopping the preview keeps the hook and callbacks from reaching members that are being
// destroyed.
TfrmWaterMark::~TfrmWaterMark() {
    StopPreview();
}

QWidget* TfrmWaterMark::BuildTextPage() {
    auto* page = new QWidget(this);
    edtFont_ = Named(new QLineEdit(page), "edtFont");
    suiFontCmb_ = Named(new QFontComboBox(page), "suiFontCmb");
    suiFontSizeCmb_ = Named(new QComboBox(page), "suiFontSizeCmb");
    // Sizes run from kFirstFontSize to kLastFontSize inclusive, stored as text. ShowControls looks
    // a size up by that text, so a size outside the range gives index −1 and an empty box.
    for (int size = kFirstFontSize; size <= kLastFontSize; ++size)
        suiFontSizeCmb_->addItem(QString::number(size));
    suiColorBoxcmb_ = Named(new QComboBox(page), "suiColorBoxcmb");
    for (const TNamedColour& colour : MarkColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(ColourOf(colour.Colour));
        // Each item carries its colour as uint32 data. ShowControls finds items by this data and
        // ReadControls reads it back.
        suiColorBoxcmb_->addItem(QIcon(swatch), QString::fromLatin1(colour.Name.data(), colour.Name.size()),
                                 QVariant::fromValue(colour.Colour));
    }
    suiChkBold_ = Named(new QCheckBox(QStringLiteral("Bold"), page), "suiChkBold");
    suiChkItalic_ = Named(new QCheckBox(QStringLiteral("Italic"), page), "suiChkItalic");
    suiChkUnderline_ = Named(new QCheckBox(QStringLiteral("Underline"), page), "suiChkUnderline");
    suiChkStrikeOut_ = Named(new QCheckBox(QStringLiteral("StrikeOut"), page), "suiChkStrikeOut");
    trcTextHoriz_ = Slider("trcTextHoriz", PositionRange, page);
    trcTextVert_ = Slider("trcTextVert", PositionRange, page);
    edtTextHoriz_ = NumberBox("edtTextHoriz", page);
    edtTextVert_ = NumberBox("edtTextVert", page);
    QPushButton* btnClearText = Named(new QPushButton(QStringLiteral("Clear Text"), page), "btnClearText");
    // Clearing works on a copy of controls_; see ClearTextClicked.
    connect(btnClearText, &QPushButton::clicked, this, Guarded([this](bool) { ClearTextClicked(); }));

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label("Text:", page), 0, 0);
    grid->addWidget(edtFont_, 0, 1, 1, 3);
    grid->addWidget(Label("Font:", page), 1, 0);
    grid->addWidget(suiFontCmb_, 1, 1, 1, 3);
    grid->addWidget(Label("Font Size:", page), 2, 0);
    grid->addWidget(suiFontSizeCmb_, 2, 1);
    grid->addWidget(Label("Font Color:", page), 3, 0);
    grid->addWidget(suiColorBoxcmb_, 3, 1);
    grid->addWidget(Label("Font Style:", page), 4, 0);
    auto* styles = new QHBoxLayout();
    for (QCheckBox* style : {suiChkBold_, suiChkItalic_, suiChkUnderline_, suiChkStrikeOut_})
        styles->addWidget(style);
    grid->addLayout(styles, 4, 1, 1, 3);
    AddPercentRow(grid, 5, "Horizontal Position:", trcTextHoriz_, edtTextHoriz_, true, page);
    AddPercentRow(grid, 6, "Vertical Position:", trcTextVert_, edtTextVert_, true, page);
    grid->addWidget(btnClearText, 7, 1, Qt::AlignLeft);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* TfrmWaterMark::BuildImagePage() {
    auto* page = new QWidget(this);
    edtAddImage_ = Named(new QLineEdit(page), "edtAddImage");
    edtAddImage_->setReadOnly(true);
    QPushButton* btnBrows = Named(new QPushButton(QStringLiteral("&Brows"), page), "btnBrows");
    connect(btnBrows, &QPushButton::clicked, this, Guarded([this](bool) { BrowseImage(); }));
    trcImageHoriz_ = Slider("trcImageHoriz", PositionRange, page);
    trcImageVert_ = Slider("trcImageVert", PositionRange, page);
    // Transparency has its own range and, in the grid below, no "%" label.
    trcImageAlpha_ = Slider("trcImageAlpha", ImageAlphaRange, page);
    edtImageHoriz_ = NumberBox("edtImageHoriz", page);
    edtImageVert_ = NumberBox("edtImageVert", page);
    edtImageAlpha_ = NumberBox("edtImageAlpha", page);
    rbTransparent1_ = Named(new QRadioButton(QStringLiteral("Transparent style 1"), page), "rbTransparent1");
    rbTransparent2_ = Named(new QRadioButton(QStringLiteral("Transparent style 2"), page), "rbTransparent2");
    QPushButton* btnClearImage = Named(new QPushButton(QStringLiteral("Clear Image"), page), "btnClearImage");
    connect(btnClearImage, &QPushButton::clicked, this, Guarded([this](bool) { ClearImageClicked(); }));

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label("Image:", page), 0, 0);
    auto* path = new QHBoxLayout();
    path->addWidget(edtAddImage_, 1);
    path->addWidget(btnBrows);
    grid->addLayout(path, 0, 1, 1, 3);
    AddPercentRow(grid, 1, "Horizontal Position:", trcImageHoriz_, edtImageHoriz_, true, page);
    AddPercentRow(grid, 2, "Vertical Position:", trcImageVert_, edtImageVert_, true, page);
    AddPercentRow(grid, 3, "Transparency:", trcImageAlpha_, edtImageAlpha_, false, page);
    auto* styles = new QHBoxLayout();
    styles->addWidget(rbTransparent1_);
    styles->addWidget(rbTransparent2_);
    grid->addLayout(styles, 4, 1, 1, 3);
    grid->addWidget(btnClearImage, 5, 1, Qt::AlignLeft);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget* TfrmWaterMark::BuildEffectPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const auto row = [&](int at, const char* caption, const char* slider, const char* spin,
                         const TEffectRange& range, QSlider*& trc, TArrowSpinBox*& sped) {
        trc = Slider(slider, range, page);
        sped = Named(new TArrowSpinBox(page), spin);
        // The spin box uses the same limits as the slider, so the two connections below never have
        // to clamp.
        sped->setRange(range.Min, range.Max);
        grid->addWidget(Label(caption, page), at, 0);
        grid->addWidget(trc, at, 1);
        grid->addWidget(sped, at, 2);
        // Each follows the other; the spin box takes no typing, only its arrows.
        connect(trc, &QSlider::valueChanged, sped, &QSpinBox::setValue);
        // This pair does not loop, because setValue emits valueChanged only when the value
        // actually changes.
        connect(sped, &QSpinBox::valueChanged, trc, &QSlider::setValue);
    };
    row(0, "Brightness:", "trcBrightness", "spedtBrightness", BrightnessRange, trcBrightness_,
        spedtBrightness_);
    row(1, "Contrast:", "trcContrast", "spedtContrast", ContrastRange, trcContrast_, spedtContrast_);
    row(2, "Saturation:", "trcSaturation", "spedtSaturation", SaturationRange, trcSaturation_,
        spedtSaturation_);
    row(3, "Exposure:", "trcExposure", "spedtExposure", ExposureRange, trcExposure_, spedtExposure_);
    chkProcessText_ = Named(new QCheckBox(QStringLiteral("Process  Added Text"), page), "chkProcessText");
    chkProcessImage_ = Named(new QCheckBox(QStringLiteral("Process  Added Image"), page), "chkProcessImage");
    grid->addWidget(chkProcessText_, 4, 1);
    grid->addWidget(chkProcessImage_, 5, 1);
    QPushButton* btnReset = Named(new QPushButton(QStringLiteral("Reset"), page), "btnReset");
    connect(btnReset, &QPushButton::clicked, this, Guarded([this](bool) {
                // Reset edits a copy and shows it, so controls_ itself changes only through
                // ReadControls.
                TWaterMarkControls reset = controls_;
                ResetEffects(reset);
                ShowControls(reset);
            }));
    grid->addWidget(btnReset, 6, 1, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* TfrmWaterMark::BuildPreview() {
    auto* group = Named(new QGroupBox(QStringLiteral("Source Preview"), this), "grpPreview");
    imgPreview_ = Named(new TVideoSurfaceWidget(group), "imgPreview");
    imgPreview_->setFixedSize(kPreviewWidth, kPreviewHeight);
    spdBtnPlay_ = Named(new QToolButton(group), "spdBtnPlay");
    spdBtnPlay_->setToolTip(QStringLiteral("play"));
    spdBtnPlay_->setArrowType(Qt::RightArrow);
    spdBtnPause_ = Named(new QToolButton(group), "spdBtnPause");
    spdBtnPause_->setToolTip(QStringLiteral("pause"));
    spdBtnPause_->setText(QStringLiteral("||"));
    // Both buttons stay disabled until OpenPreview succeeds.
    spdBtnPlay_->setEnabled(false);
    spdBtnPause_->setEnabled(false);
    trcPreview_ = Named(new TSeekBar(group), "trcPreview");
    trcPreview_->setEnabled(false);
    lblPTS_ = Named(new QLabel(QStringLiteral("Play Time"), group), "lblPTS");
    lblLength_ = Named(new QLabel(QStringLiteral("Length"), group), "lblLength");
    connect(spdBtnPlay_, &QToolButton::clicked, this, Guarded([this](bool) { Play(); }));
    connect(spdBtnPause_, &QToolButton::clicked, this, Guarded([this](bool) { Pause(); }));
    // The signal's position is ignored; SeekToBar reads the slider's value itself.
    connect(trcPreview_, &TSeekBar::SeekRequested, this, Guarded([this](int) { SeekToBar(); }));

    auto* controls = new QHBoxLayout();
    controls->addWidget(spdBtnPlay_);
    controls->addWidget(spdBtnPause_);
    controls->addWidget(trcPreview_, 1);
    auto* times = new QHBoxLayout();
    times->addWidget(lblPTS_);
    times->addStretch();
    times->addWidget(lblLength_);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(imgPreview_);
    layout->addLayout(controls);
    layout->addLayout(times);
    layout->addStretch();
    return group;
}

// Every control change reads the controls into the value the preview paints.
void TfrmWaterMark::Connect() {
    // One generic lambda accepts any signal's arguments and discards them.
    const auto changed = Guarded([this](auto&&...) { ReadControls(); });
    connect(edtFont_, &QLineEdit::textChanged, this, changed);
    connect(suiFontCmb_, &QComboBox::currentTextChanged, this, changed);
    connect(suiFontSizeCmb_, &QComboBox::currentTextChanged, this, changed);
    // The index signal is used because an item's colour lives in its data, not in its text.
    connect(suiColorBoxcmb_, &QComboBox::currentIndexChanged, this, changed);
    for (QCheckBox* box :
         {suiChkBold_, suiChkItalic_, suiChkUnderline_, suiChkStrikeOut_, chkProcessText_, chkProcessImage_})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QSlider* slider : {trcTextHoriz_, trcTextVert_, trcImageHoriz_, trcImageVert_, trcImageAlpha_,
                            trcBrightness_, trcContrast_, trcSaturation_, trcExposure_})
        connect(slider, &QSlider::valueChanged, this, changed);
    connect(edtAddImage_, &QLineEdit::textChanged, this, changed);
    // Only one radio button is connected. Both share a parent and are auto-exclusive, so any
    // change of style toggles rbTransparent1_.
    connect(rbTransparent1_, &QRadioButton::toggled, this, changed);
}

// Writes the values into the controls, then reads them back once (enabled states, the text box's
// font and the preview's value follow).
void TfrmWaterMark::ShowControls(const TWaterMarkControls& c) {
    // The effect sliders below are not blocked, so their spin boxes follow them. showing_ makes
    // the ReadControls calls they trigger return at once.
    showing_ = true;
    {
        // The blockers release their widgets at the end of this block, before the effect sliders
        // are set.
        const QSignalBlocker blockers[] = {
            QSignalBlocker(edtFont_),         QSignalBlocker(suiFontCmb_),
            QSignalBlocker(suiFontSizeCmb_),  QSignalBlocker(suiColorBoxcmb_),
            QSignalBlocker(suiChkBold_),      QSignalBlocker(suiChkItalic_),
            QSignalBlocker(suiChkUnderline_), QSignalBlocker(suiChkStrikeOut_),
            QSignalBlocker(trcTextHoriz_),    QSignalBlocker(trcTextVert_),
            QSignalBlocker(edtAddImage_),     QSignalBlocker(trcImageHoriz_),
            QSignalBlocker(trcImageVert_),    QSignalBlocker(trcImageAlpha_),
            QSignalBlocker(rbTransparent1_),  QSignalBlocker(rbTransparent2_),
            QSignalBlocker(chkProcessText_),  QSignalBlocker(chkProcessImage_),
        };
        edtFont_->setText(Q(c.Text));
        const int face = suiFontCmb_->findText(Q(c.FontName));
        if (face >= 0)
            suiFontCmb_->setCurrentIndex(face);
        else
            suiFontCmb_->setEditText(Q(c.FontName));  // a face the system lacks keeps its name
        // A size not in the list gives −1, which leaves the box with no current item.
        suiFontSizeCmb_->setCurrentIndex(suiFontSizeCmb_->findText(Q(c.FontSizeText)));
        int colour = suiColorBoxcmb_->findData(QVariant::fromValue(c.Colour));
        // A colour that is not in the list is appended as an "#RRGGBB" item so the box can still
        // show it; for example, 0x123456 becomes "#123456".
        if (colour < 0) {
            QPixmap swatch(14, 14);
            swatch.fill(ColourOf(c.Colour));
            suiColorBoxcmb_->addItem(QIcon(swatch), ColourOf(c.Colour).name(QColor::HexRgb).toUpper(),
                                     QVariant::fromValue(c.Colour));
            colour = suiColorBoxcmb_->count() - 1;
        }
        suiColorBoxcmb_->setCurrentIndex(colour);
        suiChkBold_->setChecked(c.Bold);
        suiChkItalic_->setChecked(c.Italic);
        suiChkUnderline_->setChecked(c.Underline);
        suiChkStrikeOut_->setChecked(c.StrikeOut);
        trcTextHoriz_->setValue(c.TextHoriz);
        trcTextVert_->setValue(c.TextVert);
        edtAddImage_->setText(Q(c.ImagePath));
        trcImageHoriz_->setValue(c.ImageHoriz);
        trcImageVert_->setValue(c.ImageVert);
        trcImageAlpha_->setValue(c.ImageAlpha);
        (c.Style1 ? rbTransparent1_ : rbTransparent2_)->setChecked(true);
        chkProcessText_->setChecked(c.ProcessText);
        chkProcessImage_->setChecked(c.ProcessImage);
    }
    // The effect sliders move their spin boxes through their own connection.
    trcBrightness_->setValue(c.Brightness);
    trcContrast_->setValue(c.Contrast);
    trcSaturation_->setValue(c.Saturation);
    trcExposure_->setValue(c.Exposure);
    showing_ = false;
    // The single read-back updates controls_, the number boxes, the enabled states, the font and
    // the painter together.
    ReadControls();
}

void TfrmWaterMark::ReadControls() {
    // This ignores the change signals that ShowControls causes while it writes the widgets.
    if (showing_) return;
    TWaterMarkControls& c = controls_;
    c.Text = edtFont_->text().toStdString();
    c.FontName = suiFontCmb_->currentText().toStdString();
    c.FontSizeText = suiFontSizeCmb_->currentText().toStdString();
    // With no current item, currentData is an invalid QVariant and this reads 0.
    c.Colour = suiColorBoxcmb_->currentData().value<std::uint32_t>();
    c.Bold = suiChkBold_->isChecked();
    c.Italic = suiChkItalic_->isChecked();
    c.Underline = suiChkUnderline_->isChecked();
    c.StrikeOut = suiChkStrikeOut_->isChecked();
    c.TextHoriz = trcTextHoriz_->value();
    c.TextVert = trcTextVert_->value();
    c.ImagePath = edtAddImage_->text().toStdString();
    c.ImageHoriz = trcImageHoriz_->value();
    c.ImageVert = trcImageVert_->value();
    c.ImageAlpha = trcImageAlpha_->value();
    c.Style1 = rbTransparent1_->isChecked();
    c.Brightness = trcBrightness_->value();
    c.Contrast = trcContrast_->value();
    c.Saturation = trcSaturation_->value();
    c.Exposure = trcExposure_->value();
    c.ProcessText = chkProcessText_->isChecked();
    c.ProcessImage = chkProcessImage_->isChecked();

    const auto number = [](QLineEdit* box, int value) { box->setText(QString::number(value)); };
    number(edtTextHoriz_, c.TextHoriz);
    number(edtTextVert_, c.TextVert);
    number(edtImageHoriz_, c.ImageHoriz);
    number(edtImageVert_, c.ImageVert);
    number(edtImageAlpha_, c.ImageAlpha);
    // Enabled states are derived from the value just read, never set directly.
    for (QSlider* slider : {trcTextHoriz_, trcTextVert_})
        slider->setEnabled(TextPlaceEnabled(c));
    for (QSlider* slider : {trcImageHoriz_, trcImageVert_, trcImageAlpha_})
        slider->setEnabled(ImageEnabled(c));
    ShowTextFont();
    // The painter takes a copy of the settings; the video thread paints from it and not from any
    // widget.
    painter_.SetSettings(PreviewSettings(c));
}

// The text box shows the mark in its font (left as it was while the box is empty).
void TfrmWaterMark::ShowTextFont() {
    if (controls_.Text.empty()) return;
    QFont font = edtFont_->font();
    font.setFamily(Q(controls_.FontName));
    // The point size comes from TextBoxFontSize, not directly from FontSizeText.
    font.setPointSize(TextBoxFontSize(controls_));
    font.setBold(controls_.Bold);
    font.setItalic(controls_.Italic);
    font.setUnderline(controls_.Underline);
    font.setStrikeOut(controls_.StrikeOut);
    edtFont_->setFont(font);
    QPalette palette = edtFont_->palette();
    // The text colour in the box follows the chosen mark colour.
    palette.setColor(QPalette::Text, ColourOf(controls_.Colour));
    edtFont_->setPalette(palette);
}

void TfrmWaterMark::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show opens the preview, because opened_ is never reset.
    if (opened_) return;
    opened_ = true;
    // After the show, so the preview area has its size.
    QTimer::singleShot(0, this, Guarded([this] { OpenPreview(); }));
}

void TfrmWaterMark::OpenPreview() {
    // If the dialog closed before the queued call ran, no player is opened.
    if (!isVisible()) return;
    // The libraries are loaded only once per player. A failure is passed to Log when one is set.
    if (!player_->LibrariesLoaded() && !player_->LoadLibraries(env_.LibraryFolder)) {
        if (env_.Log) env_.Log(player_->LastError());
        return;  // no preview; the controls, OK and Cancel still work
    }
    if (!player_->Open(record_.SourceFile, imgPreview_, false)) {
        if (env_.Log) env_.Log(player_->LastError());
        return;
    }
    // Open starts playback, so the buttons switch to the playing state.
    spdBtnPlay_->setEnabled(false);
    spdBtnPause_->setEnabled(true);
}

void TfrmWaterMark::FileOpened(std::int64_t duration, int& screenWidth, int& screenHeight) {
    screenWidth = imgPreview_->width();
    screenHeight = imgPreview_->height();
    // The frame hook is turned on only once a file is open.
    player_->SetHook(true);
    duration_ = duration;
    lblLength_->setText(Q("Duration:    " + TimeTextMs(duration)));
    lblPTS_->setText(QStringLiteral("0.0"));
    trcPreview_->setTickPosition(QSlider::NoTicks);
    // The slider has one tick per pixel of its width, with a minimum of 1, so a zero width before
    // layout still gives a non-empty range.
    trcPreview_->setRange(0, std::max(1, trcPreview_->width()));
    trcPreview_->setValue(0);
    trcPreview_->setEnabled(duration > 0);
}

void TfrmWaterMark::StateChanged(int state) {
    // Only the end of the stream is handled: the player rewinds to the start and pauses, so Play
    // starts over from the beginning.
    if (state != psEnd) return;
    trcPreview_->setValue(0);
    trcPreview_->setEnabled(false);
    player_->Seek(kSeekAny, false, 0);
    player_->Pause();
    spdBtnPlay_->setEnabled(true);
    spdBtnPause_->setEnabled(false);
    // The cached image is freed at the end; the painter loads it again when playback resumes.
    painter_.FreeImage();
}

void TfrmWaterMark::SeekToBar() {
    // Seeking is ignored when there is no duration or when the player is stopped.
    if (duration_ <= 0 || player_->State() == psStop) return;
    player_->Seek(0, false, SeekTarget(trcPreview_->value(), trcPreview_->maximum(), duration_));
}

void TfrmWaterMark::Play() {
    player_->Resume();
    spdBtnPlay_->setEnabled(false);
    spdBtnPause_->setEnabled(true);
    // The bar is re-enabled only when there is a duration to map its ticks to.
    trcPreview_->setEnabled(duration_ > 0);
}

void TfrmWaterMark::Pause() {
    player_->Pause();
    spdBtnPause_->setEnabled(false);
    spdBtnPlay_->setEnabled(true);
}

void TfrmWaterMark::BrowseImage() {
    // An injected chooser replaces Qt's dialog. A non-empty path fires textChanged, which leads to
    // ReadControls.
    const std::string path = env_.ChooseImage ? env_.ChooseImage(this) : ChooseWithQt(this);
    if (!path.empty()) edtAddImage_->setText(Q(path));
}

void TfrmWaterMark::ClearTextClicked() {
    // Edits a copy, so controls_ changes only through the ReadControls that ShowControls ends
    // with.
    TWaterMarkControls cleared = controls_;
    ClearText(cleared);
    painter_.ForgetTextPlace();
    ShowControls(cleared);
}

void TfrmWaterMark::ClearImageClicked() {
    // The painter frees the cached image under the lock its painting holds; the hook is off anyway.
    const bool hook = player_->Hook();
    player_->SetHook(false);
    TWaterMarkControls cleared = controls_;
    ClearImage(cleared);
    painter_.ForgetImagePlace();
    ShowControls(cleared);
    painter_.FreeImage();
    // The hook is put back to what it was before, so a hook that was off, for example before a
    // file opened, stays off.
    player_->SetHook(hook);
}

// Hook off, then the player stopped with its threads ended, then the cached image freed.
void TfrmWaterMark::StopPreview() {
    player_->SetHook(false);
    player_->Stop(true);
    painter_.FreeImage();
}

void TfrmWaterMark::done(int result) {
    // Every way of closing arrives here, and the preview is stopped first in each case.
    StopPreview();
    // Stored after the stop: no hook call is left that could see a half-written record.
    if (result == QDialog::Accepted) StoreControls(controls_, painter_.LastPainted(), record_);
    QDialog::done(result);
}

}  // namespace zarvex
