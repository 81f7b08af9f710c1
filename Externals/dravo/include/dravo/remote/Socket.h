#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dravo
{

/// IPv4, in host byte order.
struct Address
{
    static constexpr uint32_t kLoopback = 0x7f000001;

    uint32_t ip = kLoopback;
    uint16_t port = 0;
};

/// A TCP socket that either connects to one peer or accepts several, each in a slot.
class Socket
{
public:
    static constexpr unsigned kReuseAddress = 2;
    static constexpr unsigned kBlocking = 8;
    static constexpr unsigned kNoDelay = 16;
    static constexpr size_t kMaxPeers = 64;

    enum class Error
    {
        None = 0,
        NotOpen = 2,
        ClosedByPeer = 6,
        System = 7,
    };

    Socket() = default;
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    /// An option that fails sets the error, but the socket is still open.
    bool Open(unsigned options);
    void Close();

    bool Bind(const Address& address);
    bool Listen(int backlog);
    /// The new peer's slot, or -1.
    int Accept(Address& peer);
    /// Without `kBlocking`, call it again until it answers true.
    bool Connect(const Address& address);

    /// Both answer the byte count, 0 when nothing moved. A slot without a peer means the socket itself.
    int Send(const void* data, size_t size, size_t slot = 0);
    int Receive(void* buffer, size_t size, size_t slot = 0);

    bool IsOpen() const { return m_socket >= 0; }
    bool IsConnected() const { return m_error == Error::None && m_connections > 0; }
    Error GetError() const { return m_error; }
    void ClearError() { m_error = Error::None; }

private:
    int Descriptor(size_t slot) const { return slot < m_peers.size() ? m_peers[slot] : m_socket; }
    int Fail(Error error);
    int CreationFlags() const;

    int m_socket = -1;
    std::vector<int> m_peers;
    unsigned m_options = 0;
    int m_connections = 0;
    Error m_error = Error::None;
};

}  // namespace dravo
