/*
 * Serves each accepted socket through a small record kept in open_ and keyed by the socket. Accept
 * registers the record and wires the socket's readyRead, bytesWritten and disconnected signals to
 * it. readyRead gathers the request until the blank line and hands it to RequestArrived, which
 * looks up the route by path and writes the answer. Endless bodies are topped up by Feed on every
 * bytesWritten, and drip bodies by a timer owned by the socket. Drop is the only way a record
 * leaves open_, so once it is gone Find returns null and late signals do nothing. Stop, run by the
 * lifetime timer or the destructor, closes the listener and drops every connection.
 */
#include "local_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zarvex::test {

namespace {

// Endless bodies are written in 64 KiB pieces, and Feed keeps about two pieces (128 KiB) queued
// ahead of the client.
constexpr qint64 kChunk = 64 * 1024;
// A request that grows past 16 KiB is dropped rather than buffered further.
constexpr qint64 kMaxRequestBytes = 16 * 1024;

// Only 200, 404 and 302 get their usual reason phrase; any other code gets the word Status, e.g.
// 500 gives "HTTP/1.1 500 Status".
QByteArray StatusLine(int status) {
    const char* reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 302 ? "Found"
                                         : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
}

}  // namespace

// Answered is set once the request head is complete, and later input is read and thrown away.
// Route is a copy, so changing routes_ later does not alter a response already under way. Sent
// counts body bytes against the per-connection cap.
struct TLocalHttpServer::TConnection {
    QTcpSocket* Socket = nullptr;
    QByteArray Request;
    bool Answered = false;
    TRoute Route;
    qint64 Sent = 0;
};

TLocalHttpServer::TLocalHttpServer(int lifetimeMs)
    : server_(new QTcpServer(this)), lifetime_(new QTimer(this)) {
    server_->setMaxPendingConnections(MaxConnections);
    // Port 0 lets the system choose a free port, which Url reads back. A test cannot go on without
    // a server, so failure here is fatal.
    if (!server_->listen(QHostAddress::LocalHost, 0)) qFatal("test server: cannot listen on 127.0.0.1");
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    lifetime_->setSingleShot(true);
    connect(lifetime_, &QTimer::timeout, this, [this] { Stop(); });
    // Single shot: after lifetimeMs the server stops even if the test never calls Stop.
    lifetime_->start(lifetimeMs);
}

TLocalHttpServer::~TLocalHttpServer() {
    Stop();
}

QString TLocalHttpServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_->serverPort()).arg(path);
}

void TLocalHttpServer::Stop() {
    lifetime_->stop();
    server_->close();
    // Drop erases the entry, so taking begin() each time empties the map without holding an
    // iterator across the erase.
    while (!open_.empty())
        Drop(open_.begin()->first);
}

void TLocalHttpServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // accepted_ counts every connection ever accepted, not the open ones, so the 17th is
        // refused even when earlier ones have already closed.
        if (++accepted_ > MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto connection = std::make_unique<TConnection>();
        connection->Socket = socket;
        open_.emplace(socket, std::move(connection));
        // The request is searched for the blank line after each read, so a head split across
        // several packets is still found.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            TConnection* c = Find(socket);
            if (!c || c->Answered) {
                socket->readAll();
                return;
            }
            c->Request += socket->readAll();
            // The size check comes before the blank-line check, so a request over the limit is
            // dropped even when its head is complete.
            if (c->Request.size() > kMaxRequestBytes) return Drop(socket);
            if (c->Request.contains("\r\n\r\n")) RequestArrived(*c);
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (TConnection* c = Find(socket)) Feed(*c);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
    }
}

void TLocalHttpServer::RequestArrived(TConnection& connection) {
    connection.Answered = true;
    // The path is the second space-separated word of the first line, e.g. "GET /a HTTP/1.1" gives
    // /a. A line with no space records an empty path.
    const QList<QByteArray> words = connection.Request.left(connection.Request.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    requests_.append(path);
    // Unrouted paths get a 404 Body route.
    connection.Route = routes_.value(path, Body("Not here", 404));
    const TRoute& route = connection.Route;
    // Silent writes nothing and leaves the connection open until the client disconnects, the
    // lifetime timer fires, or Stop runs.
    if (route.Kind == TKind::Silent) return;

    QByteArray head = StatusLine(route.Status);
    for (const auto& [name, value] : route.Headers)
        head += name + ": " + value + "\r\n";
    if (route.Kind == TKind::Body) {
        // Content-Length is the body's real size, and the close is graceful, so the queued data
        // still goes out. BytesSent counts the body only, not the head.
        head += "Content-Length: " + QByteArray::number(route.Body.size()) + "\r\nConnection: close\r\n\r\n";
        connection.Socket->write(head + route.Body);
        bytesSent_ += route.Body.size();
        connection.Socket->disconnectFromHost();
        return;
    }
    // Endless and Drip send the announced length, which need not match what is sent. With -1 no
    // length goes out, and the client reads until the close.
    if (route.AnnouncedLength >= 0)
        head += "Content-Length: " + QByteArray::number(route.AnnouncedLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    connection.Socket->write(head);
    if (route.Kind == TKind::Drip) {
        QTcpSocket* socket = connection.Socket;
        // Parented to the socket, so it is deleted with it. After Drop, Find fails and each tick
        // does nothing until that deferred deletion.
        auto* drip = new QTimer(socket);  // goes with the socket
        connect(drip, &QTimer::timeout, this, [this, socket] {
            TConnection* c = Find(socket);
            if (!c) return;
            // One byte per tick. At the cap the connection is aborted through Drop, whereas
            // Endless closes gracefully.
            if (c->Sent >= MaxBytesPerConnection) return Drop(socket);
            socket->write("x", 1);
            ++c->Sent;
            ++bytesSent_;
        });
        drip->start(route.DripIntervalMs);
        return;
    }
    // Endless: Feed writes the first pieces now, and the later ones follow each bytesWritten.
    Feed(connection);
}

// Endless bodies are written as the client takes them, a little ahead of it.
void TLocalHttpServer::Feed(TConnection& connection) {
    // Runs on every bytesWritten, including for Body and Drip answers, hence the kind check.
    if (!connection.Answered || connection.Route.Kind != TKind::Endless) return;
    QTcpSocket* socket = connection.Socket;
    // The cap is checked before each write. Because 8 MiB is exactly 128 pieces of 64 KiB, Sent
    // stops at exactly MaxBytesPerConnection.
    while (socket->bytesToWrite() < 2 * kChunk) {
        if (connection.Sent >= MaxBytesPerConnection) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(QByteArray(kChunk, 'x'));
        connection.Sent += kChunk;
        bytesSent_ += kChunk;
    }
}

TLocalHttpServer::TConnection* TLocalHttpServer::Find(QTcpSocket* socket) const {
    const auto found = open_.find(socket);
    return found == open_.end() ? nullptr : found->second.get();
}

void TLocalHttpServer::Drop(QTcpSocket* socket) {
    // A socket that is not in open_ returns at once, so repeated calls do nothing.
    if (open_.erase(socket) == 0) return;
    // Signals to this server from the socket and from its children, such as the drip timer, are
    // cut before abort, so no handler runs for a connection that is gone. Deletion is deferred
    // because Drop may be running inside one of the socket's own signals.
    socket->disconnect(this);
    for (QObject* child : socket->children())
        child->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

}  // namespace zarvex::test
