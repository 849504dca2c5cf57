#include "workflow/progress_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/desktop.h"
#include "core/guarded.h"
#include "update/news_link.h"
#include "workflow/preview_image.h"
#include "workflow/queue_progress.h"

namespace zarvex {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The order must match the v* indices used by ShowProgress, one caption per value row.
constexpr const char* kCaptions[TfrmProgress::ValueCount] = {
    "Current Time:", "Length:", "File Size:", "Progress:", "File:"};

}  // namespace

// With CustomizeWindowHint, only the listed title and close hints apply, so the window has no
// minimize or maximize buttons.
TfrmProgress::TfrmProgress(const TBgrImage& previewBitmap, IDesktop& desktop, std::string productName,
                           std::string newestVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      previewBitmap_(previewBitmap),
      desktop_(desktop),
      productName_(std::move(productName)),
      newestVersion_(std::move(newestVersion)),
      news_(BuiltInNews()) {
    setWindowTitle(QStringLiteral("Converting"));
    setModal(true);
    setFixedSize(450, 490);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 12, 30, 14);
    layout->setSpacing(8);

    // The preview is 389x210 inside the fixed 450x490 window.
    imgPreview_ = new TPreviewImage(389, 210, this);
    layout->addWidget(imgPreview_, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < ValueCount; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), this), i, 0);
        values_[i] = new QLabel(this);
        values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The column's width, not the text's: a long name must not widen the window.
        values_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(values_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    pbProgress_ = new QProgressBar(this);
    pbProgress_->setTextVisible(true);
    layout->addWidget(pbProgress_);

    auto* buttons = new QHBoxLayout();
    btnPause_ = new QPushButton(QStringLiteral("Pause"), this);
    btnResume_ = new QPushButton(QStringLiteral("Resume"), this);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    for (QPushButton* b : {btnPause_, btnResume_, btnCancel_}) {
        // Without auto-default, Enter does not press one of these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addSpacing(10);

    ckShutDown_ = new QCheckBox(QStringLiteral("Shut down computer after conversion"), this);
    ckOpenFolder_ = new QCheckBox(QStringLiteral("Open the output folder after conversion"), this);
    layout->addWidget(ckShutDown_);
    layout->addWidget(ckOpenFolder_);
    layout->addStretch();

    lblNews_ = new QLabel(this);
    lblNews_->setTextFormat(Qt::RichText);
    lblNews_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblNews_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(lblNews_);

    // The frame is redrawn every 100 ms, and the news line turns over every 10 s.
    tmrPreview_ = new QTimer(this);
    tmrPreview_->setInterval(100);
    tmrNews_ = new QTimer(this);
    tmrNews_->setInterval(10'000);

    connect(btnPause_, &QPushButton::clicked, this, [this] {
        emit PauseRequested();
        btnPause_->setEnabled(false);
        btnResume_->setEnabled(true);
    });
    connect(btnResume_, &QPushButton::clicked, this, [this] {
        emit ResumeRequested();
        btnResume_->setEnabled(false);
        btnPause_->setEnabled(true);
    });
    // Cancel goes through reject, so it emits StopRequested like the close button does.
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmProgress::reject);
    connect(tmrPreview_, &QTimer::timeout, this, [this] { imgPreview_->Draw(previewBitmap_); });
    connect(tmrNews_, &QTimer::timeout, this, [this] { ShowNews(); });
    connect(lblNews_, &QLabel::linkActivated, this, Guarded([this](const QString&) { NewsClicked(); }));
}

void TfrmProgress::showEvent(QShowEvent* event) {
    // Cleared at each showing, so closing during this run asks for a stop.
    runEnded_ = false;
    for (QLabel* value : values_)
        value->clear();
    // The shut-down box keeps its last state: a user who chose it once means it for this run too.
    ckOpenFolder_->setChecked(true);
    btnPause_->setEnabled(true);
    btnResume_->setEnabled(false);
    imgPreview_->Clear();
    // The bar counts percent, as SetBar and ShowProgress pass it.
    pbProgress_->setRange(0, 100);
    pbProgress_->setValue(0);
    tmrPreview_->start();
    tmrNews_->start();
    // Shown at once, so a line appears before the first 10 s tick.
    ShowNews();
    QDialog::showEvent(event);
}

void TfrmProgress::keyPressEvent(QKeyEvent* event) {
    // A bare Esc is swallowed, since the base class would reject and so stop the conversion. Esc
    // with a modifier still reaches the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProgress::ShowProgress(const TProgressTexts& texts) {
    pbProgress_->setValue(texts.Percent);
    values_[vCurrentTime]->setText(Q(texts.CurrentTime));
    values_[vLength]->setText(Q(texts.Length));
    values_[vFileSize]->setText(Q(texts.FileSize));
    values_[vProgress]->setText(Q(texts.Progress));
    // A name that still does not fit loses its middle on screen; the tip shows all of it.
    QLabel* file = values_[vFile];
    file->setToolTip(Q(texts.File));
    // Elided to the label's current width, which the Ignored size policy keeps fixed by the
    // column.
    file->setText(file->fontMetrics().elidedText(Q(texts.File), Qt::ElideMiddle, file->width()));
}

void TfrmProgress::SetBar(int percent) {
    pbProgress_->setValue(percent);
}

bool TfrmProgress::OpenFolderChecked() const {
    return ckOpenFolder_->isChecked();
}

bool TfrmProgress::ShutDownChecked() const {
    return ckShutDown_->isChecked();
}

// Set before reject, so the run's own end does not emit StopRequested.
void TfrmProgress::CloseAtRunEnd() {
    runEnded_ = true;
    reject();
}

void TfrmProgress::reject() {
    // A hidden dialog ignores the call, so a second close emits no second stop request.
    if (!isVisible()) return;
    tmrPreview_->stop();
    tmrNews_->stop();
    if (!runEnded_) emit StopRequested();
    QDialog::reject();
}

void TfrmProgress::SetNews(const TNewsList& news) {
    news_ = TNewsRotation(news.Entries);
    newestVersion_ = news.NewestVersion;
    shownNews_ = nullptr;  // it pointed into the old list
    // When hidden, the next showing calls ShowNews anyway.
    if (isVisible()) ShowNews();
}

void TfrmProgress::ShowNews() {
    // Next can return null, for example for an empty list, which leaves the line blank.
    shownNews_ = news_.Next();
    if (!shownNews_) {
        lblNews_->clear();
        lblNews_->setToolTip({});
        return;
    }
    // A line longer than the window ends in "…"; the tip has all of it.
    const QString whole = Q(shownNews_->Info);
    // Example: with the fixed 450-pixel width and no label margin, the room is 426 pixels. It
    // never goes below 0.
    const int room = std::max(0, width() - 2 * lblNews_->margin() - 24);
    // Escaped after eliding, so the measured text is what is shown and no HTML entity is cut in
    // half.
    const QString text = lblNews_->fontMetrics().elidedText(whole, Qt::ElideRight, room).toHtmlEscaped();
    lblNews_->setToolTip(whole);
    // Only an entry with an address becomes a link. The "#" target only triggers NewsClicked,
    // which works out the address again.
    lblNews_->setText(
        NewsLinkAddress(*shownNews_, productName_, newestVersion_).empty()
            ? QStringLiteral("<span style=\"color:blue\">%1</span>").arg(text)
            : QStringLiteral("<a href=\"#\" style=\"color:blue;text-decoration:none\">%1</a>").arg(text));
}

void TfrmProgress::NewsClicked() {
    if (!shownNews_) return;
    // Worked out from the shown entry and the current product and newest version. An empty address
    // opens nothing.
    const std::string address = NewsLinkAddress(*shownNews_, productName_, newestVersion_);
    if (!address.empty()) desktop_.OpenUrl(address);
}

}  // namespace zarvex
