#include "services/socket_service.h"

namespace talvorin {

SocketService::SocketService(AppScope& scope, QObject* parent) : QObject(parent), scope_(scope) {}

SocketService::~SocketService() = default;

void SocketService::connect() { connectRequested_ = true; }

void SocketService::setLocale(const AppLocale& locale) {
    if (locale == announcementLocale_)
        return;
    announcementLocale_ = locale;
}

} // namespace talvorin
