// Who rings for which order or call, with which chime, and what is said.
#include "app_scope.h"
#include "commands_fixture.h"
#include "platform/preference_store.h"
#include "services/socket_service.h"
#include "support/fake_plugins.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using test::dish;

// Holds one service under test with everything it depends on. Members are destroyed in reverse
// order of declaration, so the service goes before the scope it was built on, and the scope before
// the store and the fake plugins it was given by reference. Keep that order when adding a member.
class AnnouncementRulesTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Each object is built from the one before it: the scope takes the store, the service
        // takes the scope.
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<SocketService>(*scope);
    }
    // Switches the shared service to a role and returns it, so a check can be chained. The role
    // stays in force until the next call, so a loop has to call this once per case.
    SocketService& as(const char* role) {
        service->joinRole(QString::fromLatin1(role));
        return *service;
    }

    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<SocketService> service;
};

// The menu id doubles as the line id. Lines start as pending, which is what makes them count as
// fresh work; the case with ready lines overrides this.
OrderItem lineOf(const QString& menuId, OrderStatus status = OrderStatus::pending) {
    OrderItem item;
    item.id = menuId;
    item.menuItem = dish(menuId, 100);
    item.status = status;
    return item;
}

// Takes the lines by value and moves them in, so a caller's list is untouched. Orders built here
// share the id "o", and only the table and the lines tell them apart.
Order orderAt(const QString& tableId, QList<OrderItem> lines) {
    Order order;
    order.id = QStringLiteral("o");
    order.tableId = tableId;
    order.items = std::move(lines);
    return order;
}

TEST_F(AnnouncementRulesTest, RoleRulesAndChimes) {
    using T = NotificationSoundType;
    // The two lines differ only in their menu id, so whatever separates food from drink follows
    // from 101 against 301.
    const OrderItem food = lineOf(QStringLiteral("101"));
    const OrderItem drink = lineOf(QStringLiteral("301"));
    const Order drinks = orderAt(QStringLiteral("5"), {drink});
    const Order mixed = orderAt(QStringLiteral("5"), {food, drink});
    // With no lines there is neither food nor drink to go by, so the role and the table id have to
    // decide.
    const Order seatsOnly = orderAt(QStringLiteral("R12"), {});
    struct Case {
        const char* name;
        const char* role;
        Order order;
        // Unset and empty mean different things here: a bare {} leaves the optional unset, while
        // QList<OrderItem>{} says that an update brought no new lines.
        std::optional<QList<OrderItem>> newItems;
        bool isNew;
        bool plays;
        // Read only when plays is true; the silent rows carry T::kitchen merely to fill the field.
        T chime;
    };
    // The chime follows both the content and the listener. Drinks alone ring the bar chime at the
    // cashier, but food plus drink rings the kitchen chime there, and the same mixed order still
    // rings the bar chime at the drink station.
    const Case cases[] = {
        {"drinks at the drink station", "drink", drinks, {}, true, true, T::bar},
        {"drinks at the kitchen", "kitchen", drinks, {}, true, false, T::kitchen},
        {"drinks at the cashier", "cashier", drinks, {}, true, true, T::bar},
        {"mixed at the kitchen", "kitchen", mixed, {}, true, true, T::kitchen},
        {"mixed at the drink station", "drink", mixed, {}, true, true, T::bar},
        {"mixed at the cashier", "cashier", mixed, {}, true, true, T::kitchen},
        {"seat-only reservation at the waiter", "server", seatsOnly, {}, true, true, T::bar},
        {"seat-only reservation at the kitchen", "kitchen", seatsOnly, {}, true, false, T::kitchen},
        {"update without new lines", "cashier", mixed, QList<OrderItem>{}, false, false, T::kitchen},
        {"new lines all ready", "cashier", mixed,
         QList<OrderItem>{lineOf(QStringLiteral("101"), OrderStatus::ready),
                          lineOf(QStringLiteral("102"), OrderStatus::ready)},
         false, false, T::kitchen},
        {"a customer terminal", "customer", mixed, {}, true, false, T::kitchen},
    };
    for (const Case& c : cases) {
        SocketService& s = as(c.role);
        EXPECT_EQ(s.shouldPlaySoundForOrder(c.order, c.newItems, c.isNew), c.plays) << c.name;
        // A silent case has no chime worth asserting, so the sound type is not asked for.
        if (c.plays) {
            EXPECT_EQ(s.getOrderSoundType(c.order, c.newItems, c.isNew), c.chime) << c.name;
        }
    }
}

TEST_F(AnnouncementRulesTest, SentencesInEveryLanguage) {
    const QList<OrderItem> lines = {lineOf(QStringLiteral("101"))};
    struct Case {
        AppLocale locale;
        Order order;
        bool isNew;
        QString expected;
    };
    // The table id picks the wording. " 5 " is trimmed to "Table 5", an empty id reads as takeaway
    // just like "takeaway2", and R3 or R12 turns into a reservation sentence without its number.
    // The locale rows also pin two fallbacks: zh with the region TW gives traditional characters,
    // and fr, which has no sentences of its own, gives the simplified Chinese ones.
    const Case cases[] = {
        {AppLocale::en(), orderAt(QStringLiteral("takeaway2"), lines), true, QStringLiteral("Takeaway, new order")},
        {AppLocale::en(), orderAt(QStringLiteral(" 5 "), lines), false, QStringLiteral("Table 5, additional items")},
        {AppLocale::ja(), orderAt(QStringLiteral("5"), lines), false, QStringLiteral("5番テーブル、追加注文です")},
        {AppLocale::ko(), orderAt(QStringLiteral("5"), lines), true, QStringLiteral("5번 테이블 새 주문입니다")},
        {AppLocale::zh(), orderAt(QStringLiteral("7"), lines), true, QStringLiteral("7号桌有新订单")},
        {AppLocale::zhHant(), orderAt(QStringLiteral("7"), lines), true, QStringLiteral("7号桌有新訂單")},
        {AppLocale(QStringLiteral("zh"), {}, QStringLiteral("TW")), orderAt(QStringLiteral("7"), lines), true,
         QStringLiteral("7号桌有新訂單")},
        {AppLocale::zhHant(), orderAt(QString(), lines), true, QStringLiteral("外帶有新訂單")},
        {AppLocale::en(), orderAt(QStringLiteral("R12"), {}), true, QStringLiteral("New table reservation")},
        {AppLocale::ja(), orderAt(QStringLiteral("R3"), lines), true, QStringLiteral("新規予約注文です")},
        {AppLocale::zh(), orderAt(QStringLiteral("R3"), lines), false, QStringLiteral("预约订单有加菜")},
        {AppLocale(QStringLiteral("fr")), orderAt(QStringLiteral("2"), lines), true, QStringLiteral("2号桌有新订单")},
    };
    for (const Case& c : cases) {
        // The locale is state on the service, so it is set again before each sentence is asked
        // for.
        service->setLocale(c.locale);
        EXPECT_EQ(service->getOrderAnnouncementText(c.order, c.isNew), c.expected) << c.expected.toStdString();
    }
}

TEST_F(AnnouncementRulesTest, ServiceCalls) {
    ServiceCall call;
    call.tableId = QStringLiteral("3");
    const std::pair<AppLocale, QString> sentences[] = {
        {AppLocale::en(), QStringLiteral("Table 3, service call")},
        {AppLocale::ja(), QStringLiteral("3番テーブル、お呼び出しです")},
        {AppLocale::ko(), QStringLiteral("3번 테이블 호출입니다")},
        {AppLocale::zh(), QStringLiteral("3号桌呼叫服务")},
        {AppLocale::zhHant(), QStringLiteral("3号桌呼叫服務")},
    };
    for (const auto& [locale, expected] : sentences) {
        service->setLocale(locale);
        EXPECT_EQ(service->getServiceCallAnnouncementText(call), expected);
    }
    // Has to run before the loop below, because as() joins a role on this same service.
    EXPECT_FALSE(service->shouldPlaySoundForServiceCall()); // no role yet
    const std::pair<const char*, bool> roles[] = {{"manager", true}, {"drink", true}, {"customer", false}};
    for (const auto& [role, plays] : roles)
        EXPECT_EQ(as(role).shouldPlaySoundForServiceCall(), plays) << role;
}

} // namespace
} // namespace talvorin
