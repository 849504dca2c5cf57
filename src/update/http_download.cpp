/*
 * Downloads one HTTP or HTTPS body into memory through Qt's network classes, within a byte cap, a
 * per-read time-out and an overall single-shot timer. Get checks the address and connects the
 * reply's signals. MetaDataChanged refuses an announced length over the cap, and ReadBody pulls at
 * most one byte beyond the room left. ReplyFinished checks the error and the status before
 * draining what remains. Fail and Release both detach the reply; Fail emits Finished(false) only
 * while a reply is held, so a transfer ends in one Finished.
 */
#include "update/http_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace zarvex {

namespace {

// What Qt may read ahead of us; the body itself is checked as it grows.
constexpr qint64 kReadAhead = 64 * 1024;
constexpr int kMaxRedirects = 5;

}  // namespace

THttpDownload::THttpDownload(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), totalTimer_(new QTimer(this)) {
    totalTimer_->setSingleShot(true);
    connect(totalTimer_, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("The transfer took too long.")); });
}

THttpDownload::~THttpDownload() {
    Release();
}

void THttpDownload::Get(const QString& address, const TDownloadLimits& limits) {
    Release();
    limits_ = limits;
    body_.clear();
    error_.clear();
    peakHeld_ = 0;

    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        error_ = QStringLiteral("Not a web address: ") + address;
        QMetaObject::invokeMethod(
            this, [this] { emit Finished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(limits_.ReadTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = manager_->get(request);
    // With Qt's read buffer capped, the network layer holds little beyond what ReadBody has
    // already taken.
    reply_->setReadBufferSize(kReadAhead);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { MetaDataChanged(); });
    connect(reply_, &QNetworkReply::readyRead, this, [this] { ReadBody(); });
    connect(reply_, &QNetworkReply::downloadProgress, this, &THttpDownload::Progress);
    connect(reply_, &QNetworkReply::finished, this, [this] { ReplyFinished(); });
    // A total time-out of zero or less leaves the overall timer off.
    if (limits_.TotalTimeoutMs > 0) totalTimer_->start(limits_.TotalTimeoutMs);
}

void THttpDownload::Abort() {
    Release();
    body_.clear();
}

void THttpDownload::MetaDataChanged() {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits_.MaxBytes)
        Fail(QStringLiteral("The answer is larger than %1 bytes.").arg(limits_.MaxBytes));
}

void THttpDownload::ReadBody() {
    // Never more than the room left plus one byte: enough to tell that the body is too large.
    const qint64 room = limits_.MaxBytes - body_.size();
    // With MaxBytes 1000 and 998 held, room is 2 and at most 3 bytes are read; a body reaching
    // 1001 fails, one of exactly 1000 does not.
    body_.append(reply_->read(room + 1));
    peakHeld_ = std::max<qint64>(peakHeld_, body_.size());
    if (body_.size() > limits_.MaxBytes)
        Fail(QStringLiteral("The answer is larger than %1 bytes.").arg(limits_.MaxBytes));
}

void THttpDownload::ReplyFinished() {
    if (reply_->error() != QNetworkReply::NoError) {
        // Qt reports a transfer time-out set by setTransferTimeout as OperationCanceledError,
        // hence this wording.
        Fail(reply_->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("No answer in time.")
                                                                      : reply_->errorString());
        return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        Fail(QStringLiteral("The server answered with status %1.").arg(status));
        return;
    }
    // ReadBody may call Fail, which clears reply_, so the loop checks it before each read.
    while (reply_ && reply_->bytesAvailable() > 0)
        ReadBody();
    if (!reply_) return;  // refused as too large
    Release();
    emit Finished(true);
}

void THttpDownload::Fail(const QString& error) {
    if (!reply_) return;
    Release();
    body_.clear();
    // squeeze frees the capacity as well, so a refused body holds no memory.
    body_.squeeze();
    error_ = error;
    emit Finished(false);
}

void THttpDownload::Release() {
    totalTimer_->stop();
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // Disconnecting first keeps the finished signal that abort triggers from reaching
    // ReplyFinished once reply_ is null.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

}  // namespace zarvex
