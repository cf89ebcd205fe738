/*
 * Decides which live orders the history lists, in which sequence and with which words.
 * Filter::of() takes a snapshot of role, terminal and table links, passes() tests one order
 * against it, and listedOrders() runs that test and sorts what is left. The snapshot also holds
 * `now`, so one run judges its orders by the same moment; a later change of role or links needs a
 * new filter.
 */
#include "screens/cashier/order_history_rules.h"

#include "generated/app_localizations.h"
#include "services/socket_service.h"

#include <algorithm>

namespace talvorin::orderhistory {

bool isStaffRole(const std::optional<QString>& role) {
    static const QStringList staff = {QStringLiteral("manager"), QStringLiteral("admin"),
                                      QStringLiteral("cashier"), QStringLiteral("server"),
                                      QStringLiteral("all_in_one")};
    return role && staff.contains(*role);
}

Filter Filter::of(const SocketService& socket, const std::optional<QString>& tableId,
                  bool reservationContext, const DateTime& now) {
    Filter f;
    f.staff = isStaffRole(socket.role());
    f.terminal = socket.customerId();
    f.reservationContext = reservationContext;
    f.now = now;
    const QString table = tableId.value_or(QString()).trimmed();
    // A blank id counts as no table: master and children stay empty too. Text left after trimming
    // also proves that `tableId` has a value, which the lookups below dereference.
    if (!table.isEmpty()) {
        f.table = table.toLower();
        f.master = socket.getMasterTableId(*tableId).trimmed().toLower();
        for (const QString& child : socket.getLinkedChildTables(*tableId))
            f.children.append(child.trimmed().toLower());
    }
    return f;
}

// The order of the tests matters: ownership comes first, then the exception for a guest's own
// coming reservation, and only then the two time limits that this exception skips.
bool Filter::passes(const Order& order) const {
    const bool closed = order.status == OrderStatus::completed ||
                        order.status == OrderStatus::expired ||
                        order.status == OrderStatus::cancelled;
    // A terminal without an id owns nothing; otherwise a missing id could match an order that has
    // none either.
    const bool placedHere = terminal && !terminal->isEmpty() && order.customerId == terminal;
    if (!table.isEmpty()) {
        const QString o = order.tableId.trimmed().toLower();
        if (o != table && o != master && !children.contains(o))
            return false;
    } else if (!staff) {
        if (!placedHere)
            return false;
        if (reservationContext) {
            const bool reservation =
                order.tableId.startsWith(QLatin1Char('R')) || order.reservationTime.has_value();
            if (!reservation)
                return false;
        }
    }
    // The guest's own reservation still to come stays listed.
    if (!staff && placedHere && !closed && order.reservationTime &&
        order.reservationTime->isAfter(now))
        return true;
    if (!closed && orderdisplay::isReservedBeyondHorizon(order, now))
        return false;
    const std::optional<DateTime> reference = order.lastKnownTime();
    // An order exactly eight hours old is still listed: at 20:00 a reference of 12:00 stays and
    // 11:59 goes. One without a reference time is not aged out.
    if (reference && reference->isBefore(now.subtract(kListedFor)))
        return false;
    return true;
}

QString shownPhone(const QString& phone, bool staff) {
    if (staff)
        return phone;
    int digitsLeft = 0;
    for (const QChar c : phone)
        digitsLeft += c.isDigit() ? 1 : 0;
    QString out;
    out.reserve(phone.size());
    for (const QChar c : phone) {
        // The countdown moves on digits only, so separators keep their place. "090-1234-5678" has
        // 11 digits: the count runs from 11 to 5 over the seven masked ones and "***-****-5678"
        // remains.
        if (c.isDigit() && digitsLeft-- > 4)
            out += QLatin1Char('*');
        else
            out += c;
    }
    return out;
}

bool isFinished(const Order& order) {
    if (!order.isPaid && order.status != OrderStatus::completed)
        return false;
    // all_of is true for an empty list, which is how an order without lines can be finished.
    return std::all_of(order.items.begin(), order.items.end(),
                       [](const OrderItem& l) { return l.status == OrderStatus::ready; });
}

QList<Order> listedOrders(const QList<Order>& orders, const Filter& filter) {
    QList<Order> shown;
    for (const Order& order : orders) {
        if (filter.passes(order))
            shown.append(order);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Order& a, const Order& b) {
        const bool fa = isFinished(a);
        const bool fb = isFinished(b);
        if (fa != fb)
            return !fa;
        if (a.createdAt.has_value() != b.createdAt.has_value())
            return a.createdAt.has_value();
        // Two orders without a creation time compare as equal, so the stable sort keeps their
        // incoming sequence. Past this point both times exist.
        if (!a.createdAt)
            return false;
        return a.createdAt->isAfter(*b.createdAt);
    });
    return shown;
}

QString statusBadgeText(OrderStatus status, const AppLocalizations& l10n) {
    switch (status) {
    case OrderStatus::pending:
        return l10n.pending().toUpper();
    case OrderStatus::preparing:
        return l10n.preparing().toUpper();
    case OrderStatus::ready:
        return l10n.ready().toUpper();
    case OrderStatus::completed:
        return l10n.completed().toUpper();
    case OrderStatus::expired:
    case OrderStatus::cancelled:
        return orderStatusName(status).toUpper();
    }
    return orderStatusName(status).toUpper();
}

QString optionsText(const OrderItem& line, const AppLocale& locale) {
    if (!line.selectedOptions || line.selectedOptions->isEmpty())
        return {};
    QStringList pairs;
    for (const auto& [optionId, choiceId] : *line.selectedOptions) {
        // The ids are the fallback for each half separately: a known option with an unknown choice
        // shows the option's name beside the choice's id.
        QString optionName = optionId;
        QString choiceName = choiceId;
        if (line.menuItem.options) {
            for (const MenuOption& option : *line.menuItem.options) {
                if (option.id != optionId)
                    continue;
                optionName = option.getName(locale);
                for (const OptionChoice& choice : option.choices) {
                    if (choice.id == choiceId)
                        choiceName = choice.getName(locale);
                }
                break;
            }
        }
        pairs.append(optionName + QStringLiteral(": ") + choiceName);
    }
    return pairs.join(QStringLiteral(", "));
}

} // namespace talvorin::orderhistory
