#pragma once

// Wire codec of Engine.IO 4 and Socket.IO 5 over WebSocket, kept free of any
// I/O so that it can be tested and fuzzed on its own.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace talvorin::sio {

using Json = nlohmann::ordered_json;

/// Engine.IO packet types (text frames start with the digit).
enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

/// Socket.IO packet types.
enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

/// One Socket.IO packet. `data` holds the payload with byte arrays as JSON
/// binary values (nlohmann's binary type); on the wire they travel as
/// attachments.
struct Packet {
    PacketType type = PacketType::Event;
    QString nsp = QStringLiteral("/");
    std::optional<long long> id;
    Json data;          // array for events and acks, object for connect
    bool hasData = false;
    int attachments = 0; // only while decoding: binary frames still to come
};

/// The text frame and the binary frames that carry a packet.
struct EncodedPacket {
    QByteArray text; // Engine.IO message frame, e.g. "42[\"event\",{}]"
    std::vector<QByteArray> binaries;
};

/// Encodes a packet for sending, moving binary values out into attachments
/// (an event with binaries becomes a binary event, an ack a binary ack).
EncodedPacket encode(const Packet& packet);

/// Decodes the Socket.IO part of an Engine.IO message (without the leading
/// "4"). Returns nothing for malformed input. For binary packets the
/// placeholders stay in `data` until reconstruct() fills them in.
std::optional<Packet> decode(const QByteArray& socketIoText);

/// Replaces the attachment placeholders in `packet.data` with the binary
/// frames received after it. Fails when a placeholder names a frame that is
/// not there.
bool reconstruct(Packet& packet, const std::vector<QByteArray>& binaries);

/// True when the value holds a byte array anywhere inside.
bool hasBinary(const Json& value);

/// The open packet's settings.
struct OpenInfo {
    QString sid;
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    long long maxPayload = 1000000;
};
std::optional<OpenInfo> parseOpen(const QByteArray& jsonText);

/// The largest number of attachments one packet may announce.
constexpr int kMaxAttachments = 256;

} // namespace talvorin::sio
