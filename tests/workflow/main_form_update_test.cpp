// The update check as the main window runs it after its first show, against a feed on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ini_file.h"
#include "local_http_server.h"
#include "main_form_fixture.h"
#include "workflow/preference_form.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;
using test::TLocalHttpServer;

// The path the local server answers the feed on; SetUp points the updateFeedUrl setting at it, so
// every window opened in these tests fetches its feed from 127.0.0.1.
constexpr const char* kFeedPath = "/zarvex/zarvexnet.xml";

// Builds a feed with one news row whose text is tag and whose address ends in tag.html; for
// example Feed("3.400", "new") becomes the single entry {"new", ".../new.html"} with NewestVersion
// "3.400", as the first test checks.
QByteArray Feed(const char* version, const char* tag) {
    return QByteArray("<XMLPackage><count number=\"1\"/><videoversion number=\"") + version +
           "\"/><row0 info=\"" + tag + "\" url=\"https://www.zarvex.com/" + tag + ".html\"/></XMLPackage>";
}

// Adds a local feed server and its own download limits to the main-window fixture.
class MainFormUpdateTest : public TMainFormFixture {
protected:
    void SetUp() override {
        TMainFormFixture::SetUp();
        // Written in SetUp, before any test calls Open, so the window that Open builds reads this
        // feed address.
        WriteSettings("[settings]\nupdateFeedUrl=" + server.Url(kFeedPath).toStdString() + "\n");
        // Replaces the fixture's update download limits before any window exists.
        updateCheck = TDownloadLimits{400, 5'000, 1 << 20};
    }
    // Matches the caption exactly, ampersand included, and throws runtime_error carrying the
    // caption when nothing matches, so a renamed menu item fails the test at once.
    QAction* ToolsItem(TfrmMain& main, const char* caption) {
        for (QAction* item : main.findChildren<QAction*>())
            if (item->text() == caption) return item;
        throw std::runtime_error(caption);
    }

    // Each test gives it its routes; Requests() lists what it served across both starts in a test.
    TLocalHttpServer server;
};

TEST_F(MainFormUpdateTest, AnAcceptedUpgradeClosesTheWindowWithoutTheExitQuestion) {
    server.Route(kFeedPath, TLocalHttpServer::Body(Feed("3.400", "new")));
    messages.Answer(TMsgResult::Yes);
    TfrmMain& main = Open();
    EXPECT_TRUE(main.isVisible()) << "the check does not hold up the first show";
    // With Yes queued as the answer, accepting the upgrade makes the window close itself; the wait
    // allows up to 30 seconds for the background fetch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }, 30'000));

    ASSERT_EQ(messages.Boxes().size(), 1u) << "the upgrade question only";
    EXPECT_EQ(messages.Boxes()[0].Text,
              "Do you want to upgrade to Zarvex Video to Audio Converter 3.400 now?");
    // The upgrade opens the identity's download address through the recording desktop, not the
    // news row's address.
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{main.Identity().DownloadUrl()}));
    EXPECT_EQ(main.News().Entries, (std::vector<TAdInfo>{{"new", "https://www.zarvex.com/new.html"}}));
    EXPECT_EQ(main.News().NewestVersion, "3.400");
    // The fetched feed stays in the folder under its own name; this kept copy is what a later
    // start reads.
    EXPECT_TRUE(fs::exists(folder / "zarvexnet.xml"));
    EXPECT_TRUE(fs::exists(folder / "zarvex.xml"));
}

TEST_F(MainFormUpdateTest, TheCheckCanBeTurnedOffAndThenFetchesNothing) {
    server.Route(kFeedPath, TLocalHttpServer::Body(Feed("3.300", "same")));
    TfrmMain& main = Open();
    // Before the background fetch lands, News() still compares equal to an empty TNewsList.
    EXPECT_EQ(main.News(), TNewsList{}) << "the built-in news until the feed arrives";
    // The served version matching the newest version shows the feed was fetched and parsed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.News().NewestVersion == "3.300"; }, 30'000));
    EXPECT_TRUE(messages.Boxes().empty()) << "the same version asks nothing";

    // Turned off in the preferences.
    QTimer::singleShot(0, &main, [&main] {
        // Runs from a zero-delay timer because trigger() below opens the preference window modally
        // and blocks, so these steps run inside that window's event loop.
        auto* preferences = main.findChild<TfrmPreference*>();
        ASSERT_NE(preferences, nullptr);
        auto* box = preferences->findChild<QCheckBox*>(QStringLiteral("ckCheckUpdates"));
        EXPECT_TRUE(box->isChecked()) << "on by default";
        // Clearing the box and pressing OK stores checkUpdates=0, which is read back once
        // trigger() returns.
        box->click();
        preferences->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    ToolsItem(main, "&Preference")->trigger();
    EXPECT_EQ(TIniFile(settingsFile).ReadString("settings", "checkUpdates", ""), "0");
    // Destroys the first window so the next Open builds a new one, as a fresh start would.
    form.reset();

    // The next start reads the kept copy and asks the site nothing.
    server.Route(kFeedPath, TLocalHttpServer::Body(Feed("3.900", "newer")));
    TfrmMain& again = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.News().NewestVersion.empty(); }, 30'000));
    EXPECT_EQ(again.News().Entries, (std::vector<TAdInfo>{{"same", "https://www.zarvex.com/same.html"}}));
    // Only the first start's request ever reached the server.
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(messages.Boxes().empty());
}

}  // namespace
}  // namespace zarvex
