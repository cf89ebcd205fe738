#pragma once
// A connection service that opens no connection and takes store events from
// its caller: screen tests and benchmarks feed it what the store would send.
// Header-only, so benchmarks use it without the test library.

#include "app_scope.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"

#include <nlohmann/json.hpp>

namespace talvorin::test {

class FedSocketService : public SocketService {
public:
    using SocketService::SocketService;
    void connect() override {}
    /// Handles `event` with `payload` as if the store had sent it.
    void feed(const char* event, const nlohmann::ordered_json& payload) {
        deliverEvent(event, payload);
    }
    /// Tells the listeners that the state changed, without a change.
    void notify() { notifyListeners(); }
    /// Makes the socket for real, towards an address where nothing listens:
    /// placed orders then wait in the order outbox (pendingOrders()) until
    /// the test feeds the store's answer, instead of being made locally.
    void openRefusedSocket() {
        scope_.preferences().setString(QStringLiteral("custom_server_url"),
                                       QStringLiteral("http://127.0.0.1:1"));
        SocketService::connect();
    }
};

} // namespace talvorin::test
