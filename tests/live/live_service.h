#pragma once

// The connection service as the live-state tests drive it: events fed
// straight into its handlers, the sound hooks recorded, every change
// notification and stream element counted.

#include "live_json.h"
#include "services/socket_service.h"

#include <QObject>
#include <QStringList>

namespace talvorin::live {

class LiveService : public SocketService {
public:
    using SocketService::deliverEvent;
    using SocketService::SocketService;

    struct Announcement {
        QString orderId;
        bool isNew = false;
        std::optional<QStringList> newItems;
    };
    std::vector<Announcement> announcedOrders;
    QStringList announcedCalls;

protected:
    void announceReceivedOrder(const Order& order, bool isNewOrder) override {
        announcedOrders.push_back(
            {order.id, isNewOrder,
             order.newItems ? std::optional<QStringList>(lineIds(*order.newItems)) : std::nullopt});
    }
    void announceServiceCall(const ServiceCall& call) override { announcedCalls.append(call.id); }
};

/// What the service told its listeners: notifications and stream elements,
/// the latter as "received:<id>[+new lines]", "confirmed:<id>", "error:<text>".
struct Recorder {
    explicit Recorder(SocketService& service) {
        QObject::connect(&service, &SocketService::changed, &guard, [this] { ++notifications; });
        QObject::connect(
            &service, &SocketService::orderReceivedStream, &guard, [this](const Order& o) {
                QString entry = QStringLiteral("received:") + o.id;
                if (o.newItems)
                    entry += QStringLiteral("+") + lineIds(*o.newItems).join(QLatin1Char(','));
                streams.append(entry);
            });
        QObject::connect(
            &service, &SocketService::orderConfirmedStream, &guard,
            [this](const Order& o) { streams.append(QStringLiteral("confirmed:") + o.id); });
        QObject::connect(
            &service, &SocketService::orderErrorStream, &guard,
            [this](const QString& m) { streams.append(QStringLiteral("error:") + m); });
    }
    QObject guard; // ends the connections with the recorder
    int notifications = 0;
    QStringList streams;
};

} // namespace talvorin::live
