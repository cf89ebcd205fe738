#pragma once
// Proof for tests that expect a connection *not* to come back: waiting a
// fixed time passes by default on a slow machine, where a reconnection that
// should not happen may simply not have happened yet. The witness is a
// client of its own that the peer drops as a network loss would; it waits
// its back-off and comes back. Once it is back, any reconnection scheduled
// with a shorter delay, at or before the witness's drop, has had its turn.

#include "support/store_peer.h"

#include <memory>
#include <string>
#include <vector>

namespace talvorin {
class SocketIoClient;
}

namespace talvorin::test {

class ReconnectionWitness {
public:
    /// `delayMs` is the witness's back-off: longer than the reconnection
    /// delay that the test rules out.
    ReconnectionWitness(StorePeer& peer, int delayMs);
    ~ReconnectionWitness();
    ReconnectionWitness(const ReconnectionWitness&) = delete;
    ReconnectionWitness& operator=(const ReconnectionWitness&) = delete;

    /// Connects, is dropped and waits until it is connected again; false
    /// (with a test failure saying where it stopped) when it could not.
    bool waitOut();
    /// The peer's ids of the witness's connections, to leave out when a test
    /// counts the connections of the client under test.
    const std::vector<std::string>& clientIds() const { return ids_; }
    /// The peer's clients that are not the witness's.
    std::vector<PeerClient> otherClients();

private:
    StorePeer& peer_;
    std::unique_ptr<SocketIoClient> client_;
    std::vector<std::string> ids_;
    int reconnects_ = 0;
};

} // namespace talvorin::test
