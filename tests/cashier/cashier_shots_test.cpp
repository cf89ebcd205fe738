// Pictures of the cashier station for a person to look at: an evening's
// mix of orders in Japanese, English and Simplified Chinese, as a grid at
// 1280 x 720 and as a list at 800 pixels wide, the future board and the
// embedded strip. Each picture is checked for its size and for not being
// blank; what the cards say is checked by the other tests.
#include "cashier_screen_fixture.h"

#include "services/locale_provider.h"

namespace talvorin::test {
namespace {

// The pictures are all made from one set of orders, evening(), whose times are counted back or
// forward from this instant, the same one the fixture fixes the clock at. That keeps ages and due
// times equal from run to run. showEvening() feeds the orders and opens the station; each test
// then unfolds a card or changes tab or width and takes its picture. The assertions before a
// picture make sure that it shows the board and form its name promises.
const DateTime kNow = cashierNow();

// Both Chinese keys get the same text, so the simplified wording also stands in for "zh-Hant".
MenuItem named(const QString& id, double price, const QString& en, const QString& ja,
               const QString& zh, const QString& category = "Dishes") {
    MenuItem m = dish(id, price, category);
    m.names = LanguageMap{{"en", en}, {"ja", ja}, {"zh", zh}, {"zh-Hant", zh}};
    return m;
}

// Takes times as "how long ago": at(line, 25 min, 4 min) was ordered 25 minutes before kNow and
// finished 4 minutes before it. Without a second duration finishedAt is left as the line had it.
// The line is passed by value, so the caller's copy is not changed.
OrderItem at(OrderItem line, Duration ordered, std::optional<Duration> finished = std::nullopt) {
    line.createdAt = kNow.subtract(ordered);
    if (finished)
        line.finishedAt = kNow.subtract(*finished);
    return line;
}

// Six orders chosen to differ in what their cards have to show. Five belong on the live board;
// 3006 is due in two days, past the 12-hour limit, and is the only one on the future board. The
// tests below rely on that split and on the ids, so a new order here changes their expected
// counts.
QList<Order> evening() {
    const MenuItem gyoza = named("101", 680, "Gyoza", "餃子", "饺子");
    const MenuItem ramen = named("205", 980, "Soy ramen", "醤油ラーメン", "酱油拉面");
    MenuItem karaage = named("210", 780, "Fried chicken", "唐揚げ", "日式炸鸡");
    karaage.discountPrice = 680;
    const MenuItem beer = named("350", 600, "Draft beer", "生ビール", "生啤酒");
    const MenuItem edamame = named("120", 380, "Edamame", "枝豆", "毛豆");
    const MenuItem plan = named("800", 2980, "All-you-can-eat", "食べ放題コース", "自助套餐");

    Order dineIn = orderOf("3001", "3",
                           {at(lineOf("a1", ramen), Duration::minutes(25)),
                            at(lineOf("a2", gyoza, OrderStatus::ready), Duration::minutes(25),
                               Duration::minutes(4)),
                            at(lineOf("a3", beer, OrderStatus::preparing), Duration::minutes(25))},
                           kNow.subtract(Duration::minutes(25)));
    dineIn.customerName = "Tanaka";
    dineIn.languageCode = "ja";
    dineIn.message = "ネギ抜き";

    // Paid, with its lines finished two minutes ago. It stays on the live board because a takeaway
    // order waits to be archived by hand.
    Order pickUp = orderOf("3002", "takeaway2",
                           {at(lineOf("b1", karaage, OrderStatus::ready), Duration::minutes(30),
                               Duration::minutes(2)),
                            at(lineOf("b2", gyoza, OrderStatus::ready), Duration::minutes(30),
                               Duration::minutes(2))},
                           kNow.subtract(Duration::minutes(30)));
    pickUp.isPaid = true;
    pickUp.status = OrderStatus::ready;
    pickUp.metadata = R"({"needCutlery":true,"platformOrderId":"UE-4821"})";
    pickUp.items[0].isTakeaway = true;
    pickUp.items[1].isTakeaway = true;

    // Due in two hours, so inside the 12-hour limit and on the live board although it is a
    // reservation.
    Order reserved = orderOf("3003", "R1", {at(lineOf("c1", ramen), Duration::hours(3))},
                             kNow.subtract(Duration::hours(3)));
    reserved.reservationTime = kNow.add(Duration::hours(2));
    reserved.customerName = "Suzuki";
    reserved.phoneNumber = "090-1234-5678";
    reserved.needSeats = 4;

    // Not passed through at(), so this price adjustment of -500 keeps the times that lineOf()
    // gives it.
    OrderItem discount = lineOf("d4", adjustment("Birthday", -500));
    // Its gyoza and edamame have the ids 101 and 120, the same two that showEvening() feeds as the
    // buffet's items. The ids in both places have to stay in step.
    Order buffet = orderOf("3004", "5",
                           {at(lineOf("d1", plan), Duration::minutes(50)),
                            at(lineOf("d2", gyoza, OrderStatus::ready), Duration::minutes(40),
                               Duration::minutes(30)),
                            at(lineOf("d3", edamame), Duration::minutes(10)), discount},
                           kNow.subtract(Duration::minutes(50)));
    buffet.languageCode = "zh";

    // Its meal time passed 20 minutes ago, which gives the pictures an overdue card. The dishes
    // have no Korean name, though the order's language is "ko".
    Order late = orderOf("3005", "R2", {at(lineOf("e1", beer), Duration::hours(2))},
                         kNow.subtract(Duration::hours(2)));
    late.reservationTime = kNow.subtract(Duration::minutes(20));
    late.customerName = "Kim";
    late.languageCode = "ko";

    Order future = orderOf("3006", "R3", {at(lineOf("f1", plan), Duration::hours(1))},
                           kNow.subtract(Duration::hours(1)));
    future.reservationTime = kNow.add(Duration::days(2));
    future.customerName = "Sato";
    future.needSeats = 6;
    return {dineIn, pickUp, reserved, buffet, late, future};
}

class CashierShotsTest : public CashierScreenTest {
protected:
    // Everything is set before open(), so the station is built with its final language, width,
    // role and orders. It can be called again within a test: the orders are fed as a fresh initial
    // list and a new screen is opened.
    void showEvening(const AppLocale& locale, QSize size) {
        scope->locale().setLocale(locale);
        frame->resize(size);
        socket->joinRole("cashier");
        feed("store_status", Json{{"buffet", {{"itemIds", Json::array({"101", "120"})}}}});
        setOrders(evening());
        open();
    }
};

TEST_F(CashierShotsTest, TheLiveBoardInThreeLanguagesAsAGridAndAsAList) {
    const struct {
        AppLocale locale;
        const char* name;
    } languages[] = {{AppLocale::ja(), "ja"}, {AppLocale::en(), "en"}, {AppLocale::zh(), "zh"}};
    for (const auto& language : languages) {
        // Adds the language to the message of any check that fails in this round, as the three
        // rounds run the same lines.
        SCOPED_TRACE(language.name);
        showEvening(language.locale, {1280, 720});
        ASSERT_TRUE(liveBoard()->isGrid());
        ASSERT_EQ(liveBoard()->shownOrderIds().size(), 5);
        click(card("3004")->findChild<QWidget*>("cashier_card_title"));
        ASSERT_TRUE(card("3004")->isExpanded());
        shoot(QStringLiteral("station_%1_1280").arg(QString::fromUtf8(language.name)));

        // The same screen is narrowed, not opened again, so the board changes from grid to list.
        // List cards keep their own open state, so the tile spread above does not help here and
        // order 3001 is opened by its header.
        frame->resize(800, 720);
        settle();
        ASSERT_FALSE(liveBoard()->isGrid());
        click(QStringLiteral("cashier_card_header_3001"));
        shoot(QStringLiteral("station_%1_800").arg(QString::fromUtf8(language.name)));
    }
}

TEST_F(CashierShotsTest, TheFutureBoardAndTheEmbeddedStrip) {
    showEvening(AppLocale::ja(), {1280, 720});
    click("cashier_tab_future");
    ASSERT_EQ(screen->futureBoard()->shownOrderIds(), QStringList{"3006"});
    shoot("station_ja_future");

    // Opens a second station, embedded this time, over the same scope, so the locale and the fed
    // orders still apply and need no second feeding.
    open(true);
    shoot("station_embedded_ja");
}

} // namespace
} // namespace talvorin::test
