#pragma once

#include <cstdint>

/// The steps of the menu tutorial, by the number that the profile keeps a flag for and that the movies pass. The menus'
/// kit lists the same names and numbers (`Content/Menus/kit/kit/TutorialStep.hx`); a test holds the two lists together.
enum class TutorialStep : int32_t
{
    FirstCar = 0,         ///< the first car is bought; until then the game leads to the car dealer
    HomeScreen = 1,       ///< the main menu's first screen points to the career
    CareerScreen = 2,     ///< the career screen points to a series open to the car; its first bracket is preselected
    FirstBracket = 3,     ///< the bracket screen enters the first race
    PreRaceCrew = 4,      ///< the pre-race screen teaches the crew and the boosts; passing it passes steps 1 to 4
    GarageScreen = 5,     ///< the garage's first screen; until it is passed the showroom camera does not follow touches
    UpgradeScreen = 6,    ///< the upgrade screen
    MechanicsScreen = 7,  ///< the mechanics screen asks for a mechanic to be hired
    MechanicHired = 8,    ///< the mechanics screen after the hire
    MechanicsDone = 9,    ///< the last mechanics step; passing it passes steps 5 to 9; the rate reminder waits for it
    FirstUpgradeDone = 10,  ///< the first upgrade has finished; the last step that locks the currency bar
    RaceModes = 11,         ///< the pre-race screen of a race mode other than the first ones; reward crew waits for it
    RaceModesNext = 12,     ///< the pre-race screen after `RaceModes`
    MechanicsNext = 13,     ///< the mechanics screen once the first garage steps are passed
    FriendsList = 14,       ///< the friends list's hint
    GameCenter = 15,        ///< passing it signs in to the game service
};

/// The profile keeps this many flags; the last has no step of its own.
inline constexpr int32_t kTutorialStepCount = 17;
/// Up to this step the currency bar's buttons are locked.
inline constexpr TutorialStep kLastStepLockingBar = TutorialStep::FirstUpgradeDone;

/// The number by which the profile and the movies know the step.
constexpr int32_t StepNumber(TutorialStep step)
{
    return static_cast<int32_t>(step);
}
