/*
 * Keeps one process-wide trusted certificate and lets HTTP clients and WebSockets continue past
 * TLS errors when the peer presents exactly that certificate. The install functions fill the
 * shared state; the sslErrors handlers attached by createHttpClient and configureWebSocket consult
 * it through acceptsDespiteErrors. Because the state is read when errors arrive, a later install
 * also affects clients that already exist.
 */
#include "platform/my_http_overrides.h"

#include "platform/preference_store.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QWebSocket>

#include <optional>

namespace talvorin {

Q_LOGGING_CATEGORY(lcHttp, "talvorin.http")

namespace {

// The certificate is held only when one is configured: making even an empty
// QSslCertificate loads the TLS backend and the crypto library, which a
// terminal that speaks plain http to its store never needs.
struct State {
    bool installed = false;
    std::optional<QSslCertificate> trusted;
};

// A function-local static is built on first use, so no other static object can reach it too early.
State& state() {
    static State s;
    return s;
}

class ConfiguredNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
        // The reply is also the context object, so the connection goes away with it and the
        // captured pointer is not used after its destruction.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [reply](const QList<QSslError>& errors) {
                             // Read inside the handler because the peer's chain is known only once
                             // the handshake has begun.
                             const auto chain = reply->sslConfiguration().peerCertificateChain();
                             if (MyHttpOverrides::acceptsDespiteErrors(errors, chain))
                                 reply->ignoreSslErrors(errors);
                         });
        return reply;
    }
};

} // namespace

void MyHttpOverrides::install(const PreferenceStore& preferences) {
    installFromFile(preferences.getString(QString::fromLatin1(kTrustedCertificateKey))
                        .value_or(QString())
                        .trimmed());
}

void MyHttpOverrides::installFromFile(const QString& pemPath) {
    std::optional<QSslCertificate> cert;
    if (!pemPath.isEmpty()) {
        QFile file(pemPath);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcHttp).noquote()
                << "Trusted server certificate cannot be read:" << pemPath << file.errorString();
        } else {
            const auto certs = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
            // A PEM bundle with two certificates is turned down whole, since nothing says which of
            // them is meant.
            if (certs.size() != 1 || certs.first().isNull())
                qCWarning(lcHttp).noquote()
                    << "Trusted server certificate file must hold exactly one PEM certificate:"
                    << pemPath;
            else
                cert = certs.first();
        }
    }
    // Reached after a failed read as well: cert is then empty and replaces whatever an earlier
    // install had set.
    state().installed = true;
    state().trusted = std::move(cert);
}

void MyHttpOverrides::installCertificate(const QSslCertificate& trusted) {
    state().installed = true;
    state().trusted.reset();
    // A null certificate is stored as no certificate, so the optional stays empty.
    if (!trusted.isNull())
        state().trusted = trusted;
}

bool MyHttpOverrides::isInstalled() { return state().installed; }

QSslCertificate MyHttpOverrides::trustedCertificate() {
    return state().trusted.value_or(QSslCertificate());
}

QNetworkAccessManager* MyHttpOverrides::createHttpClient(QObject* parent) {
    return new ConfiguredNetworkAccessManager(parent);
}

void MyHttpOverrides::configureWebSocket(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::sslErrors, socket,
                     [socket](const QList<QSslError>& errors) {
                         const auto chain = socket->sslConfiguration().peerCertificateChain();
                         if (acceptsDespiteErrors(errors, chain))
                             socket->ignoreSslErrors(errors);
                     });
}

bool MyHttpOverrides::acceptsDespiteErrors(const QList<QSslError>& errors,
                                           const QList<QSslCertificate>& peerChain) {
    const std::optional<QSslCertificate>& trusted = state().trusted;
    // Without a configured certificate or a peer chain there is nothing to compare, so the errors
    // stand and the connection fails as usual.
    if (!trusted || trusted->isNull() || peerChain.isEmpty() || errors.isEmpty())
        return false;
    // The first entry of the chain is the server's own certificate; a match further up, such as
    // its issuer, does not count.
    return peerChain.first() == *trusted;
}

} // namespace talvorin
