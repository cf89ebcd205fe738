#pragma once

#include "services/socket_service.h"

#include <ostream>

namespace talvorin {

// Readable table links in test failures.
inline void PrintTo(const SocketService::TableLink& link, std::ostream* os) {
    *os << link.childTableId.toStdString() << "->" << link.masterTableId.toStdString();
}

} // namespace talvorin
