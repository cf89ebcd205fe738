/*
 * Produces the customer screen's wording (app bar title, banners, category notes) and, beside it,
 * the staff role checks, the table for the order history and the history badge count. The
 * functions keep no state: orders, store status, locale and the current time all come in as
 * arguments. Store data arrives as loosely shaped JSON, so the small readers at the top turn
 * missing or null entries into empty or absent text, and the callers then try the next source.
 * Most results come from such a chain, in which the order of the tests is the rule.
 */
#include "screens/customer/customer_screen_texts.h"

#include "generated/app_localizations.h"
#include "services/timezone_helper.h"

namespace talvorin {

namespace {

using Json = nlohmann::ordered_json;

// Used by closedStoreBannerText when the store status names no time zone.
const QString kDefaultZone = QStringLiteral("Asia/Tokyo");

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Null becomes an empty string, which lets textOf and mapText treat it like a missing entry;
// numbers and other values keep their JSON text.
QString jsonText(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

/// A non-empty text under `key` of a map, when the map and entry are there.
std::optional<QString> mapText(const Json& object, const char* mapKey, const QString& key) {
    const auto map = object.find(mapKey);
    if (map == object.end() || !map->is_object())
        return std::nullopt;
    const auto entry = map->find(key.toStdString());
    if (entry == map->end() || entry->is_null())
        return std::nullopt;
    const QString text = jsonText(*entry);
    // Empty counts as absent, so an empty note in the store status does not block the note of the
    // next opening.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? QString() : jsonText(*it);
}

// Accepts a JSON boolean only: the string "true" or the number 1 is false. A status without
// "isOpen" therefore counts as closed.
bool isTrue(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Compares calendar fields, not instants, so both times must already be in the same zone.
bool sameDay(const DateTime& a, const DateTime& b) {
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
}

} // namespace

// The match is exact and case-sensitive, and an absent role has no staff tools.
bool isStaffToolsRole(const std::optional<QString>& role) {
    static const QStringList roles = {QStringLiteral("manager"), QStringLiteral("admin"),
                                      QStringLiteral("cashier"), QStringLiteral("server"),
                                      QStringLiteral("all_in_one")};
    return role && roles.contains(*role);
}

// Narrower than isStaffToolsRole: cashier, server and all_in_one get the tools but not the menu
// editing.
bool isMenuEditingRole(const std::optional<QString>& role) {
    return role && (*role == QLatin1String("manager") || *role == QLatin1String("admin"));
}

QString callServiceLabel(const AppLocale& locale) {
    const QString& lang = locale.languageCode;
    if (lang == QLatin1String("zh"))
        return QStringLiteral("呼叫服务");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("店員呼出");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("직원 호출");
    return QStringLiteral("Call Staff");
}

QString linkedTableBannerText(const AppLocale& locale, const QString& table,
                              const QString& master) {
    const QString& lang = locale.languageCode;
    // Must come before the plain "zh" test, which would match Traditional Chinese as well and give
    // it the simplified wording.
    if (locale.isTraditionalChinese())
        return QStringLiteral("🔗 當前桌位（") + table + QStringLiteral("號桌）已並入【") + master +
               QStringLiteral("號桌】團體訂單，點餐將合併結算");
    if (lang == QLatin1String("zh"))
        return QStringLiteral("🔗 当前桌位（") + table + QStringLiteral("号桌）已并入【") + master +
               QStringLiteral("号桌】团体订单，点餐将合并结算");
    if (lang == QLatin1String("ja"))
        return QStringLiteral("🔗 現在のお席（") + table + QStringLiteral("番席）は【") + master +
               QStringLiteral("番席】のグループ注文に連結されています");
    if (lang == QLatin1String("ko"))
        return QStringLiteral("🔗 현재 테이블(") + table + QStringLiteral("번)이【") + master +
               QStringLiteral("번】단체 주문에 연결되었습니다");
    return QStringLiteral("🔗 Table ") + table + QStringLiteral(" is linked to Table ") + master +
           QStringLiteral(" group order");
}

AppBarTitle appBarTitle(const AppBarTitleInputs& in, const AppLocalizations& l10n) {
    // The title takes the first source that applies: a manager's name, the bound table, the
    // guest's name, the guest's phone, then the general menu title. A manager without a name is
    // treated like anybody else.
    if (in.role == QLatin1String("manager") && in.operatorName && !in.operatorName->isEmpty())
        return {AppBarTitle::Kind::Text, *in.operatorName, false};
    if (in.kioskTableId && !in.kioskTableId->isEmpty()) {
        QString text = l10n.table() + QLatin1Char(' ') + *in.kioskTableId;
        // A table linked to another shows both: with "Table" as the localized word, table 5 under
        // master 3 reads "Table 5 (🔗 3)".
        if (in.isChildTable)
            text += QStringLiteral(" (🔗 ") + in.masterTableId + QLatin1Char(')');
        return {AppBarTitle::Kind::TableChip, text, in.isChildTable};
    }
    // The screen's own name takes precedence whenever it is present, even if empty; the service's
    // name is then not consulted and the phone comes next.
    const std::optional<QString> name = in.customerName ? in.customerName : in.serviceCustomerName;
    if (name && !name->isEmpty())
        return {AppBarTitle::Kind::Text, *name, false};
    const std::optional<QString> phone =
        in.customerPhone ? in.customerPhone : in.serviceCustomerPhone;
    if (phone && !phone->isEmpty())
        return {AppBarTitle::Kind::Text, *phone, false};
    return {AppBarTitle::Kind::Text, l10n.customerMenu(), false};
}

std::optional<QString> closedStoreBannerText(const std::optional<Json>& status,
                                             bool hasReservationTime, const AppLocalizations& l10n,
                                             const QString& languageCode, const DateTime& now) {
    // A chosen reservation time hides the banner, since the order is then not for now.
    if (!status || !status->is_object() || isTrue(*status, "isOpen") || hasReservationTime)
        return std::nullopt;
    // Looks for exactly this language code, with no fallback to English. The status's own note
    // wins; the one under "nextOpening" is read only if this is missing.
    std::optional<QString> note = mapText(*status, "note", languageCode);
    QString text = l10n.closedNow();

    const auto next = status->find("nextOpening");
    if (next != status->end() && next->is_object()) {
        if (!note)
            note = mapText(*next, "note", languageCode);
        QString timeText;
        QString dateText;
        std::optional<DateTime> utc;
        if (const auto it = next->find("utc"); it != next->end() && it->is_string())
            utc = DateTime::tryParse(it->get_ref<const std::string&>());
        // A readable "utc" is preferred because it can be converted and compared. If it is missing
        // or cannot be parsed, the ready-made "time" and "date" texts are used instead.
        if (utc) {
            QString zone = textOf(*status, "timezone");
            if (zone.isEmpty())
                zone = kDefaultZone;
            const DateTime opens = TimezoneHelper::utcToStoreLocal(*utc, zone);
            // Today is the store's day, not the device's. At 15:30 UTC it is already 00:30 of the
            // next day in Asia/Tokyo, so an opening at 02:00 UTC that follows, 11:00 there, reads
            // as today.
            const DateTime today = TimezoneHelper::utcToStoreLocal(now, zone);
            // Adds to the day number, so on the last day of a month this relies on DateTime::local
            // carrying 31 + 1 over into the next month.
            const DateTime tomorrow = DateTime::local(today.year(), today.month(), today.day() + 1);
            timeText = twoDigits(opens.hour()) + QLatin1Char(':') + twoDigits(opens.minute());
            dateText = twoDigits(opens.month()) + QLatin1Char('/') + twoDigits(opens.day());
            if (sameDay(opens, today))
                dateText = l10n.today() + QStringLiteral(" (") + dateText + QLatin1Char(')');
            else if (sameDay(opens, tomorrow))
                dateText = l10n.tomorrow() + QStringLiteral(" (") + dateText + QLatin1Char(')');
        } else {
            timeText = textOf(*next, "time");
            dateText = textOf(*next, "date");
            // Both dates are compared as plain text, so they must be written in the same form.
            // Otherwise a date of the form YYYY-05-04 loses its year and becomes 05/04, matching
            // the look of the branch above.
            if (dateText == textOf(*status, "storeDate"))
                dateText = l10n.today();
            else if (dateText.size() == 10 && dateText.at(4) == QLatin1Char('-'))
                dateText = dateText.mid(5).replace(QLatin1Char('-'), QLatin1Char('/'));
        }
        text += QStringLiteral(" (") + l10n.opensAt(timeText, dateText) + QLatin1Char(')');
    }
    if (note)
        text += QStringLiteral(" (") + *note + QLatin1Char(')');
    return text;
}

std::optional<QString> historyTable(const std::optional<QString>& screenTable,
                                    const std::optional<QString>& serviceKioskTable,
                                    const std::optional<QString>& serviceTable) {
    // Takes the first id that is present and not empty, from the screen's own table to the
    // service's; the loop runs over pointers, so the candidates are not copied.
    for (const auto* table : {&screenTable, &serviceKioskTable, &serviceTable}) {
        if (*table && !(*table)->isEmpty())
            return *table;
    }
    return std::nullopt;
}

// Each order runs through the filters in turn: finished status, age, distance of the reservation,
// terminal, and finally table or reservation. What passes them all is counted.
int historyBadgeCount(const QList<Order>& orders, const std::optional<HistoryTableGroup>& group,
                      bool hasReservationTime, const DateTime& now,
                      const std::optional<QString>& ownTerminal) {
    const DateTime oldest = now.subtract(Duration::hours(8));
    const DateTime latestReservation = now.add(Duration::hours(12));
    // A group whose table is blank counts as no group, and the terminal and reservation rules
    // apply instead.
    const bool byTable = group && !group->table.trimmed().isEmpty();
    const QString table = byTable ? group->table.trimmed().toLower() : QString();
    const QString master = byTable ? group->master.toLower() : QString();
    QStringList children;
    if (byTable) {
        for (const QString& child : group->children)
            children.append(child.toLower());
    }
    int count = 0;
    for (const Order& order : orders) {
        if (order.status == OrderStatus::completed || order.status == OrderStatus::expired ||
            order.status == OrderStatus::cancelled)
            continue;
        const bool placedHere = ownTerminal && !ownTerminal->isEmpty() &&
                                order.customerId == ownTerminal;
        // A visit still ahead that was ordered from this terminal is exempt from both time limits:
        // placed two days ago for a time 20 hours from now, it still counts, while the same order
        // from another terminal does not.
        const bool ownVisitAhead =
            placedHere && order.reservationTime && order.reservationTime->isAfter(now);
        const std::optional<DateTime> reference = order.lastKnownTime();
        // An order without a known time is not dropped for its age, and one exactly 8 hours old
        // still counts.
        if (!ownVisitAhead && reference && reference->isBefore(oldest))
            continue;
        if (!ownVisitAhead && order.reservationTime &&
            order.reservationTime->isAfter(latestReservation))
            continue;
        // Without a table, the badge is limited to this terminal's orders. An absent terminal id
        // lifts that limit, while an empty one matches no order and gives 0. With a table, orders
        // from other terminals count too.
        if (!byTable && ownTerminal && !placedHere)
            continue;
        if (byTable) {
            const QString id = order.tableId.trimmed().toLower();
            // Linked tables share one history: for table 5 under master 3, orders of 5, of 3 and
            // of the listed children count.
            if (id != table && id != master && !children.contains(id))
                continue;
        } else if (hasReservationTime) {
            // Either sign is enough for a reservation: a table id starting with "R" or a
            // reservation time on the order.
            if (!order.tableId.startsWith(QLatin1Char('R')) && !order.reservationTime)
                continue;
        }
        ++count;
    }
    return count;
}

QString localizedNote(const Json& value, const AppLocale& locale) {
    if (!value.is_object())
        return {};
    auto entry = [&value](const char* key) -> QString {
        const auto it = value.find(key);
        // Trimming makes a blank entry look missing, so the language fallback moves on instead of
        // showing spaces.
        return it == value.end() ? QString() : jsonText(*it).trimmed();
    };
    QString text;
    if (locale.isTraditionalChinese()) {
        text = entry("zh-Hant");
        if (text.isEmpty())
            text = entry("zh");
    } else {
        // The temporary string behind c_str() lives until the end of this statement, and `entry`
        // does not keep the pointer.
        text = entry(locale.languageCode.toStdString().c_str());
    }
    if (text.isEmpty())
        text = entry("en");
    return text;
}

// The two notes are looked up independently, so a category without a note still gets the global
// one. Whatever is missing or not an object leaves its text empty.
CategoryNotesTexts categoryNotesFor(const std::optional<Json>& categoryNotes,
                                    const QString& category, const AppLocale& locale) {
    CategoryNotesTexts texts;
    if (!categoryNotes || !categoryNotes->is_object())
        return texts;
    if (const auto categories = categoryNotes->find("categories");
        categories != categoryNotes->end() && categories->is_object()) {
        if (const auto it = categories->find(category.toStdString()); it != categories->end())
            texts.category = localizedNote(*it, locale);
    }
    if (const auto global = categoryNotes->find("global"); global != categoryNotes->end())
        texts.global = localizedNote(*global, locale);
    return texts;
}

} // namespace talvorin
