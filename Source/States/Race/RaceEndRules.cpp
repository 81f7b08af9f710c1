/*
 * Decides whether a race is over, and with what result, from a snapshot of plain values, so the
 * rules themselves never touch a car. Take copies the player's and the field's figures, then
 * EvaluateRaceEnd picks the rule for the race type. The one thing that lasts between frames is the
 * caller's one-on-one timer, changed by OneOnOne alone.
 */
#include "States/Race/RaceEndRules.h"

#include "Race/Cars/RaceCarBase.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kPodiumPlaces = 3;

bool HasFinished(const RaceEndSnapshot& race)
{
    // The lap counts from 1, so a three-lap race is finished when the player enters lap 4, not
    // during lap 3.
    return race.laps < race.lap;
}

RaceEndVerdict Ended(bool won, int place)
{
    return {.over = true, .won = won, .place = place};
}

RaceEndVerdict GoesOn(int place)
{
    return {.place = place};
}

RaceEndVerdict Qualification(const RaceEndSnapshot& race)
{
    if (HasFinished(race))
        return Ended(race.lapGrade > 0, race.place);
    // A grade ends the race at once, before the laps are used up. Without one it is lost when the
    // lap outlasts the largest target: with 60000, 70000 and 80000 ms, at 80001.
    if (race.lapGrade > 0)
        return Ended(true, race.place);
    const uint32_t slowest = std::ranges::max(race.targetTimes);
    if (race.lapTimeMs > static_cast<int>(slowest))
        return Ended(false, race.place);
    return GoesOn(race.place);
}

RaceEndVerdict FinishRule(const RaceEndSnapshot& race, int winningPlaces)
{
    if (HasFinished(race))
        return Ended(race.place >= 1 && race.place <= winningPlaces, race.place);
    return GoesOn(race.place);
}

RaceEndVerdict Knockout(const RaceEndSnapshot& race)
{
    // Tested before the racer count, so a player who is out loses even when one car remains.
    if (race.playerOut)
        return Ended(false, race.place);
    if (race.racersIn == 1)
        return Ended(true, race.place);
    return GoesOn(race.place);
}

RaceEndVerdict Overtake(const RaceEndSnapshot& race)
{
    // Before the limit, only first place ends the race, as a win. Once the time reaches the limit,
    // places 1 to 3 win.
    if (race.raceTimeMs < static_cast<int>(race.targetTimes[0]))
        return race.place == 1 ? Ended(true, race.place) : GoesOn(race.place);
    return Ended(race.place >= 1 && race.place <= kPodiumPlaces, race.place);
}

RaceEndVerdict OneOnOne(const RaceEndSnapshot& race, int& gapTimerMs, int dtMs)
{
    // The sign is dropped because a lead by either car runs the timer; the place decides later who
    // won.
    const float gap = std::fabs(race.gapToOpponent);
    // The full value means that no lead is held, so one less marks the start. At a steady 160 m
    // and 33 ms frames, the timer goes 999, 966 and so on, and falls below 0 on the 31st frame. A
    // gap back at 150 m or less resets it.
    if (gap >= kOneOnOneLeadGap && gapTimerMs == kOneOnOneLeadMs)
        gapTimerMs = kOneOnOneLeadMs - 1;
    else if (gap <= kOneOnOneLeadGap)
        gapTimerMs = kOneOnOneLeadMs;

    if (gapTimerMs < kOneOnOneLeadMs)
    {
        gapTimerMs -= dtMs;
        if (gapTimerMs < 0)
        {
            RaceEndVerdict verdict = Ended(race.place == 1, race.place);
            verdict.earnedGapReward = verdict.won;
            return verdict;
        }
    }
    // The normal finish still applies while a lead is being held.
    return FinishRule(race, 1);
}

RaceEndVerdict KingOfTheHill(const RaceEndSnapshot& race)
{
    if (HasFinished(race))
        return Ended(race.rank >= 1 && race.rank <= kPodiumPlaces, race.rank);
    return GoesOn(race.place);
}

}  // namespace

RaceEndSnapshot RaceEndSnapshot::Take(RaceType type, int laps, std::array<uint32_t, 3> targetTimes,
                                      const RaceCarBase& player, std::span<RaceCarBase* const> racers, int rank)
{
    RaceEndSnapshot race{.type = type, .laps = laps, .targetTimes = targetTimes, .rank = rank};
    race.lap = player.GetLap();
    race.place = player.GetPlace();
    race.lapGrade = player.GetLapGrade();
    race.lapTimeMs = player.GetLapTime();
    race.raceTimeMs = player.GetRaceTime();
    race.playerOut = player.IsEliminated();
    race.racersIn = static_cast<int>(
        std::ranges::count_if(racers, [](const RaceCarBase* car) { return car && !car->IsEliminated(); }));
    // Racer 1 is taken as the opponent; with no such car the gap stays 0, and no lead is counted.
    if (racers.size() > 1 && racers[1])
        race.gapToOpponent = racers[1]->GetGapToPlayer();
    return race;
}

RaceEndVerdict EvaluateRaceEnd(const RaceEndSnapshot& race, int& gapTimerMs, int dtMs)
{
    switch (race.type)
    {
    case RaceType::Qualification: return Qualification(race);
    case RaceType::Standard: return FinishRule(race, kPodiumPlaces);
    case RaceType::Knockout: return Knockout(race);
    case RaceType::Overtake: return Overtake(race);
    case RaceType::OneOnOne: return OneOnOne(race, gapTimerMs, dtMs);
    case RaceType::KingOfTheHill: return KingOfTheHill(race);
    }
    return GoesOn(race.place);
}
