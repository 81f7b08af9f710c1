#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/GameEnums.h"
#include "Online/SocialNetwork.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

class CBinaryStream;
class PhysicCar;
struct CTemplateAchievement;
struct CTemplateRaceReward;

/// The ids of the achievements in the game data, the profile and the menus.
enum AchievementId : uint32_t
{
    AchievementBackwardsFinish = 0,
    AchievementNoAssists = 1,
    AchievementFullCrew = 2,
    AchievementAllTurns = 3,      ///< Once for each track
    AchievementChampionship = 4,  ///< Once for each championship
    AchievementDistance1 = 5,
    AchievementDistance2 = 6,
    AchievementDistance3 = 7,
    AchievementLaps1 = 8,
    AchievementLaps2 = 9,
    AchievementLaps3 = 10,
    AchievementTouchEveryCar = 11,
    AchievementAllControls = 12,
    AchievementAllTracksFinished = 13,
    AchievementAllTracksPodium = 14,
    AchievementAllModesWon = 15,
    AchievementOffRoadFinish = 16,
    AchievementEventStage = 17,
    AchievementChallengesWon = 18,
    AchievementStrongChallenge = 19,
    AchievementFacebook = 20,
    AchievementRating1 = 21,
    AchievementRating2 = 22,
    AchievementRating3 = 23,
    AchievementMedals1 = 24,
    AchievementMedals2 = 25,
    AchievementMedals3 = 26,
    AchievementMedals4 = 27,
    AchievementInvitations = 28,
    AchievementClanMember = 29,
    AchievementClanOwner = 30,
};

/// An achievement that is earned when some figure reaches a threshold.
struct AchievementTier
{
    AchievementId id;
    float threshold;
};

/// The kinds of bonus that a race can pay.
enum ERaceRewardType : int32_t
{
    RewardFinished = 0,
    RewardOvertake = 1,
    RewardCleanTurn = 2,
    RewardLeadTaken = 3,
    RewardBestLap = 4,
    RewardTopSpeed = 5,
    RewardNoContact = 6,
    RewardElimination = 7,  ///< Paid by the race itself
};

enum class SharingStatus : int32_t
{
    Idle,
    InProgress,
    Success,
    Failed,
};

/// A line of the results screen.
struct EndRaceAchievementStruct
{
    int32_t slot = RewardFinished;
    SharingStatus status = SharingStatus::Idle;
};

/// Follows the local player's race to pay its bonuses, and decides when an achievement is earned. It changes the
/// current profile but never saves it.
class AchievementsManager : public LazySingleton<AchievementsManager>
{
public:
    AchievementsManager();
    ~AchievementsManager();

    void LoadAchievement(CBinaryStream& stream);
    void LoadRaceReward(CBinaryStream& stream);
    /// A blank template for an unknown id.
    const CTemplateAchievement& FindAchievementTemplate(int32_t id) const;
    /// The first record for a slot that has none.
    const CTemplateRaceReward& FindRaceReward(int32_t slot) const;

    /// Grants what has been earned in the group of achievements to which the id belongs.
    void CheckAchievement(uint32_t id);
    /// Pays, marks and shows an achievement. `subId` is the track or championship of those that exist once for each.
    void Unlock(uint32_t id, int32_t subId = -1);
    void OnChallengeResult(int32_t rank, bool revenge, bool strongOpponents);
    void OnNetworkLinked(ESocialNetwork network);
    void CheckRatingAchievements() { CheckAchievement(AchievementRating3); }
    void CheckClanAchievements();

    // Before a race

    void ResetForRace();
    void SetChallengingTurnCount(int32_t count) { m_turnCount = count; }
    /// How many crew members the menu offered for this race.
    void SetTrackBoostLimit(int32_t count) { m_boostLimit = count; }
    void OnCountdownEnd() { CheckAchievement(AchievementFullCrew); }

    // During a race

    /// Once a frame.
    void Update();
    void OnLapCompleted(bool backwards);
    /// For a lap that is the player's fastest of the race so far.
    void OnLapTime(uint32_t lapTimeMs, bool lastLap);
    void OnChallengingTurnEnter(int32_t turnId);
    void OnChallengingTurnExit(int32_t turnId);
    /// The player's car touched another car, or something else (null).
    void MarkCar(const PhysicCar* car);
    void OnControlMethodChanged(int32_t method);
    void SetRaceTopSpeed(bool byPlayer, float speedKmh);

    // After a race

    /// Lists the bonuses earned, and adds those that are only known at the end.
    void BuildEndRaceList();
    /// Adds the race to the statistics, once, and checks the achievements of a race's end. -1 means no race event.
    void ApplyRaceEnd(int32_t eventId);
    int32_t GetBonusXP() const { return m_race.bonusXP; }
    int32_t GetBonusCurrency() const { return m_race.bonusCoins; }
    int32_t GetRewardValue(int32_t slot) const;
    int32_t GetRewardXP(int32_t slot) const;
    /// The bonus's title with its count. Calls in a row count up by one; `final` gives the overtakes at once.
    std::string GetProgressText(int32_t slot, bool final);
    std::string GetRewardInfoText(int32_t slot) const;
    int32_t GetOvertakeCount() const { return m_race.overtakes; }
    int32_t GetLevelAtRaceStart() const { return m_levelAtStart; }
    float GetLevelProgressAtRaceStart() const { return m_progressAtStart; }
    const std::vector<EndRaceAchievementStruct>& GetEndRaceList() const { return m_race.endRaceList; }
    bool HasEndRaceEntry(int32_t slot) const;
    SharingStatus GetEndRaceValue(int32_t slot) const;
    void SetEndRaceValue(int32_t slot, SharingStatus status);

private:
    /// What the player has done since `ResetForRace`.
    struct RaceRecord
    {
        RaceType raceType = RaceType::Qualification;
        int32_t trackId = -1;
        int32_t controlMethod = 0;
        bool controlChanged = false;
        bool started = false;
        float distance = 0.0f;  ///< m
        uint8_t maxAssist = 0;  ///< The highest sum of the braking and steering assists
        bool lastLapBackwards = false;
        bool strongChallengeWon = false;

        bool hadContact = false;
        std::set<const PhysicCar*> touchedCars;

        bool turnActive = false;
        bool turnClean = true;
        std::map<int32_t, bool> turns;  ///< The challenging turns entered; true once passed cleanly
        int32_t cleanTurns = 0;
        int32_t cleanTurnsShown = 0;

        int32_t overtakes = 0;
        int32_t overtakesShown = 0;
        bool leadTaken = false;
        int32_t bestLapBeats = 0;
        uint32_t newBestLapMs = 0;
        float topSpeedKmh = 0.0f;
        bool topSpeedByPlayer = false;

        int32_t bonusXP = 0;
        int32_t bonusCoins = 0;
        std::vector<EndRaceAchievementStruct> endRaceList;
    };

    /// Returns whether the achievement was granted just now.
    bool GrantIf(uint32_t id, bool condition);
    void GrantEveryTier(std::span<const AchievementTier> tiers, float figure);
    /// The first that is reached and not yet granted; the others wait for later checks.
    void GrantOneTier(std::span<const AchievementTier> tiers, uint32_t figure);
    bool IsEarned(uint32_t id) const;
    void CheckTurns();
    void CheckChampionships();
    void CheckTracks();
    bool HasTouchedEveryCar() const;
    void AddRaceToStatistics();
    void RecordFinish();

    bool HasOpponents() const;
    void FollowPlace(int32_t place);
    void PayLiveBonus(ERaceRewardType slot);
    /// What one occurrence is worth: nothing for a slot without a record.
    const CTemplateRaceReward& GetSlotReward(int32_t slot) const;
    int32_t CountOccurrences(int32_t slot) const;

    std::vector<CTemplateAchievement> m_templates;
    std::vector<CTemplateRaceReward> m_raceRewards;

    RaceRecord m_race;
    int32_t m_turnCount = 0;    ///< Challenging turns of the loaded track
    int32_t m_boostLimit = -1;  ///< -1 from a race's end until the menu reports the next
    int32_t m_lastPlace = 0;
    int32_t m_carId = 0;
    int32_t m_levelAtStart = 0;
    float m_progressAtStart = 0.0f;  ///< Percent
};
