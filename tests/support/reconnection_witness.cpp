/*
 * Runs an extra client against the store peer and uses its drop and return as a measure of time
 * passed. waitOut() connects it, drops it and waits for its new connection, collecting the peer's
 * ids on the way; otherClients() uses them to leave the witness out.
 */
#include "support/reconnection_witness.h"

#include "platform/socket_io_client.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace talvorin::test {
namespace {

constexpr int kWaitMs = 15000;

} // namespace

ReconnectionWitness::ReconnectionWitness(StorePeer& peer, int delayMs)
    : peer_(peer) {
    SocketIoClient::Options options;
    options.reconnectionDelayMs = delayMs;
    // With the maximum equal to the base, the back-off cannot grow: 300 ms stays 300 ms on later
    // attempts.
    options.reconnectionDelayMaxMs = delayMs;
    options.randomizationFactor = 0; // exactly `delayMs`
    client_ = std::make_unique<SocketIoClient>(QUrl(peer.baseUrl()), options);
    client_->onManager(QStringLiteral("reconnect"),
                       [this](const SocketIoClient::Json&, const auto&) { ++reconnects_; });
}

ReconnectionWitness::~ReconnectionWitness() = default;

bool ReconnectionWitness::waitOut() {
    // Taken before open(), so that a client already on the peer is not mistaken for the witness.
    std::set<std::string> before;
    for (const PeerClient& c : peer_.clients())
        before.insert(c.id);
    // Once the first id is in ids_, the same test accepts only a later connection, so it serves
    // both waits.
    const auto newClient = [&](const PeerClient& c) {
        return c.connected && !before.count(c.id) &&
               std::find(ids_.begin(), ids_.end(), c.id) == ids_.end();
    };

    client_->open();
    const auto first = peer_.waitForClient(newClient, StorePeer::Duration{kWaitMs});
    if (!first || !QTest::qWaitFor([this] { return client_->connected(); }, kWaitMs)) {
        ADD_FAILURE() << "the reconnection witness did not connect";
        return false;
    }
    ids_.push_back(first->id);
    peer_.drop(first->id, DropMode::Transport);
    // connected() alone could still be true from before the drop, until the client notices the
    // loss; the reconnect count rules that out.
    const bool back = QTest::qWaitFor(
        [this] { return reconnects_ > 0 && client_->connected(); }, kWaitMs);
    const auto second = back ? peer_.waitForClient(newClient, StorePeer::Duration{kWaitMs})
                             : std::nullopt;
    if (!second) {
        ADD_FAILURE() << "the reconnection witness did not come back after its drop";
        return false;
    }
    ids_.push_back(second->id);
    return true;
}

std::vector<PeerClient> ReconnectionWitness::otherClients() {
    std::vector<PeerClient> out;
    for (PeerClient& c : peer_.clients()) {
        if (std::find(ids_.begin(), ids_.end(), c.id) == ids_.end())
            out.push_back(std::move(c));
    }
    return out;
}

} // namespace talvorin::test
