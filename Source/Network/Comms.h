#pragma once

#include "Network/CommsMessage.h"

#include <poll.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

/// The transport of local multiplayer: at most one session, whose peers exchange small datagrams over the loopback
/// interface. Keep-alives go out once a second, silent peers are dropped after 40 s, and received messages reach the
/// listener once a frame on the game thread. No part of the game opens a session; the game only asks whether one is
/// active or connected.
class Comms
{
public:
    /// A peer's address in socket-address form; ordered by its bytes.
    using PeerAddress = std::array<uint8_t, 16>;

    /// Which socket belongs to which peer, both ways, and the sockets that the session polls. It holds the
    /// descriptors without owning them.
    struct SocketTable
    {
        std::map<uint16_t, int32_t> socketByPeer;
        std::map<int32_t, uint16_t> peerBySocket;
        std::vector<pollfd> pollList;

        /// -1 when the peer has none.
        int32_t GetSocket(uint16_t peer) const;
        /// Forgets the peer's socket in all three, every poll entry of it included; closes nothing.
        void RemovePeer(uint16_t peer);
    };

    struct DeviceData
    {
        int32_t keepAliveValue = 0;
        uint32_t lastKeepAliveSent = 0;  ///< ms
        uint32_t lastHeard = 0;          ///< ms; 0 = never, which never times out
        uint16_t socketKey = 0;          ///< the peer id under which the socket is filed
    };

    class Session
    {
    public:
        static constexpr int kRingSlots = 256;
        static constexpr uint32_t kKeepAlivePeriodMs = 1000;
        static constexpr int32_t kTimeoutMs = 40000;
        /// The peers were joined through the platform's peer picker.
        static constexpr int kTransportPeerPicker = 2;

        /// A session on 127.0.0.1 with a port of the system's choosing; null when no socket can be had.
        static std::unique_ptr<Session> OpenLoopback();
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        /// The address that peers send to.
        PeerAddress GetLocalAddress() const;
        /// Only loopback addresses are taken; false otherwise, or when the id or address is known already.
        bool AddPeer(uint16_t peer, const PeerAddress& address, int32_t keepAliveValue = 0);
        void SetConnected(bool on) { connected = on; }
        void SetTransportKind(int kind) { transportKind = kind; }
        bool IsConnected() const { return connected; }
        void SetListener(CommsListener* receiver) { listener = receiver; }

        /// Always 1.
        int Update();
        /// 1 sent; 2 the peer has no socket; -1 the send failed and the peer will be dropped.
        int Send(uint16_t peer, std::span<const uint8_t> bytes);
        void SendKeepAlives();
        void CheckTimeouts();
        void RemovePeer(uint16_t peer);

        /// The receive path: moves waiting datagrams from known peers into the ring. Datagrams from unknown
        /// addresses, of an unknown type or of the wrong length for their type are dropped, as is what arrives while
        /// the ring is full. Returns the number taken.
        int Receive();
        /// Puts one message into the ring as the receive path does; false when the ring is full or it is too long.
        bool Deliver(uint16_t sender, std::span<const uint8_t> bytes);

        DeviceData* FindDevice(uint16_t peer);
        const std::vector<uint16_t>& GetDroppedPeers() const { return droppedPeers; }

    private:
        friend class Comms;
        Session() = default;

        std::map<uint16_t, PeerAddress> peerAddresses;
        std::map<PeerAddress, uint16_t> peerIds;
        std::map<uint16_t, DeviceData> devices;
        std::vector<uint16_t> droppedPeers;
        SocketTable sockets;
        int transportKind = 0;
        int socketA = -1;  ///< receives, and sends to every peer
        int socketB = -1;
        bool connected = false;
        int32_t keepAliveCounter = 0;
        uint32_t lastKeepAliveTime = 0;
        std::array<std::array<uint8_t, comms::kMaxMessageBytes>, kRingSlots> ring{};
        std::array<uint16_t, kRingSlots> senders{};
        std::array<uint16_t, kRingSlots> lengths{};
        std::atomic<int> readIndex = 0;
        std::atomic<int> writeIndex = 0;
        CommsListener* listener = nullptr;  ///< not owned
    };

    static Comms& GetInstance();
    ~Comms();

    void Update();
    void Shutdown();
    bool IsActive() const { return m_session != nullptr; }
    bool IsConnected() const { return m_session && m_session->connected; }
    void SendValueToPeer(uint16_t peer, int32_t value);
    /// Takes over a session opened by the connection code.
    void SetSession(std::unique_ptr<Session> session) { m_session = std::move(session); }
    Session* GetSession() const { return m_session.get(); }

    /// Unpacks one message by its type and hands it to the session's listener. Unknown types, and messages shorter
    /// than their type, are skipped.
    static void DispatchMessage(Session& session, std::span<const uint8_t> message, uint16_t sender);

private:
    std::unique_ptr<Session> m_session;
};
