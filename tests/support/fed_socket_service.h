#pragma once
// A connection service that opens no connection and takes store events from
// its caller: screen tests and benchmarks feed it what the store would send.
// Header-only, so benchmarks use it without the test library.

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
};

} // namespace talvorin::test
