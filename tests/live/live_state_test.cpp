// The live store state without a server: each incoming event fed straight
// into its handler (menu, store status, service calls, orders, dish times),
// what it changes, when it notifies and what it logs; and the commands'
// answers while no connection is up.
#include "app_scope.h"
#include "live_service.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace talvorin {
namespace {

using namespace live;

// Nothing listens there: the socket exists but never connects.
const QString kRefusingServer = QStringLiteral("http://127.0.0.1:1");

// Every test gets a new service with no menu, status, calls or orders. Events go in through
// deliverEvent, so a test needs connect() only when it depends on the base URL or on the socket
// client itself.
class LiveStateTest : public test::TempDirTest {
protected:
    // The order matters: the base class comes first because path() points into its temporary
    // directory, and the server address is stored before the scope and the service are built on
    // the preferences.
    void SetUp() override {
        TempDirTest::SetUp();
        prefs = std::make_unique<PreferenceStore>(path(QStringLiteral("prefs.json")));
        prefs->setString(QStringLiteral("custom_server_url"), kRefusingServer);
        scope = std::make_unique<AppScope>(plugins.registry, *prefs);
        service = std::make_unique<LiveService>(*scope);
        recorder = std::make_unique<Recorder>(*service);
    }
    /// Feeds one event and returns how many notifications it caused.
    int feed(const char* event, const Json& payload) {
        // Counting the difference leaves out notifications from earlier steps of the same test.
        // Only those raised inside deliverEvent are counted; anything still queued when it returns
        // is not.
        const int before = recorder->notifications;
        service->deliverEvent(event, payload);
        return recorder->notifications - before;
    }
    /// Lets queued stream elements and callbacks arrive.
    static void settle() { QCoreApplication::processEvents(); }

    // Each member is built from the ones above it. C++ destroys members in reverse order, so the
    // recorder goes before the service it listens to, and the service before its scope and
    // preferences. Keep this order when adding a member.
    test::FakePlugins plugins;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<LiveService> service;
    std::unique_ptr<Recorder> recorder;
};

// Keeps the list's order, so a comparison with the result checks the sorting as well as which
// dishes are there.
QStringList menuIds(const QList<MenuItem>& menu) {
    QStringList ids;
    for (const MenuItem& m : menu)
        ids.append(m.id);
    return ids;
}

// ---- menu ------------------------------------------------------------------------------

TEST_F(LiveStateTest, MenuIsSortedByIdForStaffAndKeptInOrderForGuests) {
    // The ids are chosen to tell sort rules apart. A plain text sort would put "10" and "100"
    // before "8"; by value they follow "9". Among the texts, "A1" and "B" come before "a" because
    // capitals sort before small letters.
    const Json menu = Json::array(
        {dish("10"), dish("B"), dish("9"), dish("100"), dish("a"), dish("A1"), dish("8")});
    EXPECT_EQ(feed("menu_data", menu), 1);
    EXPECT_EQ(menuIds(service->menu()), QStringList({"8", "9", "10", "100", "A1", "B", "a"}))
        << "no role counts as staff: numbers by value first, then texts";

    // The role is read when a menu arrives, so the same payload has to be fed again after joining
    // to see the guests' order.
    service->joinRole(QStringLiteral("customer"));
    feed("menu_data", menu);
    EXPECT_EQ(menuIds(service->menu()), QStringList({"10", "B", "9", "100", "a", "A1", "8"}));

    // The list still has the order of the guests' delivery, which starts with "10". A re-sort on
    // joining would have put "8" first.
    service->joinRole(QStringLiteral("kitchen"));
    EXPECT_EQ(menuIds(service->menu()).first(), "10") << "a role change does not re-sort";
}

// The three cases are a path, a full address and no picture. The empty one must stay empty: with
// the base URL put in front, a dish without a picture would seem to have one.
TEST_F(LiveStateTest, RelativePictureUrlsLeadWithTheBaseUrl) {
    service->connect(); // resolves the base URL
    Json relative = dish("1"), absolute = dish("2"), none = dish("3");
    relative["imageUrl"] = "/menu/dish_1.png";
    absolute["imageUrl"] = "https://cdn.example/dish_2.png";
    none["imageUrl"] = "";
    feed("menu_data", Json::array({relative, absolute, none}));
    // An assertion rather than an expectation, because the lines below index into the list.
    ASSERT_EQ(service->menu().size(), 3);
    EXPECT_EQ(service->menu()[0].imageUrl, kRefusingServer + "/menu/dish_1.png");
    EXPECT_EQ(service->menu()[1].imageUrl, "https://cdn.example/dish_2.png");
    EXPECT_EQ(service->menu()[2].imageUrl, "");
}

TEST_F(LiveStateTest, UnreadableDishesAreSkippedAndAPayloadThatIsNoListChangesNothing) {
    test::LogCapture log;
    // A price that is text makes the dish unreadable, and 42 is not even an object. Both are
    // dropped one by one while dishes "1" and "3" are kept, and the whole delivery is still a
    // single notification.
    Json badPrice = dish("2");
    badPrice["price"] = "free";
    EXPECT_EQ(feed("menu_data", Json::array({dish("1"), badPrice, 42, dish("3")})), 1);
    EXPECT_EQ(menuIds(service->menu()), QStringList({"1", "3"}));
    // The number in the log is the zero-based position in the payload, not in the resulting menu:
    // the bad price is at 1 and the 42 at 2.
    EXPECT_TRUE(log.contains("Error parsing menu_data: item 1 skipped: price"));
    EXPECT_TRUE(log.contains("Error parsing menu_data: item 2 skipped: "));

    log.clear();
    // A list wrapped in an object is not unpacked. Unlike a list with bad elements, it is refused
    // as a whole, so the earlier menu stays and nobody is notified.
    EXPECT_EQ(feed("menu_data", Json{{"items", Json::array()}}), 0);
    EXPECT_EQ(menuIds(service->menu()), QStringList({"1", "3"}));
    EXPECT_EQ(log.count("Error parsing menu_data: the payload must be a list"), 1);
}

// ---- store status --------------------------------------------------------------------------

TEST_F(LiveStateTest, StoreStatusReplacesTheWholeObjectAndOnlyAGivenListReplacesDiscounts) {
    test::LogCapture log;
    const Json discounts = Json::array({Json{{"id", "d1"}}});
    EXPECT_EQ(feed("global_discounts_data", discounts), 1);
    EXPECT_EQ(feed("store_status", Json{{"name", "Kaede"}, {"isOpen", true}}), 1);
    EXPECT_EQ(service->globalDiscounts(), discounts) << "a status without discounts keeps them";
    // Leaves out "isOpen", which the status before it had; the check below would still find it if
    // the two objects were merged.
    feed("store_status", Json{{"name", "Kaede"}, {"globalDiscounts", nullptr}});
    EXPECT_EQ(service->globalDiscounts(), discounts) << "null counts as missing";
    EXPECT_FALSE(service->storeStatus()->contains("isOpen")) << "replaced, never merged";

    const Json fresh = Json::array({Json{{"id", "d2"}}});
    feed("store_status", Json{{"globalDiscounts", fresh}});
    EXPECT_EQ(service->globalDiscounts(), fresh);

    // A discount value of the wrong kind: the status is taken, the discounts
    // and the listeners are not.
    EXPECT_EQ(feed("store_status", Json{{"name", "New"}, {"globalDiscounts", "none"}}), 0);
    // After such a payload the two getters reflect different deliveries: the status is already
    // "New" while the discounts are still the "d2" list.
    EXPECT_EQ((*service->storeStatus())["name"], "New");
    EXPECT_EQ(service->globalDiscounts(), fresh);
    EXPECT_TRUE(log.contains("Error parsing store_status: \"globalDiscounts\" must be a list"));

    // Here the payload itself is of the wrong kind, so the status is kept as well, unlike the case
    // above where only one value inside it was bad.
    EXPECT_EQ(feed("store_status", Json::array()), 0);
    EXPECT_EQ((*service->storeStatus())["name"], "New");
    EXPECT_EQ(feed("global_discounts_data", Json::object()), 0);
    EXPECT_EQ(service->globalDiscounts(), fresh);
    EXPECT_TRUE(log.contains("Error parsing global_discounts_data: "));
}

TEST_F(LiveStateTest, StoreStatusReadersTreatValuesOfTheWrongKindAsMissing) {
    // Before the first status, the id list and the notifications read as empty lists, while the
    // buffet settings read as no value at all.
    EXPECT_TRUE(service->buffetItemIds().isEmpty()) << "no status yet";
    EXPECT_FALSE(service->buffetConfig());
    EXPECT_EQ(service->notifications(), Json::array());

    // The ids mix a whole number, a text and a fraction. All are handed out as text, so 800
    // becomes "800" and 3.5 becomes "3.5" instead of being dropped.
    const Json buffet = Json{{"enabled", true}, {"itemIds", Json::array({800, "801", 3.5})}};
    const Json notes = Json{{"global", Json{{"en", "Cash only"}}}};
    const Json platforms = Json{{"uber", Json::object()}};
    const Json notices = Json::array({Json{{"id", "n1"}}});
    feed("store_status", Json{{"buffet", buffet},
                              {"categoryNotes", notes},
                              {"deliveryPlatforms", platforms},
                              {"notifications", notices}});
    EXPECT_EQ(service->buffetItemIds(), QStringList({"800", "801", "3.5"}));
    EXPECT_EQ(service->buffetConfig(), buffet);
    EXPECT_EQ(service->categoryNotes(), notes);
    EXPECT_EQ(service->deliveryPlatformsConfig(), platforms);
    EXPECT_EQ(service->notifications(), notices);

    // Each value has a kind its reader does not accept: a list for the buffet, text for the notes,
    // a number for the platforms and an object for the notifications. The first three then read as
    // no value and the last as an empty list, and nothing remains from the good status before.
    feed("store_status", Json{{"buffet", Json::array({800})},
                              {"categoryNotes", "none"},
                              {"deliveryPlatforms", 3},
                              {"notifications", Json::object()}});
    EXPECT_TRUE(service->buffetItemIds().isEmpty());
    EXPECT_FALSE(service->buffetConfig());
    EXPECT_FALSE(service->categoryNotes());
    EXPECT_FALSE(service->deliveryPlatformsConfig());
    EXPECT_EQ(service->notifications(), Json::array());

    // Only the inner value is wrong here, so the buffet settings are still available. The text
    // "800" is not taken as a list of one id.
    feed("store_status", Json{{"buffet", Json{{"itemIds", "800"}}}});
    EXPECT_TRUE(service->buffetItemIds().isEmpty());
    EXPECT_TRUE(service->buffetConfig());
}

// ---- service calls ---------------------------------------------------------------------------

QStringList callIds(const QList<ServiceCall>& calls) {
    QStringList ids;
    for (const ServiceCall& c : calls)
        ids.append(c.id);
    return ids;
}

TEST_F(LiveStateTest, ServiceCallsEnterFirstAndReplaceOneWithTheSameId) {
    test::LogCapture log;
    EXPECT_EQ(feed("active_service_calls",
                   Json::array({Json{{"id", "c1"}, {"tableId", "2"}}, Json{{"id", "c2"}}})),
              1);
    EXPECT_EQ(callIds(service->activeServiceCalls()), QStringList({"c1", "c2"}));

    // The list goes from [c1, c2] to [c3, c1, c2]. The next event names c2, which is taken from
    // its old place and put in front with its new table and reason, giving [c2, c3, c1].
    EXPECT_EQ(feed("service_call", Json{{"id", "c3"}, {"tableId", "5"}}), 1);
    EXPECT_EQ(feed("service_call", Json{{"id", "c2"}, {"tableId", "7"}, {"reason", "水"}}), 1);
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c2", "c3", "c1"}));
    EXPECT_EQ(service->serviceCalls()[0].tableId, "7");
    EXPECT_EQ(service->serviceCalls()[0].reason, "水");
    // Only calls that arrive one at a time are announced, in order of arrival. The two from the
    // full list are not, while c2 is announced when it comes in again although it was already
    // listed.
    EXPECT_EQ(service->announcedCalls, QStringList({"c3", "c2"}));

    EXPECT_EQ(feed("service_call_dismissed", Json{{"callId", "c3"}}), 1);
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c2", "c1"}));
    // Without a "callId" there is nothing to remove, so the list stays and the listeners are not
    // notified.
    EXPECT_EQ(feed("service_call_dismissed", Json::object()), 0);

    // A payload that is no list keeps the list.
    EXPECT_EQ(feed("active_service_calls", Json::object()), 0);
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c2", "c1"}));
    EXPECT_EQ(feed("service_call", "c11"), 0);
    EXPECT_TRUE(log.contains("Error parsing service_call: "));
    EXPECT_EQ(feed("service_call_dismissed", "c1"), 0);
    EXPECT_TRUE(log.contains("Error parsing service_call_dismissed: "));
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c2", "c1"}));
}

TEST_F(LiveStateTest, AnUnreadableServiceCallIsSkippedAndTheOthersComeIn) {
    // As in the order list: one bad element must not keep the staff's banner
    // on yesterday's calls.
    test::LogCapture log;
    // Seeds a call that the next list does not contain, so the result shows that a new list
    // replaces the old one and is not added to it.
    feed("active_service_calls", Json::array({Json{{"id", "old"}}}));
    EXPECT_EQ(feed("active_service_calls",
                   Json::array({Json{{"id", "c9"}}, "c10", Json{{"id", "c11"}, {"tableId", "4"}}})),
              1);
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c9", "c11"}));
    // The position is the one in the payload, where the bare text "c10" stands at 1. A call
    // without a table, such as c9, is still readable.
    EXPECT_TRUE(log.contains("Error parsing active_service_calls: call 1 skipped: "));
    // A list whose elements are all unreadable still counts as a delivery: it clears the calls and
    // notifies. A payload that is not a list does neither.
    EXPECT_EQ(feed("active_service_calls", Json::array({"x"})), 1);
    EXPECT_TRUE(service->serviceCalls().isEmpty()) << "a list of nothing readable is empty";
}

// The removal and its notification both happen inside the call. Nothing is awaited, so there is no
// settle() before the checks.
TEST_F(LiveStateTest, DismissingACallRemovesItAtOnceEvenWithoutASocket) {
    feed("active_service_calls", Json::array({Json{{"id", "c1"}}, Json{{"id", "c2"}}}));
    const int before = recorder->notifications;
    service->dismissServiceCall(QStringLiteral("c1"));
    EXPECT_EQ(callIds(service->serviceCalls()), QStringList({"c2"}));
    EXPECT_EQ(recorder->notifications, before + 1);
}

// ---- the order list --------------------------------------------------------------------------

TEST_F(LiveStateTest, InitialOrdersKeepEveryReadableOrder) {
    test::LogCapture log;
    // Dish "1" appears only in this first list. That lets the test show that the order itself is
    // replaced while the time recorded for its dish stays.
    feed("initial_orders", Json::array({order("old", {line("o", "1")})}));
    // Order B has one good and one bad line and is dropped whole, not kept with a line missing.
    // The bare text "C" is dropped too, and D after it still comes in.
    const Json payload = Json::array({order("A", {line("a", "5")}),
                                      order("B", {line("b", "6"), unreadableLine("x")}), "C",
                                      order("D", {line("d", "7")})});
    EXPECT_EQ(feed("initial_orders", payload), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"A", "D"}));
    // Both positions count from zero: order 1 is B, and items[1] is its second line. The path
    // names the exact field that could not be read.
    EXPECT_TRUE(
        log.contains("Error parsing initial_orders: order 1 skipped: items[1].menuItem.price"));
    EXPECT_TRUE(log.contains("Error parsing initial_orders: order 2 skipped: "));
    EXPECT_TRUE(service->getDishLatestOrderTime("7"));
    EXPECT_TRUE(service->getDishLatestOrderTime("1")) << "dish times are never cleared";
    // No value here means that no comparison with an earlier order took place. That differs from
    // an empty list, which a repeated order gets.
    EXPECT_FALSE(service->orders()[0].newItems);

    EXPECT_EQ(feed("initial_orders", Json::object()), 0);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"A", "D"}));
    EXPECT_TRUE(log.contains("Error parsing initial_orders: the payload must be a list"));
    // Stream elements arrive through the event loop. Without this step the streams would be empty
    // even if something had been sent, and the check would prove nothing.
    settle();
    EXPECT_TRUE(recorder->streams.isEmpty());
}

TEST_F(LiveStateTest, ReceivedOrdersMergeNotifyOnceAndFeedTheStreamsInOrder) {
    feed("initial_orders",
         Json::array({order("A", {line("a", "5"), line("b", "6")}), order("B", {line("x", "7")})}));
    // A is already known with lines a and b, so the comparison leaves only c as new.
    EXPECT_EQ(feed("order_received", order("A", {line("a", "5"), line("b", "6"), line("c", "8")})),
              1);
    EXPECT_EQ(lineIds(*service->orders()[0].newItems), QStringList({"c"}));
    // The same order again is not ignored: it still notifies and still reaches the stream, but its
    // list of new lines is now empty.
    EXPECT_EQ(feed("order_received", order("A", {line("a", "5"), line("b", "6"), line("c", "8")})),
              1);
    EXPECT_EQ(feed("order_confirmed", order("C", {line("z", "9")})), 1);
    EXPECT_EQ(feed("order_received", order("D", {line("y", "9")})), 1);
    // Orders not seen before go to the end here, in order of arrival. A status update for an
    // unknown order puts it first instead.
    EXPECT_EQ(orderIds(service->orders()), QStringList({"A", "B", "C", "D"}));
    // Lines with a known id are merged, not added again: three deliveries of A leave three lines.
    ASSERT_EQ(service->orders()[0].items.size(), 3);
    EXPECT_TRUE(service->getDishLatestOrderTime("8"));

    settle();
    // The repeated A ends in a bare plus sign because its list of new lines is empty, while the
    // unknown orders C and D have no plus sign at all. One confirmation feeds both streams, the
    // confirmed one first.
    EXPECT_EQ(recorder->streams, QStringList({"received:A+c", "received:A+", "confirmed:C",
                                              "received:C", "received:D"}));
    // The three are A with c, A repeated and D, so index 2 below is D. C came as a confirmation
    // and is not among them.
    ASSERT_EQ(service->announcedOrders.size(), 3u) << "a confirmation to the sender is silent";
    EXPECT_EQ(service->announcedOrders[0].newItems, QStringList({"c"}));
    EXPECT_FALSE(service->announcedOrders[0].isNew);
    EXPECT_TRUE(service->announcedOrders[2].isNew);
    EXPECT_FALSE(service->announcedOrders[2].newItems);
}

TEST_F(LiveStateTest, ReceivedOrdersOfTheWrongShapeChangeNothing) {
    test::LogCapture log;
    feed("initial_orders", Json::array({order("A", {line("a", "5")})}));
    EXPECT_EQ(feed("order_received", Json::array({order("B", {})})), 0);
    // The order is known, but one unreadable line refuses the whole payload, so A keeps its line
    // a.
    EXPECT_EQ(feed("order_confirmed", order("A", {unreadableLine("x")})), 0);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"A"}));
    EXPECT_EQ(lineIds(service->orders()[0].items), QStringList({"a"}));
    EXPECT_TRUE(log.contains("Error parsing order_received: the payload must be an object"));
    EXPECT_TRUE(log.contains("Error parsing order_confirmed: items[0].menuItem.price"));
    settle();
    EXPECT_TRUE(recorder->streams.isEmpty());
}

TEST_F(LiveStateTest, StatusUpdatesReplaceInsertOrMergeOneOrder) {
    test::LogCapture log;
    feed("initial_orders",
         Json::array({order("A", {line("a", "5")}), order("B", {line("b", "6")})}));

    // The order is paid and its only line is ready, which counts as finished, so it comes out as
    // completed.
    Json paidDone = order("N", {line("n", "7", "ready")});
    paidDone["isPaid"] = true;
    EXPECT_EQ(feed("order_status_updated", paidDone), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"N", "A", "B"})) << "unknown: first";
    EXPECT_EQ(service->orders()[0].status, OrderStatus::completed) << "finished lines";

    // The order may come bare, as above, or wrapped in "order". A known one is replaced where it
    // stands, so B stays at index 2.
    EXPECT_EQ(feed("order_status_updated",
                   Json{{"order", order("B", {line("b", "6", "preparing")}, "preparing")}}),
              1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"N", "A", "B"}));
    EXPECT_EQ(service->orders()[2].items[0].status, OrderStatus::preparing);

    // With no "items" the payload is a partial update: it is merged into the known order A, which
    // keeps its place and its lines.
    EXPECT_EQ(
        feed("order_status_updated", Json{{"order", Json{{"orderId", "A"}, {"isPaid", true}}}}), 1);
    EXPECT_TRUE(service->orders()[1].isPaid);
    EXPECT_EQ(feed("order_status_updated", Json{{"id", "Z"}, {"status", "ready"}}), 0)
        << "a partial update of an unknown order is ignored";
    EXPECT_EQ(feed("order_status_updated", Json{{"status", "ready"}}), 0) << "no id";
    EXPECT_EQ(feed("order_status_updated", "A"), 0);

    // A full update that names its order only as "orderId" stays that order.
    Json byOrderId = order("", {line("a", "5", "ready")}, "ready");
    // The id has to be missing altogether, not just empty, so that "orderId" is the only name the
    // order has.
    byOrderId.erase("id");
    byOrderId["orderId"] = "A";
    EXPECT_EQ(feed("order_status_updated", byOrderId), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"N", "A", "B"}));
    EXPECT_EQ(service->orders()[1].status, OrderStatus::ready);

    // The first payload has a line that cannot be read and the second has text in place of its
    // lines. Both are refused whole, so B keeps the preparing line from the wrapped update.
    EXPECT_EQ(feed("order_status_updated", order("B", {unreadableLine("x")})), 0);
    EXPECT_EQ(feed("order_status_updated", Json{{"id", "B"}, {"items", "x"}}), 0);
    EXPECT_EQ(service->orders()[2].items[0].status, OrderStatus::preparing);
    // Only those two payloads are logged. The unknown order, the missing id and the bare text are
    // passed over without such a line.
    EXPECT_EQ(log.count("Error parsing order_status_updated: "), 2);
    EXPECT_FALSE(service->orders()[2].newItems);
}

TEST_F(LiveStateTest, DeletionRemovesEveryOrderWithTheIdAndAnEmptyIdDoesNothing) {
    // The same id twice is deliberate: the order list does not merge duplicates on delivery, and
    // one deletion has to remove both.
    feed("initial_orders", Json::array({order("A", {}), order("B", {}), order("A", {})}));
    EXPECT_EQ(feed("order_deleted", Json{{"orderId", ""}}), 0);
    EXPECT_EQ(feed("order_deleted", Json::object()), 0);
    EXPECT_EQ(feed("order_deleted", Json::array({"A"})), 0);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"A", "B", "A"}));
    EXPECT_EQ(feed("order_deleted", Json{{"orderId", "A"}}), 1);
    EXPECT_EQ(orderIds(service->orders()), QStringList({"B"}));
    // An id that matches nothing still notifies, unlike an empty or missing one, so a notification
    // does not prove that an order was removed.
    EXPECT_EQ(feed("order_deleted", Json{{"orderId", "gone"}}), 1);
}

TEST_F(LiveStateTest, OrderErrorsReachTheStreamWithoutANotification) {
    test::LogCapture log;
    // Of the four payloads three reach the stream. A missing or null message is replaced by the
    // general text, while a number is refused with a log line and sends nothing.
    EXPECT_EQ(feed("order_error", Json{{"message", "Gyoza is sold out"}}), 0);
    EXPECT_EQ(feed("order_error", Json::object()), 0);
    EXPECT_EQ(feed("order_error", Json{{"message", nullptr}}), 0);
    EXPECT_EQ(feed("order_error", Json{{"message", 7}}), 0);
    settle();
    const QString fallback = QStringLiteral("error:An error occurred while placing your order.");
    EXPECT_EQ(recorder->streams, QStringList({"error:Gyoza is sold out", fallback, fallback}));
    EXPECT_TRUE(log.contains("Error parsing order_error: \"message\" must be text"));
}

TEST_F(LiveStateTest, DishTimesFromTheStoreOnlyMoveLater) {
    // A text without a zone is read as local time, one ending in "Z" as UTC.
    feed("dish_latest_order_times", Json{{"12", "2025-03-01T09:00:00.000"}});
    // The null and the unreadable text are passed over without losing the other entries, and the
    // whole map is one notification.
    const int notified = feed("dish_latest_order_times", Json{{"12", "2025-03-01T03:00:00Z"},
                                                              {"13", nullptr},
                                                              {"14", "yesterday"},
                                                              {"15", "2025-03-02T10:00:00Z"}});
    EXPECT_EQ(notified, 1);
    // Which time is later depends on the machine's zone. At UTC+9, 09:00 local is 00:00 UTC and
    // the new 03:00 UTC wins; at UTC+0 the stored 09:00 stays. Taking the larger one lets the test
    // hold in every zone.
    const DateTime later = DateTime::utc(2025, 3, 1, 3);
    const DateTime local = DateTime::local(2025, 3, 1, 9);
    EXPECT_EQ(service->getDishLatestOrderTime("12"), std::max(later, local));
    // Holds whichever of the two won, so a time that came in as UTC is kept in local form.
    EXPECT_FALSE(service->getDishLatestOrderTime("12")->isUtc());
    EXPECT_FALSE(service->getDishLatestOrderTime("13"));
    EXPECT_FALSE(service->getDishLatestOrderTime("14"));
    EXPECT_EQ(service->getDishLatestOrderTime("15"), DateTime::utc(2025, 3, 2, 10));
    EXPECT_EQ(feed("dish_latest_order_times", Json::array()), 0);
}

// ---- commands without a connection
// -----------------------------------------------------------------

TEST_F(LiveStateTest, StatusUpdatesWithoutAConnectionAnswerFalseLaterAndChangeNothing) {
    test::LogCapture log;
    feed("initial_orders", Json::array({order("A", {line("a", "5"), line("b", "6")})}));
    // A copy of the whole order, so that the comparison after each case catches a change in any
    // compared field, not just in the status.
    const Order before = service->orders()[0];

    // One row per command, with the answer it must give, the notifications it may raise and the
    // log line it must leave.
    struct Case {
        const char* name;
        std::function<void(SocketService::StatusCallback)> call;
        bool expected;
        int notifications;
        const char* line; // the debug line, if any
    };
    const std::vector<Case> cases = {
        {"unknown order",
         [&](auto done) { service->updateItemStatus("Z", "a", OrderStatus::ready, nullptr, done); },
         false, 0, nullptr},
        {"unknown line",
         [&](auto done) { service->updateItemStatus("A", "z", OrderStatus::ready, nullptr, done); },
         false, 0, nullptr},
        {"not connected",
         [&](auto done) { service->updateItemStatus("A", "a", OrderStatus::ready, nullptr, done); },
         false, 1, "updateItemStatus failed: Socket not connected"},
        {"empty batch",
         [&](auto done) {
             // With no lines to update there is nothing that could fail, so the answer is true
             // even without a connection.
             service->batchUpdateItemsStatus("A", {}, OrderStatus::ready, nullptr, done);
         },
         true, 0, nullptr},
        {"batch for an unknown order",
         [&](auto done) {
             service->batchUpdateItemsStatus("Z", {"a"}, OrderStatus::ready, nullptr, done);
         },
         false, 0, nullptr},
        {"batch not connected",
         [&](auto done) {
             // Two lines in one batch still make one notification and one log line, not one for
             // each line.
             service->batchUpdateItemsStatus("A", {"a", "b"}, OrderStatus::ready, nullptr, done);
         },
         false, 1, "batchUpdateItemsStatus failed: Socket not connected"},
    };
    for (const Case& c : cases) {
        log.clear();
        // Empty means not answered yet, which must stay distinct from an answer of false. The
        // first check below therefore tests whether there is an answer, and the later comparison
        // with the expected value also fails when none came.
        std::optional<bool> answer;
        const int notifiedBefore = recorder->notifications;
        // The callback writes to a local variable, so its queued answer has to be delivered by
        // settle() before this round of the loop ends.
        c.call([&](bool holds) { answer = holds; });
        EXPECT_FALSE(answer) << c.name << ": never answered inside the call";
        settle();
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_EQ(recorder->notifications - notifiedBefore, c.notifications) << c.name;
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1) << c.name;
        }
        EXPECT_EQ(service->orders()[0], before) << c.name;
    }
}

TEST_F(LiveStateTest, AnswersForAContextThatIsGoneAreDropped) {
    int calls = 0;
    {
        // Both requests would be answered through the event loop, as the neighbouring tests show.
        // The context is destroyed at the end of this block, before the loop runs, so neither
        // answer may arrive.
        QObject context;
        service->updateItemStatus("Z", "a", OrderStatus::ready, &context, [&](bool) { ++calls; });
        service->fetchRecentOrders("today", std::nullopt, "", std::nullopt, &context,
                                   [&](const SocketService::RecentOrders&) { ++calls; });
    }
    settle();
    EXPECT_EQ(calls, 0);
}

// ---- refused payloads ---------------------------------------------------------------------

TEST_F(LiveStateTest, ARefusedPayloadIsOneLogLineWithItsReasonAndNotifiesNobody) {
    // The reason travels from the reader to the dispatch's one line; no
    // handler adds a second line of its own or notifies.
    Json badLine =
        Json{{"id", "o1"}, {"items", Json::array({Json{{"menuItem", Json{{"id", "1"}}}}})}};
    // With "items" and a "status" this is a complete order, so it is read line by line and fails
    // on the same missing price as the confirmation.
    Json fullUpdate = badLine;
    fullUpdate["status"] = "ready";
    // Each row names the event, a payload it cannot take and the start of the expected log line.
    // Where the kind is wrong, the reason also names the kind that was found, and an object is
    // reported there as "a map".
    const struct {
        const char* event;
        Json payload;
        const char* line;
    } cases[] = {
        {"menu_data", Json::object(),
         "Error parsing menu_data: the payload must be a list (found a map)"},
        {"store_status", Json::array(),
         "Error parsing store_status: the payload must be an object (found a list)"},
        {"global_discounts_data", Json(3),
         "Error parsing global_discounts_data: the payload must be a list (found a whole number)"},
        {"service_call_dismissed", Json("c1"),
         "Error parsing service_call_dismissed: the payload must be an object (found text)"},
        {"initial_orders", Json::object(),
         "Error parsing initial_orders: the payload must be a list (found a map)"},
        {"order_received", Json::array(),
         "Error parsing order_received: the payload must be an object (found a list)"},
        {"order_confirmed", badLine, "Error parsing order_confirmed: items[0].menuItem.price"},
        {"order_status_updated", fullUpdate,
         "Error parsing order_status_updated: items[0].menuItem.price"},
        {"order_error", Json{{"message", 7}},
         "Error parsing order_error: \"message\" must be text (found a whole number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // A new capture for each row, so the count below sees only the lines of this one event.
        test::LogCapture log;
        EXPECT_EQ(feed(c.event, c.payload), 0);
        settle();
        // Stops the test if there is no line, because the next check takes the first one.
        ASSERT_EQ(log.count(QStringLiteral("Error parsing")), 1)
            << log.lines().join('\n').toStdString();
        // Compares only the beginning, since some rows give just the path of the bad field and the
        // reason goes on after it.
        EXPECT_TRUE(log.lines().first().startsWith(QString::fromUtf8(c.line)))
            << log.lines().first().toStdString();
    }
}

TEST_F(LiveStateTest, AListenerThatThrowsDoesNotEscapeTheEventDispatch) {
    // A fault in a listener must not unwind into the socket client and the
    // event loop; the event is logged as not taken and the next one works.
    QObject guard;
    // Makes the listener fail only on the first notification, so the second delivery can show that
    // the service still works.
    bool thrown = false;
    // The guard as context ends the connection with this test body. The service belongs to the
    // fixture and lives longer than the local flag that the listener uses.
    QObject::connect(service.get(), &SocketService::changed, &guard, [&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("listener fault");
        }
    });
    test::LogCapture log;
    EXPECT_NO_THROW(service->deliverEvent("global_discounts_data", Json::array()));
    EXPECT_TRUE(log.contains("Error parsing global_discounts_data: listener fault"));
    EXPECT_EQ(feed("global_discounts_data", Json::array()), 1);
}

TEST_F(LiveStateTest, RecentOrdersWithoutASocketAreAFailureNotAnEmptyAnswer) {
    std::optional<SocketService::RecentOrders> result;
    service->fetchRecentOrders("today", std::nullopt, "", std::nullopt, nullptr,
                               [&](const SocketService::RecentOrders& r) { result = r; });
    // As with the status commands, the answer never comes inside the call, so a caller can finish
    // its own setup first.
    EXPECT_FALSE(result);
    settle();
    ASSERT_TRUE(result);
    // The order list is empty both on failure and when there were no orders, so ok() is what tells
    // the two apart.
    EXPECT_FALSE(result->ok());
    EXPECT_TRUE(result->orders.isEmpty());
}

TEST_F(LiveStateTest, RequestsFollowTheirGuardsWhileTheConnectionIsDown) {
    // Without this call there would be no client and so no queue to look at. The server refuses
    // the connection, so the client exists but stays unconnected.
    service->connect();
    SocketIoClient* client = service->socketClient();
    ASSERT_TRUE(client);
    struct Case {
        const char* name;
        std::function<void()> send;
        int queued; // packets the client holds for the next connection
    };
    // The first two requests are dropped while the connection is down and queue nothing. Each of
    // the others leaves one packet for the next connection, even the dismissal of a call that is
    // not in the list.
    const std::vector<Case> cases = {
        {"request_menu (connected only)", [&] { service->requestMenu(); }, 0},
        {"fetch_dish_latest_order_times (connected only)",
         [&] { service->fetchDishLatestOrderTimes(); }, 0},
        {"fetch_global_discounts", [&] { service->fetchGlobalDiscounts(); }, 1},
        {"fetch_order_history", [&] { service->fetchOrderHistory(); }, 1},
        {"call_service", [&] { service->callService("3", "", "水"); }, 1},
        {"dismiss_service_call", [&] { service->dismissServiceCall("c1"); }, 1},
    };
    for (const Case& c : cases) {
        // The client is shared by all rows and its queue keeps growing, so each row is measured by
        // the difference it makes.
        const int before = client->queuedPackets();
        c.send();
        EXPECT_EQ(client->queuedPackets() - before, c.queued) << c.name;
    }
}

} // namespace
} // namespace talvorin
