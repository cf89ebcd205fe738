/*
 * Answers "now" from one replaceable source shared by the whole process, or from the system clock
 * while that source is empty.
 */
#include "platform/clock.h"

#include <chrono>

namespace talvorin {

Clock::Source& Clock::source() {
    static Source s;
    return s;
}

DateTime Clock::now() {
    if (const Source& s = source())
        return s().toLocal();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return DateTime::fromMicrosecondsSinceEpoch(us);
}

void Clock::setSource(Source s) { source() = std::move(s); }

Clock::Fixed::Fixed(DateTime at) : at_(at), previous_(source()) {
    // Captures this, so nested Fixed objects must end in reverse order of creation.
    source() = [this] { return at_; };
}

Clock::Fixed::~Fixed() { source() = std::move(previous_); }

} // namespace talvorin
