/*
 * Edits the snapshot, priority and update-check preferences in a fixed-size dialog. Each time the
 * dialog is shown, it reads the preferences from the settings file into shown_, and Show copies
 * shown_ into the controls. The click handlers edit shown_, and the size and format boxes also
 * redisplay it. Ok writes shown_ back through WritePreferences and accepts, while Cancel rejects
 * without writing. Brows is the exception: it writes the chosen snapshot folder to the file at
 * once.
 */
#include "workflow/preference_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <array>

#include "core/desktop.h"
#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/folder_chooser.h"
#include "workflow/named_widget.h"

namespace zarvex {

namespace {

// Tool-tip shared by the spin box and the slider; the embedded \n breaks lay it out in lines.
constexpr const char* kQualityHint =
    "Use Compression Quality to set the compression quality of the \nJPEG image when writing out a snapshot "
    "jpeg image. Higher compression \nresults in a poorer picture quality, but a smaller file size. \n\n The "
    "higher the Compression Quality value (up to a maximum of 100), \nthe better the image quality, but the "
    "larger the file size. \nThe lower the Compression Quality value (to a minimum of 1),\n the smaller the "
    "resulting file size, but at the expense of picture quality.";
// Indexed by button id: the radio button with id i shows kPriorityNames[i], and that id is what
// Priority stores.
constexpr std::array<const char*, PriorityCount> kPriorityNames = {"Idle", "Normal", "Lower", "Lowest"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    return Named(new QPushButton(QString::fromLatin1(caption), parent), name);
}

}  // namespace

TfrmPreference::TfrmPreference(std::string settingsFile, IFolderChooser& folders, IDesktop& desktop,
                               QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), folders_(folders), desktop_(desktop) {
    setWindowTitle(QStringLiteral("Preference"));
    setFixedSize(480, 390);

    // The snapshot folder.
    edtSnapDirectory_ = Named(new QLineEdit(this), "edtSnapDirectory");
    // Read-only, with the Light colour as its base so it looks uneditable; the folder changes only
    // through Brows.
    edtSnapDirectory_->setReadOnly(true);
    QPalette light = edtSnapDirectory_->palette();
    light.setColor(QPalette::Base, light.color(QPalette::Light));
    edtSnapDirectory_->setPalette(light);
    QPushButton* btnBrows = Button("&Brows", "btnBrows", this);
    QPushButton* btnOpen = Button("&Open", "btnOpen", this);
    auto* folderRow = new QHBoxLayout();
    folderRow->addWidget(new QLabel(QStringLiteral("Snapshot folder:"), this));
    folderRow->addWidget(edtSnapDirectory_, 1);
    folderRow->addWidget(btnBrows);
    folderRow->addWidget(btnOpen);

    // Sizes, formats and the JPEG quality.
    ckSmallSize_ = Named(new QCheckBox(QStringLiteral("Small Size"), this), "ckSmallSize");
    ckFullSize_ = Named(new QCheckBox(QStringLiteral("Full Size"), this), "ckFullSize");
    ckBmp_ = Named(new QCheckBox(QStringLiteral("BMP"), this), "ckBmp");
    ckJpg_ = Named(new QCheckBox(QStringLiteral("JPG"), this), "ckJpg");
    spedCmp_ = Named(new TArrowSpinBox(this), "spedCmp");
    // The spin box and the slider share one range, so each can mirror the other's value.
    spedCmp_->setRange(LowestJpgQuality, HighestJpgQuality);
    trcCmp_ = Named(new QSlider(Qt::Horizontal, this), "trcCmp");
    trcCmp_->setRange(LowestJpgQuality, HighestJpgQuality);
    trcCmp_->setTickInterval(10);
    trcCmp_->setTickPosition(QSlider::TicksBelow);
    for (QWidget* quality : {static_cast<QWidget*>(spedCmp_), static_cast<QWidget*>(trcCmp_)})
        quality->setToolTip(QString::fromLatin1(kQualityHint));
    auto* snapshots = new QGridLayout();
    snapshots->addWidget(new QLabel(QStringLiteral("Snapshot size:"), this), 0, 0);
    snapshots->addWidget(ckSmallSize_, 0, 1);
    snapshots->addWidget(ckFullSize_, 0, 2);
    snapshots->addWidget(new QLabel(QStringLiteral("Snapshot format:"), this), 1, 0);
    snapshots->addWidget(ckBmp_, 1, 1);
    snapshots->addWidget(ckJpg_, 1, 2);
    snapshots->addWidget(new QLabel(QStringLiteral("Jpg Compression Quality:"), this), 2, 0);
    snapshots->addWidget(spedCmp_, 2, 1);
    snapshots->addWidget(trcCmp_, 2, 2);
    snapshots->addWidget(
        new QLabel(QStringLiteral("(The higher the value, the better the image quality.)"), this), 3, 0, 1,
        3);

    // The conversions' priority, four in a row.
    auto* priority = Named(new QGroupBox(QStringLiteral("Work priority"), this), "rdGrpPriority");
    rdGrpPriority_ = new QButtonGroup(this);
    auto* priorities = new QHBoxLayout(priority);
    for (int index = 0; index < PriorityCount; ++index) {
        auto* item = new QRadioButton(QString::fromLatin1(kPriorityNames[index]), priority);
        rdGrpPriority_->addButton(item, index);
        priorities->addWidget(item);
    }

    ckCheckUpdates_ =
        Named(new QCheckBox(QStringLiteral("Check for updates at start-up"), this), "ckCheckUpdates");

    QPushButton* btnDefault = Button("&Default", "btnDefault", this);
    QPushButton* btnOk = Button("&Ok", "btnOk", this);
    QPushButton* btnCancel = Button("&Cancel", "btnCancel", this);
    // Enter presses Ok.
    btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addLayout(snapshots);
    layout->addWidget(priority);
    layout->addWidget(ckCheckUpdates_);
    layout->addStretch();
    layout->addLayout(buttons);

    // Clicks only: showing stored values must not run the interlocks.
    connect(ckFullSize_, &QCheckBox::clicked, this, [this](bool on) {
        // ClickSize applies the interlock to shown_, which may change the other box too, so Show
        // repaints every control from shown_ rather than leaving only the clicked box's state.
        ClickSize(shown_, true, on);
        Show(shown_);
    });
    connect(ckSmallSize_, &QCheckBox::clicked, this, [this](bool on) {
        ClickSize(shown_, false, on);
        Show(shown_);
    });
    connect(ckBmp_, &QCheckBox::clicked, this, [this](bool on) {
        ClickFormat(shown_, false, on);
        Show(shown_);
    });
    connect(ckJpg_, &QCheckBox::clicked, this, [this](bool on) {
        ClickFormat(shown_, true, on);
        Show(shown_);
    });
    // The spin box and the slider copy each other. When the slider moves to 75, it sets the spin
    // box to 75; the slider's own setValue(75) is then no change and emits nothing, so the echo
    // stops after one round.
    connect(spedCmp_, &QSpinBox::valueChanged, this, [this](int value) {
        shown_.JpgQuality = value;
        trcCmp_->setValue(value);
    });
    connect(trcCmp_, &QSlider::valueChanged, this, [this](int value) {
        shown_.JpgQuality = value;
        spedCmp_->setValue(value);
    });
    connect(rdGrpPriority_, &QButtonGroup::idClicked, this, [this](int index) { shown_.Priority = index; });
    connect(ckCheckUpdates_, &QCheckBox::clicked, this, [this](bool on) { shown_.CheckUpdates = on; });
    connect(btnBrows, &QPushButton::clicked, this, Guarded([this](bool) { BrowseClicked(); }));
    connect(btnOpen, &QPushButton::clicked, this, Guarded([this](bool) { OpenClicked(); }));
    // Only displays the defaults, derived from shown_; nothing reaches the file until Ok.
    connect(btnDefault, &QPushButton::clicked, this, [this] { Show(DefaultPreferences(shown_)); });
    connect(btnOk, &QPushButton::clicked, this, Guarded([this](bool) { OkClicked(); }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPreference::showEvent(QShowEvent* event) {
    // Each showing rereads the file, so edits left by a cancelled earlier opening are dropped.
    Show(ReadPreferences(TIniFile(settingsFile_)));
    QDialog::showEvent(event);
}

void TfrmPreference::Show(const TPreferences& preferences) {
    shown_ = preferences;
    // The check boxes react only to clicked, which setChecked does not emit, but the quality
    // controls react to valueChanged. Blocking them keeps their handlers from writing into shown_
    // while it is being displayed.
    const QSignalBlocker blockSpin(spedCmp_), blockSlider(trcCmp_);
    edtSnapDirectory_->setText(Q(shown_.SnapshotFolder));
    ckFullSize_->setChecked(shown_.FullSize);
    ckSmallSize_->setChecked(shown_.SmallSize);
    ckBmp_->setChecked(shown_.Bmp);
    ckJpg_->setChecked(shown_.Jpg);
    spedCmp_->setValue(shown_.JpgQuality);
    trcCmp_->setValue(shown_.JpgQuality);
    spedCmp_->setEnabled(shown_.Jpg);
    trcCmp_->setEnabled(shown_.Jpg);
    // Priority must be one of the ids 0..PriorityCount-1 given to the buttons.
    rdGrpPriority_->button(shown_.Priority)->setChecked(true);
    ckCheckUpdates_->setChecked(shown_.CheckUpdates);
}

void TfrmPreference::BrowseClicked() {
    const std::string folder = folders_.ChooseFolder(shown_.SnapshotFolder);
    // An empty answer or the same folder leaves everything as it is.
    if (folder.empty() || folder == shown_.SnapshotFolder) return;
    // Written at once under SnapOutputDirWritten, so Cancel does not take the folder back.
    TIniFile(settingsFile_).WriteString(settings::Section, settings::SnapOutputDirWritten, folder);
    shown_.SnapshotFolder = folder;
    edtSnapDirectory_->setText(Q(folder));
}

void TfrmPreference::OpenClicked() {
    // The folder opened comes from the SnapOutputDir key, falling back to the shown folder, while
    // the test below looks at the box's text.
    const std::string folder =
        TIniFile(settingsFile_).ReadString(settings::Section, settings::SnapOutputDir, shown_.SnapshotFolder);
    // Opens nothing when the box holds two characters or fewer, for example when it is empty or
    // holds a bare "C:".
    if (edtSnapDirectory_->text().size() > 2) desktop_.OpenFolder(folder);
}

void TfrmPreference::OkClicked() {
    TIniFile settings(settingsFile_);
    // Saves every preference in shown_, then closes the dialog as accepted.
    WritePreferences(settings, shown_);
    accept();
}

}  // namespace zarvex
