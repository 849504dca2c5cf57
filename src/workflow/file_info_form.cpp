/*
 * Builds and runs the file information dialog. The constructor lays out a header holding the name
 * and duration, plus two groups of read-only boxes. ShowFile reads the source through the dialog's
 * own engine into TFileInfoTexts, and Show copies those texts into the widgets. done clears the
 * engine's tasks before the dialog closes, so the task that ReadFileInfo left behind does not stay
 * open between showings.
 */
#include "workflow/file_info_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/guarded.h"
#include "engine/component/viroza_vor.h"
#include "workflow/file_info_texts.h"

namespace zarvex {

namespace {

// Both the starting size and the maximum size. ShowFile resizes to it again at each showing, so a
// window the user shrank reopens at full size.
constexpr int kWidth = 420;
constexpr int kHeight = 460;
constexpr int kCaptionWidth = 86;  // one column for both groups, so their boxes line up

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* Caption(const char* text, QWidget* parent) {
    auto* caption = new QLabel(QString::fromLatin1(text), parent);
    caption->setFixedWidth(kCaptionWidth);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return caption;
}

// Read-only with click focus only: a value can be selected and copied, but Tab skips the box,
// leaving keyboard focus to the Ok button.
QLineEdit* ValueBox(QFormLayout* form, const char* caption, const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    form->addRow(Caption(caption, parent), box);
    return box;
}

QFormLayout* Group(QVBoxLayout* layout, const char* caption, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(12);
    form->setContentsMargins(20, 12, 30, 12);
    layout->addWidget(group);
    return form;
}

}  // namespace

TfrmFileInfo::TfrmFileInfo(std::function<void(const std::string&)> log, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      log_(std::move(log)),
      CCAVC_(std::make_unique<TVIrozaVOR>()) {
    setWindowTitle(QStringLiteral("File infomation"));
    setModal(true);
    resize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* header = new QFormLayout();
    header->setHorizontalSpacing(12);
    lblSourceName_ = new QLabel(this);
    lblSourceName_->setObjectName(QStringLiteral("lblSourceName"));
    lblFileLength_ = new QLabel(this);
    lblFileLength_->setObjectName(QStringLiteral("lblFileLength"));
    // The name is shortened by its own rule; the label only must not cut it further.
    lblSourceName_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addRow(QStringLiteral("File Name:"), lblSourceName_);
    header->addRow(QStringLiteral("Duration:"), lblFileLength_);
    layout->addLayout(header);

    QFormLayout* video = Group(layout, "Video ", this);
    edtFormat_ = ValueBox(video, "Format:", "edtFormat", this);
    edtResloution_ = ValueBox(video, "Resloution:", "edtResloution", this);
    edtBitRate_ = ValueBox(video, "Bit Rate:", "edtBitRate", this);
    edtFrameRate_ = ValueBox(video, "Frame Rate:", "edtFrameRate", this);
    edtTotalFrame_ = ValueBox(video, "Total Frame:", "edtTotalFrame", this);

    QFormLayout* audio = Group(layout, "Audio", this);
    edtAudioForamt_ = ValueBox(audio, "Format:", "edtAudioForamt", this);
    edtAudioBitRate_ = ValueBox(audio, "Bit Rate:", "edtAudioBitRate", this);
    edtSampleRate_ = ValueBox(audio, "Sample Rate:", "edtSampleRate", this);
    edtChannel_ = ValueBox(audio, "Channel:", "edtChannel", this);

    // The stretch pushes the Ok button to the bottom of the window, centred.
    layout->addStretch();
    btn1_ = new QPushButton(QStringLiteral("&Ok"), this);
    btn1_->setObjectName(QStringLiteral("btn1"));
    btn1_->setDefault(true);
    btn1_->setMinimumWidth(80);
    layout->addWidget(btn1_, 0, Qt::AlignHCenter);
    connect(btn1_, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmFileInfo::~TfrmFileInfo() = default;

void TfrmFileInfo::ShowFile(const std::string& sourceFile) {
    resize(kWidth, kHeight);
    TFileInfoTexts texts;
    if (!sourceFile.empty()) {
        std::string error;
        texts = ReadFileInfo(*CCAVC_, sourceFile, error);
        // The reason a file failed goes only to the log; the window still opens, with empty texts.
        if (!error.empty() && log_) log_(error);
    }
    Show(texts, sourceFile);
    // show() rather than exec(): setModal(true) makes the dialog block the other windows, but
    // ShowFile returns at once.
    show();
    btn1_->setFocus();
}

void TfrmFileInfo::Show(const TFileInfoTexts& texts, const std::string& fullPath) {
    lblSourceName_->setText(Q(texts.SourceName));
    // The full path goes in the tool tip only when a name is shown. An empty name, from no file or
    // a failed read, clears the tip.
    lblSourceName_->setToolTip(texts.SourceName.empty() ? QString() : Q(fullPath));
    lblFileLength_->setText(Q(texts.FileLength));
    const std::pair<QLineEdit*, const std::string*> boxes[] = {
        {edtFormat_, &texts.Format},
        {edtResloution_, &texts.Resolution},
        {edtBitRate_, &texts.BitRate},
        {edtFrameRate_, &texts.FrameRate},
        {edtTotalFrame_, &texts.TotalFrame},
        {edtAudioForamt_, &texts.AudioFormat},
        {edtAudioBitRate_, &texts.AudioBitRate},
        {edtSampleRate_, &texts.SampleRate},
        {edtChannel_, &texts.Channel},
    };
    for (const auto& [box, text] : boxes) {
        box->setText(Q(*text));
        // setText leaves the cursor at the end, so a long value would show scrolled to its tail;
        // moving the cursor to 0 shows the value's beginning.
        box->setCursorPosition(0);
    }
}

void TfrmFileInfo::done(int result) {
    // The dialog must close even if clearing fails, so any exception goes to the application
    // handler and QDialog::done still runs.
    try {
        CCAVC_->ClearTasks();  // closes the task's input; the engine's own probe keeps its file
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    QDialog::done(result);
}

}  // namespace zarvex
