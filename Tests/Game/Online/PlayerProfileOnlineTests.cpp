/*
 * Checks how a player's profile reads its JSON document: defaults without one, conversion of
 * values with unexpected types, adding up per track, completeness and order by rating. No game or
 * server is started; WithDocument() turns JSON text into a profile and the getters are compared
 * directly.
 */
#include "Online/CPlayerProfileOnline.h"

#include "cvwebtools/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// A text that does not parse fails the test but still returns a profile, so the checks after it
// run as well.
CPlayerProfileOnline WithDocument(const char* text)
{
    Json::Value document;
    EXPECT_TRUE(cvwebtools::json::Parse(text, document)) << text;
    CPlayerProfileOnline profile;
    profile.setDocument(document);
    return profile;
}

}  // namespace

TEST(PlayerProfileOnline, ANewProfileHasTheDefaultsOfANewPlayer)
{
    const CPlayerProfileOnline profile;
    EXPECT_EQ(profile.getLevel(), 1u);
    EXPECT_EQ(profile.getRating(), 1300u);
    EXPECT_EQ(profile.getRatingGroup(), 10u);
    EXPECT_FALSE(profile.hasBestLap(3));
    EXPECT_EQ(profile.getFavoriteCarId(), -1);
    EXPECT_EQ(profile.getDisplayName(), "");
    // Loaded, complete and missing basics are separate answers; a new profile is neither loaded
    // nor complete, and lacks the basics.
    EXPECT_FALSE(profile.isLoaded());
    EXPECT_FALSE(profile.isComplete());
    EXPECT_TRUE(profile.isMissingBasics());
}

TEST(PlayerProfileOnline, GettersConvertWithoutFailing)
{
    const CPlayerProfileOnline profile = WithDocument(R"({"xp": "many", "_display_name": true, "_rating": -1,
        "_best_laps": {"3": 65000, "4": 65000.5, "5": "1", "6": true},
        "_gold_medals": {"1": 2, "2": 3.9, "x": "7"}, "inventory": [1],
        "_current_car_info": {"id": 12, "upgrades": [1, 2], "racemode": 2.0},
        "_achievements_single": {"4": 1, "5": "", "6": {}}, "_achievements_multiple": {"7": {"0": "yes"}},
        "banned_from_game": true, "_favorite_track_id": null})");
    EXPECT_EQ(profile.getLevel(), 0u) << "the default 1 holds only without a document";
    EXPECT_EQ(profile.getXp(), 0u);
    EXPECT_EQ(profile.getDisplayName(), "true");
    // The -1 wraps to the largest unsigned 32-bit value and is not raised to 0.
    EXPECT_EQ(profile.getRating(), 0xFFFFFFFFu);
    EXPECT_EQ(profile.getBestLap(3), 65000u);
    // A lap has to be a whole number: 65000.5 and the text "1" do not count, and track 7 has no
    // entry. The true of track 6 does count, as 1.
    for (const int track : {4, 5, 7})
        EXPECT_FALSE(profile.hasBestLap(track)) << track;
    EXPECT_EQ(profile.getBestLap(6), 1u);
    // Track -1 asks for the sum over all tracks: 2, then 3.9 cut to 3, and the text "7" as 0,
    // which makes 5.
    EXPECT_EQ(profile.getGoldMedals(-1), 5u);
    EXPECT_EQ(profile.getGoldMedals(7), 0u);
    // The inventory is an array here where an object is expected, so the cash reads as 0.
    EXPECT_EQ(profile.getCash(), 0u);
    EXPECT_EQ(profile.getCurrentCarId(), 12);
    // Upgrades are looked up by position in [1, 2]: position 1 gives 2, while 3 and -1 lie outside
    // and give 0.
    EXPECT_EQ(profile.getCurrentCarUpgrade(1), 2);
    EXPECT_EQ(profile.getCurrentCarUpgrade(3), 0);
    EXPECT_EQ(profile.getCurrentCarUpgrade(-1), 0);
    EXPECT_TRUE(profile.isCurrentCarRacemod());
    EXPECT_TRUE(profile.getSingleAchievement(4));
    // An empty text and an empty object both count as not achieved.
    EXPECT_FALSE(profile.getSingleAchievement(5));
    EXPECT_FALSE(profile.getSingleAchievement(6));
    EXPECT_TRUE(profile.getMultipleAchievement(7, 0));
    // The first number picks the outer entry and the second the inner one, so swapped arguments
    // find nothing.
    EXPECT_FALSE(profile.getMultipleAchievement(0, 7));
    EXPECT_TRUE(profile.isBannedFromGame());
    EXPECT_FALSE(profile.isBannedFromSocial());
    // A null is treated like a missing field and gives the default -1.
    EXPECT_EQ(profile.getFavoriteTrackId(), -1);
}

TEST(PlayerProfileOnline, TrackValuesAddUpPerTrack)
{
    CPlayerProfileOnline profile;
    Json::Value won(Json::objectValue);
    won["_gold_medals"] = 1;
    // Track 0 is not accepted: nothing is added and the profile does not become loaded.
    profile.addTrackValues(won, 0);
    EXPECT_FALSE(profile.isLoaded());
    profile.addTrackValues(won, 5);
    profile.addTrackValues(won, 5);
    EXPECT_EQ(profile.getGoldMedals(5), 2u);
    EXPECT_TRUE(profile.isLoaded());
    // Clearing drops the values but not the loaded mark, whereas merging an empty object below
    // does not set that mark.
    profile.clearDocument();
    EXPECT_EQ(profile.getGoldMedals(5), 0u);
    EXPECT_TRUE(profile.isLoaded());

    CPlayerProfileOnline merged;
    merged.mergeDocument(Json::Value(Json::objectValue));
    EXPECT_FALSE(merged.isLoaded());
}

TEST(PlayerProfileOnline, CompletenessNeedsEveryBasicWithItsType)
{
    const char* complete = R"({"_display_name": "A", "level": 1, "xp": 0, "_stars": 0, "_rating": 1300,
        "_rating_group": 10, "_rating_monthly": 0, "_rating_month_stamp": 0, "_gold_monthly": 0,
        "_silver_monthly": 0, "_bronze_monthly": 0, "_gold_medals": {"1": 0}, "_silver_medals": {"1": 0},
        "_bronze_medals": {"1": 0}, "_best_laps": {"1": 6000000}, "_clan_info": {}})";
    EXPECT_TRUE(WithDocument(complete).isComplete());
    Json::Value document;
    ASSERT_TRUE(cvwebtools::json::Parse(complete, document));
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, Json::Value>>{{"_best_laps", Json::Value(Json::objectValue)},
                                                          {"_rating", Json::Value(1300.5)},
                                                          {"_clan_info", Json::Value()},
                                                          {"_display_name", Json::Value(3)}})
    {
        // Each round spoils one field of a fresh copy, so that field alone explains the result. An
        // empty object is enough for _clan_info but not for _best_laps.
        Json::Value broken = document;
        broken[name] = value;
        CPlayerProfileOnline profile;
        profile.setDocument(broken);
        EXPECT_FALSE(profile.isComplete()) << name;
    }
    EXPECT_FALSE(WithDocument(complete).isMissingBasics());
    // All three basics are present, but a level of 1.5 is no whole number and counts as missing.
    EXPECT_TRUE(WithDocument(R"({"_display_name": "A", "level": 1.5, "xp": 0})").isMissingBasics());
}

TEST(PlayerProfileOnline, SortingByRatingPutsTheHighestFirst)
{
    std::vector<CPlayerProfileOnline> profiles = {WithDocument(R"({"_rating": 1200})"), CPlayerProfileOnline(),
                                                  WithDocument(R"({"_rating": 1400})")};
    // Despite its name the comparison puts the higher rating first: 1200, none and 1400 become
    // 1400, none and 1200.
    std::stable_sort(profiles.begin(), profiles.end(), CPlayerProfileOnline::lessByRating);
    EXPECT_EQ(profiles[0].getRating(), 1400u);
    EXPECT_FALSE(profiles[1].getDocument().isObject()) << "no document counts 1300";
    EXPECT_EQ(profiles[2].getRating(), 1200u);
    // Equal ratings must compare false in std::stable_sort, also when one of them is the default
    // 1300.
    EXPECT_FALSE(CPlayerProfileOnline::lessByRating(CPlayerProfileOnline(), WithDocument(R"({"_rating": 1300})")));
}
