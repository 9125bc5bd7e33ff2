#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

/// One ping in flight, as the ping facility reports it. Released by dropping the last
/// reference; the facility forgets a released ping.
class Ping {
public:
    explicit Ping(std::string ip) : ip_(std::move(ip)) {}
    virtual ~Ping() = default;
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    /// True once a reply has come. A ping that gets no reply is never done: its owner gives up
    /// after its own timeout.
    bool isDone() const { return done_; }
    /// The round-trip time in whole milliseconds once done (0 or more: a loopback reply may take
    /// less than a millisecond); -1 while no reply has come.
    int time() const { return time_; }
    /// The address pinged, as given.
    const std::string& ip() const { return ip_; }

protected:
    friend class PingFacility;
    void Complete(int milliseconds) {
        done_ = true;
        time_ = milliseconds < 0 ? 0 : milliseconds;
    }
    void Restart(const std::string& ip) {
        ip_ = ip;
        done_ = false;
        time_ = -1;
    }

private:
    std::string ip_;
    bool done_ = false;
    int time_ = -1;
};

/// The engine's ping facility: starts echo requests to IPv4 addresses, which complete in the
/// background; the facility looks for replies once per frame (at the end of the frame), so a
/// reply is seen by its owner on a later frame. The host installs one implementation as a
/// world system; components reach it with `GetWorld().GetSystem<PingFacility>()`. Main thread.
class PingFacility : public WorldSystem {
public:
    ~PingFacility() override = default;

    /// Starts a ping to `address` (dotted IPv4). Never null; an address that cannot be pinged
    /// gives a ping that never completes.
    virtual std::shared_ptr<Ping> StartPing(const std::string& address) = 0;

protected:
    static void Complete(Ping& ping, int milliseconds) { ping.Complete(milliseconds); }
    /// Makes a ping that nobody holds any more a new one to `address`.
    static void Restart(Ping& ping, const std::string& address) { ping.Restart(address); }
};

/// How the host's ping facility behaves (the game's --network option).
enum class NetworkMode {
    /// Simulated: every ping is answered after a few milliseconds.
    Online,
    /// Simulated: no ping is ever answered.
    Offline,
    /// Simulated: the connection drops for stretches of time, in a pattern fixed by a seed.
    Flaky,
    /// Real ICMP echo requests. Only on the player's explicit request.
    Real,
};

}  // namespace engine
