// Recent orders, order history and the latest order time per dish. The
// handler is filled in by the history work; until then the event is received
// and left alone.
#include "services/socket_service.h"

namespace talvorin {

void SocketService::onDishLatestOrderTimes(const Json&) {}

} // namespace talvorin
