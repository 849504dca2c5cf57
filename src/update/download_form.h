#pragma once

// The installer download window ("Download Progress"): fetches the product's download address
// with a bar and "&Stop", saves what arrives in the download folder and shows that folder. It never
// opens or runs what it downloaded.

#include <QDialog>
#include <string>

#include "update/download_limits.h"

class QProgressBar;
class QPushButton;

namespace zarvex {

class IDesktop;
class IMessageBox;
class THttpDownload;

struct TDownloadWindowEnvironment {
    std::string DownloadUrl;
    std::string ProductName;
    std::string TargetFolder;  // with a trailing "/"
    IMessageBox* Messages = nullptr;
    IDesktop* Desktop = nullptr;
    TDownloadLimits Limits{3'000, 0, std::int64_t{256} << 20};
};

class TfrmDownloadProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDownloadProgress(TDownloadWindowEnvironment environment, QWidget* parent = nullptr);

    QProgressBar* Bar() const { return pbDownload_; }
    QPushButton* StopButton() const { return btnStop_; }
    // Where the last download was saved; empty until one was.
    const std::string& SavedFile() const { return savedFile_; }

    // The file name a download is saved under: the address's own, or the product name.
    static std::string TargetName(const std::string& downloadUrl, const std::string& productName);

protected:
    // Each showing starts a download.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Progress(qint64 received, qint64 total);
    void Finished(bool ok);
    void StopClicked();

    TDownloadWindowEnvironment env_;
    THttpDownload* download_;
    QProgressBar* pbDownload_;
    QPushButton* btnStop_;
    std::string savedFile_;
};

}  // namespace zarvex
