/*
 * Feeds hand-built race snapshots to EvaluateRaceEnd and checks whether the race is over, who won
 * and which place is reported. Race() gives a four-car, three-lap base and With() changes a copy
 * of it, so that a table row holds just what matters to its rule. The one-on-one lead timer
 * belongs to the caller and goes in by reference: it must start at kOneOnOneLeadMs and be kept
 * from one call to the next, which is what the last two tests step through.
 */
#include "States/Race/RaceEndRules.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    const char* name;
    RaceEndSnapshot race;
    bool over;
    bool won;
};

// Lap 4 of a three-lap race means that the finish line has been crossed. The rank starts equal to
// the place, so a test in which score and road order differ has to overwrite it.
RaceEndSnapshot Race(RaceType type, int lap, int place)
{
    return {.type = type, .laps = 3, .lap = lap, .place = place, .racersIn = 4, .rank = place};
}

// The snapshot comes in by value, so the change never reaches another row's race.
RaceEndSnapshot With(RaceEndSnapshot race, auto change)
{
    change(race);
    return race;
}

TEST(RaceEndRules, EachRaceTypeHasItsOwnWinRule)
{
    // The targets rise from the fastest to the slowest. Qualification compares the running lap
    // with the last of them, while overtake takes the first as its time limit.
    const std::array<uint32_t, 3> targets = {60000, 70000, 80000};
    const Case cases[] = {
        {"standard, third on lap 4", Race(RaceType::Standard, 4, 3), true, true},
        {"standard, fourth on lap 4", Race(RaceType::Standard, 4, 4), true, false},
        {"standard, still on lap 3", Race(RaceType::Standard, 3, 1), false, false},
        {"qualification, a graded lap ends it",
         With(Race(RaceType::Qualification, 2, 1),
              [&](auto& r) {
                  r.lapGrade = 2;
                  r.targetTimes = targets;
              }),
         true, true},
        {"qualification, slower than every target",
         With(Race(RaceType::Qualification, 1, 4),
              [&](auto& r) {
                  // One millisecond past the slowest target ends the session without a win; the
                  // next row shows that exactly 80000 still runs.
                  r.lapTimeMs = 80001;
                  r.targetTimes = targets;
              }),
         true, false},
        {"qualification, within the slowest target",
         With(Race(RaceType::Qualification, 1, 4),
              [&](auto& r) {
                  r.lapTimeMs = 80000;
                  r.targetTimes = targets;
              }),
         false, false},
        {"knockout, player out while others race",
         With(Race(RaceType::Knockout, 2, 2), [](auto& r) { r.playerOut = true; }), true, false},
        {"knockout, last car left", With(Race(RaceType::Knockout, 3, 1), [](auto& r) { r.racersIn = 1; }), true, true},
        {"overtake, first within the time",
         With(Race(RaceType::Overtake, 1, 1),
              [&](auto& r) {
                  r.raceTimeMs = 59999;
                  r.targetTimes = targets;
              }),
         true, true},
        {"overtake, second within the time",
         With(Race(RaceType::Overtake, 1, 2),
              [&](auto& r) {
                  r.raceTimeMs = 59999;
                  r.targetTimes = targets;
              }),
         false, false},
        {"overtake, third at expiry",
         With(Race(RaceType::Overtake, 1, 3),
              [&](auto& r) {
                  // The limit itself counts as expired: 59999 leaves the second car racing, 60000
                  // ends the race, and third place is then enough to win.
                  r.raceTimeMs = 60000;
                  r.targetTimes = targets;
              }),
         true, true},
        {"overtake, fourth at expiry",
         With(Race(RaceType::Overtake, 1, 4),
              [&](auto& r) {
                  r.raceTimeMs = 60000;
                  r.targetTimes = targets;
              }),
         true, false},
        {"one-on-one, second at the finish", Race(RaceType::OneOnOne, 4, 2), true, false},
        {"king of the hill, scored third", With(Race(RaceType::KingOfTheHill, 4, 6), [](auto& r) { r.rank = 3; }), true,
         true},
        {"king of the hill, scored fourth", With(Race(RaceType::KingOfTheHill, 4, 1), [](auto& r) { r.rank = 4; }),
         true, false},
    };
    for (const Case& test : cases)
    {
        // A full timer for each row keeps one row's lead from shortening the next one's.
        int gapTimer = kOneOnOneLeadMs;
        const RaceEndVerdict verdict = EvaluateRaceEnd(test.race, gapTimer, 33);
        EXPECT_EQ(verdict.over, test.over) << test.name;
        EXPECT_EQ(verdict.won, test.won) << test.name;
    }
}

TEST(RaceEndRules, KingOfTheHillKeepsTheRankByScore)
{
    int gapTimer = kOneOnOneLeadMs;
    RaceEndSnapshot race = Race(RaceType::KingOfTheHill, 4, 5);
    race.rank = 2;
    EXPECT_EQ(EvaluateRaceEnd(race, gapTimer, 33).place, 2);
}

TEST(RaceEndRules, OneOnOneEndsForTheLeaderAfterASecondAheadBy150)
{
    RaceEndSnapshot race = Race(RaceType::OneOnOne, 2, 1);
    int gapTimer = kOneOnOneLeadMs;
    int elapsed = 0;
    RaceEndVerdict verdict;
    race.gapToOpponent = -151.0f;
    // The step is added after the call, so elapsed includes the frame that ended the race: ten
    // calls of 100 ms give 1000. The limit of 2000 stops a race that never ends.
    for (; elapsed < 2000 && !verdict.over; elapsed += 100)
        verdict = EvaluateRaceEnd(race, gapTimer, 100);
    EXPECT_TRUE(verdict.over && verdict.won && verdict.earnedGapReward);
    EXPECT_EQ(elapsed, 1000) << "the lead must be held for a whole second";

    race.place = 2;
    gapTimer = kOneOnOneLeadMs;
    // Without a cleared verdict the second loop would stop before its first call.
    verdict = {};
    for (elapsed = 0; elapsed < 2000 && !verdict.over; elapsed += 100)
        verdict = EvaluateRaceEnd(race, gapTimer, 100);
    EXPECT_TRUE(verdict.over);
    EXPECT_FALSE(verdict.won || verdict.earnedGapReward);
}

TEST(RaceEndRules, OneOnOneLeadFallingBackResetsTheTimer)
{
    RaceEndSnapshot race = Race(RaceType::OneOnOne, 2, 1);
    int gapTimer = kOneOnOneLeadMs;
    // The gap counts by its size here: the leader above held -151, this one holds +150.
    race.gapToOpponent = 150.0f;
    EvaluateRaceEnd(race, gapTimer, 33);
    EXPECT_LT(gapTimer, kOneOnOneLeadMs) << "a gap of exactly 150 starts it";

    race.gapToOpponent = 100.0f;
    EXPECT_FALSE(EvaluateRaceEnd(race, gapTimer, 900).over);
    EXPECT_EQ(gapTimer, kOneOnOneLeadMs);
}

}  // namespace
