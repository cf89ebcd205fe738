#pragma once

// The orders and appended lines that this terminal has handed to the store
// and that the store has not shown back yet, kept in a file of the
// terminal's data folder so that neither a lost connection nor a restart of
// the terminal loses one.

#include "models/order.h"
#include "platform/date_time.h"

#include <nlohmann/json.hpp>

#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace talvorin {

/// How far an order handed to SocketService::placeOrder() or
/// SocketService::appendToOrder() has come.
enum class OrderDelivery {
    /// No answer within the confirmation time-out: the store may or may not
    /// have it. Neither an error nor a success. The terminal keeps it and
    /// settles it against the store's orders after the next reconnection, so
    /// a second copy must not be sent.
    unconfirmed,
    /// The store showed it back ("order_confirmed", "order_received", its
    /// order list or its recent orders).
    confirmed,
    /// The store answered "order_error".
    refused,
};

/// One step of an order's delivery, for the screen that placed it.
struct OrderDeliveryReport {
    /// What placeOrder() or appendToOrder() returned.
    QString ticket;
    OrderDelivery delivery = OrderDelivery::unconfirmed;
    /// confirmed: the order as the store showed it.
    std::optional<Order> order;
    /// refused: the store's text.
    QString message;
};

/// One "place_order" or "append_to_order" that the store has not shown back.
struct OutboxEntry {
    using Json = nlohmann::ordered_json;

    QString ticket;
    QString event; // "place_order" or "append_to_order"
    Json payload;  // exactly as it goes to the store
    /// When it was handed over (device-local).
    DateTime handedOverAt;
    /// Appends: when the order it extends was created, when known (the
    /// recent orders that settle it must reach back that far).
    std::optional<DateTime> targetCreatedAt;
    /// Written to a connection at least once, in this run or an earlier one:
    /// the store may have it.
    bool maybeSent = false;

    // ---- this run only ------------------------------------------------------
    /// The connection it was last written to (0: none of this run).
    quint64 sentOnConnection = 0;
    /// When the screen is told that it is not confirmed yet.
    QDeadlineTimer confirmDeadline;
    bool reportedUnconfirmed = false;
    /// What the file says of it: nothing (not written yet), or its
    /// "maybeSent" there.
    std::optional<bool> savedMaybeSent;

    // ---- read from the payload (derive()) ----------------------------------
    QString orderId; // appends: the extended order
    std::optional<QString> customerId;
    QString tableId;         // placements
    QList<qint64> lineTimes; // "createdAt" of every line, in microseconds
    std::optional<qint64> reservationUs;
    std::optional<qint64> needSeats;

    bool isAppend() const { return event == QLatin1String("append_to_order"); }
    /// Fills the fields read from the payload.
    void derive();
    /// The file form: "ticket", "event", "payload", "handedOverAt",
    /// "targetCreatedAt", "maybeSent".
    Json toJson() const;
    /// Nothing for a record that is not an entry of this form.
    static std::optional<OutboxEntry> fromJson(const Json& json);
};

/// Whether `order`, as the store shows it, holds what `entry` sent. The
/// terminal knows its own by what it wrote itself: appended lines by the
/// extended order's id and the lines' creation times; a new order by the
/// creation times of its lines and the terminal's customer id (where the
/// store sends none back, the table instead); an order without lines (a
/// seat-only reservation) by customer id, table, reservation time and seats.
/// A store that keeps times only to the millisecond still matches.
bool orderHoldsEntry(const Order& order, const OutboxEntry& entry);

/// The entries in the order they were handed over, and their file.
class OrderOutbox {
public:
    /// `filePath` empty: nothing is written (a terminal without a data folder).
    explicit OrderOutbox(QString filePath = {});

    const QString& filePath() const { return path_; }
    /// The file next to the preferences file.
    static QString filePathBeside(const QString& preferencesFile);

    /// Reads the file; the entries it holds count as possibly sent. A file
    /// that cannot be read is moved aside (".damaged") and the outbox starts
    /// empty, with a log line. Returns the number of entries read.
    int load();
    /// Writes every entry atomically and flushed to the disk; false when
    /// the write failed (the entries stay in memory). With no entry left the
    /// file is removed instead, without a flush: nothing in it is still
    /// owed to the store, and an old file that a power loss brings back
    /// holds only entries that the next run settles against the store
    /// (removing it is as durable as the replacing rename was).
    bool save();

    /// Whether the entries at `due` must be written as possibly sent
    /// before they go out: one of them is in the file as never sent, and a
    /// crash after the send would have the next run send it again without
    /// asking the store. Entries the file does not hold yet may go out
    /// first and be written right after.
    bool mustMarkBeforeSending(const std::vector<std::size_t>& due) const;

    std::vector<OutboxEntry>& entries() { return entries_; }
    const std::vector<OutboxEntry>& entries() const { return entries_; }
    OutboxEntry* find(const QString& ticket);

    /// A creation time for a line this terminal writes: `wanted`, moved on
    /// by whole milliseconds until no line time it has written in the last
    /// day falls into the same millisecond, so that each line is known by
    /// its time (also at a store that keeps only milliseconds).
    DateTime uniqueLineTime(const DateTime& wanted);

private:
    QString path_;
    std::vector<OutboxEntry> entries_;
    std::set<qint64> usedTimes_; // milliseconds since the epoch
};

} // namespace talvorin
