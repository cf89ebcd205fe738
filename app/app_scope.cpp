/*
 * Fills each service slot on its first read, from a factory when one was given, and wires the
 * services together. Reading printing() goes through socket(), so a new printing service has a
 * socket service to bind to; later changes of that service reach it through one coalesced call.
 * Two flags decide whether a new socket service connects at once or waits for releaseConnection().
 */
#include "app_scope.h"

#include "generated/app_localizations.h"
#include "platform/coalesced_call.h"
#include "services/locale_provider.h"
#include "services/printing_service.h"
#include "services/socket_service.h"

#include <utility>

namespace talvorin {

AppScope::AppScope(NativePluginRegistry& plugins, PreferenceStore& preferences,
                   Factories factories, QObject* parent)
    : QObject(parent), plugins_(plugins), preferences_(preferences),
      factories_(std::move(factories)) {
    // Both slots are checked when the call runs, because the socket service can report a change
    // before anything has read printing().
    rebindPrinting_ = new CoalescedCall(
        [this] {
            if (printing_ && socket_)
                printing_->bindSocketService(socket_.get());
        },
        this);
}

AppScope::~AppScope() {
    // Reverse order of dependency: printing reads the socket service.
    printing_.reset();
    socket_.reset();
    locale_.reset();
}

SocketService& AppScope::socket() {
    if (!socket_) {
        socket_ = factories_.socket ? factories_.socket(*this)
                                    : std::make_unique<SocketService>(*this);
        // Wired before the service is told to connect, so a change reported during connect()
        // already requests a rebind.
        QObject::connect(socket_.get(), &SocketService::changed, rebindPrinting_,
                         [this] { rebindPrinting_->request(); });
        if (connectionHeld_)
            connectWhenReleased_ = true;
        else
            socket_->connect();
    }
    return *socket_;
}

void AppScope::holdConnection() { connectionHeld_ = true; }

void AppScope::releaseConnection() {
    connectionHeld_ = false;
    // The flag is set only after socket_ is filled, so the pointer is valid here; clearing it
    // keeps a second release from connecting again.
    if (std::exchange(connectWhenReleased_, false))
        socket_->connect();
}

PrintingService& AppScope::printing() {
    if (!printing_) {
        SocketService& s = socket();
        printing_ = factories_.printing ? factories_.printing(*this)
                                        : std::make_unique<PrintingService>(*this);
        printing_->bindSocketService(&s);
        Q_EMIT printingCreated();
    }
    return *printing_;
}

LocaleProvider& AppScope::locale() {
    if (!locale_)
        locale_ = factories_.locale ? factories_.locale(*this) : std::make_unique<LocaleProvider>();
    return *locale_;
}

const AppLocalizations& AppScope::l10n() { return AppLocalizations::of(locale().locale()); }

} // namespace talvorin
