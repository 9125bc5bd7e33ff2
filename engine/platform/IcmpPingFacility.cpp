/*
 * Sends one ICMP echo request per ping and matches the replies without blocking the frame.
 * Starting a ping opens its own socket, sends the packet and files a weak pointer; polling then
 * reads each waiting socket until it is empty or the matching reply turns up. The caller owns the
 * ping, so dropping it closes the socket and the next poll forgets the entry. A ping that could
 * not be sent is still returned, but it is not filed and so stays incomplete.
 */
#include "engine/platform/IcmpPingFacility.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t kPayload = 16;

// The Internet checksum: adds big-endian 16-bit words, folds the carries back in and inverts the
// result. A sum of 0x2DDF0 folds to 0xDDF0 + 2 = 0xDDF2 and gives 0x220D. An odd last byte counts
// as the high half of a word.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2 != 0) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

/// An ICMP socket: the unprivileged kind first, then a raw one. -1 when neither may be opened.
int OpenIcmpSocket(bool& raw) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = false;
    if (fd >= 0) return fd;
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = fd >= 0;
    return fd;
}

// One counter serves all pings, so their numbers differ until it wraps from 65535 to 0.
std::uint16_t NextSequence() {
    static std::uint16_t sequence = 0;
    return ++sequence;
}

}  // namespace

// Owns its socket: `fd` is -1 whenever there is nothing to close, and the destructor relies on
// that.
class IcmpPingFacility::IcmpPing final : public Ping {
public:
    explicit IcmpPing(std::string ip) : Ping(std::move(ip)) {}
    ~IcmpPing() override {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    bool raw = false;
    in_addr target{};
    std::uint16_t id = 0;
    std::uint16_t sequence = 0;
    SteadyClock::time_point sent;

    using Ping::Complete;
};

IcmpPingFacility::~IcmpPingFacility() = default;

Status IcmpPingFacility::Available() {
    bool raw = false;
    const int fd = OpenIcmpSocket(raw);
    if (fd < 0) return Status::Fail(std::string("no ICMP socket may be opened: ") + std::strerror(errno));
    ::close(fd);
    return Status::Ok();
}

std::shared_ptr<Ping> IcmpPingFacility::StartPing(const std::string& address) {
    auto ping = std::make_shared<IcmpPing>(address);
    if (::inet_pton(AF_INET, address.c_str(), &ping->target) != 1) return ping;  // never answered
    ping->fd = OpenIcmpSocket(ping->raw);
    if (ping->fd < 0) return ping;
    ping->id = static_cast<std::uint16_t>(::getpid());
    ping->sequence = NextSequence();

    std::array<unsigned char, 8 + kPayload> packet{};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<unsigned char>(ping->id >> 8);
    packet[5] = static_cast<unsigned char>(ping->id & 0xFF);
    packet[6] = static_cast<unsigned char>(ping->sequence >> 8);
    packet[7] = static_cast<unsigned char>(ping->sequence & 0xFF);
    for (std::size_t i = 0; i < kPayload; ++i) packet[8 + i] = static_cast<unsigned char>('a' + i);
    // Computed while bytes 2 and 3 are still zero, as the checksum covers its own field with that
    // value.
    const std::uint16_t sum = Checksum(packet.data(), packet.size());
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = ping->target;
    // Taken before the send, so that the time spent in `sendto` is part of the round trip.
    ping->sent = SteadyClock::now();
    if (::sendto(ping->fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0) {
        ::close(ping->fd);
        ping->fd = -1;
        return ping;
    }
    inFlight_.push_back(ping);
    return ping;
}

void IcmpPingFacility::Poll() {
    // Returning true drops the entry: the caller let go of the ping, or it has been answered.
    // False keeps it for the next poll.
    std::erase_if(inFlight_, [](const std::weak_ptr<IcmpPing>& weak) {
        const auto ping = weak.lock();
        if (!ping) return true;
        std::array<unsigned char, 1500> buffer{};
        for (;;) {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            const ssize_t got = ::recvfrom(ping->fd, buffer.data(), buffer.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &fromSize);
            // Ends this ping's turn on any receive error, an empty queue being the ordinary one.
            if (got < 0) return false;  // nothing (more) yet
            // This is the time of reading, so a reply that waited for the end of the frame has
            // that wait counted in.
            const auto arrived = SteadyClock::now();
            if (from.sin_addr.s_addr != ping->target.s_addr) continue;
            std::size_t offset = 0;
            if (ping->raw) {
                // A raw socket sees the IP header, and every ICMP packet of the host.
                if (got < 20) continue;
                // The low four bits give the IP header's length in 4-byte words: 0x45 means 5 * 4
                // = 20, so the ICMP part starts at byte 20.
                offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            }
            // The length test comes first, as the bytes read below must lie inside the packet. The
            // type test also skips echo requests, which a raw socket sees when pinging the
            // loopback address.
            if (static_cast<std::size_t>(got) < offset + 8 || buffer[offset] != ICMP_ECHOREPLY) continue;
            const auto sequence = static_cast<std::uint16_t>(buffer[offset + 6] << 8 | buffer[offset + 7]);
            const auto id = static_cast<std::uint16_t>(buffer[offset + 4] << 8 | buffer[offset + 5]);
            // The kernel picks the id of an unprivileged ping socket; the socket is ours alone.
            if (sequence != ping->sequence || (ping->raw && id != ping->id)) continue;
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(arrived - ping->sent);
            ping->Complete(static_cast<int>(elapsed.count()));
            ::close(ping->fd);
            // Marks the socket as closed, since the caller may keep the ping long after this and
            // its destructor would close the number again.
            ping->fd = -1;
            return true;
        }
    });
}

void IcmpPingFacility::EndOfFrame() {
    Poll();
}

}  // namespace engine
