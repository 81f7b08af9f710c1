/*
 * Wraps one IPv4 TCP socket that either listens and collects accepted peers or connects outward
 * itself. Open comes first; then Bind, Listen and Accept for the one role, or Connect for the
 * other. Successful meetings in both roles are counted in m_connections. Failures of Send and
 * Receive are kept in m_error, which Close leaves alone so that the owner can still see why a link
 * ended.
 */
#include "dravo/remote/Socket.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dravo
{
namespace
{

// Lets the system calls take the address in its general form without a pointer cast.
union SystemAddress {
    sockaddr any;
    sockaddr_in inet;
};

SystemAddress ToSystem(const Address& address)
{
    // Address holds port and ip in host byte order, the system wants network order; Accept
    // converts back.
    return {.inet = {AF_INET, htons(address.port), {htonl(address.ip)}, {}}};
}

bool SwitchOn(int socket, int level, int option)
{
    const int on = 1;
    return setsockopt(socket, level, option, &on, sizeof on) == 0;
}

}  // namespace

bool Socket::Open(unsigned options)
{
    Close();
    // Must be stored before CreationFlags reads it on the next line.
    m_options = options;
    m_socket = socket(AF_INET, SOCK_STREAM | CreationFlags(), 0);
    if (!IsOpen())
        return false;

    if (((options & kReuseAddress) && !SwitchOn(m_socket, SOL_SOCKET, SO_REUSEADDR)) ||
        ((options & kNoDelay) && !SwitchOn(m_socket, IPPROTO_TCP, TCP_NODELAY)))
        m_error = Error::System;
    return true;
}

void Socket::Close()
{
    for (const int peer : m_peers)
        close(peer);
    if (IsOpen())
        close(m_socket);
    m_peers.clear();
    m_socket = -1;
    m_connections = 0;
}

bool Socket::Bind(const Address& address)
{
    const SystemAddress local = ToSystem(address);
    return bind(m_socket, &local.any, sizeof local) == 0;
}

bool Socket::Listen(int backlog)
{
    return listen(m_socket, backlog) == 0;
}

// Returns the new peer's index in m_peers, so the first one gets 0, or -1 if none was taken. At
// kMaxPeers the system is not asked at all. The flags are passed again because an accepted socket
// does not inherit non-blocking mode on Linux.
int Socket::Accept(Address& peer)
{
    SystemAddress remote = ToSystem({});
    socklen_t size = sizeof remote;
    const int accepted = m_peers.size() < kMaxPeers ? accept4(m_socket, &remote.any, &size, CreationFlags()) : -1;
    if (accepted < 0)
        return -1;

    peer = {ntohl(remote.inet.sin_addr.s_addr), ntohs(remote.inet.sin_port)};
    m_peers.push_back(accepted);
    ++m_connections;
    return static_cast<int>(m_peers.size()) - 1;
}

bool Socket::Connect(const Address& address)
{
    const SystemAddress remote = ToSystem(address);
    // A non-blocking connect usually fails at first while it is still in progress. The caller
    // repeats the call, and EISCONN then means that the connection stands.
    if (connect(m_socket, &remote.any, sizeof remote) != 0 && errno != EISCONN)
        return false;
    ++m_connections;
    return true;
}

int Socket::Send(const void* data, size_t size, size_t slot)
{
    if (!IsOpen())
        return Fail(Error::NotOpen);
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the process. Fewer bytes than asked may be sent, so the count matters.
    const ssize_t count = send(Descriptor(slot), data, size, MSG_NOSIGNAL);
    return count < 0 ? Fail(Error::System) : static_cast<int>(count);
}

// Zero can mean that nothing has arrived, that the peer closed or that the read failed. Only the
// last two set m_error.
int Socket::Receive(void* buffer, size_t size, size_t slot)
{
    if (!IsOpen())
        return Fail(Error::NotOpen);
    const ssize_t count = recv(Descriptor(slot), buffer, size, 0);
    if (count == 0)
        return Fail(Error::ClosedByPeer);
    if (count < 0)
        return errno == EWOULDBLOCK ? 0 : Fail(Error::System);
    return static_cast<int>(count);
}

int Socket::Fail(Error error)
{
    m_error = error;
    return 0;
}

int Socket::CreationFlags() const
{
    // Non-blocking is the default, and kBlocking turns it off. SOCK_CLOEXEC keeps the descriptor
    // from passing to programs started with exec.
    return SOCK_CLOEXEC | (m_options & kBlocking ? 0 : SOCK_NONBLOCK);
}

}  // namespace dravo
