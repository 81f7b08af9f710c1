#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/CarFilter.h"
#include "Data/Templates.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CrewManager;
class MechanicsManager;

namespace ombrel::io
{
class IFileSystem;
}

struct CarPriceInfo
{
    int price = 0;
    int basePrice = 0;  ///< Before the discount.
    ePriceType priceType = ePriceType::Coins;
    int discountPercent = 0;
    int promotionSecondsLeft = 0;
    std::string promotionText;
};

struct UpgradePriceInfo
{
    int price = 0;
    int basePrice = 0;  ///< Before the discount.
    int discountPercent = 0;
    ePriceType priceType = ePriceType::Coins;
};

/// Reads `gamedata.lvc`, hands each record to its owner, and itself owns the career, the levels,
/// the tiers and the upgrades.
///
/// No look-up fails: an unknown id answers as an empty template. A championship is addressed by its
/// `order` in the career, from 1, unless the parameter says id. Progress is that of the current
/// profile.
class GameDataManager : public LazySingleton<GameDataManager>
{
public:
    GameDataManager();
    ~GameDataManager();

    /// Loads the file. The price, social and time-limited event managers must exist. False, with a
    /// log line, when it is missing or damaged: the game must not go on to touch the save then.
    /// `deviceModel` is the index of the device, on some of which lighter tracks are raced.
    [[nodiscard]] bool Create(ombrel::io::IFileSystem& fileSystem, const std::string& basePath = {},
                              int deviceModel = -1);

    // Crew and mechanics.
    CrewManager& GetCrewManager() const { return *m_crewManager; }
    MechanicsManager& GetMechanicsManager() const { return *m_mechanicsManager; }
    void UpdateMechanics();
    bool HasMechanicsFor(int carId) const;
    /// The seconds left of the car's upgrade jobs, added up; a job that several mechanics share counts once.
    int GetMechanicsProgressSum(int carId) const;

    // Race events.
    const std::map<int, CTemplateRaceEvent>& GetRaceEvents() const { return m_raceEvents; }
    const CTemplateRaceEvent& GetRaceEvent(int eventId) const;
    int GetRaceEventPosition(int eventId) const { return GetRaceEvent(eventId).m_position; }
    int GetRaceEventBracketId(int eventId) const { return GetRaceEvent(eventId).m_bracketId; }
    int GetRaceEventNameId(int eventId) const { return GetRaceEvent(eventId).m_nameTextId; }
    int GetRaceEventTrackId(int eventId) const { return GetRaceEvent(eventId).m_trackId; }
    int GetRaceEventLaps(int eventId) const { return GetRaceEvent(eventId).m_laps; }
    /// The number of opponents; a knockout race has one lap more than this.
    int GetRaceEventAltLaps(int eventId) const { return GetRaceEvent(eventId).m_opponents; }
    RaceType GetRaceEventType(int eventId) const { return GetRaceEvent(eventId).m_eventType; }
    /// The flag that the race set-up hands to the track scene.
    bool GetRaceEventFlag2(int eventId) const { return GetRaceEvent(eventId).m_flag2; }
    /// The player's place on the grid, from 1; 0 or less is behind every opponent.
    int GetRaceEventSetting(int eventId) const { return GetRaceEvent(eventId).m_startPosition; }
    /// Seconds.
    float GetRaceEventTimeToComplete(int eventId) const { return GetRaceEvent(eventId).m_targetTime1; }
    float GetRaceEventSecondTime(int eventId) const { return GetRaceEvent(eventId).m_targetTime2; }
    float GetRaceEventThirdTime(int eventId) const { return GetRaceEvent(eventId).m_targetTime3; }
    int GetRaceEventGroupInt(int eventId) const { return GetRaceEvent(eventId).m_raceValue; }
    // The opponents' tuning, in the order of the record.
    float GetRaceEventFloat1(int eventId) const { return GetRaceEvent(eventId).m_opponentLevel; }
    float GetRaceEventFloat2(int eventId) const { return GetRaceEvent(eventId).m_opponentFactorFirst; }
    float GetRaceEventFloat3(int eventId) const { return GetRaceEvent(eventId).m_opponentFactorLast; }
    float GetRaceEventFloat4(int eventId) const { return GetRaceEvent(eventId).m_catchUpScale; }
    float GetRaceEventFloat5(int eventId) const { return GetRaceEvent(eventId).m_catchUpLimit; }
    float GetRaceEventFloat6(int eventId) const { return GetRaceEvent(eventId).m_aiSpeedFactor; }
    int GetRaceEventLastInt(int eventId) const { return GetRaceEvent(eventId).m_catchUpPosition; }
    const CTemplateRaceTutorial& GetRaceTutorial() const { return m_raceTutorial; }
    const CTemplateRaceBracket& GetRaceEventBracket(int eventId) const;
    int GetRaceEventRequiredStars(int eventId) const;
    const std::vector<CTemplateDailyRace>& GetDailyRaces() const { return m_dailyRaces; }

    // Championships.
    const std::vector<CTemplateChampionship>& GetChampionships() const { return m_championships; }
    int GetChampionshipCount() const { return static_cast<int>(m_championships.size()); }
    const CTemplateChampionship& GetChampionshipByIndex(int order) const;
    const CTemplateChampionship& GetChampionship(int id) const;
    const CTemplateChampionship& GetChampionshipOfBracket(int bracketId) const;
    int GetChampionshipOrderIndex(int id) const { return GetChampionship(id).m_order; }
    /// The order of the last championship that lists the event; 0 when none does.
    int GetChampionshipIndexOfEvent(int eventId) const;
    int GetChampionshipEventCount(int order) const;
    int GetTotalEventCount() const;
    /// -1 for an index outside its list of events.
    int GetChampionshipEventId(int order, int listIndex) const;
    /// -1 when no event holds the position.
    int GetChampionshipEventAtPosition(int order, int position) const;
    /// The bracket ids in the order of the events.
    const std::vector<int>& GetChampionshipBrackets(int order) const;

    // Brackets.
    /// Null for an unknown id.
    const CTemplateRaceBracket* FindBracket(int bracketId) const;
    const CTemplateRaceBracket& GetBracket(int bracketId) const;
    /// The ids of the bracket's events, in order.
    const std::vector<int>& GetBracketGroup(int bracketId) const;
    /// Open to a whole tier rather than to listed cars.
    bool IsOpenBracket(int bracketId) const { return GetBracket(bracketId).m_carIds.empty(); }
    int GetBracketTier(int bracketId) const { return GetBracket(bracketId).m_tier; }
    int GetBracketRequiredStars(int bracketId) const { return GetBracket(bracketId).m_requiredStars; }
    CarFilter MakeBracketCarFilter(int bracketId) const { return {.specificBracketID = bracketId}; }
    /// The events whose bracket lists the car.
    std::vector<int> CollectEventsForCar(int carId) const;

    // Stars.
    static int ComputeEventStars(RaceType type, int position, int multiplier, bool hasNoBracket);
    int GetBracketEarnedStars(int bracketId) const;
    int GetChampionshipEarnedStars(int order) const;
    int GetTotalEarnedStars() const;
    int GetChampionshipObtainableStars(int order) const;
    int GetTotalObtainableStars() const;

    // Unlocking.
    bool IsRaceEventUnlocked(int eventId) const;
    /// A car is locked while only locked brackets list it. `missingStars` gets the stars still
    /// needed for the nearest of them, or 0.
    bool IsCarUnlocked(int carId, int* missingStars = nullptr) const;
    void SetBracketEventsUnlocked(int bracketId, bool unlocked);
    /// Every race bracket of the game data, by id.
    std::vector<const CTemplateRaceBracket*> CollectBrackets() const;
    std::vector<const CTemplateRaceBracket*> CollectUnlockedBrackets() const;
    /// These two leave out open brackets for whose tier the player owns no car.
    int CountUnlockedBrackets() const;
    int CountEventsInUnlockedBrackets() const;
    /// The cash that unlocks the bracket.
    int GetBracketUnlockPrice(int bracketId) const;

    // Completion.
    bool IsRaceEventCompleted(int eventId) const;
    int GetChampionshipCompletedCount(int order) const;
    int GetTotalCompletedCount() const;
    /// 0 to 1.
    float GetCompletionRatio() const;
    int GetEventGoldMedals(int eventId) const;
    int GetEventSilverMedals(int eventId) const;
    int GetEventBronzeMedals(int eventId) const;
    /// Gives the profile a record for each event and championship, and drops those of events that
    /// no longer exist.
    void SyncProfileEvents();

    // Rewards of a finishing position, from 1. Reward 1 is coins and reward 2 is XP; an event's
    // include the crew's bonus.
    int GetEventPlacementReward1(int eventId, int position) const;
    int GetEventPlacementReward2(int eventId, int position) const;
    int GetDefaultPlacementReward1(int position) const;
    int GetDefaultPlacementReward2(int position) const;

    // Levels, from 1. A level above the last answers as the last.
    int GetMaxLevel() const { return static_cast<int>(m_levels.size()); }
    const CTemplateExperience& GetLevel(int level) const;
    int GetLevelXP(int level) const;
    int GetLevelReward(int level) const;
    int GetLevelForXP(int xp) const;
    int GetLevelProgressPercent(int xp) const;
    int GetLevelTimeSeconds(int level) const;

    /// For an unknown tier, a template whose values are all -1.
    const CTemplateTier& GetTier(int tier) const;
    /// The factor on an upgrade's base time.
    float GetTierFloat2(int tier) const { return GetTier(tier).m_upgradeTimeFactor; }
    /// The factor on the price of a challenge entry.
    float GetTierFloat3(int tier) const { return GetTier(tier).m_priceFactor2; }
    /// The factor on the upgrade and boost percentages of a car's displayed figures.
    float GetTierFloat4(int tier) const { return GetTier(tier).m_statsFactor; }
    /// The basis of a mechanic's repair job.
    int GetTierInt2(int tier) const { return GetTier(tier).m_repairValue; }
    const std::vector<CTemplateGarageSlot>& GetGarageSlots() const { return m_garageSlots; }

    // Upgrades.
    const CTemplateUpgrade& GetUpgrade(UpgradeType type, int stage) const;
    /// The first upgrade for an unknown id.
    const CTemplateUpgrade& GetUpgradeById(int id) const;
    /// The race mod of the car's tier.
    const CTemplateUpgrade& GetRacemodUpgrade(int carId) const;
    UpgradePriceInfo GetUpgradePriceInfo(UpgradeType type, int stage, int carId) const;

    // Cars.
    CarPriceInfo GetCarPriceInfo(int carId) const;
    int GetCarTrackingId(int carId) const;
    int GetCarPowerWithRacemod(int carId) const;
    int CountOwnedCarsMatching(const CarFilter& filter) const;
    /// The price of an amount, such as seconds to skip, on the price manager's conversion curve.
    int ComputePriceCurve(int amount) const;

private:
    bool Load(CBinaryStream& stream);
    /// False for a type that has no reader.
    bool LoadRecord(int type, CBinaryStream& stream);
    void LoadRaceEvent(CBinaryStream& stream);
    void LoadChampionship(CBinaryStream& stream);
    void LoadBracket(CBinaryStream& stream);
    void LoadUpgrade(CBinaryStream& stream);
    void LoadGarageSlot(CBinaryStream& stream);
    void LinkChampionships();

    int SumOverChampionships(int (GameDataManager::*count)(int order) const) const;
    bool IsBracketUnlocked(int bracketId) const;
    bool CanEnterBracket(const CTemplateRaceBracket& bracket) const;

    int m_deviceModel = -1;
    std::vector<CTemplateChampionship> m_championships;
    std::map<int, CTemplateRaceEvent> m_raceEvents;
    std::map<int, CTemplateRaceBracket> m_brackets;
    std::map<int, std::vector<int>> m_bracketsOfChampionship;  ///< By order.
    std::map<int, std::vector<int>> m_eventsOfBracket;
    CTemplateRaceTutorial m_raceTutorial;
    std::unique_ptr<CrewManager> m_crewManager;
    std::unique_ptr<MechanicsManager> m_mechanicsManager;
    std::vector<CTemplateUpgrade> m_upgrades;
    std::vector<CTemplateExperience> m_levels;
    std::vector<CTemplateTier> m_tiers;
    std::vector<CTemplateGarageSlot> m_garageSlots;
    std::vector<CTemplateDailyRace> m_dailyRaces;
};
