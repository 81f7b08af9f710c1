#pragma once

#include <optional>

/// The race difficulty that the player's car sets for the computer drivers: the level D, from -20 to 20, and the value
/// V that follows from it. The fewer upgrades and crew boosts the player's car has, the higher the level.
struct RaceDifficulty
{
    float level = 0.0f;
    float value = 0.0f;

    /// When the player's car is made. `upgradeLevels` is the sum of its four upgrade levels, `boostTotal` the summed
    /// bonus of the active crew; `standaloneEvent` is the event's difficulty value when the race is an event of no
    /// bracket, which sets the level by itself.
    static RaceDifficulty ForSpawn(int upgradeLevels, int boostTotal, std::optional<float> standaloneEvent);
    /// When the player's car is made ready again for a restarted race, on a flatter curve of its own.
    static RaceDifficulty ForRefresh(int upgradeLevels, int boostTotal, std::optional<float> standaloneEvent);
};

/// How strong the opponents of one race are. The defaults are those of a race without an event.
struct OpponentTuning
{
    /// From the game data and the current profile. A negative id is the tutorial race, or a free race after it.
    static OpponentTuning ForEvent(int eventId, int opponentCount);

    /// The share of its target speeds at which the car in that position, from 0, drives.
    float GetStrength(int position, int racerCount) const;
    /// Takes the difficulty that the player's car sets.
    void SetDifficulty(const RaceDifficulty& difficulty);

    bool tutorialPassed = true;
    int opponentCount = 0;

    float difficultyLevel = 0.0f;    ///< From -20 to 20; the higher, the further back the field holds the player.
    float aiDifficultyLevel = 0.0f;  ///< The same level, as the drivers' own copy.
    float difficultyPace = 0.9f;     ///< The strength in the middle of a full grid.
    float paceSpread = 0.1f;         ///< From the front of a full grid to its back.
    float aiSkillFactor = 0.0f;      ///< Added to every opponent's speed skill.
    float speedScale = 1.0f;         ///< On the lines' target speeds.

    float catchUpGain = 5.0f;   ///< Skill for each unit of pressure on the player.
    float catchUpLimit = 0.0f;  ///< The most skill that a car gains by being behind the player.
    int freePlaces = 0;         ///< An opponent drives at its own pace while it and the player are both within these.
};
