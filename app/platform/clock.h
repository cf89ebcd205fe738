#pragma once

#include "platform/date_time.h"

#include <functional>

namespace talvorin {

/// The one source of "now". Every rule that reads the current time reads it
/// here, so that tests can fix or advance the time.
class Clock {
public:
    using Source = std::function<DateTime()>;

    /// The current time as a device-local value.
    static DateTime now();

    /// Replaces the source of "now"; an empty function restores the system clock.
    static void setSource(Source source);

    /// Fixes "now" for the lifetime of the object (tests), restoring the
    /// previous source afterwards.
    class Fixed {
    public:
        explicit Fixed(DateTime at);
        ~Fixed();
        Fixed(const Fixed&) = delete;
        Fixed& operator=(const Fixed&) = delete;
        void set(DateTime at) { at_ = at; }
        void advance(Duration d) { at_ = at_.add(d); }
        DateTime at() const { return at_; }

    private:
        DateTime at_;
        Source previous_;
    };

private:
    static Source& source();
};

} // namespace talvorin
