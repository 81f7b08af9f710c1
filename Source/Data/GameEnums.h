#pragma once

/// The kind of race of an event. The values are stored in the game data and in the profile.
enum class RaceType : int
{
    Qualification = 0,  ///< Alone, against three lap times.
    Standard = 1,
    Knockout = 2,  ///< The last car drops out at each lap.
    Overtake = 3,
    OneOnOne = 4,
    KingOfTheHill = 5,  ///< Scored by the time spent near the front.
};
constexpr int kRaceTypeCount = 6;

/// Races in which only first place counts.
constexpr bool IsTimedEventType(RaceType type)
{
    return type == RaceType::Knockout || type == RaceType::Overtake || type == RaceType::OneOnOne;
}

/// Races that a whole field starts from the grid.
constexpr bool IsLapEventType(RaceType type)
{
    return type != RaceType::Qualification && type != RaceType::Overtake && type != RaceType::OneOnOne;
}

enum class Drivetrain : int
{
    Any = 0,  ///< In filters only.
    AllWheel = 1,
    FrontWheel = 2,
    RearWheel = 3,
};

enum class UpgradeType : int
{
    Engine = 0,
    Brakes = 1,
    Suspension = 2,
    Gearbox = 3,
    RaceMod = 4,
};
/// The parts that are upgraded in stages: every type before the race mod.
constexpr int kUpgradePartCount = 4;
/// Each part is upgraded in stages 1 to this; 0 is the part as the car came.
constexpr int kLastUpgradeStage = 5;

/// The currency of a price.
enum class ePriceType : int
{
    Coins = 0,
    Cash = 1,
    Percent = 2,  ///< Of the car's value.
    Social = 3,   ///< Had by hiring a friend.
};

constexpr int kTierCount = 8;
constexpr int kNoBracket = -1;
