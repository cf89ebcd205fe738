// libFuzzer target: arbitrary bytes, parsed as JSON when they are JSON, fed
// to the order and menu readers, writers and rules. Checks, beyond the
// sanitizers, that whatever a reader accepts is written in a form that reads
// back to the same JSON (writing is a fixed point after one round).
//
// Built only by fuzz/CMakeLists.txt with clang (scripts/fuzz.sh).
#include "models/buffet.h"
#include "models/line_pricing.h"
#include "models/menu_item.h"
#include "models/money.h"
#include "models/order.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace talvorin;
using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "record_readers_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// toJson ∘ fromJson must be idempotent after one round, and the written form
// must always be readable.
template <typename Record> void checkRoundTrip(const Record& record) {
    const Json first = record.toJson();
    const std::string firstText = first.dump(-1, ' ', false, Json::error_handler_t::replace);
    const Json reparsed = Json::parse(firstText, nullptr, false);
    if (reparsed.is_discarded())
        fail("written JSON does not parse", firstText);
    auto again = Record::fromJson(reparsed);
    if (!again.ok())
        fail("written JSON is refused by its own reader",
             again.error().toStdString() + "\n" + firstText);
    const std::string secondText =
        again->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    if (secondText != firstText)
        fail("round trip changed the record", firstText + "\n---\n" + secondText);
}

void exerciseMenuItem(const MenuItem& m) {
    const AppLocale locales[] = {AppLocale::en(), AppLocale::zh(), AppLocale::zhHant(),
                                 AppLocale::ja(), AppLocale::ko()};
    for (const auto& l : locales) {
        (void)m.getName(l);
        (void)m.getDescription(l);
        (void)m.getPractice(l);
    }
    if (m.options) {
        for (const auto& o : *m.options) {
            (void)o.getName(AppLocale::ja());
            for (const auto& c : o.choices)
                (void)c.getName(AppLocale::zhHant());
        }
    }
    const DateTime at = DateTime::fromMillisecondsSinceEpoch(1740800000000LL);
    (void)m.isSoldOutAt(at);
    (void)m.isNewAt(at);
    (void)m.role();
    (void)money::yen(m.price);
    (void)money::signedYen(m.discountPrice.value_or(-m.price));
    (void)money::amountCompact(listUnitPrice(m, {}));
    (void)money::amountTruncated(m.price);
    const MenuItem restored =
        m.copyWith({.soldOutIndefinite = false, .soldOutUntil = FieldChange<DateTime>::clear()});
    if (restored.isSoldOutAt(at))
        fail("a restored item is still sold out", m.toJson().dump());
}

void exerciseOrder(const Order& o) {
    // Buffet ids from the order itself, so that included dishes occur.
    QStringList included;
    for (const auto& line : o.items)
        included.append(line.menuItem.id);
    for (const QStringList& ids : {QStringList{}, included}) {
        const double total = o.recalculateTotal(ids);
        (void)money::yen(total);
        (void)money::fixed(total, 2);
        const bool buffet = o.isBuffetOrder();
        for (const auto& line : o.items) {
            const double price = Order::calculateEffectiveItemPrice(line, ids, buffet);
            if (isBuffetPlanItemId(line.menuItem.id) &&
                price != chargedUnitPrice(line.menuItem, line.options()))
                fail("a buffet plan line was not charged", o.toJson().dump());
            (void)money::signedYen(price);
            exerciseMenuItem(line.menuItem);
        }
    }
    (void)o.isTakeaway();
    (void)o.effectiveStatus();
    (void)o.earliestItemTime();
    const DateTime now = DateTime::fromMillisecondsSinceEpoch(1740800000000LL);
    (void)o.isLockedAfterCompletion(now);
    (void)o.copyWith(o.items, OrderStatus::completed, o.total).toJson();
}

void feed(const Json& j) {
    if (auto order = Order::fromJson(j); order.ok()) {
        exerciseOrder(*order);
        checkRoundTrip(*order);
    }
    if (auto line = OrderItem::fromJson(j); line.ok()) {
        (void)line->isKitchenItem();
        checkRoundTrip(*line);
    }
    if (auto item = MenuItem::fromJson(j); item.ok()) {
        exerciseMenuItem(*item);
        checkRoundTrip(*item);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json j = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded())
        return 0;
    feed(j);
    // A list is also read element by element (an "initial_orders" payload or a menu).
    if (j.is_array()) {
        std::size_t n = 0;
        for (const Json& element : j) {
            if (++n > 64)
                break;
            feed(element);
        }
    }
    return 0;
}
