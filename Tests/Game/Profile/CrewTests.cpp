/*
 * Covers the two kinds of helpers a player can hire: mechanics, who install upgrades after a wait,
 * and crew members, who lend boosts for a race. Time passes when a test advances the calendar, and
 * the managers notice it in the frames run afterwards. Restart reloads from the save, so what must
 * survive has to be saved before it. The `inMenus` flag decides whether messages may appear.
 */
#include "ProfileTest.h"

namespace
{

using testing::ElementsAre;

// Serves both as the upgrade given to a job and as the index into the car's installed upgrades.
constexpr int32_t kBrakes = 1;

class CrewTest : public ProfileTest
{
protected:
    // Looked up through run at each call, so no reference is held across a Restart.
    CrewManager& Crew() { return run->data.GetCrewManager(); }
    MechanicsManager& Mechanics() { return run->data.GetMechanicsManager(); }
    static uint32_t InstalledBrakes() { return Profile().GetCarData(1)->Upg[kBrakes]; }

    // Makes car 1 current because the job is for the current car. Mechanics already hired are not
    // added again, since a test may buy twice with the same one. The save at the end is what a
    // later Restart finds.
    void BuyBrakes(const std::vector<int32_t>& mechanics, int32_t stage = 1)
    {
        Profile().SetCurrentCar(1);
        for (const int32_t id : mechanics)
        {
            if (!Mechanics().HasMechanic(id))
                Mechanics().AddMechanic(id, false);
        }
        // The wait is 800 s without mechanics. Mechanic 80 cuts it to 600, and 80 with 81 to 300.
        Mechanics().StartUpgradeJob(mechanics, kBrakes, stage, 800, 0);
        Saves().SaveCurrentProfile();
    }
};

TEST_F(CrewTest, AnUpgradeBoughtOfflineIsInstalledOnceAfterARestartAndItsWait)
{
    EXPECT_EQ(Mechanics().GetNeededTimeToUpgrade({80}, kBrakes, 1, 3), 600);
    BuyBrakes({80});
    // The job has to stay with car 1 even though another car is current when it ends.
    Profile().SetCurrentCar(2);

    // One second short of the 600, so the job must still be waiting after the restart.
    host::AdvanceCalendar(599);
    Restart();
    RunFrames(3);
    EXPECT_EQ(Mechanics().GetMechanicTimeLeft(Mechanics().FindMechanic(80)), 1);
    EXPECT_EQ(InstalledBrakes(), 0u);

    host::AdvanceCalendar(1);
    // Outside the menus the upgrade is installed, but its message is held back until the player
    // returns to them.
    game.inMenus = false;
    RunFrames(3);
    EXPECT_EQ(InstalledBrakes(), 1u);
    EXPECT_TRUE(game.shown.empty());
    game.inMenus = true;
    RunFrames(1);

    // Another restart must neither install the upgrade again nor repeat the message.
    Restart();
    RunFrames(3);
    EXPECT_EQ(InstalledBrakes(), 1u);
    EXPECT_THAT(game.shown, ElementsAre("upgrade_complete0: Brakes Stage 1 is ready for your Acme Dart"));
    EXPECT_TRUE(Mechanics().GetJobs().empty());
    EXPECT_EQ(Mechanics().GetIdleMechanicsCount(), 1);
    EXPECT_TRUE(Profile().IsTutorialDone(TutorialStep::FirstUpgradeDone));
}

TEST_F(CrewTest, ASkippedJobThatIsStillInTheSaveDoesNotEndTheNextOne)
{
    BuyBrakes({80, 81});
    EXPECT_EQ(Mechanics().GetJobs().at(0).GetTimeLeft(), 300);
    // Skips the 300 s wait, which installs stage 1. The next purchase uses mechanic 80 again, so
    // the old job must not be mistaken for the new one when the save is loaded.
    Mechanics().FinishJobsOfCar(1, true);
    BuyBrakes({80}, 2);

    Restart();
    RunFrames(3);
    EXPECT_EQ(InstalledBrakes(), 1u);
    EXPECT_EQ(Mechanics().GetLongestJobMechanicOnCar(1)->mId, 80);
    // Mechanic 81 has no part in the second job and so has the least time left.
    EXPECT_EQ(Mechanics().GetMechanicWithLeastTimeLeft()->mId, 81);
    EXPECT_TRUE(game.shown.empty());
}

TEST_F(CrewTest, JobsFinishWithoutMechanicsAndAfterANewGame)
{
    Saves().ResetCurrentProfile();
    // With no mechanics the full 800 s apply. No restart follows, so the job must also end within
    // the run that started it.
    BuyBrakes({});
    host::AdvanceCalendar(800);
    RunFrames(1);
    EXPECT_EQ(InstalledBrakes(), 1u);
}

TEST_F(CrewTest, HiringMovesAlongTheChainOfBoosts)
{
    // The friend's level, or a purchase, and the boost that results.
    for (const auto& [level, boost] : {std::pair{6, 212},
                                       {5, 210},
                                       {CrewManager::kBought, 211},
                                       {CrewManager::kBought, 212},
                                       {CrewManager::kBought, 212}})
    {
        Crew().HireCrewMember(200, level, "");
        EXPECT_EQ(Crew().GetActiveBoost(200)->m_id, boost) << level;
    }
    // All five hires are counted, including the last, which changed nothing.
    EXPECT_EQ(Profile().stats.Boosts, 5u);
    EXPECT_FALSE(Crew().CanHireCrewItem(200, false));
    EXPECT_EQ(Crew().GetPreviousBoost(200)->m_id, 211);
    EXPECT_EQ(Crew().GetMaxBoost(202)->m_id, 214) << "a chain that loops";

    Crew().HireCrewMember(201, CrewManager::kBought, "");
    // The figures are combined over the active crew members, here 200 and 201.
    const BoostStats stats = Crew().GetActiveBoostStats();
    EXPECT_EQ(std::tuple(stats.car.topSpeed, stats.gridAdvance, stats.starsBonus), std::tuple(3.0f, 4, 1));
}

TEST_F(CrewTest, OnlyBoostsThatCouldNotServeSurviveARace)
{
    // Item 202 is of no use outside the bracket and 201 is of none in a one-on-one race, so they
    // are kept there. Item 200 is used up in all four cases.
    const std::tuple<RaceType, bool, std::vector<int32_t>> cases[] = {{RaceType::Standard, false, {}},
                                                                      {RaceType::Standard, true, {202}},
                                                                      {RaceType::OneOnOne, false, {201}},
                                                                      {RaceType::OneOnOne, true, {201, 202}}};
    Profile().SetTutorialDone(TutorialStep::PreRaceCrew, true);
    Profile().SetTutorialDone(TutorialStep::RaceModes, true);
    for (const auto& [type, outsideBracket, survivors] : cases)
    {
        // Hires all three again, so a case does not depend on what the one before it used up.
        for (const int32_t item : {200, 201, 202})
            Crew().HireCrewMember(item, 0, "friend");
        Crew().RemoveUsedBoosts(type, outsideBracket);
        std::vector<int32_t> left;
        for (const auto& [item, member] : Crew().GetActiveCrew())
            left.push_back(item);
        EXPECT_EQ(left, survivors);
        // The items offered before a race are those it would use up, so the two counts add up to
        // three.
        EXPECT_EQ(Crew().GetAvailableCrewItems(type, outsideBracket).size(), 3 - survivors.size());
    }
}

TEST_F(CrewTest, AHiredFriendIsBusyForADay)
{
    CSocialManager& social = run->social;
    social.addCrewPlayer({"Ann", "http://pictures.test/ann", "facebook:1", 4});
    // The last argument chooses between real friends and bots, whose indexes are separate. An
    // index past the end of the friends gives level -1.
    EXPECT_EQ(social.getCrewPlayerDisplayName(0, false), "Bot Friend 3");
    EXPECT_FALSE(social.canHireCrewPlayer(0, false));
    EXPECT_EQ(social.getCrewPlayerAvatarPath(0, true), "");
    EXPECT_EQ(social.getCrewPlayerLevel(1, true), -1);

    int released = 0;
    run->timers.SetListener([&](int32_t, int32_t) { ++released; });
    social.hireCrewPlayer(0, true, -1);
    // After exactly 86400 s the friend is still busy; one more second is needed. The listener must
    // hear of the release once, even though two frames run.
    host::AdvanceCalendar(86400);
    RunFrames(1);
    EXPECT_EQ(social.getCrewPlayerCooldown(3, false), 0);
    EXPECT_FALSE(social.canHireCrewPlayer(0, true));

    host::AdvanceCalendar(1);
    RunFrames(2);
    EXPECT_TRUE(social.canHireCrewPlayer(0, true));
    EXPECT_EQ(released, 1);
}

}  // namespace
