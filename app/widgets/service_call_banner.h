#pragma once

#include "models/service_call.h"

#include <QWidget>

class QVBoxLayout;

namespace talvorin {

class CoalescedCall;
class SocketService;

/// The open service calls above a staff station's content: one row per call
/// of SocketService::activeServiceCalls (newest first) with the table, the
/// reason, the time, the guest's name and a "处理完毕" button that dismisses
/// the call. It follows the service's change notifications (one refresh per
/// event-loop turn) and takes no space at all while there is no call.
///
/// Object names: "service_call_banner"; per call "service_call_row_<id>" and
/// its button "service_call_dismiss_<id>".
class ServiceCallBanner : public QWidget {
public:
    explicit ServiceCallBanner(SocketService& socket, QWidget* parent = nullptr);

    /// Hour and minute as two digits each, "09:05".
    static QString formatTime(const DateTime& time);
    /// "外带" for the tables "takeaway" and "t" (any case), else "#<id> 桌".
    static QString tableLabel(const QString& tableId);

    /// The ids of the calls shown, top to bottom.
    QStringList shownCallIds() const { return shown_; }
    /// Runs a refresh that is waiting, now.
    void refreshNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QWidget* makeRow(const ServiceCall& call);

    SocketService& socket_;
    CoalescedCall* refresh_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QStringList shown_;
    QList<ServiceCall> calls_;
    bool built_ = false;
};

} // namespace talvorin
