#include "services/order_outbox.h"

#include "models/json_read.h"
#include "platform/durable_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

namespace talvorin {

namespace {

Q_LOGGING_CATEGORY(lcOutbox, "talvorin.socket.outbox", QtInfoMsg)

using Json = OutboxEntry::Json;

const char* const kFileName = "order_outbox.json";
constexpr int kFileVersion = 1;
constexpr qint64 kMicrosPerMilli = 1000;
/// How long a written line time stays reserved.
constexpr qint64 kReservedTimeUs = 24LL * 3600 * 1000 * 1000;

std::optional<qint64> microsOf(const Json* value) {
    const std::optional<DateTime> at = jsonread::dateOf(value);
    if (!at)
        return std::nullopt;
    return at->microsecondsSinceEpoch();
}

qint64 floorMillis(qint64 us) {
    return us >= 0 ? us / kMicrosPerMilli : -((-us + kMicrosPerMilli - 1) / kMicrosPerMilli);
}

/// A line time as sent and one as the store shows it back: the same
/// microsecond, or the same millisecond when the store kept no more (line
/// times are distinct to the millisecond: uniqueLineTime()).
bool sameLineTime(qint64 sentUs, qint64 shownUs) {
    if (sentUs == shownUs)
        return true;
    return shownUs % kMicrosPerMilli == 0 && floorMillis(sentUs) == floorMillis(shownUs);
}

bool linesHeld(const QList<qint64>& sent, const QList<OrderItem>& lines) {
    for (const qint64 want : sent) {
        const bool found = std::any_of(lines.cbegin(), lines.cend(), [&](const OrderItem& line) {
            return line.createdAt && sameLineTime(want, line.createdAt->microsecondsSinceEpoch());
        });
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// ---- entries ------------------------------------------------------------------

void OutboxEntry::derive() {
    orderId = jsonread::textOf(jsonread::member(payload, "orderId")).value_or(QString());
    customerId = jsonread::textOf(jsonread::member(payload, "customerId"));
    tableId = jsonread::textOf(jsonread::member(payload, "tableId")).value_or(QString()).trimmed();
    lineTimes.clear();
    if (const Json* items = jsonread::member(payload, "items"); items && items->is_array())
        for (const Json& line : *items)
            if (const std::optional<qint64> at = microsOf(jsonread::member(line, "createdAt")))
                lineTimes.append(*at);
    reservationUs = microsOf(jsonread::member(payload, "reservationTime"));
    needSeats.reset();
    if (const Json* seats = jsonread::member(payload, "needSeats");
        seats && seats->is_number_integer())
        needSeats = seats->get<qint64>();
}

Json OutboxEntry::toJson() const {
    Json j = Json::object();
    j["ticket"] = ticket.toStdString();
    j["event"] = event.toStdString();
    j["payload"] = payload;
    j["handedOverAt"] = handedOverAt.toIso8601String();
    j["targetCreatedAt"] = jsonread::writeDate(targetCreatedAt);
    j["maybeSent"] = maybeSent;
    return j;
}

std::optional<OutboxEntry> OutboxEntry::fromJson(const Json& json) {
    const std::optional<QString> ticket = jsonread::textOf(jsonread::member(json, "ticket"));
    const std::optional<QString> event = jsonread::textOf(jsonread::member(json, "event"));
    const Json* payload = jsonread::member(json, "payload");
    const std::optional<DateTime> at = jsonread::dateOf(jsonread::member(json, "handedOverAt"));
    if (!ticket || ticket->isEmpty() || !event || !payload || !payload->is_object() || !at)
        return std::nullopt;
    if (*event != QLatin1String("place_order") && *event != QLatin1String("append_to_order"))
        return std::nullopt;
    OutboxEntry entry;
    entry.ticket = *ticket;
    entry.event = *event;
    entry.payload = *payload;
    entry.handedOverAt = *at;
    entry.targetCreatedAt = jsonread::dateOf(jsonread::member(json, "targetCreatedAt"));
    // What an earlier run may have written to a connection is treated as
    // possibly at the store; the file says whether it got that far.
    const Json* sent = jsonread::member(json, "maybeSent");
    entry.maybeSent = !sent || !sent->is_boolean() || sent->get<bool>();
    entry.derive();
    return entry;
}

bool orderHoldsEntry(const Order& order, const OutboxEntry& entry) {
    if (entry.isAppend())
        return !entry.lineTimes.isEmpty() && order.id == entry.orderId &&
               linesHeld(entry.lineTimes, order.items);
    if (order.customerId && entry.customerId && *order.customerId != *entry.customerId)
        return false;
    // Two terminals may write the same time; a store that does not send the
    // customer id back is told apart by the table at least.
    if (!order.customerId && order.tableId.trimmed() != entry.tableId)
        return false;
    if (!entry.lineTimes.isEmpty())
        return linesHeld(entry.lineTimes, order.items);
    // Without lines only the order's own details tell it apart.
    if (!order.items.isEmpty() || !order.customerId || !entry.customerId ||
        order.tableId.trimmed() != entry.tableId || !order.reservationTime || !entry.reservationUs)
        return false;
    const std::optional<qint64> seats =
        order.needSeats ? std::optional<qint64>(*order.needSeats) : std::nullopt;
    return order.reservationTime->microsecondsSinceEpoch() == *entry.reservationUs &&
           seats == entry.needSeats;
}

// ---- the outbox -----------------------------------------------------------------

OrderOutbox::OrderOutbox(QString filePath)
    : path_(std::move(filePath)) {}

QString OrderOutbox::filePathBeside(const QString& preferencesFile) {
    return QFileInfo(preferencesFile).dir().filePath(QString::fromLatin1(kFileName));
}

OutboxEntry* OrderOutbox::find(const QString& ticket) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const OutboxEntry& e) { return e.ticket == ticket; });
    return it == entries_.end() ? nullptr : &*it;
}

int OrderOutbox::load() {
    entries_.clear();
    if (path_.isEmpty())
        return 0;
    QFile file(path_);
    if (!file.exists())
        return 0;
    const auto moveAside = [&](const char* why) {
        const QString aside = path_ + QStringLiteral(".damaged");
        QFile::remove(aside);
        const bool moved = QFile::rename(path_, aside);
        qCWarning(lcOutbox).noquote() << "Order outbox" << path_ << why
                                      << (moved ? "- kept as " + aside : QStringLiteral("- left"));
        return 0;
    };
    if (!file.open(QIODevice::ReadOnly))
        return moveAside("cannot be read");
    const QByteArray bytes = file.readAll();
    file.close();
    const Json j = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    const Json* list = jsonread::member(j, "entries");
    if (!j.is_object() || !list || !list->is_array())
        return moveAside("is damaged");
    for (const Json& element : *list) {
        std::optional<OutboxEntry> entry = OutboxEntry::fromJson(element);
        if (!entry) {
            qCWarning(lcOutbox) << "Order outbox: an unreadable entry was skipped";
            continue;
        }
        // Nobody of this run placed it; it is settled without a report of
        // its time-out.
        entry->reportedUnconfirmed = true;
        entry->savedMaybeSent = entry->maybeSent;
        for (const qint64 at : std::as_const(entry->lineTimes))
            usedTimes_.insert(at);
        entries_.push_back(std::move(*entry));
    }
    return static_cast<int>(entries_.size());
}

bool OrderOutbox::save() {
    if (path_.isEmpty())
        return true;
    if (entries_.empty()) {
        QFile file(path_);
        if (!file.exists() || file.remove())
            return true;
        qCWarning(lcOutbox).noquote()
            << "Order outbox" << path_ << "could not be removed:" << file.errorString();
        return false;
    }
    Json j = Json::object();
    j["version"] = kFileVersion;
    Json list = Json::array();
    for (const OutboxEntry& entry : entries_)
        list.push_back(entry.toJson());
    j["entries"] = std::move(list);
    const std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);

    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        qCWarning(lcOutbox).noquote()
            << "Order outbox" << path_ << "could not be written:" << file.errorString();
        return false;
    }
    // The rename that put the file in place is durable only once the
    // folder is flushed too. A file system that refuses the flush still
    // holds the written file, so the save stands; it is only logged.
    QString folderError;
    if (!syncFolder(QFileInfo(path_).absolutePath(), &folderError))
        qCWarning(lcOutbox).noquote()
            << "Order outbox folder of" << path_ << "could not be flushed:" << folderError;
    for (OutboxEntry& entry : entries_)
        entry.savedMaybeSent = entry.maybeSent;
    return true;
}

bool OrderOutbox::mustMarkBeforeSending(const std::vector<std::size_t>& due) const {
    return std::any_of(due.cbegin(), due.cend(), [&](std::size_t i) {
        return i < entries_.size() && entries_[i].savedMaybeSent == false;
    });
}

DateTime OrderOutbox::uniqueLineTime(const DateTime& wanted) {
    // Distinct to the millisecond, so that a store that keeps no more than
    // milliseconds still shows every line by its own time.
    DateTime at = wanted;
    while (usedTimes_.count(floorMillis(at.microsecondsSinceEpoch())))
        at = at.add(Duration::milliseconds(1));
    usedTimes_.insert(floorMillis(at.microsecondsSinceEpoch()));
    // Times more than a day older than the newest are free again.
    const qint64 newest = *usedTimes_.rbegin();
    usedTimes_.erase(usedTimes_.begin(),
                     usedTimes_.lower_bound(newest - kReservedTimeUs / kMicrosPerMilli));
    return at;
}

} // namespace talvorin
