#pragma once

#include <QObject>

#include <optional>

namespace talvorin {

/// Keeps the display on while a station screen is open, through the
/// desktop's screen-saver inhibit call over D-Bus
/// (org.freedesktop.ScreenSaver). One lock for the whole process: enable()
/// asks for it when it is not held, disable() gives it back whoever asked.
/// Screens hold it through holdWhileAlive(), which counts them: it is given
/// back only when the last holder is gone (the workbench's five stations
/// share one lock).
/// Both return at once; the answer arrives on the event loop. Without a
/// session bus there is no lock; the attempt is logged ("Failed to enable
/// wakelock: ..."), never shown.
class ScreenWakeLock : public QObject {
    Q_OBJECT
public:
    static ScreenWakeLock& instance();

    void enable();
    void disable();
    /// For a station screen: enables the lock now and again whenever the
    /// application becomes active; when `owner` is destroyed and no other
    /// holder is left, disables it.
    static void holdWhileAlive(QObject* owner);
    /// The holders that are alive.
    int holderCount() const { return holders_; }
    /// The lock is asked for (held, or on its way, or wanted without a bus).
    bool isWanted() const { return wanted_; }
    /// The desktop has granted the lock.
    bool isHeld() const { return cookie_.has_value(); }

private:
    explicit ScreenWakeLock(QObject* parent = nullptr);
    void release();

    std::optional<quint32> cookie_;
    bool requesting_ = false;
    bool wanted_ = false;
    int holders_ = 0;
};

} // namespace talvorin
