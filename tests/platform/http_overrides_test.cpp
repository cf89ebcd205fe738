// The process-wide HTTP configuration against a local TLS server whose
// certificate is self-signed (made with openssl for the test).
#include "platform/my_http_overrides.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <memory>

using talvorin::MyHttpOverrides;

namespace {

struct Certificate {
    QString certPath, keyPath;
};

// Runs the openssl command, which must be on the PATH, and waits up to a minute for it. The name
// keeps several pairs apart in one folder, as both tests of trust need two different certificates
// side by side.
Certificate makeSelfSigned(const QString& dir, const QString& name) {
    Certificate c{dir + QLatin1Char('/') + name + QStringLiteral(".crt"),
                  dir + QLatin1Char('/') + name + QStringLiteral(".key")};
    QProcess openssl;
    // -nodes leaves the key unencrypted, so it loads without a passphrase. The subjectAltName
    // holds the address that url() uses, so a refused handshake comes from missing trust and not
    // from a name that does not match.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   c.keyPath, QStringLiteral("-out"), c.certPath, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // EXPECT rather than ASSERT, because a fatal assertion compiles only in a function that
    // returns void.
    EXPECT_TRUE(openssl.waitForFinished(60000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return c;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

/// A one-route HTTPS server answering "ok" to every request.
class TinyHttpsServer {
public:
    explicit TinyHttpsServer(const Certificate& c) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(readAll(c.certPath), QSsl::Pem));
        config.setPrivateKey(QSslKey(readAll(c.keyPath), QSsl::Rsa, QSsl::Pem));
        server_.setSslConfiguration(config);
        // One signal may stand for several waiting connections, so the loop takes them until the
        // queue is empty.
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // Content-Length must match the two bytes of the body. disconnectFromHost
                    // closes only after the pending bytes are written, so the answer is not cut
                    // off.
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    s->disconnectFromHost();
                });
                // Sockets belong to the server and would otherwise stay until it is destroyed.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, so url() has a usable address only after this
        // call.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server_.serverPort())); }

private:
    QSslServer server_;
};

struct Outcome {
    QNetworkReply::NetworkError error;
    QByteArray body;
};

// Makes a new client for each request, after the test has installed its certificate. The wait runs
// the event loop, which also drives the server in this same thread; a blocking wait would stall
// both ends.
Outcome get(const QUrl& url) {
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    QNetworkReply* reply = client->get(QNetworkRequest(url));
    EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000));
    // The reply is a child of the client, which is destroyed on return, so error and body are
    // copied out first.
    Outcome o{reply->error(), reply->readAll()};
    reply->deleteLater();
    return o;
}

class HttpOverridesTest : public talvorin::test::TempDirTest {
protected:
    // The setting is process-wide, so a certificate left in place would reach the tests that
    // follow.
    void TearDown() override { MyHttpOverrides::installCertificate(QSslCertificate()); }
};

TEST_F(HttpOverridesTest, SelfSignedServerIsRefusedUntilItsCertificateIsTrusted) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    const Certificate server = makeSelfSigned(dir_.path(), QStringLiteral("server"));
    const Certificate other = makeSelfSigned(dir_.path(), QStringLiteral("other"));
    TinyHttpsServer https(server);

    // This first refusal is the baseline: it shows that the later success comes from the installed
    // certificate.
    MyHttpOverrides::installFromFile({});
    EXPECT_EQ(get(https.url()).error, QNetworkReply::SslHandshakeFailedError);

    // Another self-signed certificate does not open the door.
    MyHttpOverrides::installFromFile(other.certPath);
    EXPECT_EQ(get(https.url()).error, QNetworkReply::SslHandshakeFailedError);

    // Configured through the preference, as an operator does.
    talvorin::PreferenceStore prefs(path(QStringLiteral("prefs.json")));
    // The preference holds the path of the certificate file, not its contents.
    prefs.setString(QString::fromLatin1(MyHttpOverrides::kTrustedCertificateKey), server.certPath);
    MyHttpOverrides::install(prefs);
    const Outcome ok = get(https.url());
    EXPECT_EQ(ok.error, QNetworkReply::NoError);
    EXPECT_EQ(ok.body, "ok");
}

// Covers a file with the PEM markers around a body that does not decode, and a file that does not
// exist. Both still count as installed, but with a null trusted certificate.
TEST_F(HttpOverridesTest, UnreadableCertificateFileLeavesStandardValidation) {
    const QString garbage = path(QStringLiteral("garbage.pem"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n");
    f.close();
    for (const QString& p : {garbage, path(QStringLiteral("missing.pem"))}) {
        MyHttpOverrides::installFromFile(p);
        EXPECT_TRUE(MyHttpOverrides::isInstalled());
        EXPECT_TRUE(MyHttpOverrides::trustedCertificate().isNull());
    }
}

} // namespace
