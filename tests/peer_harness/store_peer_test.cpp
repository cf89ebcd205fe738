// The store peer is a real Socket.IO server and the harness drives it: a
// bare Engine.IO 4 / Socket.IO 5 client talks to it over a WebSocket while
// the test steers and inspects it through StorePeer.

#include "raw_socket_io_client.h"
#include "support/store_peer.h"

#include <QDir>
#include <QHttpMultiPart>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace talvorin::test {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// ---- helpers -------------------------------------------------------------------

Json joinPayload(const std::string& role, const std::optional<std::string>& table = {}) {
    // Each call makes a new customerId, so two clients do not pass for the same customer. Without
    // a table the key is left out altogether rather than sent as null.
    Json p = {{"role", role},
              {"customerId", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
              {"password", nullptr}};
    if (table)
        p["tableId"] = *table;
    return p;
}

struct HttpResult {
    // Stays 0 when the request ended without an HTTP status, for example on a refused connection.
    int status = 0;
    QByteArray body;
    QString contentType;
};

HttpResult finish(QNetworkReply* reply) {
    // Runs the event loop for up to ten seconds, since the reply cannot progress without it. If
    // the time runs out, the result holds whatever has arrived, and the caller's status check
    // fails.
    StorePeer::spinUntil([reply] { return reply->isFinished(); }, 10s);
    HttpResult r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The caller hands over the reply. It is deleted later by the event loop, so the values must
    // be copied out first.
    reply->deleteLater();
    return r;
}

HttpResult httpGet(const QString& url) {
    // Kept between calls, because a reply belongs to its manager and must not outlive it.
    static QNetworkAccessManager nam;
    return finish(nam.get(QNetworkRequest(QUrl(url))));
}

HttpResult httpPostImage(const QString& url, const QByteArray& image, const QString& fileName) {
    static QNetworkAccessManager nam;
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"image\"; filename=\"%1\"").arg(fileName));
    // A neutral content type, so neither the type nor the file name has to match the bytes sent.
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setBody(image);
    multipart->append(part);
    QNetworkReply* reply = nam.post(QNetworkRequest(QUrl(url)), multipart);
    // The body parts must live until the upload is done. As a child of the reply, the multipart is
    // deleted along with it.
    multipart->setParent(reply);
    return finish(reply);
}

/** A drawn picture, not a flat fill: it has a fair number of distinct colours. */
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    // Sampling every seventh pixel is enough: a picture of 320 by 240 gives 46 columns by 35 rows,
    // 1610 samples.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// GoogleTest builds a new fixture for each test, so each test has its own peer and changes to the
// store do not carry over. Clients are locals of the test body and are gone before the peer is
// destroyed.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer.isRunning()) << peer.failure(); }

    /** A connected raw client; its peer-side id in *id. */
    std::unique_ptr<RawSocketIoClient> connectClient(std::string* id = nullptr) {
        auto client = std::make_unique<RawSocketIoClient>();
        EXPECT_TRUE(client->connectTo(peer.socketUrl())) << "no Socket.IO connect from the peer";
        if (id) {
            // The client knows just its Socket.IO sid, so the peer is asked for the id it files
            // that client under. EXPECT is used because this method returns a value; on failure
            // the id comes back empty.
            const auto known = peer.client(client->sid());
            EXPECT_TRUE(known.has_value()) << "the peer does not list sid " << client->sid();
            *id = known ? known->id : std::string();
        }
        return client;
    }

    /** Joins a role and waits for the last greeting event. */
    void join(RawSocketIoClient& client, const std::string& role,
              const std::optional<std::string>& table = {}) {
        // Remembers the current end of the list, so that a greeting from an earlier join cannot
        // satisfy the wait.
        const std::size_t from = client.received().size();
        client.emit("join_role", joinPayload(role, table));
        // Events of one client arrive in order. Once this last one is here, the rest of the
        // greeting is in received() and can be read without waiting.
        ASSERT_TRUE(client.waitForEvent("table_links_updated", 10s, from))
            << "no greeting after join_role as " << role;
    }

    StorePeer peer;
};

// ---- connection and greeting ---------------------------------------------------

TEST_F(PeerTest, HandshakeIsEngineIo4WithASocketIoSession) {
    std::string id;
    auto client = connectClient(&id);
    ASSERT_TRUE(client->isConnected());

    const Json& open = client->openPacket();
    // Stops here if the open packet could not be parsed, as the lookups below need an object.
    ASSERT_TRUE(open.is_object()) << "the open packet is not JSON";
    EXPECT_TRUE(open["sid"].is_string());
    EXPECT_TRUE(open["pingInterval"].is_number_integer());
    EXPECT_TRUE(open["pingTimeout"].is_number_integer());
    EXPECT_FALSE(client->sid().empty());
    EXPECT_NE(client->sid(), open["sid"].get<std::string>())
        << "the Socket.IO session must not reuse the Engine.IO id";

    const auto known = peer.client(id);
    ASSERT_TRUE(known);
    EXPECT_TRUE(known->connected);
    // The role is an optional, so this expects it to be unset, not an empty string.
    EXPECT_FALSE(known->role) << "no role before join_role";
}

TEST_F(PeerTest, JoiningARoleDeliversTheStore) {
    std::string id;
    auto kiosk = connectClient(&id);
    join(*kiosk, "customer", "3");

    // The expected sizes come from the store itself, so the test does not need to change when the
    // sample data grows.
    const Json state = peer.state();
    const auto menu = kiosk->waitForEvent("menu_data");
    const auto status = kiosk->waitForEvent("store_status");
    const auto orders = kiosk->waitForEvent("initial_orders");
    const auto calls = kiosk->waitForEvent("active_service_calls");
    ASSERT_TRUE(menu && status && orders && calls);

    ASSERT_TRUE(menu->args[0].is_array());
    EXPECT_EQ(menu->args[0].size(), state["menu"].size());
    EXPECT_EQ(status->args[0]["timezone"], "Asia/Tokyo");
    EXPECT_TRUE(status->args[0]["isOpen"].is_boolean()) << "the open flag is worked out on sending";
    EXPECT_TRUE(status->args[0]["storeDate"].is_string());
    EXPECT_EQ(orders->args[0].size(), state["orders"].size());
    EXPECT_EQ(calls->args[0].size(), state["serviceCalls"].size());

    // Waits on the peer's side for the role to show up, instead of assuming that its client list
    // is already up to date.
    const auto known =
        peer.waitForClient([&](const PeerClient& c) { return c.id == id && c.role; });
    ASSERT_TRUE(known);
    // Comparing an optional with a value is false when it is empty, so these two lines also check
    // that the fields are set.
    EXPECT_EQ(known->role, "customer");
    EXPECT_EQ(known->tableId, "3");
    EXPECT_TRUE(known->customerId);
}

TEST_F(PeerTest, LoginAnswersByStaffPin) {
    struct Case {
        const char* pin;
        const char* role; // nullptr: refused
    };
    const Case cases[] = {
        {"12345678", "admin"}, {"11111111", "cashier"}, {"22222222", "kitchen"},
        {"33333333", "server"}, {"44444444", "drink"}, {"55555555", "manager"},
        {"66666666", "all_in_one"}, {"00000000", nullptr}, {"1234", nullptr},
        {"123456789", nullptr}, {"", nullptr},
    };
    auto client = connectClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("PIN ") + c.pin);
        const std::size_t from = client->received().size();
        client->emit("login", Json{{"password", c.pin}});
        // Waits for the event the case expects; an answer of the other kind leaves the wait to run
        // out and fails the assert.
        const auto answer =
            client->waitForEvent(c.role ? "login_success" : "login_failure", 10s, from);
        ASSERT_TRUE(answer);
        if (c.role) {
            EXPECT_EQ(answer->args[0]["role"], c.role);
            EXPECT_TRUE(answer->args[0]["name"].is_string());
        }
        // A second answer that comes late falls into the count of the next case and fails there.
        EXPECT_EQ(client->received().size(), from + 1) << "exactly one answer per login";
    }
}

// ---- recording what clients send -------------------------------------------------

TEST_F(PeerTest, EventsAreRecordedInOrderWithTheClientsOwnText) {
    std::string id;
    auto client = connectClient(&id);
    // Drops what was recorded so far, so the count of 3 below covers just the events sent here.
    peer.clearEvents();

    client->emit("call_service", Json{{"tableId", "3"}, {"customerName", ""}, {"reason", "水"}});
    const int ack = client->emitWithAck("fetch_recent_orders", Json::object());
    client->emit("no_such_event", Json{{"z", 1}, {"total", 980.0}});
    // The peer records one client's events in order, so when the last of the three is there the
    // first two are as well. The unknown name also shows that recording needs no handler for the
    // event.
    ASSERT_TRUE(peer.waitForEvent("no_such_event"));

    const auto events = peer.events(id);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, "call_service");
    EXPECT_FALSE(events[0].hasAck);
    EXPECT_EQ(events[0].args[0]["reason"], "水");
    EXPECT_EQ(events[1].event, "fetch_recent_orders");
    EXPECT_TRUE(events[1].hasAck);
    EXPECT_LT(events[0].seq, events[1].seq);
    EXPECT_LT(events[1].seq, events[2].seq);
    // Number kinds and key order are the client's, not a re-encoding.
    const Json& odd = events[2].args[0];
    EXPECT_TRUE(odd["total"].is_number_float());
    // An encoder that sorts keys would put "total" before "z".
    EXPECT_EQ(odd.begin().key(), "z");
    // Compares the whole packet text, so 980.0 turning into 980 or an added space would fail.
    EXPECT_EQ(events[2].raw, R"(["no_such_event",{"z":1,"total":980.0}])");

    // The ack may have come in long before; it is kept by id until asked for.
    const auto answer = client->waitForAck(ack);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[0]["success"], true);
    EXPECT_TRUE((*answer)[0]["orders"].is_array());

    // With an id, the clearing is asked for that client alone.
    peer.clearEvents(id);
    EXPECT_TRUE(peer.events(id).empty());
}

TEST_F(PeerTest, BinaryAttachmentsAreRecordedAsBase64) {
    std::string id;
    auto client = connectClient(&id);
    // The first byte, 0x89, is not valid UTF-8 on its own, so passing these bytes through a text
    // encoding would change them.
    const QByteArray bytes("\x89PNG\r\n\x1a\n-not-really", 19);

    // Written by hand because the client has no method for binary events. In 451-0, 45 is a binary
    // event, 1- announces one attachment and the last 0 is the ack id. The placeholder's num 0
    // stands for the first attachment, which must follow as the next frame.
    client->sendRaw(QStringLiteral(
        R"(451-0["upload_image",{"id":"102","imageBytes":{"_placeholder":true,"num":0},"fileName":"a.png"}])"));
    client->sendBinary(bytes);
    // Id 0 was written into the packet above. It cannot clash, as this client makes no
    // emitWithAck() call that would hand out the same number.
    const auto answer = client->waitForAck(0);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[0]["success"], true);

    const auto sent = peer.waitForEvent("upload_image", 10s, id);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->hasAck);
    // A binary event has no single text that could be quoted, so raw is empty and the bytes appear
    // as base64 in the arguments.
    EXPECT_TRUE(sent->raw.empty());
    EXPECT_EQ(sent->args[0]["imageBytes"]["_binary"], bytes.toBase64().toStdString());
    EXPECT_EQ(sent->args[0]["imageBytes"]["length"], bytes.size());
    const Json uploads = peer.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["via"], "socket");
    EXPECT_EQ(uploads[0]["data"], bytes.toBase64().toStdString());
}

// ---- sending to clients ------------------------------------------------------------

TEST_F(PeerTest, EmitReachesTheNamedClientsWithTheTestsOwnText) {
    std::string kioskId, kitchenId;
    auto kiosk = connectClient(&kioskId);
    auto kitchen = connectClient(&kitchenId);
    join(*kitchen, "kitchen");

    // The call returns the ids it sent to, so the choice of receivers is checked apart from the
    // delivery.
    EXPECT_EQ(peer.emitTo(kioskId, "menu_price", Json{{"price", 680.0}}),
              std::vector<std::string>{kioskId});
    const auto got = kiosk->waitForEvent("menu_price");
    ASSERT_TRUE(got);
    // The price must still read 680.0 on the wire; a re-encoding that writes 680 would fail.
    EXPECT_EQ(got->text, R"(42["menu_price",{"price":680.0}])");

    EXPECT_EQ(peer.emitTo("role:kitchen", "for_kitchen", Json::object()),
              std::vector<std::string>{kitchenId});
    // The array's elements become separate arguments, so the receiver sees 1 and "two" rather than
    // one array. The size 2 is the number of clients reached.
    EXPECT_EQ(peer.emitArgsTo("all", "to_everyone", Json::array({1, "two"})).size(), 2u);
    ASSERT_TRUE(kiosk->waitForEvent("to_everyone"));
    const auto both = kitchen->waitForEvent("to_everyone");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->args, Json::array({1, "two"}));
    ASSERT_TRUE(kitchen->waitForEvent("for_kitchen"));
    // Events reach one client in order, so by now a stray copy would have arrived.
    for (const auto& e : kiosk->received())
        EXPECT_NE(e.name, "for_kitchen");
    for (const auto& e : kitchen->received())
        EXPECT_NE(e.name, "menu_price");
}

TEST_F(PeerTest, EmitWithAckReturnsTheClientsAnswer) {
    std::string id;
    auto client = connectClient(&id);
    // Has to be set before the peer asks, since the client answers from its frame handler while
    // the call below waits.
    client->answerAcks("remote_print_request", Json{{"printed", true}});
    const Json answer = peer.emitWithAck(id, "remote_print_request", Json{{"orderId", "1001"}});
    // An ack carries a list of arguments, so the single answer object comes back inside an array.
    EXPECT_EQ(answer, Json::array({Json{{"printed", true}}}));
}

// ---- orders ---------------------------------------------------------------------------

/** The line object the terminal sends: the menu item's keys, then the line's own. */
Json lineOf(const Json& menu, const std::string& id, const Json& options = nullptr) {
    for (const Json& item : menu)
        if (item["id"] == id) {
            // A full copy of the menu item, so that the line carries the item's own id and price.
            // Options left null add no selectedOptions key.
            Json line = item;
            if (!options.is_null())
                line["selectedOptions"] = options;
            line["isTakeaway"] = false;
            // A fixed time, so that the order test can check that the store keeps the line's own
            // value.
            line["createdAt"] = "2025-06-01T12:00:00.000";
            return line;
        }
    // The failure is recorded here and an empty object returned, so the caller's later checks fail
    // next to a message naming the dish.
    ADD_FAILURE() << "no menu item " << id;
    return Json::object();
}

// The total is sent as 0.0 for any items, so a correct total in the answer cannot be an echo of
// the request. The table is JSON rather than a string so that a test can pass null for a missing
// table.
Json placeOrderPayload(Json items, const Json& table) {
    return Json{{"items", std::move(items)},
                {"total", 0.0},
                {"tableId", table},
                {"customerId", "c-1"},
                {"customerName", nullptr},
                {"phoneNumber", nullptr},
                {"needSeats", 2},
                {"message", ""},
                {"metadata", nullptr},
                {"platformOrderId", nullptr},
                {"reservationTime", nullptr},
                {"languageCode", "ja"},
                {"scriptCode", nullptr}};
}

TEST_F(PeerTest, PlacedOrderIsConfirmedToItsSenderAndAnnouncedToTheOthers) {
    auto kiosk = connectClient();
    auto kitchen = connectClient();
    join(*kiosk, "customer", "3");
    join(*kitchen, "kitchen");
    const Json menu = peer.state()["menu"];
    // Taken after both joins, so the wait below sees just what the new order causes.
    const std::size_t kitchenFrom = kitchen->received().size();

    kiosk->emit("place_order",
                placeOrderPayload(
                    Json::array({lineOf(menu, "102", {{"firmness", "firm"}, {"topping", "egg"}}),
                                 lineOf(menu, "401", {{"size", "large"}})}),
                    "3"));
    const auto confirmed = kiosk->waitForEvent("order_confirmed");
    const auto received = kitchen->waitForEvent("order_received", 10s, kitchenFrom);
    ASSERT_TRUE(confirmed && received);
    const Json& order = confirmed->args[0];
    // Sender and kitchen must get the same order object, down to its id and times.
    EXPECT_EQ(order, received->args[0]);
    ASSERT_TRUE(order["id"].is_string());
    EXPECT_FALSE(order["id"].get<std::string>().empty());
    EXPECT_EQ(order["tableId"], "3");
    EXPECT_EQ(order["status"], "pending");
    EXPECT_EQ(order["isPaid"], false);
    // The sum is 1960, although the request said 0.0. The append check further down builds on this
    // number.
    EXPECT_DOUBLE_EQ(order["total"].get<double>(), 980 + 150 + 580 + 250);
    EXPECT_TRUE(order["createdAt"].is_string());
    ASSERT_EQ(order["items"].size(), 2u);
    EXPECT_EQ(order["items"][0]["menuItem"]["id"], "102");
    EXPECT_EQ(order["items"][0]["selectedOptions"]["topping"], "egg");
    EXPECT_EQ(order["items"][0]["createdAt"], "2025-06-01T12:00:00.000");
    // Both lines belong to one order but need ids of their own, as status updates name a single
    // line.
    EXPECT_NE(order["items"][0]["id"], order["items"][1]["id"]);

    // The sender hears no "order_received" of its own order: a later answer
    // overtakes nothing, as one client's events arrive in order.
    const std::size_t mark = kiosk->received().size();
    kiosk->emit("request_menu", Json{{"reservationTime", nullptr}});
    ASSERT_TRUE(kiosk->waitForEvent("menu_data", 10s, mark));
    for (const auto& e : kiosk->received())
        EXPECT_NE(e.name, "order_received");

    // Appending goes the same way and keeps the order's id.
    const std::size_t kioskFrom = kiosk->received().size();
    const std::size_t kitchenFrom2 = kitchen->received().size();
    kiosk->emit("append_to_order", Json{{"orderId", order["id"]},
                                        {"items", Json::array({lineOf(menu, "201")})},
                                        {"total", 380.0},
                                        {"message", nullptr}});
    // The first confirmation is still in the list, so without kioskFrom this wait would return it
    // instead of the new one.
    const auto appended = kiosk->waitForEvent("order_confirmed", 10s, kioskFrom);
    ASSERT_TRUE(appended);
    ASSERT_TRUE(kitchen->waitForEvent("order_received", 10s, kitchenFrom2));
    EXPECT_EQ(appended->args[0]["id"], order["id"]);
    // Two lines from the first order plus the one appended, with the total going from 1960 to
    // 2340.
    EXPECT_EQ(appended->args[0]["items"].size(), 3u);
    EXPECT_DOUBLE_EQ(appended->args[0]["total"].get<double>(), 1960 + 380);
}

TEST_F(PeerTest, RefusedOrdersAnswerWithOrderError) {
    auto kiosk = connectClient();
    join(*kiosk, "customer", "3");
    const Json menu = peer.state()["menu"];
    // Counted before the refused requests, for the comparison at the end of the test.
    const std::size_t ordersBefore = peer.state()["orders"].size();
    // A valid line with one fault, its price as a string, so that no other rule can be the cause
    // of the refusal.
    Json textPrice = lineOf(menu, "201");
    textPrice["price"] = "380";

    struct Case {
        const char* name;
        const char* event;
        Json payload;
        const char* message;
    };
    const Case cases[] = {
        {"sold-out dish", "place_order", placeOrderPayload(Json::array({lineOf(menu, "104")}), "3"),
         "Salmon Sashimi is sold out"},
        {"no table", "place_order", placeOrderPayload(Json::array({lineOf(menu, "201")}), nullptr),
         "Missing table"},
        {"no dishes at a table", "place_order", placeOrderPayload(Json::array(), "3"),
         "Order has no items"},
        {"price as text", "place_order", placeOrderPayload(Json::array({textPrice}), "3"),
         "Invalid order line"},
        {"unknown order", "append_to_order",
         Json{{"orderId", "nope"},
              {"items", Json::array({lineOf(menu, "201")})},
              {"total", 380.0},
              {"message", nullptr}},
         "Order not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case waits from its own mark; otherwise the error of the case before would be found
        // at once.
        const std::size_t from = kiosk->received().size();
        kiosk->emit(c.event, c.payload);
        const auto error = kiosk->waitForEvent("order_error", 10s, from);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->args[0]["message"], c.message);
    }

    // A test can make the store refuse anything.
    peer.interceptNext("place_order", "order_error", Json{{"message", "Kitchen closed"}});
    const std::size_t from = kiosk->received().size();
    // The payload is one the store would have no reason to refuse by the rules above, so the error
    // must come from the plan.
    kiosk->emit("place_order", placeOrderPayload(Json::array({lineOf(menu, "201")}), "3"));
    const auto closed = kiosk->waitForEvent("order_error", 10s, from);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->args[0]["message"], "Kitchen closed");

    // Covers the five cases and the planned refusal together.
    EXPECT_EQ(peer.state()["orders"].size(), ordersBefore) << "a refused order is not stored";
}

TEST_F(PeerTest, AckPlansReplaceOrWithholdTheStoresAnswer) {
    auto kitchen = connectClient();
    join(*kitchen, "kitchen");
    const Json update = {{"orderId", "1001"},
                         {"itemId", "item_s4-1"},
                         {"status", "preparing"},
                         {"operator", "Kenji"}};
    // Reads the state afresh on each call. If the order or the line is gone it gives "missing",
    // which makes the comparison fail with a readable value.
    const auto lineStatus = [this] {
        const Json orders = peer.state()["orders"];
        for (const Json& order : orders)
            if (order["id"] == "1001")
                for (const Json& line : order["items"])
                    if (line["id"] == "item_s4-1")
                        return line["status"].get<std::string>();
        return std::string("missing");
    };

    peer.ackNext("update_item_status", Json{{"success", false}});
    // The inner call sends the request and returns its id, and the outer one waits for that id.
    const auto refused = kitchen->waitForAck(kitchen->emitWithAck("update_item_status", update));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, Json::array({Json{{"success", false}}}));
    EXPECT_EQ(lineStatus(), "pending") << "a planned answer skips the store's own handling";

    peer.withholdNextAck("update_item_status");
    const int unanswered = kitchen->emitWithAck("update_item_status", update);
    const std::size_t mark = kitchen->received().size();
    // A request whose answer marks the order of events: by the time the new menu is here, an ack
    // to the earlier update would have arrived too. That saves waiting for a timeout.
    kitchen->emit("request_menu", Json{{"reservationTime", nullptr}});
    ASSERT_TRUE(kitchen->waitForEvent("menu_data", 10s, mark));
    EXPECT_EQ(kitchen->acks().count(unanswered), 0u) << "a withheld ack never comes";

    // The plans are used up: the store answers and broadcasts as usual.
    const std::size_t from = kitchen->received().size();
    const auto accepted = kitchen->waitForAck(kitchen->emitWithAck("update_item_status", update));
    ASSERT_TRUE(accepted);
    EXPECT_EQ((*accepted)[0]["success"], true);
    // Reads from the mark taken just before the accepted update. The client that sent the change
    // is expected to get the broadcast as well as its ack.
    const auto broadcast = kitchen->waitForEvent("order_status_updated", 10s, from);
    ASSERT_TRUE(broadcast);
    EXPECT_EQ(broadcast->args[0]["id"], "1001");
    EXPECT_EQ(lineStatus(), "preparing");
}

TEST_F(PeerTest, HandlersSurviveMalformedPayloads) {
    // Asks the peer for its list of events, so a handler added there is covered without touching
    // this test.
    const Json handlers = peer.request("handlers")["events"];
    // A floor on the count, because an empty or cut list would let the loops below pass without
    // testing much.
    ASSERT_GE(handlers.size(), 30u);
    auto client = connectClient();
    // One value of each JSON kind a handler might not expect, then an object with familiar keys
    // whose values have the wrong types.
    const Json payloads = Json::array({nullptr, 5, "x", Json::array(), Json::object(),
                                       Json{{"orderId", 1001}, {"items", "no"}, {"itemIds", 3}}});
    for (const Json& event : handlers)
        for (const Json& payload : payloads) {
            // Sent both without and with an ack, since a handler has a reply to give in the second
            // case only. Six payloads make twelve packets per handler.
            client->emit(event.get<std::string>(), payload);
            client->emitWithAck(event.get<std::string>(), payload);
        }
    // One client's events are handled in order: once this is answered, all were.
    const std::size_t mark = client->received().size();
    client->emit("request_menu", Json{{"reservationTime", nullptr}});
    ASSERT_TRUE(client->waitForEvent("menu_data", 10s, mark));
    EXPECT_TRUE(client->isConnected());
    // A handler that threw has been reported as a failure by the harness.
}

// ---- dropping and restarting --------------------------------------------------------

TEST_F(PeerTest, DroppedClientSeesItsSocketClose) {
    struct Case {
        DropMode mode;
        bool toldFirst; // the client gets a Socket.IO disconnect before the close
    };
    for (const Case c : {Case{DropMode::Disconnect, true}, Case{DropMode::Transport, false}}) {
        SCOPED_TRACE(c.toldFirst ? "disconnect" : "transport");
        // A new client for each mode, as a closed one cannot be used again.
        std::string id;
        auto client = connectClient(&id);
        peer.drop(id, c.mode);
        ASSERT_TRUE(client->waitForClose()) << "the socket stays open";
        // Set only by a "41" packet, so it tells an announced disconnect from a connection that
        // was simply cut.
        EXPECT_EQ(client->serverDisconnected(), c.toldFirst);
        // The peer must still list the client after the drop, marked as no longer connected.
        const auto known = peer.client(id);
        ASSERT_TRUE(known);
        EXPECT_FALSE(known->connected);
    }
}

TEST_F(PeerTest, ListenerStopsAndComesBackOnTheSamePort) {
    auto before = connectClient();
    // Noted before the stop, to compare with the port after the restart. Clients that reconnect
    // use the address they already have.
    const quint16 port = peer.port();

    peer.stopListener();
    ASSERT_TRUE(before->waitForClose()) << "stopping the listener closes its connections";
    RawSocketIoClient refused;
    // This returns quickly rather than after ten seconds, because the socket error marks the
    // client as closed and ends the wait.
    EXPECT_FALSE(refused.connectTo(peer.socketUrl())) << "nothing listens while stopped";
    EXPECT_TRUE(refused.isClosed());

    peer.startListener();
    EXPECT_EQ(peer.port(), port);
    auto after = connectClient();
    ASSERT_TRUE(after->isConnected());
    // A full join shows that the restarted listener serves the store again and does not just
    // accept connections.
    join(*after, "cashier");
    EXPECT_TRUE(after->waitForEvent("menu_data"));
}

TEST(StorePeerHeartbeat, ClientsThatAnswerPingsStayConnected) {
    // This test builds its own peer because it needs other options than the fixture's. With a ping
    // every 50 ms, three of them arrive in a fraction of a second, while the 2000 ms timeout
    // leaves slow machines time to answer.
    StorePeer peer(StorePeer::Options{{QStringLiteral("--ping-interval"), QStringLiteral("50"),
                                       QStringLiteral("--ping-timeout"), QStringLiteral("2000")}});
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    RawSocketIoClient client;
    ASSERT_TRUE(client.connectTo(peer.socketUrl()));
    // Shows that the option took effect; with another interval the wait for three pings could take
    // far longer.
    EXPECT_EQ(client.openPacket()["pingInterval"], 50);
    // The client answers each ping from its frame handler, which runs while this wait turns the
    // event loop.
    ASSERT_TRUE(client.waitForPings(3));
    EXPECT_TRUE(client.isConnected());
    // A message sent after the pings shows that the connection still works, beyond what the
    // client's flags say.
    peer.emitTo(client.sid(), "still_there", Json::object());
    EXPECT_TRUE(client.waitForEvent("still_there"));
}

// ---- HTTP ---------------------------------------------------------------------------------

TEST_F(PeerTest, ServesPicturesThatQImageDecodes) {
    struct Case {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {"/menu/default.webp", {320, 240}},
        {"/menu/logo.png", {256, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResult r = httpGet(peer.baseUrl() + QString::fromLatin1(c.path));
        ASSERT_EQ(r.status, 200);
        QImage image;
        // No format is given, so Qt recognises the picture from its content and not from the file
        // extension.
        ASSERT_TRUE(image.loadFromData(r.body)) << "not a picture Qt decodes";
        EXPECT_EQ(image.size(), c.size);
        // More than eight sampled colours rules out a flat placeholder.
        EXPECT_GT(distinctColours(image), 8);
    }

    std::set<QByteArray> distinct;
    const Json menu = peer.state()["menu"];
    for (const Json& item : menu) {
        const std::string url = item["imageUrl"].get<std::string>();
        SCOPED_TRACE(url);
        const HttpResult r = httpGet(peer.baseUrl() + QString::fromStdString(url));
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, QStringLiteral("image/png"));
        QImage image;
        ASSERT_TRUE(image.loadFromData(r.body));
        EXPECT_EQ(image.size(), QSize(320, 240));
        // The set keeps equal bodies once, so two dishes with the same picture make it smaller
        // than the menu.
        distinct.insert(r.body);
    }
    EXPECT_EQ(distinct.size(), menu.size()) << "every dish has its own picture";

    EXPECT_EQ(httpGet(peer.baseUrl() + QStringLiteral("/menu/dish_9999.png")).status, 404)
        << "a dish that is not on the menu has no picture, so the fallback can be exercised";
}

TEST_F(PeerTest, AnswersSpeechRequestsWithMp3) {
    const QString url =
        peer.baseUrl() + QStringLiteral("/api/tts?text=%E6%96%B0%E8%AE%A2%E5%8D%95&lang=zh");
    const HttpResult first = httpGet(url);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, QStringLiteral("audio/mpeg"));
    ASSERT_GE(first.body.size(), 4);
    EXPECT_EQ(static_cast<unsigned char>(first.body[0]), 0xFF) << "an MPEG frame header";
    // An MPEG audio frame starts with eleven set bits: all eight of the first byte and the top
    // three of the second, which the mask 0xE0 picks out.
    EXPECT_EQ(static_cast<unsigned char>(first.body[1]) & 0xE0, 0xE0);
    EXPECT_EQ(httpGet(url).body, first.body) << "the same sentence gives the same audio";
    // The stand-in for a missing synthesiser repeats one silent 417-byte frame.
    ASSERT_GT(first.body.size(), 3 * 417);
    // Compares the second and third stretch of 417 bytes, at 417 and 834. In a repeated frame they
    // would be equal. The assert above makes sure that both stretches are there in full.
    EXPECT_NE(first.body.mid(417, 417), first.body.mid(834, 417))
        << "the sentence is spoken, not answered with silence";
    EXPECT_EQ(httpGet(peer.baseUrl() + QStringLiteral("/api/tts?lang=zh")).status, 400);

    // The log also holds the request without text, which the status check skips. This loop has to
    // run before the Japanese request below, as that one would fail the check for "zh".
    bool logged = false;
    for (const PeerHttpRequest& r : peer.httpRequests())
        if (r.path == "/api/tts" && r.status == 200) {
            EXPECT_EQ(r.query["text"], "新订单");
            EXPECT_EQ(r.query["lang"], "zh");
            logged = true;
        }
    EXPECT_TRUE(logged);

    const QString japanese =
        peer.baseUrl() + QStringLiteral("/api/tts?text=%E6%96%B0%E8%AE%A2%E5%8D%95&lang=ja");
    // Same text as before with another language, so a different body can only come from the
    // language.
    EXPECT_NE(httpGet(japanese).body, first.body) << "the voice follows the language";
}

TEST_F(PeerTest, StoresUploadedPicturesAndServesThemBack) {
    auto kiosk = connectClient();
    join(*kiosk, "customer");
    // Borrows the picture of another dish: a real image that differs from what dish 102 showed
    // before.
    const QByteArray picture = httpGet(peer.baseUrl() + QStringLiteral("/menu/dish_201.png")).body;
    const std::size_t from = kiosk->received().size();

    const HttpResult r = httpPostImage(peer.baseUrl() + QStringLiteral("/upload-image/102"),
                                       picture, QStringLiteral("image.webp"));
    ASSERT_EQ(r.status, 200);
    // A body that is not JSON gives a discarded value instead of an exception.
    const Json answer = Json::parse(r.body.toStdString(), nullptr, false);
    EXPECT_EQ(answer["success"], true);
    EXPECT_EQ(answer["imageUrl"], "/uploads/102");

    const Json uploads = peer.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["id"], "102");
    EXPECT_EQ(uploads[0]["fileName"], "image.webp");
    EXPECT_EQ(uploads[0]["via"], "http");
    EXPECT_EQ(uploads[0]["data"], picture.toBase64().toStdString());
    // Byte for byte the upload, so the peer may not convert or scale the picture.
    EXPECT_EQ(httpGet(peer.baseUrl() + QStringLiteral("/uploads/102")).body, picture);

    // The dish now shows the new picture on every terminal.
    const auto menu = kiosk->waitForEvent("menu_data", 10s, from);
    ASSERT_TRUE(menu);
    for (const Json& item : menu->args[0]) {
        if (item["id"] == "102") {
            EXPECT_EQ(item["imageUrl"], "/uploads/102");
        }
    }

    // An empty picture is refused with 400 rather than stored.
    EXPECT_EQ(httpPostImage(peer.baseUrl() + QStringLiteral("/upload-image/102"), QByteArray(),
                            QStringLiteral("x.png"))
                  .status,
              400);
}

// ---- the sample store --------------------------------------------------------------------

bool isLanguageMap(const Json& map) {
    // True when all five languages are present with text that is not empty. The order of the
    // checks matters: contains() comes before the lookup, and is_string() before get(), which
    // would throw on another type. Extra languages are allowed.
    if (!map.is_object())
        return false;
    for (const char* lang : {"en", "ja", "ko", "zh", "zh-Hant"})
        if (!map.contains(lang) || !map[lang].is_string() || map[lang].get<std::string>().empty())
            return false;
    return true;
}

TEST_F(PeerTest, SampleMenuHasTheStrictWireShape) {
    const Json menu = peer.state()["menu"];
    // A floor, so that the loop below has a real menu to check.
    ASSERT_GE(menu.size(), 20u);
    const std::set<std::string> categories = {
        "Dishes",         "Desserts", "Appetizer", "NonAlcoholicBeverages", "AlcoholicBeverages",
        "BottledAlcohol", "Others"};
    std::set<std::string> ids, used;
    int discounted = 0, soldOut = 0, withOptions = 0;
    for (const Json& item : menu) {
        ASSERT_TRUE(item["id"].is_string()) << item.dump();
        const std::string id = item["id"].get<std::string>();
        SCOPED_TRACE(id);
        // insert() reports in second whether the id was new, so a duplicate fails right at the
        // dish that repeats it.
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id";
        EXPECT_TRUE(isLanguageMap(item["names"]));
        EXPECT_TRUE(isLanguageMap(item["descriptions"]));
        EXPECT_TRUE(item["price"].is_number());
        // The key may hold null for no discount, but text such as "380" is not accepted.
        EXPECT_TRUE(item["discountPrice"].is_null() || item["discountPrice"].is_number());
        // The path follows from the id: dish 102 has /menu/dish_102.png.
        EXPECT_EQ(item["imageUrl"], "/menu/dish_" + id + ".png");
        ASSERT_TRUE(item["category"].is_string());
        EXPECT_TRUE(categories.count(item["category"].get<std::string>()));
        used.insert(item["category"].get<std::string>());
        for (const char* flag : {"soldOutIndefinite", "canTakeaway"})
            EXPECT_TRUE(item[flag].is_null() || item[flag].is_boolean()) << flag;
        // Dishes without options skip this part; the count kept here is checked after the loop.
        if (item["options"].is_array()) {
            ++withOptions;
            for (const Json& option : item["options"]) {
                EXPECT_TRUE(option["id"].is_string());
                ASSERT_TRUE(option["choices"].is_array());
                for (const Json& choice : option["choices"]) {
                    EXPECT_TRUE(choice["id"].is_string());
                    EXPECT_TRUE(choice["priceAdjustment"].is_null() ||
                                choice["priceAdjustment"].is_number());
                }
            }
        }
        // A bool adds 0 or 1. In the next line a null flag compares unequal to true and so counts
        // as not sold out.
        discounted += item["discountPrice"].is_number();
        soldOut += item["soldOutIndefinite"] == true;
    }
    // Equality works both ways: each of the seven categories is used and no other occurs.
    EXPECT_EQ(used, categories) << "every category has dishes";
    // These minimums keep a discounted dish, a sold-out dish and dishes with options in the
    // sample, so that other tests have something to work with.
    EXPECT_GE(discounted, 1);
    EXPECT_GE(soldOut, 1);
    EXPECT_GE(withOptions, 3);
    EXPECT_TRUE(ids.count("800") && ids.count("801")) << "buffet plans";
}

TEST_F(PeerTest, SampleStoreRecordsReferToTheMenu) {
    const Json state = peer.state();
    // Gathered first, because the buffet list and the order lines below are checked against these
    // ids.
    std::set<std::string> ids;
    for (const Json& item : state["menu"])
        ids.insert(item["id"].get<std::string>());

    const Json& status = state["storeStatus"];
    EXPECT_EQ(status["timezone"], "Asia/Tokyo");
    EXPECT_TRUE(isLanguageMap(status["note"]));
    // Checks for an array and not for content, since a day off is an empty list.
    for (const char* day :
         {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        EXPECT_TRUE(status["allWorkHours"][day].is_array()) << day;
    ASSERT_TRUE(status["buffet"]["itemIds"].is_array());
    for (const Json& id : status["buffet"]["itemIds"])
        EXPECT_TRUE(ids.count(id.get<std::string>())) << "buffet item " << id;
    EXPECT_FALSE(status["notifications"].empty());
    EXPECT_TRUE(status["categoryNotes"]["global"].is_object());

    ASSERT_FALSE(state["orders"].empty());
    std::set<std::string> tables;
    for (const Json& order : state["orders"]) {
        SCOPED_TRACE(order["id"].dump());
        EXPECT_TRUE(order["id"].is_string());
        EXPECT_TRUE(order["total"].is_number());
        tables.insert(order["tableId"].get<std::string>());
        for (const Json& line : order["items"]) {
            // A line holds its own copy of the menu item, so its id could drift from the menu
            // unnoticed without this check.
            EXPECT_TRUE(ids.count(line["menuItem"]["id"].get<std::string>()));
            EXPECT_TRUE(line["menuItem"]["price"].is_number());
        }
        // The sample's times are relative to start-up, so they are real dates by now.
        EXPECT_EQ(order["createdAt"].get<std::string>().back(), 'Z');
    }
    // The set counts different tables, so many orders at one table would not be enough.
    EXPECT_GE(tables.size(), 3u) << "open orders on several tables";
}

// ---- the harness itself ----------------------------------------------------------------

void startPeerWithoutNodeOnPath() {
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // An empty directory as the whole search path means that node cannot be found, even on a
    // machine that has it.
    qputenv("PATH", QDir::toNativeSeparators(empty.path()).toLocal8Bit());
    {
        StorePeer peer;
        // An EXPECT lets the function go on to restore PATH. An ASSERT would return early and
        // leave the tests after it with the empty path.
        EXPECT_FALSE(peer.isRunning());
    }
    // The peer is already destroyed at this point, so its whole life falls under the changed path.
    qputenv("PATH", path);
}

TEST(StorePeerHarness, MissingNodeIsAFailureThatNamesTheSetupScript) {
    // Passes only if the function causes exactly one non-fatal failure and its message contains
    // this text. A running peer would fail the EXPECT inside and break that count.
    EXPECT_NONFATAL_FAILURE(startPeerWithoutNodeOnPath(), "scripts/setup.sh");
}

// The demo runs the peer open around the clock; without the option the
// sample hours hold, with their closed weekday, for the closed-store tests.
TEST(StorePeerHours, AroundTheClockTheStoreIsOpenEveryDayAlsoAfterAReset) {
    const Json allDay = Json::array({Json{{"open", "00:00"}, {"close", "24:00"}}});
    const struct {
        const char* name;
        std::vector<QString> args;
        bool aroundTheClock;
    } cases[] = {{"sample hours", {}, false},
                 {"around the clock", {QStringLiteral("--open-around-the-clock")}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StorePeer::Options options;
        // Each case starts its own peer, because the hours are chosen by a start option.
        options.extraArgs = c.args;
        StorePeer peer(options);
        ASSERT_TRUE(peer.isRunning()) << peer.failure();
        const Json hours = peer.state()["storeStatus"]["allWorkHours"];
        // An empty list means closed all day. The sample hours must have it on Tuesday; with the
        // option, Tuesday must not be empty.
        EXPECT_EQ(hours["tuesday"] == Json::array(), !c.aroundTheClock) << "the sample's day off";
        // What follows holds for the option alone. The sample hours depend on the time of day, so
        // isOpen has no fixed value there.
        if (!c.aroundTheClock)
            continue;
        for (const char* day :
             {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
            EXPECT_EQ(hours[day], allDay) << day;
        for (const Json& day : peer.state()["storeStatus"]["allOverrides"])
            EXPECT_EQ(day["hours"], allDay) << day["date"];

        RawSocketIoClient kiosk;
        ASSERT_TRUE(kiosk.connectTo(peer.socketUrl()));
        // Sent directly, as the join helper belongs to the fixture and this test does not use it.
        kiosk.emit("join_role", joinPayload("customer"));
        const auto status = kiosk.waitForEvent("store_status");
        ASSERT_TRUE(status);
        EXPECT_EQ(status->args[0]["isOpen"], true);
        // A store that is open now and has no closing time ahead has no next opening to announce.
        EXPECT_FALSE(status->args[0].contains("nextOpening"));

        peer.resetState();
        // Tuesday is the day to look at, because falling back to the plain sample would close it
        // again.
        EXPECT_EQ(peer.state()["storeStatus"]["allWorkHours"]["tuesday"], allDay)
            << "a reset keeps the hours";
    }
}

TEST(StorePeerHarness, StateRoundTripsAndResets) {
    StorePeer peer;
    ASSERT_TRUE(peer.isRunning()) << peer.failure();
    RawSocketIoClient client;
    ASSERT_TRUE(client.connectTo(peer.socketUrl()));

    // Replaces two parts of the state and leaves the rest alone. The client has joined no role,
    // yet it is expected to receive both replaced parts.
    peer.setState(Json{{"serviceCalls", Json::array()},
                       {"orders", Json::array({Json{{"id", "7"},
                                                    {"tableId", "1"},
                                                    {"items", Json::array()},
                                                    {"createdAt", "@now-5m"}}})}},
                  true);
    const auto orders = client.waitForEvent("initial_orders");
    ASSERT_TRUE(orders);
    // One order, and below its id 7, shows that the event carries the new state and not the sample
    // orders.
    ASSERT_EQ(orders->args[0].size(), 1u);
    EXPECT_EQ(orders->args[0][0]["id"], "7");
    // The token stands for a time relative to now; clients must get a worked-out time in its
    // place.
    EXPECT_NE(orders->args[0][0]["createdAt"], "@now-5m") << "time tokens are resolved";
    ASSERT_TRUE(client.waitForEvent("active_service_calls"));
    EXPECT_FALSE(peer.state()["menu"].empty()) << "parts not named stay";

    peer.resetState();
    // The state set above had a single order, so more than one means that the sample is back.
    EXPECT_GT(peer.state()["orders"].size(), 1u);
}

} // namespace
} // namespace talvorin::test
