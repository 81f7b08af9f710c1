/*
 * Runs two Comms sessions against each other over real UDP sockets on the loopback interface.
 * Receive takes datagrams from the socket into a ring, Deliver puts a message into that ring
 * directly, and Update hands waiting messages to the listener, sends keep-alives and drops silent
 * peers. A message therefore reaches the log only after Receive or Deliver and then Update.
 * Timeouts follow a manual clock that the tests advance, while waiting for datagrams takes real
 * time. The last tests check which addresses are accepted as peers and how the socket table
 * forgets one.
 */
#include "Network/Comms.h"
#include "host/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// Each end numbers the other as it likes. A sends to peer 1, and B's listener hears the same
// message as coming from peer 7.
constexpr uint16_t kIdOfA = 7;  // as B knows A
constexpr uint16_t kIdOfB = 1;  // as A knows B

/// Writes down what reaches it, in order.
class Log final : public CommsListener
{
public:
    void OnPeerDisconnected(uint16_t peer) override { heard.push_back("gone " + std::to_string(peer)); }
    void OnMessage2(uint16_t peer, const comms::KeepAlive* m) override
    {
        heard.push_back("alive " + std::to_string(peer) + " " + std::to_string(m->counter) + " " +
                        std::to_string(m->value));
    }
    void OnMessage12(uint16_t peer, const comms::Int1* m) override
    {
        heard.push_back("ready " + std::to_string(peer) + " " + std::to_string(m->value));
    }
    void OnMessage17(uint16_t peer, const comms::Message17* m) override
    {
        heard.push_back("17 " + std::to_string(peer) + " " + std::to_string(m->a) + " " + std::to_string(m->b) + " " +
                        std::to_string(m->c) + " " + std::to_string(m->d) + " " + std::to_string(m->g));
    }

    std::vector<std::string> heard;
};

// Builds the 22 bytes by hand: the type at 0, `a` at 1, `b` at 5, `c` at 6, `d` at 8 and `g` at
// 18, with bytes 10 to 17 left zero. The fields are packed without padding, so memcpy is used
// instead of writing through a misaligned pointer.
std::vector<uint8_t> Message17()
{
    std::vector<uint8_t> bytes(22, 0);
    bytes[0] = 17;
    const int32_t a = -5;
    const int16_t c = 300;
    const int16_t d = -2;
    const int32_t g = 123456;
    std::memcpy(&bytes[1], &a, 4);
    bytes[5] = 9;
    std::memcpy(&bytes[6], &c, 2);
    std::memcpy(&bytes[8], &d, 2);
    std::memcpy(&bytes[18], &g, 4);
    return bytes;
}

/// Two ends on the loopback interface, each knowing the other.
class CommsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both sessions must be open before either peer is added, since each needs the address of
        // the other. The 42 given for B comes back as the value in A's keep-alives.
        a = Comms::Session::OpenLoopback();
        b = Comms::Session::OpenLoopback();
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->AddPeer(kIdOfB, b->GetLocalAddress(), 42));
        ASSERT_TRUE(b->AddPeer(kIdOfA, a->GetLocalAddress()));
        b->SetListener(&log);
    }

    /// Lets the datagrams in flight arrive.
    int ReceiveAtB()
    {
        // Polls up to 50 times with a millisecond between, and stops at the first call that takes
        // something. Two datagrams may come in one batch or in two, so a caller that expects both
        // adds two calls; the spare one waits out its time and returns 0.
        int taken = 0;
        for (int i = 0; i < 50 && taken == 0; ++i)
        {
            taken = b->Receive();
            if (taken == 0)
                usleep(1000);
        }
        return taken;
    }

    // Declared first, so it is destroyed last and outlives the sessions that are timed by it.
    host::ManualClock clock;
    std::unique_ptr<Comms::Session> a;
    std::unique_ptr<Comms::Session> b;
    Log log;
};

TEST_F(CommsTest, PassesMessagesBetweenTwoEnds)
{
    Comms& comms = Comms::GetInstance();
    // The singleton now owns this end and the fixture's `a` is empty, so A is reached through
    // GetSession from here on.
    comms.SetSession(std::move(a));
    EXPECT_TRUE(comms.IsActive());
    EXPECT_FALSE(comms.IsConnected());
    // Works although IsConnected is false: sending needs a session and a known peer, not the
    // connected flag. The value travels as message type 12.
    comms.SendValueToPeer(kIdOfB, 1234);
    ASSERT_EQ(comms.GetSession()->Send(kIdOfB, Message17()), 1);
    ASSERT_EQ(ReceiveAtB() + ReceiveAtB(), 2);
    b->Update();
    EXPECT_EQ(log.heard, (std::vector<std::string>{"ready 7 1234", "17 7 -5 9 300 -2 123456"}));
    // The singleton outlives this test, and another one expects it to be inactive.
    comms.Shutdown();
    EXPECT_FALSE(comms.IsActive());
    comms.SendValueToPeer(kIdOfB, 1);  // no session: nothing happens
}

TEST_F(CommsTest, SurvivesMalformedDatagrams)
{
    // From A's own address: an unknown type, the wrong length for a type, nothing at all, too much.
    const std::vector<std::vector<uint8_t>> malformed = {
        {0}, {21, 1, 2, 3, 4}, {12, 1, 2}, {12, 1, 2, 3, 4, 5}, {}, std::vector<uint8_t>(2000, 12)};
    // The result of Send is not checked, since what matters is that none of these reaches B's
    // listener.
    for (const auto& bytes : malformed)
        a->Send(kIdOfB, bytes);
    // A stranger's well-formed message.
    const int stranger = socket(AF_INET, SOCK_DGRAM, 0);
    const Comms::PeerAddress to = b->GetLocalAddress();
    const uint8_t ready[] = {12, 1, 0, 0, 0};
    // The socket was not bound, so the system gives it a port of its own. The source address then
    // matches no peer of B, although the message itself is well formed.
    sendto(stranger, ready, sizeof ready, 0, reinterpret_cast<const sockaddr*>(to.data()), sizeof(sockaddr_in));
    close(stranger);
    // Gives the datagrams time to arrive; without the wait, a Receive of 0 could just mean that
    // they were still on their way.
    usleep(20000);
    EXPECT_EQ(b->Receive(), 0);
    b->Update();
    EXPECT_TRUE(log.heard.empty());

    // A good message still gets through, so the bad ones have neither blocked the socket nor
    // filled the ring.
    a->Send(kIdOfB, std::vector<uint8_t>{12, 5, 0, 0, 0});
    ASSERT_EQ(ReceiveAtB(), 1);
    b->Update();
    EXPECT_EQ(log.heard, (std::vector<std::string>{"ready 7 5"}));
    EXPECT_NE(b->FindDevice(kIdOfA)->lastHeard, 0u);
}

TEST_F(CommsTest, DispatchSkipsUnknownAndShortMessages)
{
    // Calls the dispatcher directly, past the checks made on receiving, so it has to compare type
    // and length itself. Type 17, for instance, comes with 4 bytes instead of 22.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{0}, {21, 0, 0, 0, 0}, {12, 1}, {17, 1, 2, 3}, std::vector<uint8_t>{}})
        Comms::DispatchMessage(*b, bytes, kIdOfA);
    EXPECT_TRUE(log.heard.empty());
}

TEST_F(CommsTest, SendsKeepAlivesOnceASecondWhileConnected)
{
    a->Update();
    EXPECT_EQ(ReceiveAtB(), 0);  // not connected
    a->SetConnected(true);
    // A keep-alive is due when more than 1000 ms have passed since the last one. The first goes at
    // 1001, at 2001 exactly 1000 have passed and nothing is sent, and at 2002 the second goes,
    // with its counter raised to 1.
    clock.AdvanceMilliseconds(1001);
    a->Update();
    a->Update();  // not due again
    ASSERT_EQ(ReceiveAtB(), 1);
    clock.AdvanceMilliseconds(1000);
    a->Update();
    clock.AdvanceMilliseconds(1);
    a->Update();
    ASSERT_EQ(ReceiveAtB(), 1);
    b->Update();
    EXPECT_EQ(log.heard, (std::vector<std::string>{"alive 7 0 42", "alive 7 1 42"}));
}

TEST_F(CommsTest, DropsPeersSilentForMoreThanFortySeconds)
{
    b->SetConnected(true);
    clock.AdvanceMilliseconds(5000);
    // Sets the time of last contact by hand, because the message below is put straight into the
    // ring and not received from the socket.
    b->FindDevice(kIdOfA)->lastHeard = static_cast<uint32_t>(host::MonotonicMilliseconds());
    ASSERT_TRUE(b->Deliver(kIdOfA, std::vector<uint8_t>{12, 3, 0, 0, 0}));
    // Exactly 40000 ms of silence is still allowed; one millisecond more drops the peer.
    clock.AdvanceMilliseconds(40000);
    b->Update();
    EXPECT_EQ(log.heard, (std::vector<std::string>{"ready 7 3"}));
    EXPECT_TRUE(b->GetDroppedPeers().empty());
    clock.AdvanceMilliseconds(1);
    b->Update();
    EXPECT_EQ(b->GetDroppedPeers(), (std::vector<uint16_t>{kIdOfA}));
    // Dropping takes a further Update: the one before listed the peer, and after this one the
    // listener has been told and the device is gone. Send then returns 2 for the unknown peer,
    // where a success returns 1.
    b->Update();
    EXPECT_EQ(log.heard.back(), "gone 7");
    EXPECT_EQ(b->FindDevice(kIdOfA), nullptr);
    EXPECT_EQ(b->Send(kIdOfA, std::vector<uint8_t>{1}), 2);
}

TEST_F(CommsTest, KeepsMessagesUntilAListenerComes)
{
    b->SetListener(nullptr);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(b->Deliver(kIdOfA, std::vector<uint8_t>{12, static_cast<uint8_t>(i), 0, 0, 0}));
    // With no listener set, Update must leave the messages in the ring rather than discard them.
    b->Update();
    b->SetListener(&log);
    b->Update();
    EXPECT_EQ(log.heard, (std::vector<std::string>{"ready 7 0", "ready 7 1", "ready 7 2"}));
    // The ring holds 255 unread messages.
    int delivered = 0;
    // The ring was emptied above and nothing reads it here, so the loop ends when Deliver refuses
    // the first message that no longer fits. That happens with one slot of the ring still unused.
    while (b->Deliver(kIdOfA, std::vector<uint8_t>{1}))
        ++delivered;
    EXPECT_EQ(delivered, Comms::Session::kRingSlots - 1);
}

TEST(CommsAddresses, TakesOnlyLoopbackPeers)
{
    auto session = Comms::Session::OpenLoopback();
    ASSERT_TRUE(session);
    sockaddr_in outside{};
    outside.sin_family = AF_INET;
    outside.sin_port = htons(4000);
    inet_pton(AF_INET, "192.168.1.20", &outside.sin_addr);
    Comms::PeerAddress address{};
    // PeerAddress is a plain byte array holding a sockaddr_in; the bytes after it stay zero from
    // the initialisation.
    std::memcpy(address.data(), &outside, sizeof outside);
    EXPECT_FALSE(session->AddPeer(3, address));
    // Opening a session does not install it in the singleton; SetSession does that.
    EXPECT_FALSE(Comms::GetInstance().IsActive());
}

}  // namespace

TEST(CommsSocketTable, ForgetsAPeerInAllThreeAndClosesNothing)
{
    const int open = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(open, 0);
    Comms::SocketTable table;
    EXPECT_EQ(table.GetSocket(3), -1) << "an empty table";

    table.socketByPeer = {{3, open}, {4, 40}};
    // The entry for descriptor -1 matters later: a peer without a socket is looked up as -1, and
    // removing it takes this entry along.
    table.peerBySocket = {{open, 3}, {40, 4}, {-1, 9}};
    table.pollList = {{.fd = open, .events = POLLIN, .revents = 0},
                      {.fd = 40, .events = POLLIN, .revents = 0},
                      {.fd = open, .events = POLLOUT, .revents = POLLOUT},
                      {.fd = -1, .events = 0, .revents = 0}};
    EXPECT_EQ(table.GetSocket(3), open);
    table.RemovePeer(3);
    EXPECT_EQ(table.GetSocket(3), -1);
    EXPECT_EQ(table.socketByPeer, (std::map<uint16_t, int32_t>{{4, 40}}));
    EXPECT_EQ(table.peerBySocket, (std::map<int32_t, uint16_t>{{40, 4}, {-1, 9}}));
    ASSERT_EQ(table.pollList.size(), 2u) << "every entry of the descriptor goes, whatever its events";
    EXPECT_EQ(table.pollList[0].fd, 40);
    EXPECT_EQ(table.pollList[1].fd, -1);
    // F_GETFD gives 0 for an open descriptor without close-on-exec and -1 for a closed one.
    EXPECT_EQ(fcntl(open, F_GETFD), 0) << "the socket stays open";

    // A peer without an entry, or the same peer again, works with the descriptor -1.
    table.RemovePeer(3);
    EXPECT_EQ(table.socketByPeer.size(), 1u);
    EXPECT_EQ(table.peerBySocket, (std::map<int32_t, uint16_t>{{40, 4}}));
    ASSERT_EQ(table.pollList.size(), 1u);
    EXPECT_EQ(table.pollList[0].fd, 40);
    close(open);
}
