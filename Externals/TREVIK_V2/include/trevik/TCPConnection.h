#pragma once

#include <cstddef>
#include <cstdint>

namespace trevik
{

/// The debug log's TCP server: one listening socket on the loopback interface and at most one client, which
/// receives the log lines. Nothing here blocks for long: accepting and reading are polled, and a send waits at most
/// one second. A client that has gone away makes a send fail, never raises a signal.
class TCPConnection
{
public:
    enum State : int32_t
    {
        kClosed = 0,
        kListening = 1,
        kConnected = 2,
    };

    TCPConnection() = default;
    virtual ~TCPConnection();
    TCPConnection(const TCPConnection&) = delete;
    TCPConnection& operator=(const TCPConnection&) = delete;

    /// Listens on the port (0: any free one); closes everything on failure.
    void Open(int32_t port);
    /// 0 listening, -1 failed.
    int Listen(int32_t port);
    /// Accepts a waiting client, or reads and discards what the client sent. Returns 0.
    int Update();
    /// 0 when every byte went, -1 otherwise; a failed or timed-out send closes everything.
    int Send(const void* data, size_t length);
    void Close();

    int32_t GetState() const { return m_state; }
    /// The port actually listened on, or -1.
    int32_t GetBoundPort() const;

private:
    bool Accept();
    void Drain();

    int32_t m_port = -1;
    int32_t m_state = kClosed;
    int m_listenSocket = -1;
    int m_clientSocket = -1;
    char m_receiveBuffer[1024] = {};
};

}  // namespace trevik
