// The update check against a feed served on 127.0.0.1: the question, the kept copy, the news
// list, and what happens when the site is away, broken or hostile.
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/desktop.h"
#include "core/ini_file.h"
#include "core/message_box.h"
#include "local_http_server.h"
#include "test_media.h"
#include "update/update_rules.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;
using test::TLocalHttpServer;

// Route on the local server that most tests point the settings at through PointAt.
constexpr const char* kFeedPath = "/zarvex/zarvexnet.xml";
// Passed to the check as its download address; the Yes test expects exactly this string to be
// opened on the desktop.
constexpr const char* kDownloadUrl = "https://www.zarvex.com/download/zarvex-video-converter.deb";

// Builds feed text in the shape the check reads: a count element, a videoversion element, then
// rows numbered from row0. Count and version go in as text so that tests can give values that are
// not numbers. For example, FeedText("2", "3.400", 2, "net") gives rows with info "net 0" and "net
// 1" and urls ending net0.html and net1.html.
std::string FeedText(const std::string& count, const std::string& version, int rows, const std::string& tag) {
    std::string text = "<?xml version=\"1.0\"?>\n<XMLPackage>\n<count number=\"" + count +
                       "\"/>\n<videoversion number=\"" + version + "\"/>\n";
    for (int i = 0; i < rows; ++i)
        text += "<row" + std::to_string(i) + " info=\"" + tag + " " + std::to_string(i) +
                "\" url=\"https://www.zarvex.com/" + tag + std::to_string(i) + ".html\"/>\n";
    return text + "</XMLPackage>\n";
}

// The news entries that a FeedText feed with the same rows and tag should yield, in row order.
std::vector<TAdInfo> Entries(int rows, const std::string& tag) {
    std::vector<TAdInfo> entries;
    for (int i = 0; i < rows; ++i)
        entries.push_back(
            {tag + " " + std::to_string(i), "https://www.zarvex.com/" + tag + std::to_string(i) + ".html"});
    return entries;
}

class UpdateCheckTest : public testing::Test {
protected:
    // The settings file sits in the temp folder, so the feed copies written beside it land there
    // too, where Read and Exists look.
    void SetUp() override { settingsFile = folder.Path("zarvexvideoaudioconverter.ini"); }

    // Stores the feed address under settings/updateFeedUrl, where each following check looks for
    // it.
    void PointAt(const QString& address) {
        TIniFile(settingsFile).WriteString("settings", "updateFeedUrl", address.toStdString());
    }
    // Replaces whatever the feed route served before, so a later Serve within one test changes
    // what the next check receives.
    void Serve(const std::string& text) {
        server.Route(kFeedPath, TLocalHttpServer::Body(QByteArray::fromStdString(text)));
    }
    std::string Read(const char* name) const {
        std::ifstream in(folder.Path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const char* name) const { return fs::exists(folder.Path(name)); }

    // What one check leaves behind: its news list, whether UpgradeAccepted fired exactly once, and
    // the problem text it reports.
    struct TResult {
        TNewsList News;
        bool Accepted = false;
        std::string Problem;
    };
    // Runs one check to its end, as the main window does at its first show.
    TResult Check(TDownloadLimits limits = {400, 5'000, 1 << 20}) {
        // The running version is passed with blanks around it, so every check also reads a padded
        // version.
        TUpdateCheck check({settingsFile, "Zarvex Video to Audio Converter", " 3.300 ", kDownloadUrl,
                            &messages, &desktop, limits});
        // The spies are attached before Start so that no signal emitted during the check is
        // missed.
        QSignalSpy finished(&check, &TUpdateCheck::Finished);
        QSignalSpy news(&check, &TUpdateCheck::NewsReady);
        QSignalSpy accepted(&check, &TUpdateCheck::UpgradeAccepted);
        check.Start();
        // Waiting runs the Qt event loop, which both the local server and the check need in order
        // to make progress.
        EXPECT_TRUE(finished.wait(30'000)) << "the check did not end";
        // NewsReady must come exactly once per check, whether the feed was used, the kept copy was
        // read or the built-in news stayed.
        EXPECT_EQ(news.count(), 1);
        return {check.News(), accepted.count() == 1, check.Problem()};
    }

    testmedia::TTempFolder folder;
    std::string settingsFile;
    TLocalHttpServer server;
    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
};

// A feed version above the running 3.300 brings one Yes/No question; Yes records the acceptance
// and opens the download address once.
TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndYesOpensTheDownloadAddress) {
    const std::string feed = FeedText("2", "3.400", 2, "net");
    Serve(feed);
    PointAt(server.Url(kFeedPath));
    messages.Answer(TMsgResult::Yes);

    const TResult result = Check();
    ASSERT_EQ(messages.Boxes().size(), 1u);
    const TScriptedMessageBox::Shown& box = messages.Boxes()[0];
    EXPECT_EQ(box.Title, "Warning - New Version Available for Download.");
    EXPECT_EQ(box.Text, "Do you want to upgrade to Zarvex Video to Audio Converter 3.400 now?");
    EXPECT_EQ(box.Icon, TMsgIcon::Question);
    EXPECT_EQ(box.Buttons, TMsgButtons::YesNo);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{kDownloadUrl}));
    EXPECT_EQ(result.News.Entries, Entries(2, "net"));
    EXPECT_EQ(result.News.NewestVersion, "3.400");
    // Both files, beside the settings file, hold the feed.
    EXPECT_EQ(Read("zarvexnet.xml"), feed);
    EXPECT_EQ(Read("zarvex.xml"), feed);
    // A single request on the feed route, yet both files hold the same body.
    EXPECT_EQ(server.Requests(), (QStringList{kFeedPath})) << "one download fills both";
}

TEST_F(UpdateCheckTest, NoIsNotAskedAgainForTheSameVersion) {
    Serve(FeedText("1", "3.400", 1, "net"));
    PointAt(server.Url(kFeedPath));
    messages.Answer(TMsgResult::No);
    EXPECT_FALSE(Check().Accepted);
    EXPECT_TRUE(desktop.Opened.empty());
    // Answering No stores the offered version as declinedVersion in the settings file.
    EXPECT_EQ(TIniFile(settingsFile).ReadString("settings", "declinedVersion", ""), "3.400");

    // The second check sees 3.400 again, equal to the declined version, so no new box appears.
    Check();
    EXPECT_EQ(messages.Boxes().size(), 1u) << "the same version again: no question";

    // A served 3.500 is above the declined version, so the question comes back.
    Serve(FeedText("1", "3.500", 1, "net"));
    messages.Answer(TMsgResult::No);
    Check();
    EXPECT_EQ(messages.Boxes().size(), 2u) << "a later version is offered";
}

TEST_F(UpdateCheckTest, WhatEachFeedLeavesInTheNewsList) {
    struct Case {
        const char* Name;
        std::string Feed;
        std::vector<TAdInfo> News;
        std::string Version;
    };
    // Each feed is served and read in turn. The news follows the feed's count, limited to the rows
    // present. A count that is not a number keeps the built-in news, and a version that is not a
    // number leaves the newest version empty. None of these versions is above 3.300.
    const Case cases[] = {
        {"equal version", FeedText("3", "3.300", 3, "eq"), Entries(3, "eq"), "3.300"},
        {"older version", FeedText("1", "3.2", 1, "old"), Entries(1, "old"), "3.2"},
        {"count 0", FeedText("0", "3.300", 2, "none"), {}, "3.300"},
        {"count above the rows", FeedText("5", "3.300", 2, "few"), Entries(2, "few"), "3.300"},
        {"count not a number", FeedText("many", "3.300", 2, "bad"), BuiltInNews(), "3.300"},
        {"version not a number", FeedText("1", "new", 1, "ver"), Entries(1, "ver"), ""},
    };
    for (const Case& c : cases) {
        // Removing the kept copy first means the Read below can only pass if this case wrote it.
        fs::remove(folder.Path("zarvex.xml"));
        Serve(c.Feed);
        PointAt(server.Url(kFeedPath));
        const TResult result = Check();
        EXPECT_EQ(result.News.Entries, c.News) << c.Name;
        EXPECT_EQ(result.News.NewestVersion, c.Version) << c.Name;
        // Even a feed whose count or version is unusable is saved exactly as it came.
        EXPECT_EQ(Read("zarvex.xml"), c.Feed) << c.Name;
    }
    EXPECT_TRUE(messages.Boxes().empty()) << "none of them is newer";
}

// Six ways of failing to get a feed, each run first with no files and then with a kept copy.
TEST_F(UpdateCheckTest, WithoutAUsableFeedTheKeptCopyOrTheBuiltInNewsStand) {
    const std::string kept = FeedText("2", "3.900", 2, "kept");
    TLocalHttpServer::TRoute silent{TLocalHttpServer::TKind::Silent};
    server.Route("/silent", silent);
    TLocalHttpServer::TRoute huge{TLocalHttpServer::TKind::Endless};
    // Announces a body of 1 << 30 bytes, that is 1 GiB; NetFileWritten being false means nothing
    // of it is saved.
    huge.AnnouncedLength = qint64{1} << 30;
    server.Route("/huge", huge);
    server.Route("/malformed", TLocalHttpServer::Body("<XMLPackage><count number=\"2\"></XMLPackage>"));
    // Nested entity definitions make b ten copies of a; the check must still end with a problem
    // and fall back.
    server.Route("/laughs", TLocalHttpServer::Body("<!DOCTYPE XMLPackage [<!ENTITY a \"aaaaaaaaaa\">"
                                                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                                   "<XMLPackage><count number=\"&b;\"/></XMLPackage>"));
    // A 503 reply that carries a feed with a much higher version: its body must neither be saved
    // nor lead to a question.
    server.Route("/error",
                 TLocalHttpServer::Body(QByteArray::fromStdString(FeedText("1", "9.9", 1, "x")), 503));
    const struct {
        const char* Name;
        QString Address;
        bool NetFileWritten;  // a body arrived and was saved as it came
    } cases[] = {
        {"offline", "http://127.0.0.1:1/zarvex/zarvexnet.xml", false},
        {"never answers", server.Url("/silent"), false},
        {"1 GiB announced", server.Url("/huge"), false},
        {"server error", server.Url("/error"), false},
        {"malformed", server.Url("/malformed"), true},
        {"entity expansion", server.Url("/laughs"), true},
    };
    // The kept copy holds version 3.900, above the running version, so a question from it would
    // show up in the final check on boxes.
    for (const bool withKeptCopy : {false, true}) {
        for (const auto& c : cases) {
            fs::remove(folder.Path("zarvexnet.xml"));
            fs::remove(folder.Path("zarvex.xml"));
            if (withKeptCopy) std::ofstream(folder.Path("zarvex.xml")) << kept;
            PointAt(c.Address);
            const TResult result = Check();
            const std::string name = std::string(c.Name) + (withKeptCopy ? ", kept copy" : "");
            if (withKeptCopy) {
                EXPECT_EQ(result.News.Entries, Entries(2, "kept")) << name;
                EXPECT_EQ(result.News.NewestVersion, "3.900") << name;
                EXPECT_EQ(Read("zarvex.xml"), kept) << name << ": the kept copy is not replaced";
            } else {
                // A default-built TNewsList is the built-in news.
                EXPECT_EQ(result.News, TNewsList{}) << name << ": the built-in news";
                EXPECT_FALSE(Exists("zarvex.xml")) << name;
            }
            // The net copy exists only when a body arrived with a success status, even one that
            // then fails to parse.
            EXPECT_EQ(Exists("zarvexnet.xml"), c.NetFileWritten) << name;
            // Every failure case must report a problem, whether or not a kept copy covers for it.
            EXPECT_FALSE(result.Problem.empty()) << name;
        }
    }
    // The kept copy's 3.900 would beat 3.300, yet no question is asked from it.
    EXPECT_TRUE(messages.Boxes().empty()) << "a kept copy never asks, whatever its version";
}

// With checkUpdates at 0 no request is made. The first check, with no kept copy, leaves the
// built-in news; the second reads the copy written in between.
TEST_F(UpdateCheckTest, TurnedOffItFetchesNothingAndReadsTheKeptCopy) {
    Serve(FeedText("1", "3.400", 1, "net"));
    PointAt(server.Url(kFeedPath));
    TIniFile(settingsFile).WriteInteger("settings", "checkUpdates", 0);
    EXPECT_EQ(Check().News, TNewsList{});
    std::ofstream(folder.Path("zarvex.xml")) << FeedText("1", "3.900", 1, "kept");
    const TResult result = Check();
    EXPECT_EQ(result.News.Entries, Entries(1, "kept"));
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(messages.Boxes().empty());
}

// Each feed file is replaced in turn by a folder so that writing it fails, and the problem text
// must name that file.
TEST_F(UpdateCheckTest, AFeedFileThatCannotBeWrittenIsReported) {
    Serve(FeedText("1", "3.300", 1, "net"));
    PointAt(server.Url(kFeedPath));
    // A folder where a file should go: no write can replace it, whoever runs the test.
    fs::create_directory(folder.Path("zarvex.xml"));
    TResult result = Check();
    EXPECT_EQ(result.News.Entries, Entries(1, "net")) << "the download itself is good";
    // The kept copy cannot be written, but the downloaded feed still supplies the news.
    EXPECT_NE(result.Problem.find("zarvex.xml"), std::string::npos) << result.Problem;

    fs::remove(folder.Path("zarvex.xml"));
    fs::remove(folder.Path("zarvexnet.xml"));
    // When the net copy cannot be saved, the download is not used and no kept copy is made from
    // it.
    fs::create_directory(folder.Path("zarvexnet.xml"));
    result = Check();
    EXPECT_EQ(result.News, TNewsList{}) << "nothing saved, nothing used";
    EXPECT_NE(result.Problem.find("zarvexnet.xml"), std::string::npos) << result.Problem;
    EXPECT_FALSE(Exists("zarvex.xml"));
}

}  // namespace
}  // namespace zarvex
