#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace talvorin::test {

/// Captures every Qt log message while it lives (tests check quoted debug
/// lines with it). Not re-entrant: one at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    bool contains(const QString& fragment) const;
    int count(const QString& fragment) const;
    void clear() { lines_.clear(); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg);
    static LogCapture* current_;
    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};

} // namespace talvorin::test
