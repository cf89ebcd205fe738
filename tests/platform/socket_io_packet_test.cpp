/*
 * Checks the text form of Socket.IO packets and the client's reconnect delays. Encoding turns a
 * packet into one text frame and a list of binary frames; decoding takes the text without its
 * leading digit, and reconstruct then puts the binary frames back where the placeholders stand.
 * Other tests cover malformed input, the settings of the open packet and the bounds of the delay.
 */
#include "platform/socket_io_client.h"
#include "platform/socket_io_packet.h"

#include <gtest/gtest.h>

using namespace talvorin;
using sio::Json;
using sio::Packet;
using sio::PacketType;

namespace {

Json bytes(std::initializer_list<std::uint8_t> b) { return Json::binary(std::vector<std::uint8_t>(b)); }

TEST(SocketIoPacket, EncodesEventsAcksAndConnect) {
    struct Case {
        Packet packet;
        const char* text;
    };
    Packet event;
    // The first element is the event's name; the rest are its arguments.
    event.data = Json::array({"join_role", {{"role", "customer"}, {"tableId", nullptr}}});
    event.hasData = true;
    Packet withAck = event;
    // The id follows the type digit directly: 4 for a message, 2 for an event and id 12 give
    // "4212[".
    withAck.id = 12;
    Packet ack;
    ack.type = PacketType::Ack;
    ack.id = 3;
    // The braces nest as array, object and key-value pair, which gives [{"success":true}].
    ack.data = Json::array({{{"success", true}}});
    ack.hasData = true;
    Packet connect;
    connect.type = PacketType::Connect;
    Packet other = event;
    // A namespace stands between the type and the data and ends with a comma.
    other.nsp = QStringLiteral("/admin");
    Packet real = event;
    real.data = Json::array({"x", 980.0, 980});
    const Case cases[] = {
        {event, R"(42["join_role",{"role":"customer","tableId":null}])"},
        {withAck, R"(4212["join_role",{"role":"customer","tableId":null}])"},
        {ack, R"(433[{"success":true}])"},
        {connect, "40"},
        {other, R"(42/admin,["join_role",{"role":"customer","tableId":null}])"},
        {real, R"(42["x",980.0,980])"}, // reals stay reals on the wire
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto encoded = sio::encode(c.packet);
        EXPECT_EQ(encoded.text.toStdString(), c.text);
        EXPECT_TRUE(encoded.binaries.empty());
    }
}

TEST(SocketIoPacket, ByteArraysTravelAsAttachmentsBothWays) {
    Packet p;
    p.id = 7;
    p.data = Json::array({"upload_image", {{"id", "101"}, {"bytes", bytes({1, 2, 3})},
                                           {"more", Json::array({bytes({}), bytes({255})})}}});
    p.hasData = true;
    // The type is left as a plain event; finding byte arrays makes the encoder write a binary one.
    // "453-7[" reads as message 4, binary event 5, three attachments and id 7.
    const auto encoded = sio::encode(p);
    EXPECT_EQ(encoded.text.toStdString(),
              R"(453-7["upload_image",{"id":"101","bytes":{"_placeholder":true,"num":0},)"
              R"("more":[{"_placeholder":true,"num":1},{"_placeholder":true,"num":2}]}])");
    // Placeholders are numbered in the order they are met: {1,2,3} is 0, the empty array 1 and
    // {255} 2. An empty array still gets its own frame, or the later numbers would shift.
    ASSERT_EQ(encoded.binaries.size(), 3u);
    EXPECT_EQ(encoded.binaries[0], QByteArray("\x01\x02\x03", 3));
    EXPECT_TRUE(encoded.binaries[1].isEmpty());

    // Drops the leading 4, which decode does not expect.
    auto decoded = sio::decode(encoded.text.mid(1));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, PacketType::BinaryEvent);
    EXPECT_EQ(decoded->attachments, 3);
    // Works in place: the type goes back to a plain event and the data equals what was sent.
    ASSERT_TRUE(sio::reconstruct(*decoded, encoded.binaries));
    EXPECT_EQ(decoded->type, PacketType::Event);
    EXPECT_EQ(decoded->data, p.data);
    EXPECT_EQ(decoded->id, 7);
}

// The strings start at the type digit. For attachment counts, "5-" has none, "5x-" is not a number
// and "51000-" asks for 1000, which is refused as well.
TEST(SocketIoPacket, RejectsMalformedPackets) {
    const char* bad[] = {
        "",            "9",        "2",                  // event without data
        "2{}",                     // event data must be an array
        "2[]",         "2[1]",     // with a name first
        "2[\"a\"",                 // broken JSON
        "3[]",                     // ack without id
        "5-[\"a\"]",   "5x-[\"a\"]", "51000-[\"a\"]", // bad attachment counts
        "21234567890123456[\"a\"]", // id beyond any counter
        "1\t1",       "1{}",      // a disconnect carries nothing (else "1\t1" would
                                   // come back from the encoder as id 1)
        "0 7",         "3 4",      // payloads of the wrong kind
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(sio::decode(QByteArray(text)).has_value());
    }
}

TEST(SocketIoPacket, PlaceholdersMustNameReceivedFrames) {
    // The header announces one frame, so 0 is the only valid number and 1 points past the end.
    auto p = sio::decode(R"(51-["a",{"_placeholder":true,"num":1}])");
    ASSERT_TRUE(p);
    EXPECT_FALSE(sio::reconstruct(*p, {QByteArray("x")}));
    auto q = sio::decode(R"(51-["a",{"_placeholder":true,"num":0}])");
    ASSERT_TRUE(q);
    EXPECT_FALSE(sio::reconstruct(*q, {})) << "frame count must match the header";
}

TEST(SocketIoPacket, OpenPacketSettings) {
    auto info = sio::parseOpen(R"({"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sid, QStringLiteral("abc"));
    EXPECT_EQ(info->pingIntervalMs, 300);
    EXPECT_EQ(info->pingTimeoutMs, 200);
    EXPECT_FALSE(sio::parseOpen("{}"));
    EXPECT_FALSE(sio::parseOpen("not json"));
    // Absurd values fall back to the defaults instead of arming odd timers.
    auto odd = sio::parseOpen(R"({"sid":"x","pingInterval":-5,"pingTimeout":"1"})");
    // Each setting falls back by itself: -5 is out of range and "1" is text, not a number.
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->pingIntervalMs, 25000);
    EXPECT_EQ(odd->pingTimeoutMs, 20000);
}

// The delay is 1000 ms doubled per attempt, moved by a random part of up to half, then capped at
// 5000. Hence 500 as the lower bound, and 4000 from attempt 3 on, where the base is 8000. The
// large attempts would overflow a plain doubling of integers, and 5000 even a double.
TEST(SocketIoBackoff, StaysWithinBoundsForEveryAttempt) {
    for (int attempt : {0, 1, 2, 3, 10, 31, 32, 64, 1000, 5000, 100000}) {
        for (double r : {0.0, 0.05, 0.1, 0.15, 0.5, 0.55, 0.95, 0.9999}) {
            const int d = SocketIoClient::backoffDelay(attempt, r);
            SCOPED_TRACE(::testing::Message() << "attempt " << attempt << " r " << r);
            EXPECT_GE(d, 500);
            EXPECT_LE(d, 5000);
            if (attempt >= 3) {
                EXPECT_GE(d, 4000);
            }
        }
    }
    EXPECT_EQ(SocketIoClient::backoffDelay(0, 0.0), 1000);
    EXPECT_EQ(SocketIoClient::backoffDelay(1, 0.0), 2000);
    EXPECT_EQ(SocketIoClient::backoffDelay(0, 0.95), 1475); // 1000 + floor(0.95*0.5*1000)
    EXPECT_EQ(SocketIoClient::backoffDelay(0, 0.85), 575);  // 1000 - 425
    // The cap comes after the random part; the other way round this would give 5000 - 2125 = 2875.
    EXPECT_EQ(SocketIoClient::backoffDelay(5000, 0.85), 5000);
}

} // namespace
