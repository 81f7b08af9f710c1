/*
 * Drives BluetoothController through a whole pairing with a fake picker and a fake session, so
 * that no radio or screen is needed. The controller asks a factory for its picker, and the fake
 * writes its own address into the fixture, which is how a test reaches an object that the
 * controller owns. A test starts the connection first, then calls the picker's delegate methods
 * itself, as the real picker would, and reads the outcome from the controller's state and from
 * what the fakes recorded. The last test leaves the controller aside and checks what closing a
 * Comms session does to a global object.
 */
#include "Network/BluetoothController.h"
#include "Network/Comms.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/// A picker that shows nothing and remembers what it was asked.
class FakePicker final : public PeerPicker
{
public:
    // The controller takes the picker as a unique_ptr, so this reference is the test's one way to
    // it. A newer picker overwrites the pointer, but nothing clears it when the picker is
    // destroyed.
    explicit FakePicker(FakePicker*& last) { last = this; }
    void setConnectionTypesMask(int value) override { mask = value; }
    void setDelegate(PeerPickerDelegate* value) override { delegate = value; }
    void show() override { shown = true; }
    void dismiss() override { shown = false; }

    PeerPickerDelegate* delegate = nullptr;
    int mask = 0;
    bool shown = false;
};

/// A session to one peer of a given display name, which keeps what is sent.
class FakeSession final : public PeerToPeerSession
{
public:
    explicit FakeSession(std::string name) : peerName(std::move(name)) {}
    std::string displayNameForPeer(const std::string& /*peerId*/) const override { return peerName; }
    void sendData(std::span<const uint8_t> data, const std::string& peerId, bool reliable) override
    {
        // Copies the bytes, because the span merely borrows the caller's buffer, which may be gone
        // when the test compares them.
        sent.push_back({{data.begin(), data.end()}, peerId, reliable});
    }
    void disconnectFromAllPeers() override { connected = false; }
    void setAvailable(bool value) override { available = value; }
    void setDelegate(PeerToPeerSessionDelegate* value) override { delegate = value; }
    void setDataReceiveHandler(PeerToPeerSessionDelegate* value) override { handler = value; }

    struct Packet
    {
        std::vector<uint8_t> bytes;
        std::string peerId;
        bool reliable = false;
    };
    std::string peerName;
    std::vector<Packet> sent;
    bool connected = true;
    bool available = true;
    PeerToPeerSessionDelegate* delegate = nullptr;
    PeerToPeerSessionDelegate* handler = nullptr;
};

class BluetoothTest : public testing::Test
{
protected:
    // The lambda captures the fixture, not the pointer's value. `picker` is declared after the
    // controller and set to null after it is built, so the factory must not run before
    // startConnection, or the recorded address would be lost.
    BluetoothController controller{[this] { return std::make_unique<FakePicker>(picker); }};
    FakePicker* picker = nullptr;

    /// Starts on this side's role and lets the picker connect a peer of that display name.
    std::shared_ptr<FakeSession> Connect(bool isServer, const std::string& peerName)
    {
        // Has to come first: it makes the picker that is dereferenced two lines below.
        controller.startConnection(isServer);
        auto session = std::make_shared<FakeSession>(peerName);
        controller.peerPickerControllerDidConnectPeer(*picker, "peer-7", session);
        return session;
    }
};

TEST_F(BluetoothTest, ShowsANearbyPickerAndCancelsWithoutASession)
{
    controller.startConnection(true);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->shown);
    EXPECT_EQ(picker->mask, PeerPicker::kConnectionTypeNearby);
    EXPECT_EQ(picker->delegate, &controller);
    EXPECT_NE(GetBluetoothCallback(), nullptr);
    // The controller has no session of its own to offer; the session arrives later, with the
    // connected peer.
    EXPECT_EQ(controller.peerPickerControllerSessionForConnectionType(*picker, 2), nullptr);

    controller.peerPickerControllerDidCancel(*picker);
    EXPECT_EQ(controller.internalState(), BluetoothController::kPickerCancelled);
    EXPECT_FALSE(controller.gameSession());
    EXPECT_FALSE(controller.isPickerShown());
}

TEST_F(BluetoothTest, APeerOfTheSameRoleIsToldApart)
{
    struct Case
    {
        bool isServer;
        const char* peerName;
        int state;
    };
    // The role is read from the peer's display name. A server that meets "Anna's Server" gets
    // kSameRole, while "Srv" holds neither role word and counts as connected. All cases run on one
    // controller, so the third also shows that a kSameRole result does not stick after a new
    // start.
    for (const Case& c : {Case{true, "Anna's Server", BluetoothController::kSameRole},
                          {false, "Ben Client", BluetoothController::kSameRole},
                          {true, "Ben Client", BluetoothController::kConnected},
                          {false, "Anna's Server", BluetoothController::kConnected},
                          {true, "Srv", BluetoothController::kConnected}})
    {
        const auto session = Connect(c.isServer, c.peerName);
        EXPECT_EQ(controller.internalState(), c.state) << c.peerName;
        // The peer and the session are taken over in the same-role cases too; the state alone
        // tells them apart.
        EXPECT_EQ(controller.gamePeerId(), "peer-7");
        EXPECT_EQ(session->delegate, &controller);
        EXPECT_EQ(session->handler, &controller);
        EXPECT_FALSE(controller.isPickerShown());
    }
}

TEST_F(BluetoothTest, SendsUnreliablyToTheConnectedPeerAndNoticesItLeave)
{
    const auto session = Connect(true, "Ben Client");
    // A type byte of 12 followed by a four-byte little-endian 1.
    const uint8_t bytes[] = {12, 1, 0, 0, 0};
    EXPECT_EQ(controller.sendData(bytes), 1);
    // The last argument, 1, asks for reliable delivery; sendData above has no such choice and
    // sends unreliably.
    controller.sendNetworkPacket(*session, bytes, 1);
    ASSERT_EQ(session->sent.size(), 2u);
    EXPECT_EQ(session->sent[0].bytes, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
    EXPECT_EQ(session->sent[0].peerId, "peer-7");
    EXPECT_FALSE(session->sent[0].reliable);
    EXPECT_TRUE(session->sent[1].reliable);

    // Neither incoming data nor a repeated Connected notice may move the state away from
    // kConnected.
    controller.receiveData(bytes, "peer-7", *session);
    controller.sessionPeerDidChangeState(*session, "peer-7", PeerToPeerSessionDelegate::PeerState::Connected);
    EXPECT_EQ(controller.internalState(), BluetoothController::kConnected);
    controller.sessionPeerDidChangeState(*session, "peer-7", PeerToPeerSessionDelegate::PeerState::Disconnected);
    EXPECT_EQ(controller.internalState(), BluetoothController::kPeerDisconnected);

    controller.startPicker();  // while the picker shows, a disconnection means nothing
    controller.sessionPeerDidChangeState(*session, "peer-7", PeerToPeerSessionDelegate::PeerState::Disconnected);
    EXPECT_EQ(controller.internalState(), BluetoothController::kPickerShown);
}

TEST_F(BluetoothTest, InvalidatingASessionLetsItGo)
{
    // Declared outside the block so that the session outlives its controller and can still be
    // looked at.
    std::shared_ptr<FakeSession> session;
    {
        BluetoothController owner{[this] { return std::make_unique<FakePicker>(picker); }};
        owner.startConnection(false);
        session = std::make_shared<FakeSession>("Anna's Server");
        owner.peerPickerControllerDidConnectPeer(*picker, "peer-1", session);
    }
    EXPECT_FALSE(session->connected);
    EXPECT_FALSE(session->available);
    // Both pointers led to the controller that has just been destroyed; left in place, a late
    // session event would call into freed memory.
    EXPECT_EQ(session->delegate, nullptr);
    EXPECT_EQ(session->handler, nullptr);
}

TEST(BluetoothTransport, APickerSessionReleasesThePickersObject)
{
    // Kind 0 is the counter-case: closing such a session must leave the global object alone.
    for (const int kind : {0, Comms::Session::kTransportPeerPicker})
    {
        auto held = std::make_shared<int>(1);
        g_peerPickerRetainedObject = held;
        auto session = Comms::Session::OpenLoopback();
        ASSERT_TRUE(session);
        session->SetTransportKind(kind);
        session.reset();
        EXPECT_EQ(g_peerPickerRetainedObject != nullptr, kind != Comms::Session::kTransportPeerPicker) << kind;
        // Clears what kind 0 left behind, so that the next pass and later tests start with nothing
        // held.
        g_peerPickerRetainedObject.reset();
    }
}

}  // namespace
