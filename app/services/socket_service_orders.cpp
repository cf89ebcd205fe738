// The live order list and its incoming events. The handlers are filled in by
// the order work; until then these events are received and left alone.
#include "services/socket_service.h"

namespace talvorin {

void SocketService::onInitialOrders(const Json&) {}
void SocketService::onOrderReceived(const Json&) {}
void SocketService::onOrderConfirmed(const Json&) {}
void SocketService::onOrderError(const Json&) {}
void SocketService::onOrderStatusUpdated(const Json&) {}
void SocketService::onOrderDeleted(const Json&) {}

} // namespace talvorin
