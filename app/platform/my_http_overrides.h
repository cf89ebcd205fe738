#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslError>
#include <QString>

class QWebSocket;

namespace talvorin {

class PreferenceStore;

/// The process-wide HTTP client configuration. Every HTTP client the app
/// creates (picture downloads, speech and upload requests, the socket
/// transport) validates server certificates the standard way and in
/// addition accepts exactly one certificate that the operator configured as
/// trusted: a PEM file whose path is the preference "trusted_server_certificate".
/// A server is accepted through that certificate only when its own (leaf)
/// certificate is byte-for-byte the configured one.
class MyHttpOverrides {
public:
    /// The preference key naming the PEM file of the trusted certificate.
    static constexpr const char* kTrustedCertificateKey = "trusted_server_certificate";

    /// Installs the configuration, reading the trusted certificate named by
    /// the preferences (no certificate configured: standard validation only).
    static void install(const PreferenceStore& preferences);
    /// Installs the configuration with the certificate in `pemPath` (empty:
    /// none). A file that cannot be read as one PEM certificate is logged and
    /// ignored, leaving standard validation alone.
    static void installFromFile(const QString& pemPath);
    /// Installs the configuration with a given trusted certificate (or none).
    static void installCertificate(const QSslCertificate& trusted);

    static bool isInstalled();
    static QSslCertificate trustedCertificate();

    /// A new HTTP client following this configuration.
    static QNetworkAccessManager* createHttpClient(QObject* parent = nullptr);

    /// Applies the configuration to a WebSocket before it opens.
    static void configureWebSocket(QWebSocket* socket);

    /// True when the only complaints about `peerChain` are cured by the
    /// configured certificate: the peer's leaf certificate equals it.
    static bool acceptsDespiteErrors(const QList<QSslError>& errors,
                                     const QList<QSslCertificate>& peerChain);
};

} // namespace talvorin
