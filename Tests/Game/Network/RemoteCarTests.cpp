/*
 * Checks how a remote car is placed from the timed positions that its owner sends.
 * RemoteCarHistory keeps two sets of tracks, the samples received and the samples shown.
 * GetPosition interpolates between received samples at the game's current time, and Extrapolate
 * carries on past the newest one, blending or snapping when the car stands off the received path.
 * The first two tests cover what surrounds this: walking the slots of a local game and telling the
 * host that this side is ready.
 */
#include "Network/Comms.h"
#include "Network/LocalMultiplayerSession.h"
#include "Network/RemoteCarHistory.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using ombrel::core::vector3df;

TEST(LocalMultiplayerGame, WalksItsSlots)
{
    LocalMultiplayerGame game;
    EXPECT_EQ(game.FirstSlot(), LocalMultiplayerGame::kNoSlot);
    // Slot 3 is filled before slot 1, yet the walk starts at 1, so it follows the slot numbers and
    // not the order of insertion. An empty slot counts as well.
    game.slots[3] = {.carId = 12};
    game.slots[1] = {};
    EXPECT_EQ(game.FirstSlot(), 1);
    EXPECT_EQ(game.NextSlot(1), 3);
    EXPECT_EQ(game.NextSlot(3), LocalMultiplayerGame::kNoSlot);
    // Slot 2 does not exist, and the walk ends there instead of moving on to 3. Removing the
    // current slot during a walk would therefore cut it short.
    EXPECT_EQ(game.NextSlot(2), LocalMultiplayerGame::kNoSlot);
    EXPECT_EQ(game.FindSlot(3)->carId, 12);
    EXPECT_EQ(game.FindSlot(4), nullptr);
}

TEST(LocalMultiplayerSession, SendsReadyOnlyWithAGame)
{
    auto host = Comms::Session::OpenLoopback();
    auto guest = Comms::Session::OpenLoopback();
    ASSERT_TRUE(host && guest);
    ASSERT_TRUE(guest->AddPeer(4, host->GetLocalAddress()));
    ASSERT_TRUE(host->AddPeer(9, guest->GetLocalAddress()));
    Comms::GetInstance().SetSession(std::move(guest));

    LocalMultiplayerSession& session = LocalMultiplayerSession::GetInstance();
    // 4 is the number under which the guest knows the host, as given to AddPeer above.
    session.SetHostPeer(4);
    session.SendReady();
    EXPECT_FALSE(session.IsReady());
    auto game = std::make_unique<LocalMultiplayerGame>();
    game->readyValue = 77;
    session.SetGame(std::move(game));
    session.SendReady();
    EXPECT_TRUE(session.IsReady());

    int taken = 0;
    for (int i = 0; i < 50 && taken == 0; ++i, usleep(1000))
        taken = host->Receive();
    // SendReady was called twice, but the call without a game sent nothing.
    EXPECT_EQ(taken, 1);
    // Both singletons are put back, so that no session or game leaks into other tests.
    Comms::GetInstance().Shutdown();
    session.SetGame(nullptr);
}

class RemoteCarTest : public testing::Test
{
protected:
    void Receive(const vector3df& position, uint32_t time, bool breakFlag = false)
    {
        // Insert writes to this argument, and these tests have no use for the result.
        uint8_t newest = 0;
        RemoteCarHistory::Insert(history.Received(), 0, position, breakFlag, time, newest);
    }

    LocalMultiplayerGame game;
    RemoteCarHistory history{&game};
};

TEST_F(RemoteCarTest, KeepsSamplesInTimeOrder)
{
    RemoteCarHistory::Tracks tracks{};
    uint8_t newest = 0;
    RemoteCarHistory::Insert(tracks, 2, {1, 0, 0}, false, 100, newest);
    EXPECT_EQ(newest, 1);
    newest = 0;
    RemoteCarHistory::Insert(tracks, 2, {3, 0, 0}, false, 300, newest);
    // Goes to index 1 and pushes the sample of time 100 on to index 2.
    RemoteCarHistory::Insert(tracks, 2, {2, 0, 0}, false, 200, newest);  // late, lands between
    RemoteCarHistory::Insert(tracks, 2, {9, 0, 0}, false, 300, newest);  // the same time again: ignored
    const RemoteCarHistory::CarTrack& track = tracks[2];
    EXPECT_EQ(track.time[0], 300u);
    EXPECT_EQ(track.time[1], 200u);
    EXPECT_EQ(track.time[2], 100u);
    EXPECT_EQ(track.position[0].X, 3.0f);
    // Adds exactly kSamples newer samples, from 400 upwards, so the earlier three are all pushed
    // out and 400 ends up in the last place.
    for (uint32_t t = 400; t < 400 + RemoteCarHistory::kSamples; ++t)
        RemoteCarHistory::Insert(tracks, 2, {}, false, t, newest);
    EXPECT_EQ(track.time[RemoteCarHistory::kSamples - 1], 400u);  // the oldest dropped
}

TEST_F(RemoteCarTest, VelocityNeedsTwoSamplesWithoutABreak)
{
    Receive({0, 0, 0}, 100);
    EXPECT_EQ(RemoteCarHistory::GetVelocity(history.Received(), 0), vector3df());
    Receive({10, 0, 0}, 200);
    // 10 units in 100 ms gives 0.1 units per millisecond. The third sample keeps that pace, but
    // its break flag makes the velocity zero, since a jump says nothing about speed.
    EXPECT_EQ(RemoteCarHistory::GetVelocity(history.Received(), 0), vector3df(0.1f, 0, 0));
    Receive({20, 0, 0}, 300, true);
    EXPECT_EQ(RemoteCarHistory::GetVelocity(history.Received(), 0), vector3df());
}

TEST_F(RemoteCarTest, InterpolatesBetweenReceivedSamples)
{
    Receive({0, 0, 0}, 100);
    Receive({8, 4, 0}, 200);
    // A quarter of the way from 100 to 200, so X is 8 / 4 = 2 and Y is 4 / 4 = 1. The position
    // passed in has no influence while there are samples.
    game.currentTime = 125;
    bool snap = false;
    uint8_t flag = 0;
    const vector3df shown = history.GetPosition(0, snap, flag, {50, 50, 50});
    EXPECT_FLOAT_EQ(shown.X, 2.0f);
    EXPECT_FLOAT_EQ(shown.Y, 1.0f);
    EXPECT_EQ(flag, 1);  // the newest shown sample
    // Without samples, and even without a game, the caller's position comes back unchanged.
    RemoteCarHistory empty;
    EXPECT_EQ(empty.GetPosition(0, snap, flag, {5, 5, 5}), vector3df(5, 5, 5));
}

TEST_F(RemoteCarTest, PredictsOnlyShortlyPastTheNewestSample)
{
    Receive({0, 0, 0}, 900);
    Receive({10, 0, 0}, 1000);  // 0.1 units a ms
    uint8_t newest = 0;
    RemoteCarHistory::Insert(history.Shown(), 0, {10, 0, 0}, false, 1000, newest);
    bool snap = false;
    // 302 ms past the newest sample is too far and the car stays at 10. At 301 ms it is still
    // predicted: 10 + 0.1 * 301 = 40.1.
    EXPECT_EQ(history.Extrapolate(0, 1302, 0, snap, {10, 0, 0}), vector3df(10, 0, 0));
    const vector3df predicted = history.Extrapolate(0, 1301, 0, snap, {10, 0, 0});
    EXPECT_NEAR(predicted.X, 40.1f, 1e-3f);
}

TEST_F(RemoteCarTest, BlendsOrSnapsTowardsTheReceivedPath)
{
    struct Case
    {
        float offset;  // how far the car stands from the received path
        bool snap;
    };
    for (const Case c : {Case{9.5f, false}, Case{10.5f, true}})
    {
        // A fresh history for each case, so that samples of the first cannot affect the second.
        RemoteCarHistory h(&game);
        uint8_t newest = 0;
        RemoteCarHistory::Insert(h.Received(), 0, {0, 0, 0}, false, 900, newest);
        RemoteCarHistory::Insert(h.Received(), 0, {0, 0, 0}, false, 1000, newest);
        RemoteCarHistory::Insert(h.Shown(), 0, {0, 0, 0}, false, 950, newest);
        bool snap = false;
        // The received path stands still at 0, so the offset is the whole distance. An offset of
        // 9.5 is halved to 4.75, while 10.5 is too far to blend and the car jumps to 0.
        const vector3df shown = h.Extrapolate(0, 1050, 1, snap, {c.offset, 0, 0});
        EXPECT_EQ(snap, c.snap) << c.offset;
        EXPECT_FLOAT_EQ(shown.X, c.snap ? 0.0f : c.offset / 2) << c.offset;
    }
}

}  // namespace
