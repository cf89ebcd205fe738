/*
 * Turns Packet values into the text and binary frames sent on the wire, and back. Sending is one
 * call: encode pulls byte arrays out of the payload and writes the text around the rest. Receiving
 * takes two: decode parses the text and reports in `attachments` how many binary frames follow,
 * and once the caller has collected them, reconstruct puts them in place of the placeholders and
 * restores the plain packet type. No state is kept between calls, and malformed input gives an
 * empty optional or false.
 */
#include "platform/socket_io_packet.h"

namespace talvorin::sio {
namespace {

// Moves every binary value out of `value` into `out`, leaving placeholders.
Json deconstruct(const Json& value, std::vector<QByteArray>& out) {
    if (value.is_binary()) {
        const auto& bin = value.get_binary();
        Json placeholder = Json::object();
        placeholder["_placeholder"] = true;
        // The number is the index these bytes are about to take, so it must be read before
        // emplace_back. The first byte array found gets 0, the next 1, and fill() looks them up by
        // the same index.
        placeholder["num"] = static_cast<int>(out.size());
        out.emplace_back(reinterpret_cast<const char*>(bin.data()), static_cast<qsizetype>(bin.size()));
        return placeholder;
    }
    if (value.is_array()) {
        Json arr = Json::array();
        for (const auto& v : value)
            arr.push_back(deconstruct(v, out));
        return arr;
    }
    if (value.is_object()) {
        Json obj = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            obj[it.key()] = deconstruct(it.value(), out);
        return obj;
    }
    return value;
}

// Walks the payload and overwrites each placeholder object in place. On false, placeholders met
// earlier have already been replaced.
bool fill(Json& value, const std::vector<QByteArray>& binaries, int depth) {
    // Bounds the recursion on received data. The root is depth 0, so a value nested 65 levels down
    // fails, even a plain number.
    if (depth > 64)
        return false;
    if (value.is_object()) {
        const auto ph = value.find("_placeholder");
        if (ph != value.end() && ph->is_boolean() && ph->get<bool>()) {
            const auto num = value.find("num");
            if (num == value.end() || !num->is_number_integer())
                return false;
            const auto n = num->get<long long>();
            // An unsigned number too large for long long turns negative in the conversion above
            // and is caught by the lower bound.
            if (n < 0 || n >= static_cast<long long>(binaries.size()))
                return false;
            const QByteArray& b = binaries[static_cast<size_t>(n)];
            // The assignment destroys the object that `ph` and `num` point into, so neither may be
            // used after it. The bytes are copied, so two placeholders may name the same frame.
            value = Json::binary(std::vector<std::uint8_t>(b.begin(), b.end()));
            return true;
        }
        for (auto& [k, v] : value.items()) {
            (void)k;
            if (!fill(v, binaries, depth + 1))
                return false;
        }
        return true;
    }
    if (value.is_array()) {
        for (auto& v : value)
            if (!fill(v, binaries, depth + 1))
                return false;
    }
    return true;
}

} // namespace

bool hasBinary(const Json& value) {
    if (value.is_binary())
        return true;
    if (value.is_array() || value.is_object())
        for (const auto& v : value)
            if (hasBinary(v))
                return true;
    return false;
}

EncodedPacket encode(const Packet& packet) {
    EncodedPacket out;
    PacketType type = packet.type;
    Json data = packet.data;
    if (packet.hasData && hasBinary(data)) {
        data = deconstruct(packet.data, out.binaries);
        if (type == PacketType::Event)
            type = PacketType::BinaryEvent;
        else if (type == PacketType::Ack)
            type = PacketType::BinaryAck;
    }
    QByteArray text = "4";
    text += QByteArray::number(static_cast<int>(type));
    // The attachment count sits between type and dash: an event with two byte arrays starts
    // "452-".
    if (type == PacketType::BinaryEvent || type == PacketType::BinaryAck) {
        text += QByteArray::number(static_cast<int>(out.binaries.size()));
        text += '-';
    }
    // The default namespace is left out, and decode() assumes it when no '/' follows. The comma
    // ends a named one, as in "42/chat,".
    if (!packet.nsp.isEmpty() && packet.nsp != QLatin1String("/")) {
        text += packet.nsp.toUtf8();
        text += ',';
    }
    // The id has no separator of its own. Its digits end where the payload's opening bracket
    // begins, as in "42/chat,7[\"x\"]".
    if (packet.id)
        text += QByteArray::number(*packet.id);
    if (packet.hasData) {
        // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
        // would throw.
        const std::string json = data.dump(-1, ' ', false, Json::error_handler_t::replace);
        text += QByteArray(json.data(), static_cast<qsizetype>(json.size()));
    }
    out.text = text;
    return out;
}

// Reads the fields strictly left to right, with `i` at the first unread byte. For
// "51-/chat,7[\"x\"]" that gives type 5, one attachment, namespace "/chat", id 7, and the rest as
// JSON.
std::optional<Packet> decode(const QByteArray& s) {
    if (s.isEmpty())
        return std::nullopt;
    const char t = s.at(0);
    if (t < '0' || t > '6')
        return std::nullopt;
    Packet p;
    p.type = static_cast<PacketType>(t - '0');
    qsizetype i = 1;
    if (p.type == PacketType::BinaryEvent || p.type == PacketType::BinaryAck) {
        const qsizetype dash = s.indexOf('-', i);
        // If the count is missing, the dash found may lie far off in the payload. Allowing at most
        // four characters before it rejects most such text before the number is parsed.
        if (dash < 0 || dash == i || dash - i > 4)
            return std::nullopt;
        bool ok = false;
        const int n = s.mid(i, dash - i).toInt(&ok);
        if (!ok || n < 0 || n > kMaxAttachments)
            return std::nullopt;
        p.attachments = n;
        i = dash + 1;
    }
    if (i < s.size() && s.at(i) == '/') {
        const qsizetype comma = s.indexOf(',', i);
        // Without a comma the namespace runs to the end, so "0/chat" is a connect packet with no
        // payload.
        const qsizetype end = comma < 0 ? s.size() : comma;
        p.nsp = QString::fromUtf8(s.mid(i, end - i));
        i = comma < 0 ? s.size() : comma + 1;
    }
    const qsizetype idStart = i;
    while (i < s.size() && s.at(i) >= '0' && s.at(i) <= '9')
        ++i;
    if (i > idStart) {
        // Fifteen digits always fit a long long, so the conversion below cannot overflow.
        if (i - idStart > 15)
            return std::nullopt;
        p.id = s.mid(idStart, i - idStart).toLongLong();
    }
    if (i < s.size()) {
        // The last argument turns exceptions off; bad JSON comes back as a discarded value
        // instead.
        Json data = Json::parse(s.constBegin() + i, s.constEnd(), nullptr, false);
        if (data.is_discarded())
            return std::nullopt;
        p.data = std::move(data);
        p.hasData = true;
    }
    switch (p.type) {
    case PacketType::Event:
    case PacketType::BinaryEvent:
        // Whoever receives an event can rely on data[0] being its name, a string.
        if (!p.hasData || !p.data.is_array() || p.data.empty() || !p.data[0].is_string())
            return std::nullopt;
        break;
    case PacketType::Ack:
    case PacketType::BinaryAck:
        // An ack must carry the id of the message it answers, but its argument array may be
        // absent.
        if (!p.id || (p.hasData && !p.data.is_array()))
            return std::nullopt;
        break;
    case PacketType::Connect:
    case PacketType::ConnectError:
        if (p.hasData && !p.data.is_object() && !p.data.is_string())
            return std::nullopt;
        break;
    case PacketType::Disconnect:
        // Nothing may follow: a payload here could be read back as an id.
        if (p.hasData)
            return std::nullopt;
        break;
    }
    return p;
}

bool reconstruct(Packet& packet, const std::vector<QByteArray>& binaries) {
    // The count must match exactly. A plain packet has 0 attachments and passes with an empty
    // list.
    if (static_cast<int>(binaries.size()) != packet.attachments)
        return false;
    // After a failure here the data may be half filled while type and count are unchanged, so the
    // packet should be dropped and not retried.
    if (!fill(packet.data, binaries, 0))
        return false;
    packet.attachments = 0;
    if (packet.type == PacketType::BinaryEvent)
        packet.type = PacketType::Event;
    else if (packet.type == PacketType::BinaryAck)
        packet.type = PacketType::Ack;
    return true;
}

// Only "sid" is required. A setting that is missing, no integer or out of range falls back to its
// default.
std::optional<OpenInfo> parseOpen(const QByteArray& jsonText) {
    const Json j = Json::parse(jsonText.constBegin(), jsonText.constEnd(), nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    OpenInfo info;
    if (auto it = j.find("sid"); it != j.end() && it->is_string())
        info.sid = QString::fromStdString(it->get<std::string>());
    else
        return std::nullopt;
    auto readInt = [&j](const char* key, long long lo, long long hi, long long def) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return def;
        const long long v = it->get<long long>();
        // Out-of-range values are replaced, not clamped: a pingInterval of 0 gives 25000, not 1.
        return v < lo || v > hi ? def : v;
    };
    info.pingIntervalMs = static_cast<int>(readInt("pingInterval", 1, 3600000, 25000));
    info.pingTimeoutMs = static_cast<int>(readInt("pingTimeout", 1, 3600000, 20000));
    info.maxPayload = readInt("maxPayload", 1, 1LL << 40, 1000000);
    return info;
}

} // namespace talvorin::sio
