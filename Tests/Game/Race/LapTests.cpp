/*
 * Tests laps, finishes, ranking and gaps without driving. The fixture moves two cars by hand from
 * segment to segment of the main line, adding to their clocks and updating their track progress at
 * each step, so that times and places follow from a known number of steps. The tests set the rules
 * of the shared race first and then carry the cars across the line.
 */
#include "Game/Support/TestRace.h"
#include "Race/Navigation/NavLineManager.h"

#include <gmock/gmock.h>

namespace
{

/// Carries cars round the lap by hand.
class Laps : public testing::Test
{
protected:
    Laps()
    {
        race.Start();
        Carry(player, 0, 0);
    }

    /// Along the main line, 10 ms for each point, with the points counted on from the start line without wrapping.
    void Carry(RaceCarBase& car, int from, int to)
    {
        // Both ends are included: a carry from 0 to count takes count + 1 steps, and equal ends
        // take one.
        for (int point = from;; point += to > from ? 1 : -1)
        {
            // The second count lifts a negative remainder into range, so -3 becomes count - 3.
            const int start = (point % count + count) % count;
            car.SetPosition((lines.GetPoint(0, start) + lines.GetPoint(0, lines.NextIndex(0, start))) / 2.0f);
            car.GetLogicState().lapTimeMs += 10;
            car.GetLogicState().raceTimeMs += 10;
            car.UpdateTrackProgress();
            if (point == to)
                break;
        }
    }

    test::TestRace race;
    RaceCarBase& player = race.AddCar("coupe");
    RaceCarBase& rival = race.AddCar("coupe");
    const NavLineManager& lines = NavLineManager::GetInstance();
    const int count = lines.GetPointCount(0);
};

TEST_F(Laps, CrossingTheLineBackAndForthGainsNoLapAndNoTime)
{
    for (int i = 0; i < 5; ++i)
    {
        Carry(player, 2, -3);
        EXPECT_EQ(player.GetLap(), 0);
        Carry(player, -3, 2);
        EXPECT_EQ(player.GetLap(), 1);
    }
    EXPECT_EQ(player.GetBestLapTime(), 0);

    // These count - 1 steps add 10 ms less than the bound below, so the lap's clock must also have
    // kept time from the crossings before.
    Carry(player, 2, count);
    const int lapTime = player.GetBestLapTime();
    EXPECT_GE(lapTime, 10 * count);
    Carry(player, count, count - 3);
    Carry(player, count - 3, count + 2);
    EXPECT_EQ(player.GetLap(), 2);
    EXPECT_EQ(player.GetBestLapTime(), lapTime);
}

TEST_F(Laps, DrivingTheWrongWayRoundNeverFinishes)
{
    race.lapCount = 1;
    // Three crossings backwards, then one forwards: that one is enough for lap 1, which is still
    // short of the finish.
    Carry(player, 0, -2 * count - 5);
    Carry(player, -5, 5);
    EXPECT_EQ(player.GetLap(), 1);
    EXPECT_FALSE(player.HasFinished());
}

TEST_F(Laps, TheFinishIsTakenOnceAndTheBestLapIsGraded)
{
    const auto lapTime = static_cast<uint32_t>(10 * (count + 1));
    race.raceType = RaceType::Qualification;
    race.targetTimes = {lapTime, lapTime + 1, lapTime + 2};
    race.lapCount = 1;
    EXPECT_EQ(player.GetPlace(), 4);

    Carry(player, 0, count);
    EXPECT_EQ(player.GetPlace(), 2) << "equalling a target does not beat it";
    const int finishTime = player.GetFinishTime();
    EXPECT_EQ(finishTime, player.GetRaceTime());
    // One step fewer than the first carry, so this lap beats the first target by 10 ms. The finish
    // time must stay that of the first lap.
    Carry(player, 1, count);
    EXPECT_EQ(player.GetPlace(), 1);
    EXPECT_EQ(player.GetFinishTime(), finishTime);
}

TEST_F(Laps, GapsAreMeasuredAcrossTheLineAndAcrossLaps)
{
    Carry(rival, -1, count - 2);
    const float chords = player.GetPosition().getDistance(rival.GetPosition());
    EXPECT_NEAR(rival.GetGapTo(&player, GapMode::WithinLap), -chords, 0.05f);
    EXPECT_NEAR(player.GetGapTo(&rival, GapMode::WithinLap), chords, 0.05f);
    // Within the lap the rival is two segments behind, but over the race it leads by a lap less
    // those two.
    EXPECT_NEAR(rival.GetGapToPlayer(), lines.GetLength(0) - chords, 0.05f);
}

TEST_F(Laps, ChangesOfPlaceAreAnnouncedAndTheLeaderOfTheHillScores)
{
    race.raceType = RaceType::KingOfTheHill;
    race.simulation.UpdateRanking();
    race.OnRanked(2000);
    Carry(rival, -1, 10);
    race.simulation.UpdateRanking();
    race.OnRanked(500);

    EXPECT_THAT(race.sounds.heard, testing::ElementsAre("evn_vo_in_the_lead_01", "evn_vo_overtaken_01"));
    EXPECT_EQ(std::pair(player.GetPositionScore(), rival.GetPositionScore()), std::pair(2.0f, 0.5f));
    race.simulation.SortRankingByPositionScore();
    EXPECT_THAT(race.simulation.GetRanking(), testing::ElementsAre(&player, &rival));
}

TEST_F(Laps, ACarIsPutBackBesideItsLineFacingForwards)
{
    // Less than 3 m from the line, the car is moved out to 3 m on its own side; at 5 m it keeps
    // its offset.
    for (const auto& [offset, expected] : {std::pair{1.0f, 3.0f}, {-1.0f, -3.0f}, {-5.0f, -5.0f}})
    {
        player.Teleport(lines.GetPointAhead(0, 10, lines.GetPoint(0, 10), 0.5f, offset), {0.0f, 2.0f, 0.0f}, true);
        player.GetState().contact.flags |= ContactFlag::ResetOntoTrack;
        player.UpdateContactState();
        player.UpdateTrackProgress();
        EXPECT_NEAR(player.GetLateralOffset(), expected, 0.02f);
        EXPECT_NEAR(player.GetHeadingAngle(), 0.0f, 0.01f);
        EXPECT_EQ(player.GetLap(), 1);
    }
}

}  // namespace
