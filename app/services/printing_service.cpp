#include "services/printing_service.h"

#include "services/socket_service.h"

namespace talvorin {

PrintingService::PrintingService(AppScope& scope, QObject* parent)
    : QObject(parent), scope_(scope) {}

PrintingService::~PrintingService() = default;

void PrintingService::bindSocketService(SocketService* socket) {
    if (socket == socket_)
        return;
    socket_ = socket;
}

} // namespace talvorin
