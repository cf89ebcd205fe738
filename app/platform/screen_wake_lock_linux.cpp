/*
 * Asks the desktop over D-Bus to keep the screen on and gives that request back later. Three
 * fields carry the state: wanted_ is what the callers want, requesting_ marks a call in flight,
 * and cookie_ is the number the desktop granted, needed to undo the request. Since the answer
 * comes later on the event loop, wanted_ may have changed by then, and the reply handler settles
 * the difference.
 */
#include "platform/screen_wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QGuiApplication>

namespace talvorin {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenWakeLock& ScreenWakeLock::instance() {
    static ScreenWakeLock* lock = new ScreenWakeLock(QCoreApplication::instance());
    return *lock;
}

ScreenWakeLock::ScreenWakeLock(QObject* parent)
    : QObject(parent) {}

// Counts calls, not distinct owners: passing the same owner twice adds two holders, and its
// destruction takes both off again.
void ScreenWakeLock::holdWhileAlive(QObject* owner) {
    ++instance().holders_;
    instance().enable();
    if (qGuiApp)
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, owner,
                         [](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 instance().enable();
                         });
    // The lock, not the owner, is the context here, and the lambda never touches the dying owner.
    // With two holders, the first destruction takes the count from 2 to 1 and keeps the lock; the
    // second reaches 0 and disables it.
    QObject::connect(owner, &QObject::destroyed, &instance(), [] {
        ScreenWakeLock& lock = instance();
        if (--lock.holders_ <= 0) {
            lock.holders_ = 0;
            lock.disable();
        }
    });
}

void ScreenWakeLock::enable() {
    wanted_ = true;
    // A second Inhibit would bring a second cookie, and there is room to remember, and so to give
    // back, only one.
    if (cookie_ || requesting_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qDebug().noquote() << QStringLiteral("Failed to enable wakelock: ") +
                                  QStringLiteral("no session bus");
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Station display in use");
    requesting_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Cleared before the error check, so that after a refusal the next enable() can ask again.
        requesting_ = false;
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError()) {
            qDebug().noquote() << QStringLiteral("Failed to enable wakelock: ") +
                                      reply.error().message();
            return;
        }
        cookie_ = reply.value();
        qDebug().noquote() << QStringLiteral("Wakelock enabled");
        // disable() may have run while the call was in flight, when there was no cookie to return
        // yet; the late grant is given back here.
        if (!wanted_)
            release();
    });
}

void ScreenWakeLock::disable() {
    wanted_ = false;
    release();
}

void ScreenWakeLock::release() {
    if (!cookie_)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    // The cookie is copied into the message before it is reset. After the reset a repeated
    // release() returns early, so each cookie goes back once.
    call << *cookie_;
    cookie_.reset();
    QDBusConnection::sessionBus().asyncCall(call);
}

} // namespace talvorin
