#pragma once

#include "platform/app_locale.h"

#include <QObject>

namespace talvorin {

class AppScope;

/// The one connection to the store server and the owner of all live store
/// state. Screens read its state, call its commands and refresh on changed().
class SocketService : public QObject {
    Q_OBJECT
public:
    explicit SocketService(AppScope& scope, QObject* parent = nullptr);
    ~SocketService() override;

    /// Starts connecting to the store server; returns at once. (Named after
    /// the operation; inside this class use QObject::connect for signals.)
    virtual void connect();
    bool connectRequested() const { return connectRequested_; }

    /// The language of spoken announcements; replaced only when it differs,
    /// without a change notification.
    virtual void setLocale(const AppLocale& locale);
    const AppLocale& announcementLocale() const { return announcementLocale_; }

Q_SIGNALS:
    /// Live state changed; emitted once per incoming event that changed it.
    void changed();

protected:
    AppScope& scope_;

private:
    AppLocale announcementLocale_ = AppLocale::zh();
    bool connectRequested_ = false;
};

} // namespace talvorin
