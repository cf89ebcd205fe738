// Menu, store status, global discounts and service calls. The handlers are
// filled in by the menu and store status work; until then these events are
// received and left alone.
#include "services/socket_service.h"

namespace talvorin {

void SocketService::onMenuData(const Json&) {}
void SocketService::onStoreStatus(const Json&) {}
void SocketService::onGlobalDiscountsData(const Json&) {}
void SocketService::onActiveServiceCalls(const Json&) {}
void SocketService::onServiceCall(const Json&) {}
void SocketService::onServiceCallDismissed(const Json&) {}

} // namespace talvorin
