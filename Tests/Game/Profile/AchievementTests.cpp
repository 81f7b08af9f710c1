/*
 * Plays short scripted races against the achievements manager and checks what they pay, list and
 * unlock. The tests set the race and car state in `game`, then call Update so that the manager
 * compares it with the previous state. Turns, laps and top speed are reported through their own
 * calls. The list of bonuses has to be built at the end of a race before it can be read, which
 * EndRace does.
 */
#include "ProfileTest.h"

namespace
{

using testing::ElementsAre;

class AchievementTest : public ProfileTest
{
protected:
    // The state is filled in before the reset, and one Update follows so that the starting place
    // becomes the baseline. Without it the first place passed to DriveAt would have nothing to be
    // compared with.
    void StartRace(RaceType type, int32_t place)
    {
        game.race = {.raceType = type, .trackIndex = 0, .racerCount = 8, .finishingPlace = 4};
        game.car = {.carId = 1, .place = place, .raceTimeMs = 60000, .brakingAssist = 1.0f};
        manager.ResetForRace();
        manager.Update();
    }

    void DriveAt(std::initializer_list<int32_t> places)
    {
        for (const int32_t place : places)
        {
            game.car.place = place;
            manager.Update();
        }
    }

    // The offset is sampled by the Update between entering and leaving, so a turn is judged by
    // what happened inside it. The offset stays set afterwards.
    void DriveTurn(int32_t id, float offset)
    {
        manager.OnChallengingTurnEnter(id);
        game.car.lateralOffset = offset;
        manager.Update();
        manager.OnChallengingTurnExit(id);
    }

    std::vector<int32_t> EndRace()
    {
        manager.BuildEndRaceList();
        std::vector<int32_t> slots;
        for (const EndRaceAchievementStruct& entry : manager.GetEndRaceList())
            slots.push_back(entry.slot);
        return slots;
    }

    AchievementsManager& manager = AchievementsManager::GetInstance();
};

TEST_F(AchievementTest, PaysAndListsTheBonusesOfARace)
{
    StartRace(RaceType::Standard, 3);
    // From third to first passes two cars, falling to second passes none, and regaining first
    // passes one: three overtakes. Taking the lead twice still pays once.
    DriveAt({1, 2, 1});
    manager.OnLapTime(83456, false);
    manager.SetRaceTopSpeed(true, 243.6f);

    EXPECT_THAT(EndRace(), ElementsAre(RewardFinished, RewardNoContact, RewardBestLap, RewardTopSpeed, RewardLeadTaken,
                                       RewardOvertake));
    // Slot n pays 10^n coins and n + 1 XP.
    EXPECT_EQ(manager.GetBonusCurrency(), 1111030);
    EXPECT_EQ(manager.GetBonusXP(), 7 + 5 + 6 + 4 + 3 * 2);
    EXPECT_EQ(manager.GetRewardInfoText(RewardBestLap), "01:23.45");
    EXPECT_EQ(manager.GetRewardInfoText(RewardTopSpeed), " 244 KPH");
    // Without the final flag, a request for the text moves the count one step on until it reaches
    // the total, where it stays.
    for (const char* text : {"Overtake", "2x Overtake", "3x Overtake", "3x Overtake"})
        EXPECT_EQ(manager.GetProgressText(RewardOvertake, false), text);

    // A new race drops the earlier bonuses, and gaining places in qualification earns none.
    StartRace(RaceType::Qualification, 3);
    DriveAt({1});
    EXPECT_THAT(EndRace(), ElementsAre(RewardFinished));
}

TEST_F(AchievementTest, TheResultsShowWhatEachBonusPaid)
{
    manager.SetChallengingTurnCount(3);
    StartRace(RaceType::Standard, 3);
    DriveTurn(1, 0.0f);
    DriveTurn(2, 0.0f);
    manager.OnLapTime(90000, false);
    manager.OnLapTime(85000, false);
    DriveAt({2, 1});
    manager.SetRaceTopSpeed(true, 200.0f);

    int32_t coins = 0;
    int32_t xp = 0;
    for (const int32_t slot : EndRace())
        if (slot != RewardFinished)
        {
            coins += manager.GetRewardValue(slot);
            xp += manager.GetRewardXP(slot);
        }
    EXPECT_EQ(coins, manager.GetBonusCurrency());
    EXPECT_EQ(xp, manager.GetBonusXP());
    EXPECT_EQ(manager.GetRewardValue(RewardBestLap), 2 * 10000) << "the best lap was beaten twice";
    EXPECT_THAT(manager.GetProgressText(RewardCleanTurn, true), testing::StartsWith("2/3 "))
        << "the final text counts every clean turn at once";
}

TEST_F(AchievementTest, EachTurnPaysOnceAndAllOfThemEarnTheTrack)
{
    manager.SetChallengingTurnCount(2);
    StartRace(RaceType::Standard, 5);
    // An offset of 3.9 is still clean and -4.0 is not, so the limit applies to both sides. Turn 1
    // pays its 100 once, although it is driven cleanly twice.
    DriveTurn(1, 3.9f);
    DriveTurn(1, 0.0f);
    DriveTurn(2, -4.0f);
    EXPECT_EQ(manager.GetBonusCurrency(), 100);
    EXPECT_TRUE(game.achievements.empty());

    // A turn that was missed can still be earned. With both done, the track pays 10 cash on top of
    // the 100 the profile starts with.
    DriveTurn(2, 0.0f);
    EXPECT_TRUE(Profile().HasTrackAchievement(9, PlayerProfile::TrackAchievementEarned));
    EXPECT_EQ(Profile().career.Cash, 110u);
}

TEST_F(AchievementTest, TheEndOfARaceCountsOnceAndGrantsInOrder)
{
    StartRace(RaceType::Standard, 5);
    game.car.stepDistance = 1600000.0f;
    manager.Update();
    manager.OnLapCompleted(true);
    Profile().RecordEventResult(100, RaceType::Standard, 1);

    // Only the first call counts: the race time stays at 60000 ms, not three times that. The
    // average is 1600000 m in 60 s, times 3.6, which is 96000 km/h.
    for (const int32_t eventId : {100, -1, 100})
        manager.ApplyRaceEnd(eventId);
    EXPECT_THAT(game.achievements, ElementsAre(0, 7, 6, 5, 13, 24));
    EXPECT_EQ(Profile().GetCarData(1)->Ds, 1600000u);
    EXPECT_EQ(Profile().stats.Time, 60000u);
    EXPECT_FLOAT_EQ(Profile().stats.AvgSpeed, 96000.0f);
    EXPECT_THAT(Profile().stats.Schemes, ElementsAre(false, true, false, false));
}

TEST_F(AchievementTest, LapTiersComeOneAtATimeAndUnknownIdsDoNothing)
{
    // So many laps satisfy several tiers at once, yet the first lap grants 10 alone; 9 and 8 wait
    // for later laps.
    Profile().stats.Laps = 800;
    manager.OnLapCompleted(false);
    EXPECT_THAT(game.achievements, ElementsAre(10));
    for (int lap = 0; lap < 3; ++lap)
        manager.OnLapCompleted(false);
    manager.CheckAchievement(31);
    manager.OnCountdownEnd();
    manager.OnChallengeResult(2, false, true);
    manager.OnNetworkLinked(ESocialNetwork::GameCenter);
    manager.OnNetworkLinked(ESocialNetwork::Facebook);
    EXPECT_THAT(game.achievements, ElementsAre(10, 9, 8, 20));
}

}  // namespace
