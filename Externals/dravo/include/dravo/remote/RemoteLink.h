#pragma once

#include "dravo/remote/Socket.h"
#include "dravo/remote/StatusShapes.h"

#include <cstdint>
#include <span>
#include <string>

namespace dravo
{

/// A debugging link over TCP through which a peer sends events into the application. A message is 'R', 'M', its type
/// and its total length in one byte each, then its body. It never waits for the network.
class RemoteLink
{
public:
    enum class Mode
    {
        Connecting = 0,
        Listening = 1,
    };

    RemoteLink(Mode mode, const Address& address, std::string hostName);

    /// Once a frame. The state of the connection is drawn on `target`, if there is one.
    void Update(StatusTarget* target = nullptr);
    bool IsConnected() const { return m_socket.IsConnected(); }

    /// One attempt, if its time has come.
    void Connect();
    void SendIdentification();
    void ReceiveMessages();

private:
    bool OpenSocket();
    bool MeetPeer();
    void HandleMessages(std::span<const uint8_t> bytes);
    void HandleMessage(uint8_t type, std::span<const uint8_t> body);
    void DrawStatus(StatusTarget* target);
    const char* PeerName() const;

    StatusShapes m_shapes;
    Mode m_mode = Mode::Connecting;
    Address m_address;
    std::string m_hostName;
    Socket m_socket;
    uint64_t m_nextAttemptMs = 0;
    bool m_updatedBefore = false;
};

}  // namespace dravo
