#pragma once

#include <QObject>

#include <optional>

namespace talvorin {

/// Keeps the display on while a station screen is open, through the
/// desktop's screen-saver inhibit call over D-Bus
/// (org.freedesktop.ScreenSaver). One lock for the whole process: enable()
/// asks for it when it is not held, disable() gives it back whoever asked.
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
    /// application becomes active, and disables it when `owner` is destroyed.
    static void holdWhileAlive(QObject* owner);
    /// The desktop has granted the lock.
    bool isHeld() const { return cookie_.has_value(); }

private:
    explicit ScreenWakeLock(QObject* parent = nullptr);
    void release();

    std::optional<quint32> cookie_;
    bool requesting_ = false;
    bool wanted_ = false;
};

} // namespace talvorin
