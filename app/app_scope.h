#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace talvorin {

class AppLocalizations;
class CoalescedCall;
class LocaleProvider;
class PreferenceStore;
class PrintingService;
class SocketService;
struct NativePluginRegistry;

/// The composition root's service slots. Every screen is constructed with
/// the scope and reads the app-wide services from it:
/// - socket(): created (and told to connect, without waiting) on first read,
///   or, while the connection is held, told to connect when it is released;
/// - printing(): created only on first read, bound to socket() at once and
///   re-bound after every change notification of the socket service
///   (coalesced to one bind per event-loop turn);
/// - locale(): created on first read.
/// The services live as long as the scope; the scope is destroyed at the end
/// of the process, printing first, then the socket and the locale services.
class AppScope : public QObject {
    Q_OBJECT
public:
    /// Factories let tests put subclasses or fakes into the slots; an empty
    /// factory builds the real service.
    struct Factories {
        std::function<std::unique_ptr<SocketService>(AppScope&)> socket;
        std::function<std::unique_ptr<PrintingService>(AppScope&)> printing;
        std::function<std::unique_ptr<LocaleProvider>(AppScope&)> locale;
    };

    AppScope(NativePluginRegistry& plugins, PreferenceStore& preferences, Factories factories = {},
             QObject* parent = nullptr);
    ~AppScope() override;

    SocketService& socket();
    PrintingService& printing();
    LocaleProvider& locale();
    /// The message catalogue of the current UI language (read it again after
    /// every change notification of locale()).
    const AppLocalizations& l10n();

    /// Until releaseConnection(), socket() makes the service without telling
    /// it to connect. The program holds the connection until its first frame
    /// is on screen: opening the socket loads the TLS library and starts the
    /// store's traffic, neither of which the first picture needs.
    void holdConnection();
    /// Tells a service made while held to connect (on the caller's turn);
    /// from now on socket() connects at once. A service that was already
    /// told to connect is not told again.
    void releaseConnection();

    bool hasSocket() const { return socket_ != nullptr; }
    bool hasPrinting() const { return printing_ != nullptr; }
    bool hasLocale() const { return locale_ != nullptr; }

    NativePluginRegistry& plugins() const { return plugins_; }
    PreferenceStore& preferences() const { return preferences_; }

Q_SIGNALS:
    /// The printing service slot was filled (once).
    void printingCreated();

private:
    NativePluginRegistry& plugins_;
    PreferenceStore& preferences_;
    Factories factories_;
    std::unique_ptr<LocaleProvider> locale_;
    std::unique_ptr<SocketService> socket_;
    std::unique_ptr<PrintingService> printing_;
    CoalescedCall* rebindPrinting_ = nullptr;
    bool connectionHeld_ = false;
    bool connectWhenReleased_ = false;
};

} // namespace talvorin
