#pragma once

#include "Data/Components/CComponent.h"
#include "Data/GameEnums.h"

#include <string>
#include <vector>

struct CContainerPlacementCoinRewards
{
    int m_value = 0;

    void Load(CBinaryStream& stream);
};

struct CContainerPlacementXPRewards
{
    int m_value = 0;

    void Load(CBinaryStream& stream);
};

/// One race of the career. Text ids here and in all game data are running string indices.
struct CComponentRaceEvent : DataComponent<CComponentRaceEvent, HashTypeName("RaceEvent")>
{
    std::string m_cupName;  ///< Internal name of its championship.
    int m_position = 0;     ///< In its championship, from 1.
    int m_id = 0;
    int m_bracketId = 0;  ///< kNoBracket when it belongs to none.
    int m_nameTextId = 0;
    std::string m_raceName;  ///< Internal name.
    int m_trackId = 0;
    int m_laps = 0;
    int m_opponents = 0;
    RaceType m_eventType = RaceType::Qualification;
    std::vector<CContainerPlacementCoinRewards> m_coinRewards;  ///< By finishing position, first place first.
    std::vector<CContainerPlacementXPRewards> m_xpRewards;
    bool m_flag1 = false;        ///< The tutorial lends the player's car its race mod.
    bool m_flag2 = false;        ///< The track is driven the other way round.
    int m_startPosition = 0;     ///< The player's grid place, from 1; below 1 is last.
    float m_targetTime1 = 0.0f;  ///< s
    float m_targetTime2 = 0.0f;  ///< s
    float m_targetTime3 = 0.0f;  ///< s
    int m_raceValue = 0;
    float m_opponentLevel = 0.0f;        ///< The race's difficulty plus 6.
    float m_opponentFactorFirst = 0.0f;  ///< Pace of the fastest opponent.
    float m_opponentFactorLast = 0.0f;   ///< Pace of the slowest opponent.
    float m_catchUpScale = 0.0f;         ///< A fifth of the opponents' catch-up gain.
    float m_catchUpLimit = 0.0f;         ///< Half of the largest catch-up bonus.
    float m_aiSpeedFactor = 0.0f;        ///< On the navigation line's target speeds.
    int m_catchUpPosition = 0;           ///< One less than the number of leading places that get no catch-up.

    void Load(CBinaryStream& stream) override;
};

struct CComponentRaceTutorial : DataComponent<CComponentRaceTutorial, HashTypeName("RaceTutorial")>
{
    int m_value = 0;  ///< The car that the player drives.

    void Load(CBinaryStream& stream) override;
};

struct CContainerRewardedCashOnProgress
{
    int m_progressPercent = 0;  ///< At which the award can be claimed.
    int m_cash = 0;
    int m_coins = 0;

    void Load(CBinaryStream& stream);
};

struct CContainerEvent
{
    int m_eventId = 0;

    void Load(CBinaryStream& stream);
};

struct CComponentChampionship : DataComponent<CComponentChampionship, HashTypeName("Championship")>
{
    int m_id = 0;
    std::string m_name;  ///< Internal name.
    std::string m_logo;
    int m_nameTextId = 0;
    int m_isCup = 0;  ///< Not 0 for a cup.
    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    int m_value4 = 0;
    int m_value5 = 0;
    int m_value6 = 0;
    int m_carId = 0;  ///< The car dealer sends this car's buyer here.
    int m_order = 0;  ///< In the career, from 1.
    int m_value7 = 0;
    std::vector<CContainerRewardedCashOnProgress> m_progressRewards;  ///< Claimed in this order.
    std::vector<CContainerEvent> m_events;
    int m_bracketUnlockMinPrice = 0;  ///< Cash.
    int m_bracketUnlockPrice = 0;     ///< Cash for each locked bracket.
    int m_value8 = 0;

    void Load(CBinaryStream& stream) override;
};

struct CContainerCarIDFilters
{
    int m_carId = 0;

    void Load(CBinaryStream& stream);
};

/// A run of a championship's events that is open to certain cars.
struct CComponentBracket : DataComponent<CComponentBracket, HashTypeName("Bracket")>
{
    int m_requiredStars = 0;  ///< Over all championships.
    int m_id = 0;
    int m_nameTextId = 0;
    std::vector<CContainerCarIDFilters> m_carIds;  ///< The cars admitted.
    int m_tier = 0;                                ///< The tier admitted when no car is listed.
    std::string m_logo;
    int m_itemId = 0;  ///< In purchase tracking.

    void Load(CBinaryStream& stream) override;

    bool ListsCar(int carId) const;
};

struct CComponentCup : DataComponent<CComponentCup, HashTypeName("Cup")>
{
    int m_value1 = 0;
    int m_value2 = 0;

    void Load(CBinaryStream& stream) override;
};

struct CComponentTierInfo : DataComponent<CComponentTierInfo, HashTypeName("TierInfo")>
{
    int m_id = 0;
    int m_value1 = 0;
    float m_upgradePriceFactor = 0.0f;
    float m_upgradeTimeFactor = 0.0f;  ///< On an upgrade's base time.
    float m_priceFactor2 = 0.0f;       ///< On the price of a challenge entry.
    int m_repairValue = 0;             ///< Basis of a mechanic's repair job.
    float m_statsFactor = 0.0f;        ///< On the upgrade and boost percentages in a car's displayed figures.

    void Load(CBinaryStream& stream) override;
};

/// One player level.
struct CComponentExperience : DataComponent<CComponentExperience, HashTypeName("Experience")>
{
    int m_id = 0;
    int m_level = 0;
    int m_xp = 0;  ///< At which the level is reached.
    int m_reward = 0;
    int m_minutes = 0;  ///< A duration for the mechanics' jobs.

    void Load(CBinaryStream& stream) override;
};

/// A race event of a time-limited event's phase.
struct CContainerEvent_
{
    int m_eventId = 0;

    void Load(CBinaryStream& stream);
};

/// One phase of a time-limited event.
struct CContainerEventGroups
{
    int m_titleTextId = 0;
    int m_bonus = 0;
    std::vector<CContainerEvent_> m_events;

    void Load(CBinaryStream& stream);
};

struct CComponentTimeLimitedEvent : DataComponent<CComponentTimeLimitedEvent, HashTypeName("TimeLimitedEvent")>
{
    int m_id = 0;
    int m_carId = 0;        ///< The car it is raced with.
    int m_carDiscount = 0;  ///< Percent off that car while the event runs.
    int m_cashPrizeStars = 0;
    int m_cashPrize = 0;
    int m_coinPrizeStars = 0;
    int m_coinPrize = 0;
    int m_value2 = 0;  ///< Stars for the first of the three prizes.
    int m_prizeCar = 0;
    std::vector<CContainerEventGroups> m_groups;  ///< They share the event's time equally.
    int m_itemId = 0;                             ///< In purchase tracking.

    void Load(CBinaryStream& stream) override;
};

/// What is paid for a feat within a race.
struct CComponentRaceReward : DataComponent<CComponentRaceReward, HashTypeName("RaceReward")>
{
    int m_id = 0;
    int m_slot = 0;  ///< The kind of feat, 0 to 7; rewards are looked up by it.
    int m_textId = 0;
    int m_coins = 0;
    int m_xp = 0;

    void Load(CBinaryStream& stream) override;
};

struct CComponentAchievement : DataComponent<CComponentAchievement, HashTypeName("Achievement")>
{
    int m_shopObjectId = 0;  ///< Its object in Open Graph posts.
    int m_id = 0;            ///< 0 to 30.
    int m_titleTextId = 0;
    int m_textTextId = 0;
    std::string m_iconLabel;
    int m_cashReward = 0;
    std::string m_label;  ///< Its identifier in Game Center.

    void Load(CBinaryStream& stream) override;
};

struct CComponentDailyRaceComponent : DataComponent<CComponentDailyRaceComponent, HashTypeName("DailyRaceComponent")>
{
    int m_id = 0;
    int m_value1 = 0;  ///< The title of its tab, a global string index.
    std::string m_name;
    int m_value2 = 0;
    int m_value3 = 0;
    int m_value4 = 0;
    int m_value5 = 0;
    int m_value6 = 0;                         ///< Its entry price.
    ePriceType m_value7 = ePriceType::Coins;  ///< The currency of the entry price.

    void Load(CBinaryStream& stream) override;
};
