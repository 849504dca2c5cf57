#pragma once

// The update check and news retrieval after the main window's first show, run without blocking:
//
//   auto* check = new TUpdateCheck({settingsFile, productName, versionText, downloadUrl,
//                                   &messages, &desktop, TDownloadLimits{}}, window);
//   connect(check, &TUpdateCheck::NewsReady, ...);        // check->News()
//   connect(check, &TUpdateCheck::UpgradeAccepted, ...);  // close without asking
//   check->Start();
//
// Start fetches the feed from the settings' "updateFeedUrl" (the maker's address by default) into
// "zarvexnet.xml" beside the settings file. A well-formed feed is also kept as "zarvex.xml"; it
// gives the news list and the newest version, and a newer version than the running one is
// offered once per version (Yes opens the download address; No is remembered). Without a usable
// download the kept copy gives the news and version, without a question; without that, the
// built-in news stay. With "checkUpdates" off nothing is fetched and only the kept copy is read.
// Nothing here shows a message of its own.

#include <QObject>
#include <string>

#include "update/download_limits.h"
#include "update/news_list.h"

namespace zarvex {

class IDesktop;
class IMessageBox;
class THttpDownload;
struct TFeedElement;

struct TUpdateCheckEnvironment {
    std::string SettingsFile;
    std::string ProductName;
    std::string RunningVersion;  // the version text, " 3.300 "
    std::string DownloadUrl;
    IMessageBox* Messages = nullptr;
    IDesktop* Desktop = nullptr;
    TDownloadLimits Limits;
};

class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit TUpdateCheck(TUpdateCheckEnvironment environment, QObject* parent = nullptr);
    ~TUpdateCheck() override;

    // Returns at once; the signals follow from the event loop.
    void Start();
    const TNewsList& News() const { return news_; }
    // Why the feed could not be used, when it could not; for the log.
    const std::string& Problem() const { return problem_; }

signals:
    // News() holds what the feed, the kept copy or the built-in list gives.
    void NewsReady();
    // The user chose to upgrade: the download address is open, and the program should close.
    void UpgradeAccepted();
    // The check is over (after any question).
    void Finished();

private:
    void FeedArrived(bool ok);
    bool UseFeed(const TFeedElement& feed, bool mayAsk);
    void UseKeptCopy();
    void AskAndFinish();

    TUpdateCheckEnvironment env_;
    std::string folder_;
    THttpDownload* download_ = nullptr;
    TNewsList news_;
    std::string problem_;
};

}  // namespace zarvex
