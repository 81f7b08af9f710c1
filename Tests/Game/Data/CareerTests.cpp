/*
 * Checks the career rules on the small fixture career: how championships, brackets and events are
 * linked, what unlocks them, and what stars, rewards, levels and prices follow. Most tests change
 * the current profile and then ask GameDataManager, whose answers combine the loaded records with
 * that profile. The order within a test matters, since later checks build on stars, cars or crew
 * added earlier in it. The last test works on the track and menu scene lists, which are reached
 * through global functions.
 */
#include "Game/Data/GameDataTest.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

TEST_F(CareerTest, EventsAreLinkedByPositionAndTheLastRecordOfAnIdCounts)
{
    EXPECT_EQ(data.GetChampionshipCount(), 2);
    EXPECT_THAT(data.GetChampionshipBrackets(1), ElementsAre(5, 7));
    EXPECT_THAT(data.GetChampionshipBrackets(2), ElementsAre(8));
    EXPECT_THAT(data.GetBracketGroup(5), ElementsAre(11, 12));
    EXPECT_THAT(data.GetBracketGroup(7), ElementsAre(13));
    EXPECT_THAT(data.GetBracketGroup(kNoBracket), ElementsAre(21));
    EXPECT_THAT(data.CollectEventsForCar(101), ElementsAre(11, 12));
    EXPECT_EQ(data.GetChampionshipOfBracket(8).m_id, 2);
    // Indexes count from zero, so 1 is the second championship and not the one with id 1.
    EXPECT_EQ(data.GetChampionshipIndexOfEvent(14), 1);
    EXPECT_EQ(data.GetTotalEventCount(), 6);
    EXPECT_EQ(data.GetTotalObtainableStars(), 15);

    EXPECT_EQ(data.GetRaceEvent(999).m_id, 0);
    // Asked after the lookup of 999, so a lookup that added a record for an unknown id would show
    // as a seventh event.
    EXPECT_EQ(data.GetRaceEvents().size(), 6u);
    EXPECT_TRUE(data.GetChampionshipBrackets(3).empty());
}

TEST_F(CareerTest, WeakDevicesRaceLighterTracks)
{
    for (const auto& [model, first, second] : {std::tuple{10, 12002, 12015}, {3, 12009, 12015}, {4, 12009, 7714}})
    {
        // The same manager is loaded three times, so each Create must replace the tracks chosen
        // for the device model before. Event 12 keeps its track on model 3 and changes it on model
        // 4, so each model is checked separately.
        ASSERT_TRUE(data.Create(fileSystem, "", model));
        EXPECT_EQ(data.GetRaceEventTrackId(11), first);
        EXPECT_EQ(data.GetRaceEventTrackId(12), second);
    }
}

TEST_F(CareerTest, StarsOrCashUnlockBracketsAndTheirCars)
{
    // Starts at -1 to show that the call writes 0 when no stars are missing.
    int missing = -1;
    EXPECT_TRUE(data.IsRaceEventUnlocked(11));
    EXPECT_FALSE(data.IsRaceEventUnlocked(13));
    EXPECT_FALSE(data.IsRaceEventUnlocked(21));
    EXPECT_TRUE(data.IsCarUnlocked(103, &missing));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(data.GetBracketUnlockPrice(7), 6);
    EXPECT_EQ(data.GetBracketUnlockPrice(8), 5 + 7);

    GetCurrentProfile().SetEventBest(11, 3);
    GetCurrentProfile().SetEventBest(12, 1);
    // The best results of events 11 and 12 add up, 3 + 1 = 4, and these stars open bracket 7 with
    // event 13.
    EXPECT_EQ(data.GetBracketEarnedStars(5), 4);
    EXPECT_TRUE(data.IsRaceEventUnlocked(13));
    EXPECT_FALSE(data.IsCarUnlocked(102, &missing));
    EXPECT_EQ(missing, 5);

    // Two brackets have enough stars, but the count on the next line also asks for a car of the
    // bracket's tier.
    EXPECT_EQ(data.CollectUnlockedBrackets().size(), 2u);
    EXPECT_EQ(data.CountUnlockedBrackets(), 1) << "no car of tier 3 is owned";
    // Filling the slot of tier 3 makes bracket 7 count, so its event 13 joins events 11 and 12.
    GetCurrentProfile().career.TierCars[3] = 103;
    EXPECT_EQ(data.CountEventsInUnlockedBrackets(), 3);

    // Opens bracket 8 without the missing five stars, and car 102 becomes available with it.
    data.SetBracketEventsUnlocked(8, true);
    EXPECT_TRUE(data.IsCarUnlocked(102));
}

TEST_F(CareerTest, OnlyAWinCompletesATimedEvent)
{
    // Second place is enough to complete event 11, while the silver medal set for event 12 is not,
    // because that one is timed. One completed event of six gives the ratio below.
    GetCurrentProfile().RecordEventResult(11, RaceType::Standard, 2);
    GetCurrentProfile().FindEventData(12)->bestMedal = PlayerProfile::Silver;
    EXPECT_TRUE(data.IsRaceEventCompleted(11));
    EXPECT_FALSE(data.IsRaceEventCompleted(12));
    EXPECT_EQ(data.GetEventSilverMedals(11), 1);
    EXPECT_FLOAT_EQ(data.GetCompletionRatio(), 1.0f / 6.0f);

    EXPECT_EQ(data.ComputeEventStars(RaceType::Knockout, 2, 1, false), 0);
    // First place is worth 3 stars, doubled to 6 by the factor 2. With the last argument true,
    // third place gives 1 despite the same factor, and fourth place gives nothing.
    EXPECT_EQ(data.ComputeEventStars(RaceType::Standard, 1, 2, false), 6);
    EXPECT_EQ(data.ComputeEventStars(RaceType::Standard, 3, 2, true), 1);
    EXPECT_EQ(data.ComputeEventStars(RaceType::Standard, 4, 2, false), 0);
}

TEST_F(CareerTest, SyncDropsRecordsOfVanishedEventsAndKeepsTheRest)
{
    PlayerProfile& profile = GetCurrentProfile();
    profile.SetEventBest(22, 2);
    // Inserting at the front shifts the other records, so the index must be rebuilt before events
    // are looked up. Dropping the record in the sync shifts them back, and event 22 must still be
    // found.
    profile.career.events.insert(profile.career.events.begin(), {.id = 999});
    profile.RebuildEventIndex();
    data.SyncProfileEvents();
    EXPECT_EQ(profile.FindEventData(999), nullptr);
    EXPECT_EQ(profile.GetEventBest(22), 2);
    EXPECT_NE(profile.FindChampionshipData(2), nullptr);
}

TEST_F(CareerTest, TheCrewRaisesXpAlwaysAndCoinsOnlyInABracket)
{
    data.GetCrewManager().HireCrewMember(301, CrewManager::kBought, "");
    EXPECT_EQ(data.GetEventPlacementReward1(11, 2), 62);
    EXPECT_EQ(data.GetEventPlacementReward1(21, 2), 50);
    EXPECT_EQ(data.GetEventPlacementReward2(21, 1), 33);
    // Places count from 1, so place 0 pays nothing, and neither does a place past the last reward.
    EXPECT_EQ(data.GetEventPlacementReward1(11, 0), 0);
    EXPECT_EQ(data.GetEventPlacementReward1(11, 3), 0);
    EXPECT_EQ(data.GetDefaultPlacementReward1(2), 8);
}

TEST_F(CareerTest, LevelsFollowTheirThresholds)
{
    // Level 2 starts at 100 XP and level 3 at 300, so 200 XP is (200 - 100) / (300 - 100) = 50
    // percent of the way. Past the last threshold the level stays at 3 with 100 percent.
    for (const auto& [xp, level, percent] :
         {std::tuple{50, 1, 50}, {99, 1, 99}, {100, 2, 0}, {200, 2, 50}, {5000, 3, 100}})
    {
        EXPECT_EQ(data.GetLevelForXP(xp), level) << xp;
        EXPECT_EQ(data.GetLevelProgressPercent(xp), percent) << xp;
    }
    // A level beyond the table takes the values of the last one, here 300 XP and below 1800
    // seconds.
    EXPECT_EQ(data.GetLevelXP(7), 300);
    EXPECT_EQ(data.GetLevelReward(0), 0);
    EXPECT_EQ(data.GetLevelTimeSeconds(2), 1200);
    EXPECT_EQ(data.GetLevelTimeSeconds(40), 1800);
}

TEST_F(CareerTest, ItemsArePricedThroughThePriceManager)
{
    const MiscItemsManager& misc = MiscItemsManager::GetInstance();
    EXPECT_EQ(misc.GetItemPrice(MiscItem::Challenge), 49);
    EXPECT_EQ(misc.GetItemPriceType(MiscItem::Challenge), ePriceType::Coins);
    EXPECT_EQ(misc.GetItemPreviousPrice(MiscItem::CreateTeam), 12);
    EXPECT_EQ(misc.GetItemPriceType(MiscItem::CreateTeam), ePriceType::Cash);

    const HidenItemsManager& hidden = HidenItemsManager::GetInstance();
    EXPECT_EQ(hidden.GetItemPrice(HidenItem::UpgradeSuggestionChance), 10);
    EXPECT_EQ(hidden.GetItemPrice(HidenItem::OpponentStrength), 50);
    EXPECT_EQ(hidden.GetItemPrice(HidenItem::UpgradeJobTime), 0);

    EXPECT_EQ(data.GetCarPriceInfo(101).price, 40);
    EXPECT_EQ(data.GetCarPriceInfo(101).priceType, ePriceType::Cash);
    EXPECT_EQ(data.GetUpgradePriceInfo(UpgradeType::Engine, 1, 103).price, 900);
    EXPECT_EQ(data.GetTier(6).m_statsFactor, -1.0f);
}

TEST_F(CareerTest, TracksAndMenuScenesAreAddressedInSortedOrder)
{
    TrackList& tracks = GetTrackList();
    // Before sorting, the ids stand in the order 2, 1. Positions change with SortTracks, so an
    // index taken earlier no longer names the same track.
    EXPECT_THAT(GetTrackIds(tracks), ElementsAre(2, 1));
    SortTracks(tracks);
    EXPECT_EQ(FindTrackIndex(tracks, 2), 1);
    EXPECT_EQ(GetCurrentTrackMusic(0), "theme");
    // The list has neither id 77 nor position 5, and both lookups fall back to a track that
    // exists, while the display name of id -1 is empty.
    EXPECT_EQ(GetTrackKey(tracks, 77), "hills");
    EXPECT_EQ(GetTrackIdAt(tracks, 5), 1);
    EXPECT_EQ(GetTrackLogo(tracks, 2), "anchor");
    EXPECT_EQ(GetTrackDisplayName(tracks, -1), "");
    EXPECT_EQ(CountFlaggedTracks(tracks), 1);

    MenuSceneList& scenes = GetMenuSceneList();
    SortMenuScenes(scenes);
    EXPECT_EQ(GetMenuSceneName(scenes, GetMenuSceneIdAt(scenes, 0)), "garage");
}

}  // namespace
