// Downloads against a server on 127.0.0.1: what succeeds, and every way a transfer is refused,
// in bounded time and memory.
#include "update/http_download.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "local_http_server.h"

namespace zarvex {
namespace {

using test::TLocalHttpServer;
using TKind = TLocalHttpServer::TKind;

// Short time-outs: a transfer that should fail by time does so quickly.
constexpr TDownloadLimits kLimits{400, 3'000, 1 << 20};
// How long a test waits for a transfer to end before it counts as hanging.
constexpr int kHang = 30'000;

// What one Download call saw: whether Finished fired within kHang and its success flag, then the
// download's body, peak held bytes and error.
struct TOutcome {
    bool Finished = false;
    bool Ok = false;
    QByteArray Body;
    qint64 PeakHeld = 0;
    QString Error;
};

// QSignalSpy::wait runs this thread's event loop until the transfer ends. The final check that the
// download is no longer busy means no case leaves a transfer running.
TOutcome Download(const QString& address, const TDownloadLimits& limits = kLimits) {
    THttpDownload download;
    QSignalSpy finished(&download, &THttpDownload::Finished);
    download.Get(address, limits);
    TOutcome outcome;
    outcome.Finished = finished.wait(kHang);
    // The first argument of Finished is the success flag.
    if (outcome.Finished) outcome.Ok = finished.takeFirst().at(0).toBool();
    outcome.Body = download.Body();
    outcome.PeakHeld = download.PeakHeldBytes();
    outcome.Error = download.Error();
    EXPECT_FALSE(download.Busy());
    return outcome;
}

TEST(HttpDownload, GetsBodiesAndFollowsRedirects) {
    TLocalHttpServer server;
    server.Route("/feed", TLocalHttpServer::Body("<XMLPackage/>"));
    // A body of exactly MaxBytes, 1 MiB.
    const QByteArray full(1 << 20, 'f');
    server.Route("/full", TLocalHttpServer::Body(full));
    // A 302 whose Location points back to /feed on the same server.
    TLocalHttpServer::TRoute moved = TLocalHttpServer::Body("", 302);
    moved.Headers = {{"Location", "/feed"}};
    server.Route("/moved", moved);

    TOutcome outcome = Download(server.Url("/feed"));
    EXPECT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Body, "<XMLPackage/>");

    outcome = Download(server.Url("/full"));
    EXPECT_TRUE(outcome.Ok) << "exactly the limit is allowed";
    EXPECT_EQ(outcome.Body.size(), full.size());

    outcome = Download(server.Url("/moved"));
    EXPECT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Body, "<XMLPackage/>");
    // The redirect shows up as a second request for /feed after /moved.
    EXPECT_EQ(server.Requests(), (QStringList{"/feed", "/full", "/moved", "/feed"}));
}

TEST(HttpDownload, FailuresHoldNoBody) {
    TLocalHttpServer server;
    server.Route("/error", TLocalHttpServer::Body("<XMLPackage/>", 500));
    // Redirects to itself without end.
    TLocalHttpServer::TRoute loop = TLocalHttpServer::Body("", 302);
    loop.Headers = {{"Location", "/loop"}};
    server.Route("/loop", loop);
    // One byte more than the 1 MiB limit.
    server.Route("/over", TLocalHttpServer::Body(QByteArray((1 << 20) + 1, 'o')));
    // Never answers, so only a time-out from kLimits can end the transfer.
    server.Route("/silent", {TKind::Silent});

    const struct {
        const char* Name;
        QString Address;
    } cases[] = {
        {"not found", server.Url("/nothing")},
        {"server error with a body", server.Url("/error")},
        {"redirect loop", server.Url("/loop")},
        {"one byte over the limit", server.Url("/over")},
        {"never answers", server.Url("/silent")},
        {"nobody listening", "http://127.0.0.1:1/zarvex/zarvexnet.xml"},
        {"a file, not a web address", "file:///etc/passwd"},
        {"another scheme", "ftp://127.0.0.1/zarvexnet.xml"},
        {"no address", ""},
    };
    // Every failure, whatever its cause, must finish, report an error and leave no partial body.
    for (const auto& c : cases) {
        const TOutcome outcome = Download(c.Address);
        EXPECT_TRUE(outcome.Finished) << c.Name;
        EXPECT_FALSE(outcome.Ok) << c.Name;
        EXPECT_TRUE(outcome.Body.isEmpty()) << c.Name;
        EXPECT_FALSE(outcome.Error.isEmpty()) << c.Name;
    }
}

TEST(HttpDownload, HostileBodiesAreRefusedWithinTheLimit) {
    TLocalHttpServer server;
    // Announces 1 GiB, so the length header alone is over the limit.
    TLocalHttpServer::TRoute announced{TKind::Endless};
    announced.AnnouncedLength = qint64{1} << 30;  // 1 GiB
    server.Route("/announced", announced);
    // Endless with no announced length, so the limit has to be hit while reading.
    server.Route("/endless", {TKind::Endless});
    TLocalHttpServer::TRoute drip{TKind::Drip};
    drip.AnnouncedLength = 1000;
    drip.DripIntervalMs = 100;  // always inside the read time-out, never done
    server.Route("/drip", drip);
    // 8 MiB of zeros in 8 KiB: the transfer is small, what it unpacks to is not. (Far larger
    // ratios Qt refuses on its own.)
    QByteArray packed = qCompress(QByteArray(8 << 20, '\0'), 9).mid(4);
    // qCompress puts a 4-byte length before the zlib data, and mid(4) drops it, leaving the plain
    // zlib stream that Content-Encoding deflate expects.
    TLocalHttpServer::TRoute bomb = TLocalHttpServer::Body(packed);
    bomb.Headers = {{"Content-Encoding", "deflate"}};
    server.Route("/bomb", bomb);

    for (const char* path : {"/announced", "/endless", "/drip", "/bomb"}) {
        const TOutcome outcome = Download(server.Url(path));
        EXPECT_TRUE(outcome.Finished) << path;
        EXPECT_FALSE(outcome.Ok) << path;
        EXPECT_TRUE(outcome.Body.isEmpty()) << path;
        // The download may never hold more than one byte past MaxBytes. This is checked through
        // its peak, since the final body is empty.
        EXPECT_LE(outcome.PeakHeld, kLimits.MaxBytes + 1) << path;
    }
}

}  // namespace
}  // namespace zarvex
