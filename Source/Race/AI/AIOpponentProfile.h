#pragma once

#include "Race/AI/AISkill.h"

struct OpponentTuning;

/// The skills with which a kind of driver starts.
struct AIPreset
{
    int id = 0;
    int classRow = 0;
    SkillValues base{};
    SkillValues amplitude{};
};

/// The part that a driver plays in a race, chosen by where it starts.
struct AIOpponentProfile
{
    /// `slot` is the car's place among the opponents, from 1.
    void Choose(int slot, bool isPlayer, const OpponentTuning& tuning);
    /// Sets the distance and the width. Draws a random number, except for the player's car.
    void UpdateDistance(float raceProgress, bool isPlayer);
    /// `lead` is the metres by which the car is ahead of the player.
    void UpdateProximityBonus(float lead);
    /// Cars near the front slowly gain skill, and those further back lose it.
    void AdjustForPlace(int place, int dtMs);

    AIPreset preset;
    int group = 0;  ///< 0 for the leader, 1 for its rival and 2 for the pack.
    int variant = 1;
    float distance = 0.0f;  ///< m from the player at which its class would like to be.
    float width = 0.0f;
    float proximityBonus = 0.0f;   ///< 0 to 2.
    float placeAdjustment = 0.0f;  ///< -1 to 1.
};

/// -1 up to 1, from the game's shared generator.
float DrawSkillNoise();
