#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/PingFacility.h"

namespace engine {

/// The real ping facility: one ICMP echo request per ping, over an unprivileged ping socket
/// (Linux's datagram ICMP sockets, allowed by net.ipv4.ping_group_range) or, failing that, a
/// raw socket (which needs CAP_NET_RAW). Sockets are non-blocking; replies are read at the end
/// of each frame. The round-trip time is measured on the steady clock and rounded down to whole
/// milliseconds, so a loopback reply usually reads 0 ms.
///
/// Packets go to the given address: the game uses it only when the player asks for the real
/// network (--network=real); tests ping 127.0.0.1 only.
class IcmpPingFacility final : public PingFacility {
public:
    IcmpPingFacility() = default;
    ~IcmpPingFacility() override;

    /// Ok when this process may open an ICMP socket of either kind; else why not.
    static Status Available();

    std::shared_ptr<Ping> StartPing(const std::string& address) override;
    void EndOfFrame() override;

    /// Looks for replies now (EndOfFrame does this once per frame).
    void Poll();

private:
    class IcmpPing;
    std::vector<std::weak_ptr<IcmpPing>> inFlight_;
};

}  // namespace engine
