// Chimes and spoken announcements: who reacts to what, and what is said.
#include "services/socket_service.h"

namespace talvorin {

namespace {

// Decides whether this terminal reacts to an order or a service call, which chime fits and what is
// said, without playing anything. The decisions rest on role_, on the kind and status of the order
// lines and on announcementLocale_. For a new order the whole order counts, otherwise just the
// added lines; the sound test and the choice of chime get them from the same helper, so both judge
// the same lines.
bool isOpenLine(const OrderItem& line) {
    return line.status == OrderStatus::pending || line.status == OrderStatus::preparing;
}

bool isStaffStation(const std::optional<QString>& role) {
    return role && (*role == QLatin1String("all_in_one") || *role == QLatin1String("cashier") ||
                    *role == QLatin1String("server"));
}

// Only the first letter is looked at, and its case matters: "R12" counts, "r12" does not.
bool isReservationId(const QString& tableId) {
    return tableId.startsWith(QLatin1Char('R'));
}

QList<OrderItem> consideredLines(const Order& order,
                                 const std::optional<QList<OrderItem>>& newItems, bool isNewOrder) {
    // Missing added lines become an empty list, so the loops over the result need no check of
    // their own.
    return isNewOrder ? order.items : newItems.value_or(QList<OrderItem>{});
}

enum class Speech { en, ja, ko, zhHans, zhHant };

Speech speechOf(const AppLocale& locale) {
    const QString& language = locale.languageCode;
    if (language == QLatin1String("en"))
        return Speech::en;
    if (language == QLatin1String("ja"))
        return Speech::ja;
    if (language == QLatin1String("ko"))
        return Speech::ko;
    const QString& region = locale.countryCode;
    // The script Hant is enough by itself; without it, zh counts as traditional in the regions TW,
    // HK and MO. Simplified Chinese is also the default for languages not handled above, so "fr"
    // ends there.
    const bool traditional = locale.scriptCode == QLatin1String("Hant") ||
                             (language == QLatin1String("zh") &&
                              (region == QLatin1String("TW") || region == QLatin1String("HK") ||
                               region == QLatin1String("MO")));
    return traditional ? Speech::zhHant : Speech::zhHans;
}

} // namespace

bool SocketService::shouldPlaySoundForOrder(const Order& order,
                                            const std::optional<QList<OrderItem>>& newItems,
                                            bool isNewOrder) const {
    const bool hasNewLines = newItems && !newItems->isEmpty();
    if (!isNewOrder && !hasNewLines)
        return false;
    // A reservation of just the table has no lines, so the test for open lines below would silence
    // it. It is decided here, for the staff stations alone.
    if (isNewOrder && isReservationId(order.tableId) && order.items.isEmpty())
        return isStaffStation(role_);
    const QList<OrderItem> lines = consideredLines(order, newItems, isNewOrder);
    bool anyOpen = false, openKitchen = false, openBar = false;
    for (const OrderItem& line : lines) {
        if (!isOpenLine(line))
            continue;
        anyOpen = true;
        openKitchen = openKitchen || line.isKitchenItem();
        openBar = openBar || line.isBarItem();
    }
    if (!anyOpen)
        return false;
    if (isStaffStation(role_))
        return true;
    // An unset role_ compares unequal to a text, so it needs no check of its own.
    if (role_ == QStringLiteral("kitchen"))
        return openKitchen;
    if (role_ == QStringLiteral("drink"))
        return openBar;
    // Other roles stay silent for orders, manager and admin among them, although those two do
    // react to service calls.
    return false;
}

NotificationSoundType SocketService::getOrderSoundType(
    const Order& order, const std::optional<QList<OrderItem>>& newItems, bool isNewOrder) const {
    // These two stations keep their own chime whatever the lines are; whether it sounds at all is
    // decided in shouldPlaySoundForOrder.
    if (role_ == QStringLiteral("kitchen"))
        return NotificationSoundType::kitchen;
    if (role_ == QStringLiteral("drink"))
        return NotificationSoundType::bar;
    const QList<OrderItem> lines = consideredLines(order, newItems, isNewOrder);
    bool anyOpen = false, openKitchen = false, anyKitchen = false;
    for (const OrderItem& line : lines) {
        anyKitchen = anyKitchen || line.isKitchenItem();
        if (isOpenLine(line)) {
            anyOpen = true;
            openKitchen = openKitchen || line.isKitchenItem();
        }
    }
    // Open lines decide if there are any, otherwise all lines do. An open drink beside a served
    // kitchen dish gives the bar chime; once the drink is served too, the dish counts and the
    // kitchen chime is chosen. No lines at all give the bar chime.
    const bool kitchen = anyOpen ? openKitchen : anyKitchen;
    return kitchen ? NotificationSoundType::kitchen : NotificationSoundType::bar;
}

QString SocketService::getOrderAnnouncementText(const Order& order, bool isNewOrder) const {
    const Speech speech = speechOf(announcementLocale_);
    const QString t = order.tableId.trimmed();
    const bool reservation = isReservationId(t);
    auto pick = [speech](const char* en, const char* ja, const char* ko, const char* hans,
                         const char* hant) {
        switch (speech) {
        case Speech::en:
            return QString::fromUtf8(en);
        case Speech::ja:
            return QString::fromUtf8(ja);
        case Speech::ko:
            return QString::fromUtf8(ko);
        case Speech::zhHant:
            return QString::fromUtf8(hant);
        case Speech::zhHans:
            break;
        }
        return QString::fromUtf8(hans);
    };
    // Tested before isNewOrder, so a reservation without lines gets this sentence in an update
    // too.
    if (reservation && order.items.isEmpty())
        return pick("New table reservation", "席のみ新規予約です", "테이블만 신규 예약입니다",
                    "有新的订座预约", "有新的訂座預約");
    if (reservation && isNewOrder)
        return pick("New reservation order", "新規予約注文です", "신규 예약 주문입니다",
                    "有新的预约订单", "有新的預約訂單");
    if (reservation)
        return pick("Reservation, additional items", "予約の追加注文です", "예약 추가 주문입니다",
                    "预约订单有加菜", "預約訂單有加菜");
    // A blank table id leaves no number to say, so it is announced as takeaway.
    const bool takeaway = t.isEmpty() || isTakeawayTable(t);
    // English puts its word before the number, the other languages put theirs after it, and the
    // unused side is an empty text. Table 5 gives "Table 5, new order" or "5号桌有新订单".
    const QString place = takeaway
                              ? pick("Takeaway", "テイクアウト", "포장", "外卖", "外帶")
                              : pick("Table ", "", "", "", "")
                                    .append(t)
                                    .append(pick("", "番テーブル", "번 테이블", "号桌", "号桌"));
    if (isNewOrder)
        return place +
               pick(", new order", "、新規注文です", " 새 주문입니다", "有新订单", "有新訂單");
    return place +
           pick(", additional items", "、追加注文です", " 추가 주문입니다", "有加菜", "有加菜");
}

bool SocketService::shouldPlaySoundForServiceCall() const {
    // Wider than for orders, where manager and admin hear nothing. A terminal without a role stays
    // silent here too.
    static const QStringList roles = {QStringLiteral("cashier"),    QStringLiteral("kitchen"),
                                      QStringLiteral("drink"),      QStringLiteral("server"),
                                      QStringLiteral("all_in_one"), QStringLiteral("manager"),
                                      QStringLiteral("admin")};
    return role_ && roles.contains(*role_);
}

QString SocketService::getServiceCallAnnouncementText(const ServiceCall& call) const {
    const QString t = call.tableId.trimmed();
    switch (speechOf(announcementLocale_)) {
    case Speech::en:
        return QStringLiteral("Table ") + t + QStringLiteral(", service call");
    case Speech::ja:
        return t + QStringLiteral("番テーブル、お呼び出しです");
    case Speech::ko:
        return t + QStringLiteral("번 테이블 호출입니다");
    case Speech::zhHant:
        return t + QStringLiteral("号桌呼叫服務");
    case Speech::zhHans:
        break;
    }
    return t + QStringLiteral("号桌呼叫服务");
}

} // namespace talvorin
