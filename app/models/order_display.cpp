/*
 * Answers the staff screens' questions about an order without changing it: whether it is open,
 * which platform number it carries, how its lines are sorted and what text or amount to show. The
 * platform number is searched for in metadata, then message, then customer name, and each helper
 * reports a blank find as none so that the search moves on. Times are compared with a moment the
 * caller passes in, so the results do not depend on a hidden clock.
 */
#include "models/order_display.h"

#include "generated/app_localizations.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <algorithm>

namespace talvorin::orderdisplay {

namespace {

// Gives back the trimmed text, not the original, so blanks around a platform number never reach
// the screen.
std::optional<QString> nonEmpty(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// The pattern must have a capture group, because group 1 is the result and not the whole match.
std::optional<QString> firstGroup(const QRegularExpression& pattern, const QString& text) {
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return nonEmpty(match.captured(1));
}

std::optional<QString> fromMetadata(const QString& metadata) {
    const std::string bytes = metadata.toStdString();
    // With exceptions off, text that is not JSON comes back as a discarded value, which the next
    // test relies on.
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    // Rescue for broken JSON only: the cut-off text {"platformOrderId": "A12", still gives A12.
    // Valid JSON without the key does not come this way. The match stops at the next quote and
    // does not decode escapes.
    if (json.is_discarded()) {
        static const QRegularExpression quoted(
            QStringLiteral(R"re("platformOrderId"\s*:\s*"([^"]+)")re"),
            QRegularExpression::UseUnicodePropertiesOption);
        return firstGroup(quoted, metadata);
    }
    if (!json.is_object())
        return std::nullopt;
    const auto it = json.find("platformOrderId");
    if (it == json.end() || it->is_null())
        return std::nullopt;
    // A number is taken through its JSON text, so 1234 gives "1234"; a string must not go through
    // dump, which would add quotes.
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                         : QString::fromStdString(it->dump());
    return nonEmpty(text);
}

} // namespace

const QStringList& storeTableIds() {
    static const QStringList ids = {
        QStringLiteral("1"),         QStringLiteral("2"),         QStringLiteral("3"),
        QStringLiteral("4"),         QStringLiteral("5"),         QStringLiteral("6"),
        QStringLiteral("7"),         QStringLiteral("8"),         QStringLiteral("takeaway1"),
        QStringLiteral("takeaway2"), QStringLiteral("takeaway3"), QStringLiteral("takeaway4"),
    };
    return ids;
}

bool isTakeawayTable(const QString& tableId) {
    return tableId.toLower().startsWith(QLatin1String("takeaway")) ||
           tableId.contains(QStringLiteral("外卖")) || tableId.contains(QStringLiteral("外带"));
}

bool isActiveOrder(const Order& order, const DateTime& now) {
    if (isCancelledOrExpired(order.status))
        return false;
    if (isReservedBeyondHorizon(order, now))
        return false;
    if (order.status == OrderStatus::completed)
        return false;
    return isTakeawayTable(order.tableId) || !order.isPaid;
}

std::optional<QString> platformOrderId(const Order& order) {
    if (order.metadata && !order.metadata->isEmpty()) {
        // A source that is present but yields nothing does not end the search; the message and the
        // customer name are still tried.
        if (auto id = fromMetadata(*order.metadata))
            return id;
    }
    if (order.message && !order.message->isEmpty()) {
        // The longer label has to stand before the shorter one. With "Platform Order" first,
        // "Platform Order ID: A1" would match early and give "ID" as the number. The separators
        // swallow a leading "#", so "Platform ID: #A1" gives A1.
        static const QRegularExpression labelled(
            QStringLiteral("(?:平台单号|平台编号|Platform Order ID|Platform Order|Platform "
                           "ID|平台订单号)[\\s:：#]+([a-zA-Z0-9\\-_#]+)"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        if (auto id = firstGroup(labelled, *order.message))
            return id;
    }
    if (order.customerName && order.customerName->contains(QLatin1Char('#'))) {
        // "#" is also allowed inside the number, so a name ending in "#12#34" gives "12#34".
        static const QRegularExpression hashed(QStringLiteral("#([a-zA-Z0-9\\-_#]+)"));
        if (auto id = firstGroup(hashed, *order.customerName))
            return id;
    }
    return std::nullopt;
}

QList<OrderItem> sortedOrderItems(const QList<OrderItem>& items) {
    QList<OrderItem> sorted = items;
    // Returning false both ways marks two lines as equal, and the stable sort then keeps their
    // given order. Example: A ready at 10:05, B pending, C ready at 10:01 and an adjustment D come
    // out as B, C, A, D.
    std::stable_sort(sorted.begin(), sorted.end(), [](const OrderItem& a, const OrderItem& b) {
        const bool adjA = a.isAdjustmentItem();
        const bool adjB = b.isAdjustmentItem();
        if (adjA != adjB)
            return !adjA;
        const bool doneA = isReadyOrCompleted(a.status);
        const bool doneB = isReadyOrCompleted(b.status);
        if (doneA != doneB)
            return !doneA;
        if (!doneA)
            return false;
        // Exactly one of two done lines has a finish time, and that one goes first; this also
        // guards the dereferences below.
        if (a.finishedAt.has_value() != b.finishedAt.has_value())
            return a.finishedAt.has_value();
        if (!a.finishedAt)
            return false;
        return a.finishedAt->isBefore(*b.finishedAt);
    });
    return sorted;
}

QString shortDateTime(const DateTime& time) {
    const DateTime local = time.toLocal();
    return QStringLiteral("%1/%2 %3:%4")
        .arg(local.month())
        .arg(local.day())
        .arg(local.hour())
        .arg(local.minute(), 2, 10, QLatin1Char('0'));
}

// An ordinary order shows its stored total even if the lines add up to something else. The buffet
// sum is worked out for display and not stored.
double displayTotal(const Order& order, const QStringList& buffetItemIds) {
    return order.isBuffetOrder() ? order.recalculateTotal(buffetItemIds) : order.total;
}

QString statusLabel(OrderStatus status, const AppLocalizations& l10n) {
    switch (status) {
    case OrderStatus::pending:
        return l10n.pending();
    case OrderStatus::preparing:
        return l10n.preparing();
    case OrderStatus::ready:
        return l10n.ready();
    case OrderStatus::completed:
        return l10n.completed();
    // These two have no catalogue text here and leave the switch for the name below.
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        break;
    }
    return orderStatusName(status);
}

} // namespace talvorin::orderdisplay
