// The installer download window against a server on 127.0.0.1.
#include "update/download_form.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/desktop.h"
#include "core/message_box.h"
#include "local_http_server.h"
#include "test_media.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;
using test::TLocalHttpServer;

// Each test gets its own temporary folder, local server, scripted message box and recording
// desktop. Open creates the window, which then lives in window until the fixture is destroyed.
class DownloadFormTest : public testing::Test {
protected:
    // The window saves into the fixture's folder and reports through the fixture's message box and
    // desktop, which the tests then inspect. The 1 MiB byte limit lies above the 300 KiB package.
    TfrmDownloadProgress& Open(const QString& address) {
        window = std::make_unique<TfrmDownloadProgress>(TDownloadWindowEnvironment{
            address.toStdString(), "Zarvex Video to Audio Converter", folder.Path(""), &messages, &desktop,
            TDownloadLimits{400, 0, 1 << 20}});
        window->show();
        return *window;
    }
    // True once the window hides itself, which it does when the transfer ends or is stopped. It
    // waits up to 30 s.
    bool Closes() {
        return QTest::qWaitFor([this] { return !window->isVisible(); }, 30'000);
    }

    testmedia::TTempFolder folder;
    TLocalHttpServer server;
    TScriptedMessageBox messages;
    TRecordingDesktop desktop;
    std::unique_ptr<TfrmDownloadProgress> window;
};

TEST_F(DownloadFormTest, SavesTheDownloadAndShowsItsFolderWithoutOpeningIt) {
    // A 300 KiB body, below the 1 MiB limit.
    const QByteArray package(300 * 1024, 'p');
    server.Route("/download/zarvex-video-converter.deb", TLocalHttpServer::Body(package));
    TfrmDownloadProgress& shown = Open(server.Url("/download/zarvex-video-converter.deb"));
    EXPECT_EQ(shown.windowTitle(), "Download Progress");
    EXPECT_EQ(shown.size(), QSize(420, 127));
    EXPECT_EQ(shown.StopButton()->text(), "&Stop");
    ASSERT_TRUE(Closes());

    const std::string saved = folder.Path("zarvex-video-converter.deb");
    EXPECT_EQ(shown.SavedFile(), saved);
    EXPECT_EQ(fs::file_size(saved), static_cast<std::uintmax_t>(package.size()));
    // The saved package must not be executable by owner, group or others.
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    EXPECT_EQ(fs::status(saved).permissions() & exec, fs::perms::none);
    EXPECT_EQ(shown.Bar()->value(), 100);
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{folder.Path("")})) << "the folder, not the package";
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Text, "OK");
}

TEST_F(DownloadFormTest, AFailedDownloadSaysSoAndStopSaysNothing) {
    Open(server.Url("/download/missing.deb"));
    ASSERT_TRUE(Closes());
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Text, "Can't download file!");

    // A dripping route, so that the transfer is still under way when Stop is clicked.
    server.Route("/download/slow.deb", {TLocalHttpServer::TKind::Drip, 200, {}, {}, 1 << 20, 50});
    TfrmDownloadProgress& shown = Open(server.Url("/download/slow.deb"));
    QTest::mouseClick(shown.StopButton(), Qt::LeftButton);
    // Stop hides the window at once, without waiting for the transfer.
    EXPECT_FALSE(shown.isVisible());
    QTest::qWait(100);  // anything the stopped transfer might still deliver
    // Still only the first failure's box: stopping adds none.
    EXPECT_EQ(messages.Boxes().size(), 1u);
    EXPECT_TRUE(desktop.Opened.empty());
    EXPECT_TRUE(fs::is_empty(folder.Path(""))) << "nothing saved";
}

TEST(DownloadForm, SavesUnderTheAddresssOwnNameOnly) {
    const struct {
        const char *Url, *Name;
    } cases[] = {
        {"https://www.zarvex.com/download/zarvex-video-converter.deb", "zarvex-video-converter.deb"},
        {"https://www.zarvex.com/download/", "Zarvex"},
        {"https://www.zarvex.com", "Zarvex"},
        {"https://www.zarvex.com/download/%2E%2E", "Zarvex"},
        {"https://www.zarvex.com/download/a%2Fb.deb", "b.deb"},  // the last part of the decoded path
    };
    // TargetName takes the last part of the decoded path. It falls back to the given default when
    // that part is empty or "..", as the %2E%2E case shows.
    for (const auto& c : cases)
        EXPECT_EQ(TfrmDownloadProgress::TargetName(c.Url, "Zarvex"), c.Name) << c.Url;
}

}  // namespace
}  // namespace zarvex
