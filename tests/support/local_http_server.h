#pragma once

// A small HTTP server on 127.0.0.1 for tests, in the test's own thread: each path answers the way
// its route says, any other path with 404. It is bounded and stops by itself: at most
// MaxConnections connections, at most MaxBytesPerConnection body bytes sent on each, and
// everything closed LifetimeMs after it started, so a test that fails half-way leaves nothing.
//
//   TLocalHttpServer server;
//   server.Route("/zarvex/zarvexnet.xml", TLocalHttpServer::Body("<XMLPackage/>"));
//   download.Get(server.Url("/zarvex/zarvexnet.xml"), limits);

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace zarvex::test {

class TLocalHttpServer : public QObject {
    Q_OBJECT
public:
    enum class TKind {
        Body,     // the status, headers and body, then the connection closes
        Silent,   // reads the request and never answers
        Endless,  // a 200 whose body goes on as long as the client reads (up to the cap)
        Drip,     // a 200 whose body comes one byte at a time every DripIntervalMs
    };
    struct TRoute {
        TKind Kind = TKind::Body;
        int Status = 200;
        QByteArray Body{};
        QList<QPair<QByteArray, QByteArray>> Headers{};
        qint64 AnnouncedLength = -1;  // Endless and Drip: the Content-Length sent; -1 none
        int DripIntervalMs = 50;
    };

    static constexpr int MaxConnections = 16;
    static constexpr qint64 MaxBytesPerConnection = 8 << 20;

    explicit TLocalHttpServer(int lifetimeMs = 30'000);
    ~TLocalHttpServer() override;

    static TRoute Body(QByteArray body, int status = 200) { return {TKind::Body, status, std::move(body)}; }
    void Route(const QString& path, TRoute route) { routes_[path] = std::move(route); }
    QString Url(const QString& path) const;

    // The paths asked for, in order.
    const QStringList& Requests() const { return requests_; }
    // Body bytes written to all clients.
    qint64 BytesSent() const { return bytesSent_; }
    // Connections that are still open.
    int OpenConnections() const { return static_cast<int>(open_.size()); }
    void Stop();

private:
    struct TConnection;
    void Accept();
    void RequestArrived(TConnection& connection);
    void Feed(TConnection& connection);
    void Drop(QTcpSocket* socket);

    QTcpServer* server_;
    QTimer* lifetime_;
    QMap<QString, TRoute> routes_;
    QStringList requests_;
    qint64 bytesSent_ = 0;
    int accepted_ = 0;
    std::map<QTcpSocket*, std::unique_ptr<TConnection>> open_;
    TConnection* Find(QTcpSocket* socket) const;
};

}  // namespace zarvex::test
