/*
 * Casts each driver in a part by its starting slot and keeps up the values that follow from it
 * during the race. `Choose` must come first, because it picks the preset, group and variant from
 * which `UpdateDistance` works out where the car would like to be. The proximity bonus is worked
 * out afresh from the lead, whereas the place adjustment builds up over time.
 */
#include "Race/AI/AIOpponentProfile.h"

#include "App/Core/GameRandom.h"
#include "Race/AI/OpponentTuning.h"
#include "Race/RaceMath.h"

#include <algorithm>

namespace
{

constexpr SkillValues kRivalBase{7, 6, 10, 8, 6, 8, 8, 6, 8, 5};
constexpr SkillValues kRivalAmplitude{3, 5, 2, 2, 4, 2, 2, 2, 2, 3};

// Keep each id equal to its row: `Choose` looks presets up by row, but `UpdateProximityBonus`
// compares the id. The second number is a row of `kClasses`.
constexpr AIPreset kPresets[] = {
    {0, 0, {6, 6, 9.5, 6.5, 4.5, 5, 7.5, 7, 4, 2}, {2.5, 3, 1.5, 2.5, 3.5, 3, 3.5, 4, 3, 1.5}},
    {1, 3, {10, 10, 10, 10, 0, 10, 10, 10, 10, 10}, {}},
    {2, 1, kRivalBase, kRivalAmplitude},
    {3, 2, kRivalBase, kRivalAmplitude},
    {4, 3, kRivalBase, kRivalAmplitude},
    {5, 4, kRivalBase, kRivalAmplitude},
    {6, 5, kRivalBase, kRivalAmplitude},
    {7, 6, {7.5, 7.5, 8.5, 6, 3.5, 8, 6.5, 8, 9, 6.5}, {2.5, 1.5, 1.5, 1, 1, 2, 1.5, 2, 1, 2.5}},
    {8, 7, {6.5, 8, 7.5, 6, 6.5, 6.5, 6.5, 7, 7, 4.5}, {2.5, 2, 1.5, 2, 1.5, 2, 2, 3, 2, 2.5}},
    {9, 8, {3, 3, 3, 0, 0, 0, 0, 3, 2, 1}, {2.5, 2.5, 2.5, 0, 0, 0, 0, 0, 0, 0}},
};
constexpr int kAutopilotPreset = 1;
constexpr int kPresetWithoutProximityBonus = 4;
constexpr int kTutorialPreset = 9;

/// Metres.
struct DriverClass
{
    float distanceAtStart;
    float distanceAtEnd;
    float width;
};

constexpr DriverClass kClasses[] = {{50, 50, 50},     {500, -150, 50}, {50, -500, 50},  {0, 0, 30},  {-300, 300, 50},
                                    {250, -350, 250}, {200, 200, 200}, {100, 100, 100}, {50, 50, 50}};

struct Group
{
    int slotWidth;
    int preset;
};

// In the order of the group constants below, which index it.
constexpr Group kGroups[] = {{3, 7}, {3, 8}, {3, 0}};
constexpr int kLeaderGroup = 0;
constexpr int kRivalGroup = 1;
constexpr int kPackGroup = 2;
/// A smaller field has no rival.
constexpr int kFewestOpponentsWithRival = 5;

constexpr float kSlotSpacing = 30.0f;  ///< m
constexpr float kDistanceNoise = 10.0f;

/// Skill per ms for places 1 to 10, and again for 11 to 20.
constexpr float kPlaceRates[] = {6.6e-6f, 5.1e-6f,  3.6e-6f,  2.1e-6f,  6e-7f,
                                 -9e-7f,  -2.4e-6f, -3.9e-6f, -5.4e-6f, -6.9e-6f};

constexpr float kLargestProximityBonus = 2.0f;
constexpr float kProximityBehind = 5.0f;  ///< m
constexpr float kProximityAhead = 30.0f;

}  // namespace

float DrawSkillNoise()
{
    // 0 gives -1, and 65535 gives 65535 * 65537 = 2^32 - 1, a unit just under 1 that ends up as 1
    // once rounded to float.
    const double unit = GameRandomState.NextAlternate() * 65537.0 / 4294967296.0;
    return static_cast<float>(2.0 * unit - 1.0);
}

void AIOpponentProfile::Choose(int slot, bool isPlayer, const OpponentTuning& tuning)
{
    const bool hasRival = tuning.opponentCount >= kFewestOpponentsWithRival;
    // Until the tutorial is passed, every slot counts as a leader.
    if (!tuning.tutorialPassed || slot == 1)
        group = kLeaderGroup;
    else
        group = slot == 2 && hasRival ? kRivalGroup : kPackGroup;
    // Numbers the pack from 1, after the leader and any rival. Of five opponents slot 3 is variant
    // 1; of four, which have no rival, slot 2 is.
    variant = group == kPackGroup ? slot - (hasRival ? 2 : 1) : 1;

    // The player's car takes the autopilot preset whether or not the tutorial is passed.
    preset = kPresets[isPlayer ? kAutopilotPreset : tuning.tutorialPassed ? kGroups[group].preset : kTutorialPreset];
}

void AIOpponentProfile::UpdateDistance(float raceProgress, bool isPlayer)
{
    const DriverClass& driverClass = kClasses[preset.classRow];
    distance = Ramp(raceProgress, 0.0f, driverClass.distanceAtStart, 1.0f, driverClass.distanceAtEnd);
    if (!isPlayer)
        distance += static_cast<float>(kGroups[group].slotWidth - variant - 1) * kSlotSpacing +
                    kDistanceNoise * DrawSkillNoise();
    width = driverClass.width;
}

void AIOpponentProfile::UpdateProximityBonus(float lead)
{
    // The bonus is 2 level with the player and fades faster behind than ahead: 15 m ahead still
    // gives 1, but 5 m behind gives 0.
    if (preset.id != kPresetWithoutProximityBonus)
        proximityBonus =
            Ramp(std::abs(lead), 0.0f, kLargestProximityBonus, lead < 0.0f ? kProximityBehind : kProximityAhead, 0.0f);
}

void AIOpponentProfile::AdjustForPlace(int place, int dtMs)
{
    const float rate = kPlaceRates[static_cast<size_t>(place - 1) % std::size(kPlaceRates)];
    // First place gains 0.0066 a second, so it takes about 152 seconds to get from 0 to the limit
    // of 1.
    placeAdjustment = std::clamp(placeAdjustment + static_cast<float>(dtMs) * rate, -1.0f, 1.0f);
}
