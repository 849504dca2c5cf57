/*
 * Runs the startup update check. When checking is off, Start schedules the kept-copy path;
 * otherwise it fetches the feed through one reused THttpDownload whose Finished signal leads to
 * FeedArrived. FeedArrived saves the download, parses it, keeps a readable copy and fills news_
 * through UseFeed, falling back to UseKeptCopy on any failure. NewsReady comes before Finished on
 * every path. When the feed's version should be offered, AskAndFinish runs later from the event
 * loop and emits Finished whatever the answer.
 */
#include "update/update_check.h"

#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "core/desktop.h"
#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "update/feed_contents.h"
#include "update/feed_document.h"
#include "update/http_download.h"
#include "update/save_file.h"
#include "update/update_rules.h"

namespace zarvex {

TUpdateCheck::TUpdateCheck(TUpdateCheckEnvironment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), folder_(FeedFolder(env_.SettingsFile)) {
    if (!env_.Messages || !env_.Desktop)
        throw std::invalid_argument("The update check needs a message box and a desktop");
}

TUpdateCheck::~TUpdateCheck() = default;

void TUpdateCheck::Start() {
    const TIniFile settings(env_.SettingsFile);
    if (!settings.ReadBool(settings::Section, settings::CheckUpdates, true)) {
        // Deferred, so the signals come after Start returns, as they do after a download.
        QTimer::singleShot(0, this, Guarded([this] {
                               UseKeptCopy();
                               emit NewsReady();
                               emit Finished();
                           }));
        return;
    }
    const std::string address =
        settings.ReadString(settings::Section, settings::UpdateFeedUrl, DefaultFeedUrl);
    if (!download_) {
        download_ = new THttpDownload(this);
        // Created and connected only once, so a second Start reuses it rather than adding another
        // connection.
        connect(download_, &THttpDownload::Finished, this, Guarded([this](bool ok) { FeedArrived(ok); }));
    }
    TDownloadLimits limits = env_.Limits;
    // The feed cap applies even when the environment allows a larger body.
    limits.MaxBytes = std::min<std::int64_t>(limits.MaxBytes, MaxFeedBytes);
    download_->Get(QString::fromStdString(address), limits);
}

void TUpdateCheck::FeedArrived(bool ok) {
    // Copied before Abort clears the download's own body, so this copy is the only one left.
    const QByteArray body = download_->Body();
    download_->Abort();  // lets go of the body
    bool asking = false;
    if (!ok) {
        problem_ = download_->Error().toStdString();
    } else if (!SaveFileReplacing(folder_ + FeedFileName, body)) {
        problem_ = "Cannot write " + folder_ + FeedFileName;
    } else if (const std::optional<TFeedElement> feed = ParseFeedDocument(body); !feed) {
        problem_ = "The feed is not a well-formed document.";
    } else {
        // Only a document that reads is worth keeping in place of the last good one.
        if (!SaveFileReplacing(folder_ + KeptFeedFileName, body))
            problem_ = "Cannot write " + folder_ + KeptFeedFileName;
        // A failure to write the kept copy is recorded in problem_ but does not stop the new feed
        // from being used.
        asking = UseFeed(*feed, true);
        emit NewsReady();
        if (asking) {
            // Not from inside the transfer's own signal: the question waits for the user.
            QTimer::singleShot(0, this, Guarded([this] { AskAndFinish(); }));
        } else {
            emit Finished();
        }
        return;
    }
    UseKeptCopy();
    emit NewsReady();
    emit Finished();
}

bool TUpdateCheck::UseFeed(const TFeedElement& feed, bool mayAsk) {
    const TFeedContents contents = ReadFeedContents(feed);
    ApplyFeed(contents, news_);
    // With mayAsk false, as for the kept copy, the news and version are applied but no question is
    // offered.
    if (!mayAsk || contents.NewestVersion.empty()) return false;
    const std::string declined =
        TIniFile(env_.SettingsFile).ReadString(settings::Section, settings::DeclinedVersion, "");
    return ShouldOfferUpgrade(contents.NewestVersion, env_.RunningVersion, declined);
}

void TUpdateCheck::UseKeptCopy() {
    if (const std::optional<TFeedElement> kept = LoadFeedFile(folder_ + KeptFeedFileName))
        UseFeed(*kept, false);
}

void TUpdateCheck::AskAndFinish() {
    // The guard emits Finished whenever the function leaves, including when Show or OpenUrl
    // throws.
    const auto finish = qScopeGuard([this] { emit Finished(); });
    const TMsgResult answer =
        env_.Messages->Show(UpgradeTitle, UpgradeQuestion(env_.ProductName, news_.NewestVersion),
                            TMsgIcon::Question, TMsgButtons::YesNo);
    if (answer == TMsgResult::Yes) {
        env_.Desktop->OpenUrl(env_.DownloadUrl);
        emit UpgradeAccepted();
    } else {
        // No stores this version as declined, so ShouldOfferUpgrade stays false for it on later
        // runs until a different newer version appears.
        TIniFile(env_.SettingsFile)
            .WriteString(settings::Section, settings::DeclinedVersion, news_.NewestVersion);
    }
}

}  // namespace zarvex
