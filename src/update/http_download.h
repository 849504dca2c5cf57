#pragma once

// One HTTP(S) GET into memory, without blocking: the event loop runs on while it transfers.
//
//   auto* download = new THttpDownload(parent);
//   connect(download, &THttpDownload::Finished, [=](bool ok) { if (ok) use(download->Body()); });
//   download->Get("https://www.zarvex.com/zarvex/zarvexnet.xml", TDownloadLimits{});
//
// A transfer fails (and holds no body) when the address is not http or https, the connection or
// the server fails, the status is not 2xx, no data arrives for the read time-out, the whole
// transfer outlasts its time-out, or the body is announced or grows larger than MaxBytes; memory
// never holds much more than MaxBytes. Redirects are followed, at most 5 and never from https to
// http.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "update/download_limits.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace zarvex {

class THttpDownload : public QObject {
    Q_OBJECT
public:
    explicit THttpDownload(QObject* parent = nullptr);
    ~THttpDownload() override;

    // Starts the transfer, abandoning any earlier one; Finished follows, never from inside Get.
    void Get(const QString& address, const TDownloadLimits& limits);
    // Ends the transfer without Finished.
    void Abort();

    bool Busy() const { return reply_ != nullptr; }
    const QByteArray& Body() const { return body_; }
    // Why the last transfer failed.
    const QString& Error() const { return error_; }
    // The most body bytes held at any moment of the last transfer.
    qint64 PeakHeldBytes() const { return peakHeld_; }

signals:
    // total is -1 while the size is not known.
    void Progress(qint64 received, qint64 total);
    void Finished(bool ok);

private:
    void MetaDataChanged();
    void ReadBody();
    void ReplyFinished();
    void Fail(const QString& error);
    void Release();

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer* totalTimer_;
    TDownloadLimits limits_;
    QByteArray body_;
    QString error_;
    qint64 peakHeld_ = 0;
};

}  // namespace zarvex
