/*
 * Exchanges small typed messages with peers over a non-blocking UDP socket bound to the loopback
 * interface. Receive moves datagrams from known peers into a ring, and Session::Update later hands
 * them through DispatchMessage to the listener; Update does not call Receive itself, so both must
 * run. Update also sends keep-alives and looks for silent peers. Failed sends and timeouts only
 * queue a peer in droppedPeers, and the next Update reports and removes it.
 */
#include "Network/Comms.h"

#include "Network/BluetoothController.h"

#include "Platform/Platform.h"
#include "host/Clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace
{

uint32_t NowMs()
{
    // The cut to 32 bits wraps after about 49.7 days, so times must be compared by subtraction and
    // not by order.
    return static_cast<uint32_t>(host::MonotonicMilliseconds());
}

Comms::PeerAddress ToPeerAddress(const sockaddr_in& address)
{
    Comms::PeerAddress bytes{};
    static_assert(sizeof(sockaddr_in) == sizeof(Comms::PeerAddress));
    // The whole structure, with port and padding, becomes the lookup key of peerIds, so an address
    // should start zeroed or equal endpoints may not match.
    std::memcpy(bytes.data(), &address, sizeof address);
    return bytes;
}

sockaddr_in ToSocketAddress(const Comms::PeerAddress& bytes)
{
    sockaddr_in address{};
    std::memcpy(&address, bytes.data(), sizeof address);
    return address;
}

bool IsLoopback(const sockaddr_in& address)
{
    // Covers the whole loopback block and not just one host: 0x7F000001 >> 24 is 0x7F, or 127.
    return address.sin_family == AF_INET && (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}

/// Copies the fields in order from the packed bytes after the type byte.
template <typename... Fields>
void ReadFields(const uint8_t* bytes, Fields&... fields)
{
    // Fields lie packed, without padding: a keep-alive's counter is read at 1 and its value at 5.
    // memcpy copes with such unaligned offsets.
    size_t offset = 1;
    ((std::memcpy(&fields, bytes + offset, sizeof fields), offset += sizeof fields), ...);
}

template <typename Record, typename... Fields>
Record Unpack(const uint8_t* bytes, Record record, Fields Record::*... members)
{
    // The comma fold in ReadFields runs left to right, so the order of the member pointers is the
    // wire order.
    ReadFields(bytes, (record.*members)...);
    return record;
}

/// Unpacks a message's record from its fields, in order, and hands it to the listener's handler of its type.
template <typename Record, typename... Fields>
void Deliver(CommsListener& listener, void (CommsListener::*handler)(uint16_t, const Record*), uint16_t sender,
             const uint8_t* bytes, Fields Record::*... members)
{
    // The record is a local copy, so a handler must not keep the pointer after it returns.
    const Record record = Unpack(bytes, Record{}, members...);
    (listener.*handler)(sender, &record);
}

}  // namespace

// The socket table

int32_t Comms::SocketTable::GetSocket(uint16_t peer) const
{
    const auto found = socketByPeer.find(peer);
    return found == socketByPeer.end() ? -1 : found->second;
}

void Comms::SocketTable::RemovePeer(uint16_t peer)
{
    // Looked up before the erase, because the other two containers are searched by socket and a
    // later lookup would give -1.
    const int32_t socket = GetSocket(peer);
    socketByPeer.erase(peer);
    peerBySocket.erase(socket);
    std::erase_if(pollList, [socket](const pollfd& entry) { return entry.fd == socket; });
}

// The session

std::unique_ptr<Comms::Session> Comms::Session::OpenLoopback()
{
    // Receive relies on SOCK_NONBLOCK: its loop ends when the socket has nothing more to read.
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return nullptr;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which GetLocalAddress then reads back.
    address.sin_port = 0;
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        // No session owns the descriptor yet, so it must be closed by hand; after the assignment
        // below, the destructor does it.
        close(socket);
        return nullptr;
    }
    std::unique_ptr<Session> session(new Session);
    session->socketA = socket;
    return session;
}

Comms::Session::~Session()
{
    for (int* socket : {&socketA, &socketB})
        if (*socket != -1)
        {
            close(*socket);
            *socket = -1;
        }
    // Only a session joined through the picker lets go of the picker's retained object.
    if (transportKind == kTransportPeerPicker)
        g_peerPickerRetainedObject.reset();
}

Comms::PeerAddress Comms::Session::GetLocalAddress() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // If this call fails, the zeroed address is what the caller gets.
    getsockname(socketA, reinterpret_cast<sockaddr*>(&address), &length);
    return ToPeerAddress(address);
}

bool Comms::Session::AddPeer(uint16_t peer, const PeerAddress& address, int32_t keepAliveValue)
{
    // Refuses an address outside loopback, and an id or address already in use, before any table
    // changes. The two address maps therefore stay exact inverses of each other.
    if (!IsLoopback(ToSocketAddress(address)) || peerAddresses.contains(peer) || peerIds.contains(address))
        return false;
    peerAddresses[peer] = address;
    peerIds[address] = peer;
    devices[peer] = DeviceData{.keepAliveValue = keepAliveValue, .socketKey = peer};
    // Every peer shares socketA; incoming datagrams are told apart by source address, not by
    // socket.
    sockets.socketByPeer[peer] = socketA;
    sockets.peerBySocket[socketA] = peer;
    sockets.pollList.push_back({.fd = socketA, .events = POLLIN, .revents = 0});
    return true;
}

Comms::DeviceData* Comms::Session::FindDevice(uint16_t peer)
{
    const auto found = devices.find(peer);
    return found == devices.end() ? nullptr : &found->second;
}

int Comms::Session::Update()
{
    // Peers queued by sends or by CheckTimeouts during the previous Update are handled here,
    // outside the loops over devices.
    for (const uint16_t peer : droppedPeers)
    {
        // Told before the removal, so that the listener can still look the peer up.
        if (listener)
            listener->OnPeerDisconnected(peer);
        RemovePeer(peer);
    }
    droppedPeers.clear();

    SendKeepAlives();

    // Without a listener the messages stay in the ring, and once it is full Deliver refuses new
    // ones.
    if (listener)
        while (readIndex != writeIndex)
        {
            const int slot = readIndex;
            readIndex = (slot + 1) % kRingSlots;
            Comms::DispatchMessage(*this, std::span(ring[slot].data(), lengths[slot]), senders[slot]);
        }

    CheckTimeouts();
    return 1;
}

int Comms::Session::Send(uint16_t peer, std::span<const uint8_t> bytes)
{
    const int socket = sockets.GetSocket(peer);
    const auto address = peerAddresses.find(peer);
    // 2 means that the peer has no socket or address, 1 that the whole message was handed to the
    // socket, and -1 that sending failed.
    if (socket == -1 || address == peerAddresses.end())
        return 2;
    pollfd writable{.fd = socket, .events = POLLOUT, .revents = 0};
    Platform::Poll(&writable, 1, 0);
    const sockaddr_in to = ToSocketAddress(address->second);
    const ssize_t sent =
        sendto(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // Any other result, including a full send buffer on this non-blocking socket, counts as a lost
    // peer. Removal waits for the next Update, since SendKeepAlives calls this while walking
    // devices.
    if (sent == static_cast<ssize_t>(bytes.size()))
        return 1;
    droppedPeers.push_back(peer);
    return -1;
}

void Comms::Session::SendKeepAlives()
{
    const uint32_t now = NowMs();
    // The unsigned difference stays right when the clock wraps. The first round goes out only
    // after `connected` is set.
    if (!connected || now - lastKeepAliveTime <= kKeepAlivePeriodMs)
        return;
    for (auto& [peer, device] : devices)
    {
        device.lastKeepAliveSent = now;
        // One type byte, the counter at 1 and the device's value at 5, both in the machine's own
        // byte order: the layout that message 2 is unpacked from.
        std::array<uint8_t, 9> message{comms::kKeepAlive};
        std::memcpy(&message[1], &keepAliveCounter, 4);
        std::memcpy(&message[5], &device.keepAliveValue, 4);
        Send(device.socketKey, message);
    }
    lastKeepAliveTime = now;
    // Raised once per round, so all devices get the same counter in one round.
    ++keepAliveCounter;
}

void Comms::Session::CheckTimeouts()
{
    if (!connected)
        return;
    const uint32_t now = NowMs();
    // A lastHeard of 0 means that nothing has arrived yet, and such a peer does not time out. The
    // subtraction survives a wrap: heard at 4294967196 and checked at 100 gives 200 ms.
    for (const auto& [peer, device] : devices)
        if (device.lastHeard != 0 && static_cast<int32_t>(now - device.lastHeard) > kTimeoutMs)
            droppedPeers.push_back(peer);
}

void Comms::Session::RemovePeer(uint16_t peer)
{
    if (const auto found = peerAddresses.find(peer); found != peerAddresses.end())
    {
        // The reverse entry goes first, because its key is read through `found`, which the next
        // erase invalidates.
        peerIds.erase(found->second);
        peerAddresses.erase(found);
    }
    sockets.RemovePeer(peer);
    devices.erase(peer);
}

bool Comms::Session::Deliver(uint16_t sender, std::span<const uint8_t> bytes)
{
    const int slot = writeIndex;
    const int next = (slot + 1) % kRingSlots;
    // One slot always stays free, so that equal indexes can only mean an empty ring; a ring of 4
    // slots would hold 3 messages. A full ring refuses the new message and keeps the old ones.
    if (next == readIndex || bytes.empty() || bytes.size() > comms::kMaxMessageBytes)
        return false;
    std::memcpy(ring[slot].data(), bytes.data(), bytes.size());
    lengths[slot] = static_cast<uint16_t>(bytes.size());
    senders[slot] = sender;
    // Advanced only after bytes, length and sender are stored, so the slot is complete once it
    // counts as filled.
    writeIndex = next;
    return true;
}

int Comms::Session::Receive()
{
    int taken = 0;
    // The extra byte exposes an overlong datagram: it reads as kMaxMessageBytes + 1 and is
    // refused, instead of being cut to a size that might pass.
    std::array<uint8_t, comms::kMaxMessageBytes + 1> buffer{};
    for (;;)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t length =
            recvfrom(socketA, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 0)
            break;
        const auto peer = peerIds.find(ToPeerAddress(from));
        // Datagrams from unknown senders and empty ones are skipped without ending the loop, so
        // those queued behind them are still read.
        if (peer == peerIds.end() || length == 0)
            continue;
        const uint8_t type = buffer[0];
        // The range test must come before the table lookup, which uses the type as its index. The
        // length must match exactly here.
        if (type < 1 || type > comms::kMessageTypeCount || static_cast<size_t>(length) != comms::kWireSize[type])
            continue;
        if (Deliver(peer->second, std::span(buffer.data(), static_cast<size_t>(length))))
        {
            ++taken;
            // Only a message that the ring accepted counts as a sign of life. The minimum of 1
            // keeps a clock reading of 0 from looking like "never heard".
            if (DeviceData* device = FindDevice(peer->second))
                device->lastHeard = std::max<uint32_t>(NowMs(), 1);
        }
    }
    return taken;
}

// The singleton

Comms& Comms::GetInstance()
{
    static Comms comms;
    return comms;
}

Comms::~Comms()
{
    Shutdown();
}

void Comms::Update()
{
    if (m_session)
        m_session->Update();
}

void Comms::Shutdown()
{
    // Destroying the session closes its sockets. Update and SendValueToPeer then do nothing, and a
    // second call is harmless.
    m_session.reset();
}

void Comms::SendValueToPeer(uint16_t peer, int32_t value)
{
    if (!m_session)
        return;
    // Without a session or for an unknown peer the value is dropped, and the caller is not told.
    const DeviceData* device = m_session->FindDevice(peer);
    if (!device)
        return;
    std::array<uint8_t, 5> message{comms::kReady};
    std::memcpy(&message[1], &value, 4);
    m_session->Send(device->socketKey, message);
}

void Comms::DispatchMessage(Session& session, std::span<const uint8_t> message, uint16_t sender)
{
    using namespace comms;
    CommsListener* listener = session.listener;
    if (!listener || message.empty())
        return;
    const uint8_t type = message[0];
    // Guarantees that Unpack, which checks no bounds itself, finds all of a type's bytes. Unlike
    // Receive, this accepts a longer message and leaves the surplus unread.
    if (type < 1 || type > kMessageTypeCount || message.size() < kWireSize[type])
        return;
    const uint8_t* p = message.data();
    switch (type)
    {
    // Types 1 and 5 carry no fields, so their handlers get a null record and must not read through
    // it.
    case 1: listener->OnMessage1(sender, nullptr); break;
    case 2: Deliver(*listener, &CommsListener::OnMessage2, sender, p, &KeepAlive::counter, &KeepAlive::value); break;
    // Several types share the Int1 record and differ only in the handler; the type byte alone
    // tells them apart.
    case 3: Deliver(*listener, &CommsListener::OnMessage3, sender, p, &Int1::value); break;
    case 4: Deliver(*listener, &CommsListener::OnMessage4, sender, p, &Block20::bytes); break;
    case 5: listener->OnMessage5(sender, nullptr); break;
    case 6:
        // These lists must follow the sender's field order: swapping two members of equal size
        // would still compile and silently swap their values.
        Deliver(*listener, &CommsListener::OnMessage6, sender, p, &Message6::a, &Message6::b, &Message6::c,
                &Message6::d);
        break;
    case 7:
        Deliver(*listener, &CommsListener::OnMessage7, sender, p, &Message7::a, &Message7::b, &Message7::c,
                &Message7::d);
        break;
    case 8: Deliver(*listener, &CommsListener::OnMessage8, sender, p, &Int1::value); break;
    case 9:
        Deliver(*listener, &CommsListener::OnMessage9, sender, p, &Message9::a, &Message9::b, &Message9::c,
                &Message9::d);
        break;
    case 10: Deliver(*listener, &CommsListener::OnMessage10, sender, p, &Message10::a, &Message10::b); break;
    case 11: Deliver(*listener, &CommsListener::OnMessage11, sender, p, &Int1::value); break;
    case 12: Deliver(*listener, &CommsListener::OnMessage12, sender, p, &Int1::value); break;
    case 13: Deliver(*listener, &CommsListener::OnMessage13, sender, p, &Int1::value); break;
    case 14: Deliver(*listener, &CommsListener::OnMessage14, sender, p, &Int1::value); break;
    case 15: Deliver(*listener, &CommsListener::OnMessage15, sender, p, &Int2::a, &Int2::b); break;
    case 16: Deliver(*listener, &CommsListener::OnMessage16, sender, p, &Int2::a, &Int2::b); break;
    case 17:
        Deliver(*listener, &CommsListener::OnMessage17, sender, p, &Message17::a, &Message17::b, &Message17::c,
                &Message17::d, &Message17::e, &Message17::f, &Message17::g);
        break;
    case 18: Deliver(*listener, &CommsListener::OnMessage18, sender, p, &Message18::a, &Message18::b); break;
    case 19: Deliver(*listener, &CommsListener::OnMessage19, sender, p, &Message19::a, &Message19::b); break;
    case 20:
        Deliver(*listener, &CommsListener::OnMessage20, sender, p, &Message20::a, &Message20::b, &Message20::c);
        break;
    default: break;
    }
}
