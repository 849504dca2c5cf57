/*
 * Shows a download from the product's address with a progress bar and a Stop button. Every showing
 * resets the bar, clears the saved name and starts the transfer; closing or Stop aborts it.
 * Progress moves the bar, or makes it a busy bar when the size is unknown. Finished saves the body
 * under the target folder with the name from TargetName, opens the folder and accepts; a failed
 * transfer or a failed save shows an error and rejects.
 */
#include "update/download_form.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "core/desktop.h"
#include "core/guarded.h"
#include "core/message_box.h"
#include "update/http_download.h"
#include "update/save_file.h"

namespace zarvex {

TfrmDownloadProgress::TfrmDownloadProgress(TDownloadWindowEnvironment environment, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      env_(std::move(environment)),
      download_(new THttpDownload(this)) {
    // Finished needs both the message box and the desktop, so a window without them is refused at
    // once.
    if (!env_.Messages || !env_.Desktop)
        throw std::invalid_argument("The download window needs a message box and a desktop");
    setWindowTitle(QStringLiteral("Download Progress"));
    setFixedSize(420, 127);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    pbDownload_ = new QProgressBar(this);
    pbDownload_->setRange(0, 100);
    pbDownload_->setTextVisible(true);
    layout->addWidget(pbDownload_);
    layout->addStretch();
    btnStop_ = new QPushButton(QStringLiteral("&Stop"), this);
    // Not an auto-default button, so pressing Enter in the dialog does not press Stop.
    btnStop_->setAutoDefault(false);
    layout->addWidget(btnStop_, 0, Qt::AlignHCenter);

    connect(btnStop_, &QPushButton::clicked, this, [this] { StopClicked(); });
    connect(download_, &THttpDownload::Progress, this, [this](qint64 r, qint64 t) { Progress(r, t); });
    connect(download_, &THttpDownload::Finished, this, Guarded([this](bool ok) { Finished(ok); }));
}

std::string TfrmDownloadProgress::TargetName(const std::string& downloadUrl, const std::string& productName) {
    // QUrl's fileName is the address's last path segment; an address ending in "/" gives an empty
    // name and the product name is used.
    const QString name = QUrl(QString::fromStdString(downloadUrl)).fileName();
    // A name the address does not give, or one that could climb out of the folder, is not used.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/')) return productName;
    return name.toStdString();
}

void TfrmDownloadProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    pbDownload_->setRange(0, 100);
    pbDownload_->setValue(0);
    // Clearing the saved name here means SavedFile names only a download finished since this
    // showing.
    savedFile_.clear();
    download_->Get(QString::fromStdString(env_.DownloadUrl), env_.Limits);
}

void TfrmDownloadProgress::closeEvent(QCloseEvent* event) {
    download_->Abort();
    QDialog::closeEvent(event);
}

void TfrmDownloadProgress::Progress(qint64 received, qint64 total) {
    // A total of 0 or less means the size is unknown; the range 0 to 0 turns the bar into a busy
    // bar.
    if (total <= 0) {
        pbDownload_->setRange(0, 0);  // size unknown: the bar only shows that something happens
        return;
    }
    pbDownload_->setRange(0, 100);
    // 512 of 2048 bytes gives 25; the clamp keeps the value within 0 to 100 when more arrives than
    // the total said.
    pbDownload_->setValue(static_cast<int>(std::clamp<qint64>(received * 100 / total, 0, 100)));
}

void TfrmDownloadProgress::StopClicked() {
    download_->Abort();
    reject();
}

void TfrmDownloadProgress::Finished(bool ok) {
    // The body is copied out first, and then the transfer is aborted.
    const QByteArray body = download_->Body();
    download_->Abort();
    if (!ok) {
        env_.Messages->Show(env_.ProductName, "Can't download file!", TMsgIcon::Error, TMsgButtons::Ok);
        reject();
        return;
    }
    // TargetFolder ends in "/", so appending the name gives the file's path.
    const std::string file = env_.TargetFolder + TargetName(env_.DownloadUrl, env_.ProductName);
    if (!SaveFileReplacing(file, body)) {
        env_.Messages->Show(env_.ProductName, "Can't download file!", TMsgIcon::Error, TMsgButtons::Ok);
        reject();
        return;
    }
    savedFile_ = file;
    pbDownload_->setRange(0, 100);
    pbDownload_->setValue(100);
    // The folder, not the file: opening a package or program would start it.
    env_.Desktop->OpenFolder(env_.TargetFolder);
    env_.Messages->Show(env_.ProductName, "OK", TMsgIcon::Information, TMsgButtons::Ok);
    accept();
}

}  // namespace zarvex
