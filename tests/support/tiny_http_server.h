#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

#include <vector>

class QTcpSocket;

namespace talvorin::test {

/// A loopback HTTP/1.1 server for the cases the store peer does not play:
/// a status, body or silence chosen per path. Every request is answered on
/// its own connection, which is then closed.
class TinyHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        /// Never answers: the connection stays open without a byte.
        bool hang = false;
    };

    TinyHttpServer();
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    /// "http://127.0.0.1:<port>".
    QString baseUrl() const;
    /// What requests whose path begins with `pathPrefix` get; a path no
    /// prefix matches gets 404 (the longest prefix wins).
    void answer(const QByteArray& pathPrefix, Answer answer);
    /// How many complete requests whose path begins with `pathPrefix` came.
    int requests(const QByteArray& pathPrefix) const;

private:
    void read(QTcpSocket* socket);

    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> pending_;
    std::vector<QByteArray> paths_;
    // Last, so it goes first: the connections still open (a hanging answer)
    // are its children and report their disconnection, which reaches
    // pending_, while they are destroyed.
    QTcpServer server_;
};

} // namespace talvorin::test
