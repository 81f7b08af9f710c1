#pragma once

#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceMath.h"

#include <array>
#include <optional>
#include <string>

/// One frame of the race as the HUD shows it, read from the game before anything is sent to the movie.
struct HudRaceView
{
    /// A racer on a king-of-the-hill line.
    struct HillRacer
    {
        const RaceCarBase* racer = nullptr;  ///< Only compared, to know when the avatar changes.
        int score = 0;                       ///< The position score, truncated.
        std::string avatar;
    };

    /// The car one place behind the player, in world space.
    struct Rival
    {
        vector3df fromRival;  ///< The player's position minus the rival's; m.
        float gap = 0.0f;     ///< The rival's gap to the player; m of race distance, negative behind.
        bool found = false;   ///< False when the scene has no car for that place.
    };

    bool raceRunning = false;  ///< The race-running state is current and no state change is pending.
    int raceType = -1;         ///< 0 to 5; anything else shows no race-type values.
    bool imperial = false;     ///< The profile's units: mph and feet.
    bool countdown = false;    ///< The start countdown runs.
    bool rewinding = false;    ///< The player rewinds the race.
    int rewoundMs = 0;         ///< How far the rewind has gone back.

    bool cockpitView = false;
    float speedKmh = 0.0f;  ///< Forward; negative backwards.
    vector3df forward{0.0f, 0.0f, 1.0f};
    vector3df lateral{1.0f, 0.0f, 0.0f};
    Rival rival;

    int place = 1;             ///< 1 leads; in a qualification the lap grade.
    int racerCount = 1;        ///< Active racers less the game's offset.
    int activeRacerCount = 1;  ///< Without the offset.
    int lap = 0;               ///< The current lap number.
    int highestLap = -1;       ///< Negative until the start line is crossed.
    int lapCount = 1;
    int trackLapFlag = 1;  ///< 0: a track on which the lap is always shown as 1.
    bool rightWay = true;

    int raceTimeMs = 0;
    int lapTimeMs = 0;
    int bestLapMs = 0;
    int referenceTime1Ms = 0;  ///< The three lap-time thresholds, fastest first.
    int referenceTime2Ms = 0;
    int referenceTime3Ms = 0;

    /// The gap to the player of the racer at each place, from 1; empty where there is none.
    std::array<std::optional<float>, kMaxRacers + 1> gapByPlace{};
    /// Racer 1 of the scene, the one-on-one opponent.
    std::optional<float> opponentGap;
    /// Seconds just taken from the player's car.
    int overtakeTimeBonus = 0;

    int gear = 0;
    float rpm = 0.0f;
    float maxRpm = 1.0f;
    float brakingAid = 0.0f;  ///< Of the active controller; 0 to 100.
    float steeringAid = 0.0f;

    /// The three leaders of the king-of-the-hill ranking; empty where the list is shorter.
    std::array<std::optional<HillRacer>, 3> hillLeaders{};
    HillRacer hillPlayer;
    int hillPlayerRank = -1;  ///< From 1; -1 when absent.

    std::optional<float> GapAtPlace(int place) const
    {
        return place >= 1 && place <= kMaxRacers ? gapByPlace[place] : std::nullopt;
    }
};
