/*
 * Runs a remote control link over TCP, either listening for a controller or connecting to a
 * receiver, and is driven by repeated calls to Update. Without a connection, a call makes at most
 * one attempt to open the socket and meet the peer, paced by m_nextAttemptMs. With one, it reads
 * what has arrived and splits it into messages that inject events, close the link or identify the
 * peer. The connection steps also add shapes that show the link's state on screen.
 */
#include "dravo/remote/RemoteLink.h"

#include "dravo/app/App.h"
#include "dravo/core/ByteArray.h"
#include "dravo/core/Clock.h"
#include "dravo/core/Console.h"
#include "dravo/core/Globals.h"
#include "dravo/event/EventManager.h"

#include <utility>

namespace dravo
{
namespace
{

using Colour = StatusShape::Colour;

constexpr size_t kHeaderSize = 4;
constexpr size_t kTypeOffset = 2;
// The length byte counts the whole message with its header, which limits a message to 255 bytes.
constexpr size_t kLengthOffset = 3;
constexpr size_t kMaxMessageSize = 255;
constexpr uint8_t kEventMessage = 'E';
constexpr uint8_t kQuitMessage = 'Q';
constexpr uint8_t kIdentificationMessage = 'I';
constexpr std::string_view kPlatformName = "iPhone";
// Comes to 255 - 4 - 6 - 2 = 243. The 2 leaves one byte for each of the two strings beyond its
// characters. The constructor cuts the name to this size so that the length still fits its byte.
constexpr size_t kMaxHostNameSize = kMaxMessageSize - kHeaderSize - kPlatformName.size() - 2;

constexpr uint64_t kAttemptIntervalMs = 250;
constexpr uint64_t kFailurePauseMs = 2000;

// Spans -1 to 1 both ways, the whole screen, and lasts a second.
StatusShape Flash(Colour colour)
{
    return {.x = -1.0f, .y = -1.0f, .width = 2.0f, .height = 2.0f, .colour = colour, .lifeMs = 1000.0f};
}

// Lives 100 ms but is added at most once per 250 ms attempt, so it blinks while the link waits.
constexpr StatusShape kWaitingBar = {
    .x = -1.0f, .y = -1.0f, .width = 2.0f, .height = 0.1f, .colour = Colour::Blue, .lifeMs = 100.0f};

/// Why the bytes do not start with a whole message; null when they do.
const char* FindFault(std::span<const uint8_t> bytes)
{
    // The size test must come first, as the tests below read the header bytes.
    if (bytes.size() < kHeaderSize)
        return "Too small message size\n";
    if (bytes[0] != 'R' || bytes[1] != 'M')
        return "Not a remote message\n";
    // A length below 4 would make the body size in HandleMessages wrap around, and a length of 0
    // would keep its loop from advancing.
    if (bytes[kLengthOffset] < kHeaderSize || bytes[kLengthOffset] > bytes.size())
        return "Bad message size\n";
    return nullptr;
}

void InjectEvent(ByteArrayReader body)
{
    EventManager& events = GetGlobals()->GetEventManager();
    uint16_t type = 0;
    // The type is read through a copy, so body still starts at the type when the serializer gets
    // it. An unknown type or an unreadable event is dropped without a message.
    const AppEventSerializer* serializer = ByteArrayReader(body).Read(type) ? events.GetSerializer(type) : nullptr;
    if (auto event = serializer ? serializer->Read(body) : std::nullopt)
    {
        event->Get().flags |= CoreEvent::kExternal;
        events.SendEvent(event->Get());
    }
}

void PrintIdentification(ByteArrayReader body)
{
    Console::Print("Receive identification from:\n");
    // Two separate statements fix the reading order, which has to match the order in
    // SendIdentification.
    Console::Print(" - Hostname: %s\n", body.ReadString().c_str());
    Console::Print(" - Platform: %s\n", body.ReadString().c_str());
}

}  // namespace

RemoteLink::RemoteLink(Mode mode, const Address& address, std::string hostName)
    : m_mode(mode), m_address(address), m_hostName(hostName.substr(0, kMaxHostNameSize))
{
}

// Draws before the network step, so shapes added in this call first appear in the next one. The
// very first call draws nothing.
void RemoteLink::Update(StatusTarget* target)
{
    if (std::exchange(m_updatedBefore, true))
        DrawStatus(target);
    if (IsConnected())
        ReceiveMessages();
    else
        Connect();
}

void RemoteLink::Connect()
{
    // An error left by an earlier send or receive marks a lost link. Clearing it keeps the loss
    // from being reported again, and closing makes the attempt below start with a new socket.
    if (m_socket.GetError() != Socket::Error::None)
    {
        Console::Print("Disconnected from remote %s\n", PeerName());
        m_socket.Close();
        m_socket.ClearError();
    }
    if (GetMilliseconds() < m_nextAttemptMs)
        return;
    m_nextAttemptMs = GetMilliseconds() + kAttemptIntervalMs;

    if (!m_socket.IsOpen() && !OpenSocket())
    {
        Console::Print("Unable to connect to remote %s\n", PeerName());
        m_shapes.Add(Flash(Colour::Red));
        // Added to the interval set above, so the next attempt after a failure comes 250 + 2000 =
        // 2250 ms later.
        m_nextAttemptMs += kFailurePauseMs;
        return;
    }
    // Not having met the peer yet is no failure: the socket stays open and a later attempt goes on
    // with it.
    if (!MeetPeer())
        return m_shapes.Add(kWaitingBar);

    SendIdentification();
    Console::Print("Connected to remote %s\n", PeerName());
    m_shapes.Add(Flash(Colour::Green));
}

bool RemoteLink::OpenSocket()
{
    // Without reuse the port would stay taken for a minute after each peer that this side dismissed.
    if (!m_socket.Open(Socket::kNoDelay | Socket::kReuseAddress))
        return false;
    if (m_mode == Mode::Listening)
    {
        if (!m_socket.Bind(m_address) || !m_socket.Listen(1))
        {
            // Without this the next attempt would find the socket open, skip the setup and try to
            // accept on a socket that does not listen.
            m_socket.Close();
            return false;
        }
        Console::Print("Remote controller is listening on port %d\n", m_address.port);
    }
    m_shapes.Add(Flash(Colour::Blue));
    return true;
}

bool RemoteLink::MeetPeer()
{
    Address peer;
    return m_mode == Mode::Listening ? m_socket.Accept(peer) >= 0 : m_socket.Connect(m_address);
}

void RemoteLink::SendIdentification()
{
    ByteArrayWriter writer;
    // The fourth byte is a placeholder, overwritten once the strings are in and the total size is
    // known.
    for (const uint8_t byte : {uint8_t{'R'}, uint8_t{'M'}, kIdentificationMessage, uint8_t{kHeaderSize}})
        writer.Write(byte);
    writer.WriteString(m_hostName);
    writer.WriteString(kPlatformName);

    const std::span<uint8_t> message = writer.GetBytes();
    message[kLengthOffset] = static_cast<uint8_t>(message.size());
    m_socket.Send(message.data(), message.size());
}

void RemoteLink::ReceiveMessages()
{
    uint8_t buffer[4096];
    // Zero ends the loop, whether nothing is waiting or the read failed. The socket is tested on
    // each pass because a quit message closes it from inside the loop.
    while (const size_t size = m_socket.IsOpen() ? m_socket.Receive(buffer, sizeof buffer) : 0)
        HandleMessages({buffer, size});
}

// One read can hold several messages. A length byte of 10 gives a body of 6 bytes at offset 4,
// with the next message at offset 10. After a fault the start of the next message is unknown, so
// the rest of the buffer is dropped.
void RemoteLink::HandleMessages(std::span<const uint8_t> bytes)
{
    while (!bytes.empty())
    {
        if (const char* fault = FindFault(bytes))
            return Console::Print("%s", fault);
        const size_t length = bytes[kLengthOffset];
        HandleMessage(bytes[kTypeOffset], bytes.subspan(kHeaderSize, length - kHeaderSize));
        bytes = bytes.subspan(length);
    }
}

void RemoteLink::HandleMessage(uint8_t type, std::span<const uint8_t> body)
{
    switch (type)
    {
    case kEventMessage: return InjectEvent(ByteArrayReader(body));
    case kQuitMessage: return m_socket.Close();
    case kIdentificationMessage: return PrintIdentification(ByteArrayReader(body));
    default: return Console::Print("Unknown message type\n");
    }
}

void RemoteLink::DrawStatus(StatusTarget* target)
{
    // Yields 0 by 0 when there is no app, which makes DrawMainScreen drop its shapes and rules out
    // the second screen.
    const auto sizeOf = [](int screen) {
        std::pair size(0, 0);
        if (const App* app = App::GetInstance())
            app->GetScreenSize(screen, size.first, size.second);
        return size;
    };
    const auto [width, height] = sizeOf(0);
    m_shapes.DrawMainScreen(target, width, height);
    if (const auto [secondWidth, secondHeight] = sizeOf(1); target && secondWidth != 0)
        m_shapes.DrawSecondScreen(*target, secondWidth, secondHeight);
}

// Names the role of the other side, so a listening link, itself the receiver's counterpart,
// reports "receiver".
const char* RemoteLink::PeerName() const
{
    return m_mode == Mode::Listening ? "receiver" : "controller";
}

}  // namespace dravo
