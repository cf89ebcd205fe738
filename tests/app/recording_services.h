#pragma once

#include "services/printing_service.h"
#include "services/socket_service.h"

#include <vector>

namespace talvorin::test {

/// A connection service that records what the root and the slots call.
class RecordingSocketService : public SocketService {
public:
    using SocketService::SocketService;
    void connect() override {
        ++connectCalls;
        SocketService::connect();
    }
    void setLocale(const AppLocale& locale) override {
        setLocaleCalls.push_back(locale);
        SocketService::setLocale(locale);
    }
    void notify() { Q_EMIT changed(); }

    int connectCalls = 0;
    std::vector<AppLocale> setLocaleCalls;
};

class RecordingPrintingService : public PrintingService {
public:
    using PrintingService::PrintingService;
    void bindSocketService(SocketService* socket) override {
        ++bindCalls;
        PrintingService::bindSocketService(socket);
    }
    int bindCalls = 0;
};

} // namespace talvorin::test
