// libFuzzer target: arbitrary bytes as what a store's connection delivers to
// the Socket.IO and Engine.IO codec. The input is a Socket.IO text packet
// (without the Engine.IO "4"), optionally followed by binary frames, each
// after a NUL byte; the whole input is also read as an Engine.IO open packet.
// Checks, beyond the sanitizers, what the client relies on: an accepted
// event starts with its name and an acknowledgement has an id, also after
// its attachments are filled in; a placeholder is filled only with a frame
// that came; and whatever the decoder accepts encodes into a packet that
// decodes back to the same.
//
// Built only by fuzz/CMakeLists.txt with clang (scripts/fuzz.sh).
#include "platform/socket_io_packet.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace talvorin::sio;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "socket_io_packet_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string shown(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// What the client reads of a packet it dispatches.
void checkUsable(const Packet& p) {
    switch (p.type) {
    case PacketType::Event:
    case PacketType::BinaryEvent:
        if (!p.hasData || !p.data.is_array() || p.data.empty() || !p.data[0].is_string())
            fail("an accepted event has no name", shown(p.data));
        break;
    case PacketType::Ack:
    case PacketType::BinaryAck:
        if (!p.id)
            fail("an accepted acknowledgement has no id", shown(p.data));
        break;
    default:
        break;
    }
}

bool samePacket(const Packet& a, const Packet& b) {
    return a.type == b.type && a.nsp == b.nsp && a.id == b.id && a.hasData == b.hasData &&
           (!a.hasData || a.data == b.data);
}

/// Encodes and decodes again; the packet must survive the trip.
void checkRoundTrip(const Packet& packet) {
    const EncodedPacket encoded = encode(packet);
    if (encoded.text.isEmpty() || encoded.text.at(0) != '4')
        fail("an encoded packet is no Engine.IO message", encoded.text.toStdString());
    std::optional<Packet> again = decode(encoded.text.mid(1));
    if (!again)
        fail("an encoded packet is refused by the decoder", encoded.text.toStdString());
    if (again->attachments != static_cast<int>(encoded.binaries.size()))
        fail("the attachment count does not match the frames", encoded.text.toStdString());
    if (again->attachments > 0 && !reconstruct(*again, encoded.binaries))
        fail("an encoded packet's attachments cannot be filled in", encoded.text.toStdString());
    if (!samePacket(packet, *again))
        fail("a round trip changed the packet",
             encoded.text.toStdString() + "\n---\n" + shown(again->data));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    (void)parseOpen(input);

    const QList<QByteArray> parts = input.split('\0');
    std::optional<Packet> packet = decode(parts.first());
    if (!packet)
        return 0;
    if (packet->attachments < 0 || packet->attachments > kMaxAttachments)
        fail("an attachment count out of range was accepted", parts.first().toStdString());
    checkUsable(*packet);
    if (packet->attachments > 0) {
        std::vector<QByteArray> frames(parts.begin() + 1, parts.end());
        const bool enough = static_cast<int>(frames.size()) >= packet->attachments;
        frames.resize(
            std::min<std::size_t>(frames.size(), static_cast<std::size_t>(packet->attachments)));
        const bool filled = reconstruct(*packet, frames);
        if (filled && !enough)
            fail("attachments were filled in without their frames", parts.first().toStdString());
        if (!filled)
            return 0;
        if (packet->attachments != 0)
            fail("a filled-in packet still waits for frames", parts.first().toStdString());
        checkUsable(*packet);
    }
    checkRoundTrip(*packet);
    return 0;
}
