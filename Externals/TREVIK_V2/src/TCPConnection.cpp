#include "trevik/TCPConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trevik
{
namespace
{

constexpr int kBacklog = 128;
constexpr int kSendWaitSeconds = 1;

bool Readable(int socket, int seconds)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait{seconds, 0};
    return select(socket + 1, &set, nullptr, nullptr, &wait) > 0;
}

}  // namespace

TCPConnection::~TCPConnection()
{
    Close();
}

void TCPConnection::Open(int32_t port)
{
    if (Listen(port) != 0)
        Close();
}

int TCPConnection::Listen(int32_t port)
{
    if (port < 0 || port > 65535)
        return -1;
    m_port = port;
    m_listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_listenSocket < 0)
        return -1;
    const int yes = 1;
    if (setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0)
        return -1;
    // The log carries the device's identifiers: only this machine may read it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listenSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    if (listen(m_listenSocket, kBacklog) != 0)
        return -1;
    m_state = kListening;
    return 0;
}

int32_t TCPConnection::GetBoundPort() const
{
    if (m_listenSocket < 0)
        return -1;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    return ntohs(address.sin_port);
}

bool TCPConnection::Accept()
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_listenSocket, &set);
    timeval none{0, 0};
    const int ready = select(m_listenSocket + 1, &set, nullptr, nullptr, &none);
    if (ready < 0)
        return false;
    if (ready == 0)
        return true;
    m_clientSocket = accept4(m_listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_clientSocket < 0)
        return false;
    m_state = kConnected;
    return true;
}

void TCPConnection::Drain()
{
    while (m_clientSocket >= 0 && Readable(m_clientSocket, 0))
    {
        const ssize_t got = recv(m_clientSocket, m_receiveBuffer, sizeof m_receiveBuffer, 0);
        if (got <= 0)
        {
            Close();
            return;
        }
    }
}

int TCPConnection::Update()
{
    if (m_state == kConnected)
        Drain();
    else if (m_state == kListening && !Accept())
        Close();
    return 0;
}

int TCPConnection::Send(const void* data, size_t length)
{
    if (!data || length == 0 || m_state != kConnected)
        return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_clientSocket, &set);
    timeval wait{kSendWaitSeconds, 0};
    if (select(m_clientSocket + 1, nullptr, &set, nullptr, &wait) <= 0)
    {
        Close();
        return -1;
    }
    const ssize_t sent = send(m_clientSocket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0)
    {
        Close();
        return -1;
    }
    return static_cast<size_t>(sent) == length ? 0 : -1;
}

void TCPConnection::Close()
{
    if (m_clientSocket >= 0)
        close(m_clientSocket);
    if (m_listenSocket >= 0)
        close(m_listenSocket);
    m_clientSocket = -1;
    m_listenSocket = -1;
    m_state = kClosed;
}

}  // namespace trevik
