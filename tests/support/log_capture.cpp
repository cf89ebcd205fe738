/*
 * Routes Qt's process-wide messages into the living capture's list and puts the earlier handler
 * back when that capture ends.
 */
#include "support/log_capture.h"

namespace talvorin::test {

LogCapture* LogCapture::current_ = nullptr;

LogCapture::LogCapture() {
    // Set before the handler is installed, so the first message already finds its capture.
    current_ = this;
    previous_ = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    if (current_)
        current_->lines_.append(msg);
}

bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

// Counts messages, not occurrences: the message "a a" counts once for "a".
int LogCapture::count(const QString& fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.contains(fragment))
            ++n;
    return n;
}

} // namespace talvorin::test
