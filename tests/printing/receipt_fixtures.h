#pragma once

// A small menu in five languages and the orders the receipt tests print.

#include "models/order.h"
#include "widgets/receipt_widget_content.h"

#include <QString>

#include <ostream>

namespace talvorin::test {

inline LanguageMap names(const QString& en, const QString& ja, const QString& zh,
                         const QString& zhHant, const QString& ko) {
    return LanguageMap{{"en", en}, {"ja", ja}, {"zh", zh}, {"zh-Hant", zhHant}, {"ko", ko}};
}

inline MenuItem dish(const QString& id, double price, LanguageMap n,
                     const QString& category = QStringLiteral("MainDishes")) {
    MenuItem m;
    m.id = id;
    m.price = price;
    m.names = std::move(n);
    m.category = category;
    return m;
}

inline MenuItem gyoza() {
    return dish("12", 480, names("Gyoza", "餃子", "煎饺", "煎餃", "군만두"), "Appetizers");
}
inline MenuItem edamame() {
    return dish("9", 300, names("Edamame", "枝豆", "毛豆", "毛豆", "에다마메"), "Appetizers");
}
inline MenuItem karaage() {
    return dish("10", 600, names("Karaage", "唐揚げ", "日式炸鸡", "日式炸雞", "가라아게"));
}
/// A ramen with a discount price and two option groups.
inline MenuItem ramen() {
    MenuItem m = dish(
        "101", 980, names("Tonkotsu Ramen", "豚骨ラーメン", "豚骨拉面", "豚骨拉麵", "돈코츠 라멘"));
    m.discountPrice = 880;
    MenuOption size{"size",
                    names("Size", "サイズ", "份量", "份量", "사이즈"),
                    {{"regular", names("Regular", "普通", "普通", "普通", "보통"), std::nullopt},
                     {"large", names("Large", "大盛り", "大份", "大份", "곱빼기"), 150.0}}};
    MenuOption spice{"spice",
                     names("Spice", "辛さ", "辣度", "辣度", "맵기"),
                     {{"mild", names("Mild", "控えめ", "微辣", "微辣", "순한맛"), std::nullopt},
                      {"hot", names("Hot", "辛口", "特辣", "特辣", "매운맛"), std::nullopt}}};
    m.options = QList<MenuOption>{size, spice};
    return m;
}
inline MenuItem beer() {
    return dish("301", 550, names("Draft Beer", "生ビール", "生啤酒", "生啤酒", "생맥주"),
                "AlcoholicBeverages");
}
inline MenuItem buffetPlan() {
    return dish("800", 2980,
                names("All-you-can-eat 90 min", "食べ放題 90分", "自助餐 90分钟", "自助餐 90分鐘",
                      "무한리필 90분"),
                "Buffet");
}
inline MenuItem serviceFee() {
    return dish("adj_fee", 300, names("Service fee", "サービス料", "服务费", "服務費", "서비스료"),
                "Fee");
}
inline MenuItem discount() {
    return dish("adj_disc", -500, names("Discount", "割引", "优惠", "優惠", "할인"), "Discount");
}

inline OrderItem line(const MenuItem& item, TextMap options = {}, bool takeaway = false) {
    static int serial = 0;
    OrderItem l;
    l.id = QStringLiteral("line-%1").arg(++serial);
    l.menuItem = item;
    if (!options.isEmpty())
        l.selectedOptions = std::move(options);
    l.isTakeaway = takeaway;
    return l;
}

inline DateTime orderTime() {
    return DateTime::local(2025, 3, 1, 18, 30);
}

/// A dine-in bill with discounts, options, a takeaway line, drinks, a fee,
/// a discount and a note.
inline Order dineInOrder() {
    Order o;
    o.id = "1024";
    o.tableId = "5";
    o.customerName = QStringLiteral("Tanaka");
    o.phoneNumber = QStringLiteral("090-1234-5678");
    o.needSeats = 3;
    o.createdAt = orderTime();
    o.message = QStringLiteral("Less salt please | 不要辣");
    const TextMap largeHot{{"size", "large"}, {"spice", "hot"}};
    o.items = {line(ramen(), largeHot),
               line(gyoza(), {}, true),
               line(ramen(), largeHot),
               line(ramen(), {{"size", "regular"}}),
               line(edamame()),
               line(karaage()),
               line(beer()),
               line(beer()),
               line(serviceFee()),
               line(discount())};
    o.total = o.recalculateTotal({});
    return o;
}

/// A delivery-platform order at a numbered takeaway slot: the platform id
/// and the cutlery wish come from the metadata, the message repeats them.
inline Order platformTakeawayOrder() {
    Order o;
    o.id = "2051";
    o.tableId = "takeaway1";
    o.customerName = QStringLiteral("Suzuki");
    o.createdAt = orderTime();
    o.metadata = QStringLiteral(R"({"needCutlery":false,"platformOrderId":"UB-77812"})");
    o.message = QStringLiteral(
        "Platform Order ID: UB-77812 | Tableware / Cutlery: No Cutlery | Ring the bell");
    o.items = {line(gyoza()), line(gyoza()), line(ramen(), {{"size", "large"}}), line(beer())};
    o.total = o.recalculateTotal({});
    return o;
}

inline OrderItem withStatus(OrderItem l, OrderStatus status) {
    l.status = status;
    return l;
}

/// A dine-in order after changes of mind: one of two gyoza cancelled, the
/// edamame expired, a beer cancelled. The store's total counts what stands
/// (480 + 600).
inline Order orderWithCancellations() {
    Order o;
    o.id = "1031";
    o.tableId = "7";
    o.createdAt = orderTime();
    o.items = {line(gyoza()), withStatus(line(gyoza()), OrderStatus::cancelled),
               withStatus(line(karaage()), OrderStatus::preparing),
               withStatus(line(edamame()), OrderStatus::expired),
               withStatus(line(beer()), OrderStatus::cancelled)};
    o.total = 1080;
    return o;
}

inline QStringList buffetIncluded() {
    return {"12", "9"};
}

/// A buffet bill: the plan for two, included dishes (free), a dish and a
/// drink that are charged. The stored total is the one before the buffet
/// rule, so the bill has to work the total out again.
inline Order buffetOrder() {
    Order o;
    o.id = "3077";
    o.tableId = "3";
    o.needSeats = 2;
    o.createdAt = orderTime();
    o.items = {line(buffetPlan()), line(buffetPlan()), line(gyoza()),   line(gyoza()),
               line(gyoza()),      line(edamame()),    line(karaage()), line(beer())};
    o.total = o.recalculateTotal({});
    return o;
}

/// The dine-in order reduced to its kitchen lines, as automatic kitchen
/// printing hands it over.
inline Order kitchenLinesOf(const Order& order) {
    QList<OrderItem> kitchen;
    for (const auto& l : order.items)
        if (l.isKitchenItem())
            kitchen.append(l);
    return order.copyWith(kitchen);
}

inline ReceiptRequest bill(Order order, const QString& lang, const QString& script = {}) {
    ReceiptRequest r;
    r.order = std::move(order);
    r.operatorName = QStringLiteral("Sato");
    r.overrideLang = lang;
    if (!script.isEmpty())
        r.overrideScript = script;
    return r;
}

inline ReceiptRequest kitchenTicket(Order order, const QString& lang, const QString& script = {}) {
    ReceiptRequest r = bill(std::move(order), lang, script);
    r.isKitchen = true;
    return r;
}

} // namespace talvorin::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
