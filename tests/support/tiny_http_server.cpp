/*
 * Answers HTTP requests on a loopback port from a table of prepared answers, so that client code
 * can be tested against a chosen status, body or silence. The constructor hooks each new socket to
 * read(), which gathers bytes in pending_ until one request is complete, logs its path in paths_
 * and picks the answer. Everything runs from socket signals, so a test has to keep the Qt event
 * loop turning for replies to go out.
 */
#include "support/tiny_http_server.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace talvorin::test {

TinyHttpServer::TinyHttpServer() {
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                pending_.remove(s);
                s->deleteLater();
            });
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        }
    });
    // Port 0 lets the system pick a free port, which baseUrl() then reads back.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
}

QString TinyHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void TinyHttpServer::answer(const QByteArray& pathPrefix, Answer answer) {
    answers_[pathPrefix] = std::move(answer);
}

int TinyHttpServer::requests(const QByteArray& pathPrefix) const {
    int n = 0;
    for (const QByteArray& path : paths_)
        n += path.startsWith(pathPrefix);
    return n;
}

void TinyHttpServer::read(QTcpSocket* s) {
    // One request may arrive over several readyRead signals, so its bytes collect here per socket.
    QByteArray& request = pending_[s];
    request += s->readAll();
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // The whole body first, as far as Content-Length tells.
    qsizetype length = 0;
    for (const QByteArray& line : request.left(headerEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    if (request.size() < headerEnd + 4 + length)
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // Ends the life of `request`, a reference into pending_; `words` holds its own copies.
    pending_.remove(s);
    const QByteArray target = words.size() > 1 ? words[1] : QByteArray("/");
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    paths_.push_back(path);

    const Answer* chosen = nullptr;
    // Starts below zero so that even an empty prefix, of size 0, can match.
    qsizetype best = -1;
    for (auto it = answers_.constBegin(); it != answers_.constEnd(); ++it)
        if (path.startsWith(it.key()) && it.key().size() > best) {
            chosen = &it.value();
            best = it.key().size();
        }
    Answer notFound;
    notFound.status = 404;
    const Answer& a = chosen ? *chosen : notFound;
    if (a.hang)
        return;
    s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
             "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
             "\r\nConnection: close\r\n\r\n" + a.body);
    s->disconnectFromHost();
}

} // namespace talvorin::test
