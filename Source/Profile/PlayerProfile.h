#pragma once

#include "App/Text/Language.h"
#include "Data/GameEnums.h"
#include "Profile/CryptedVar.h"
#include "Profile/TutorialStep.h"

#include <json/value.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CarSettings;

/// The counters of one calendar day (UTC).
struct DailyStats
{
    /// Zeroes the counters when the day has changed. Call it before touching one.
    void RollOver();

    uint32_t DayId = 0;   ///< Days since 1970
    uint32_t Played = 0;  ///< ms raced
    uint32_t CoinsGet = 0;
    uint32_t CoinsIAP = 0;  ///< Coins added as bought
    uint32_t CoinsSpent = 0;
    uint32_t CashGet = 0;
    uint32_t CashIAP = 0;
    uint32_t CashSpent = 0;
    uint32_t SuccChall = 0;  ///< Challenges won
    uint32_t SuccCamp = 0;   ///< Campaign races won
    uint32_t Camp = 0;       ///< Campaign races started
    uint32_t Chall = 0;      ///< Challenges started
    uint32_t Restarts = 0;
};

/// Everything that the game keeps about one player between runs. The records' fields are named after their save keys.
/// Game thread only.
class PlayerProfile
{
public:
    static constexpr uint32_t kVersion = 102;
    static constexpr uint32_t kStartingCash = 100;
    static constexpr uint32_t kStartingCoins = 60000;
    /// Credits stop here, because menus and servers take balances as signed 32-bit numbers.
    static constexpr uint32_t kMaxBalance = INT32_MAX;
    static constexpr size_t kAchievementCount = 31;
    static constexpr size_t kDailyRaceCount = 3;

    enum Medal : uint32_t
    {
        NoMedal,
        Bronze,
        Silver,
        Gold,
    };

    struct SettingsData
    {
        int32_t CamMode = 0;
        Language Lang = Language::English;  ///< `Reset` takes the system's
        int32_t GFXProf = 1;
        uint32_t Units = 0;  ///< 0 metric, else imperial
        float MasterVol = 1.0f;
        float MusicVol = 1.0f;
        float SFXVol = 1.0f;
        float EngVol = 0.5f;
        bool VOEnable = true;
        int32_t PListId = 3;  ///< Music playlist
        bool DspMap = true;
        bool DspNavLine = true;
        bool CameraTilt = true;
        bool DspDaily = true;
        bool DspCrew = true;
        bool DspMechs = true;
        bool AutoShareFb = true;
        int32_t CtrlSteer = 0;  ///< The three control settings mirror the `DataBase`; `Reset` takes them from it
        int32_t CtrlThrtl = 0;
        float CtrlSensy = 0.0f;
        bool FirstLaunch = true;
        bool TutPwnd = false;                             ///< The tutorial race has been passed
        std::array<bool, kRaceTypeCount> raceTuts{};      ///< By race type: its hint has been seen
        std::array<bool, kTutorialStepCount> menuTuts{};  ///< By `TutorialStep`
        int32_t DASetting = 1;                            ///< This and the rest: driving assists
        bool DABestLine = true;
        bool DATrac = true;
        uint8_t DABreaks = 100;
        uint8_t DAESP = 100;
        uint8_t DASteer = 100;
    };

    struct DailyRace
    {
        int32_t DRId = 0;
        int32_t DRlaps = 0;
        int32_t DRrace = 0;
        int32_t DRopp = 0;
        int32_t DRcar = 0;
        int32_t DR1st = 0;  ///< Rewards of the first three places, then their kinds
        int32_t DR2nd = 0;
        int32_t DR3rd = 0;
        int32_t DR1Type = 0;
        int32_t DR2Type = 0;
        int32_t DR3Type = 0;
        bool flag = false;  ///< Not saved
    };

    struct TimeLimitedEventGroup
    {
        bool TLmiss = false;  ///< An earlier group was unfinished when this one opened
        bool TLtime = false;  ///< Has opened
        bool TLcoins = false;
        bool TLaward = false;
    };

    struct TimeLimitedEventData
    {
        uint32_t TLid = 0;
        uint32_t TLstart = 0;  ///< Server time
        uint32_t TLend = 0;
        std::array<int32_t, 3> TLstatus{};  ///< By prize tier
        int32_t TLnumEvG = 0;
        std::array<TimeLimitedEventGroup, 32> TLgroups{{{.TLtime = true}}};
    };

    struct ChampionshipData
    {
        /// Recomputes the percentage from the medals won. Cups keep theirs.
        void Update();

        uint32_t ChId = 0;
        uint32_t ChPr = 0;    ///< Percent complete
        int32_t ChLast = -1;  ///< Index of the last award claimed
    };

    struct EventData
    {
        bool HasResult() const { return goldCount > 0 || silverCount > 0 || bronzeCount > 0; }
        bool IsFirstFinish() const { return int64_t{goldCount} + silverCount + bronzeCount == 1; }

        int32_t id = 0;
        uint32_t bestMedal = NoMedal;
        uint32_t reserved = 0;  ///< Carried through the save file
        int32_t bestStars = 0;
        int32_t timesPlayed = 0;
        int32_t lastRank = -1;
        int32_t goldCount = 0;
        int32_t silverCount = 0;
        int32_t bronzeCount = 0;
        bool unlocked = false;
    };

    struct CareerData
    {
        /// Back to a new career. The event records stay, blank, and time-limited events keep their progress.
        void Reset();

        CryptedVar<uint32_t> Cash = kStartingCash;
        CryptedVar<uint32_t> XP = 0;
        CryptedVar<uint32_t> Lvl = 1;
        CryptedVar<uint32_t> Coins = kStartingCoins;
        int32_t Car = -1;
        int32_t CarIdx = -1;  ///< The car's index in the `CarManager`; -1 until it has been looked up
        std::array<int32_t, kTierCount> TierCars{-1, -1, -1, -1,
                                                 -1, -1, -1, -1};  ///< The car last made current, by tier
        std::vector<DailyRace> DailyRaces = std::vector<DailyRace>(kDailyRaceCount);
        std::vector<int32_t> GarageSlots;  ///< Car ids
        std::vector<EventData> events;
        std::vector<TimeLimitedEventData> TLEvents;
        std::vector<ChampionshipData> Champs;
    };

    struct StatsData
    {
        uint32_t CashEver = 0;
        uint32_t Races = 0;
        uint32_t Laps = 0;
        float Distance = 0.0f;  ///< m
        uint32_t Time = 0;      ///< ms
        float AvgSpeed = 0.0f;  ///< km/h
        float TopSpeed = 0.0f;  ///< km/h
        uint32_t WonChall = 0;
        uint32_t WonRev = 0;
        uint32_t Boosts = 0;  ///< Crew hires
        uint32_t Driftz = 0;
        uint32_t TotalStars = 0;  ///< This and the next are refreshed before each save
        uint32_t TotalCarsOwned = 0;
        uint32_t TotalRacesCompleted = 0;
        std::array<bool, kRaceTypeCount> WonModes{};  ///< By race type
        std::array<bool, kDailyRaceCount> WonDaily{};
        std::array<bool, 4> Schemes{};  ///< By control method: a whole race was driven with it
        std::array<bool, 5> UsedNet{};  ///< By social network
        uint8_t Crashed = 0;
        uint32_t CashEarned = 0;  ///< Earned, as opposed to bought
        uint32_t CoinsEarned = 0;
        uint32_t DeviceInfoSent = 0;
        uint32_t MechPrompts = 0;
        uint32_t TrCashE = kStartingCash;  ///< Totals for tracking: received, then spent
        uint32_t TrCoinsE = kStartingCoins;
        uint32_t TrCashS = 0;
        uint32_t TrCoinsS = 0;
        ::DailyStats DailyStats;
    };

    struct CarsData
    {
        static constexpr uint32_t kNoCar = UINT32_MAX;

        bool IsRacemodEnabled() const { return Eq && Bo; }
        int32_t SumUpgradeStages() const { return static_cast<int32_t>(Upg[0] + Upg[1] + Upg[2] + Upg[3]); }
        void ToCarSettings(CarSettings& settings) const;
        /// Installs a stage. An unknown category is ignored.
        void SetUpgradeStage(int32_t category, uint32_t stage);

        uint32_t i = kNoCar;  ///< The car id
        uint8_t Clr = 0;      ///< Paint
        uint8_t Cr = 0;
        bool St = false;  ///< Owned
        std::array<float, 4> Dmg{};
        int16_t Rcs = 0;
        std::array<uint32_t, kUpgradePartCount> Unl{};  ///< Stage bought
        std::array<uint32_t, kUpgradePartCount> Upg{};  ///< Stage installed
        bool Eq = false;                                ///< Racemod fitted
        bool Bo = false;                                ///< Racemod bought
        float Mss = 0.0f;
        float Fr = 100.0f;
        float Re = 100.0f;
        float Br = 0.0f;
        std::array<bool, 7> GrD{true, true, true, true, true, true, true};  ///< This and the next two: by gear
        std::array<uint8_t, 7> GrR{100, 100, 100, 100, 100, 100, 100};
        std::array<uint8_t, 7> RPM{100, 100, 100, 100, 100, 100, 100};
        uint32_t Nm = 0;  ///< Races started
        uint32_t Ds = 0;  ///< m driven
    };

    struct ProfileTrackData
    {
        int32_t TrId = 0;
        int32_t TrackPl = 0;  ///< Times played
    };

    struct ProfileRaceEventTypeData
    {
        ::RaceType RaceType = ::RaceType::Qualification;
        int32_t RaceCnt = 0;
    };

    enum TrackFlag : size_t
    {
        TrackAchievementEarned,
        TrackFinished,
        TrackPodium,
    };

    struct STrackAchievements
    {
        std::array<bool, 3> achs{};  ///< By `TrackFlag`
    };

    struct SChampionshipAchievements
    {
        std::array<bool, 1> achs{};
    };

    struct OnlineData
    {
        bool HasLgged = false;
        bool IsClan = false;
        int32_t ClanMembers = 0;
        uint32_t LastLogin = 0;  ///< Server time
        int32_t ODTime = 0;      ///< Device time at which the game last went inactive
        int32_t TimeDiff = 0;    ///< s, server time minus device time
        int32_t SessTime = 0;    ///< ms since the application started
        int32_t SessCnt = 0;
        uint32_t SaveSent = 0;  ///< Server time of the last upload
        uint32_t PchsCnt = 0;
        uint32_t ClanEdit = 0;
        bool IsFirst = true;
        bool TrSch = true;  ///< The control-scheme report has been sent
        int32_t CurSch = 0;
        std::array<int32_t, 4> SpentSch{};  ///< ms with each control scheme since the last report
        std::array<int32_t, 4> MaxSch{100, 100, 100, 100};
        std::array<bool, 10> TutInter{};
        bool ChngSens = true;
        uint32_t GCLinkTime = 0;  ///< Server time at which Game Center was last linked to the account; 0: never
    };

    /// The state of the rate-the-game prompt, which starts afresh with each major or minor version.
    struct RateData
    {
        void Reset() { *this = RateData(); }
        void StoreVersion(std::string_view version);
        bool IsNewVersion() const;

        bool Never = false;
        bool FiveDone = false;
        bool FivePassed = false;
        bool OnePassed = false;
        bool RateRace = false;
        bool TimeInit = false;
        int32_t BtnClicks = 0;
        int32_t MajorVer = -1;
        int32_t MinorVer = -1;
        int64_t RateTimer = 0;  ///< s
        int64_t SaveTimer = 0;  ///< Server time of the last timer update
    };

    PlayerProfile() = default;
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    /// Puts the defaults back. Without `force` only the first call does anything.
    void Reset(bool force);

    const std::string& GetName() const { return name; }
    void SetName(std::string text) { name = std::move(text); }
    Language GetLanguage() const { return settings.Lang; }
    void SetLanguage(Language language) { settings.Lang = language; }
    uint32_t GetUnits() const { return settings.Units; }
    /// Menu tutorial steps. A number that names no step is never done, and setting it does nothing.
    bool IsTutorialDone(TutorialStep step) const;
    void SetTutorialDone(TutorialStep step, bool done);

    // Currency. No amount, however large or negative, makes a balance or a total wrap around.

    void AddCurrency(int32_t coins, int32_t cash, bool bought, bool countAsEarned);
    /// Credits earned currency and refreshes the currency bar.
    void AddCurrencyAmount(int32_t amount, bool isCoins);
    /// These two leave the daily statistics alone.
    void AddCoins(int32_t amount);
    void AddCash(int32_t amount);
    /// No pop-up, statistic or report.
    void SubtractCurrency(uint32_t coins, uint32_t cash);
    /// What the coins are worth in cash.
    static int32_t ConvertCurrency(int32_t coins);
    /// Opens the not-enough-coins pop-up when coins are short.
    bool CanAfford(uint32_t coins, uint32_t cash) const;
    bool CanAffordAmount(uint32_t amount, bool isCoins) const;
    /// Debits without a test, and reports the spending.
    void Spend(uint32_t coins, uint32_t cash);
    bool TrySpend(uint32_t coins, uint32_t cash);
    bool TrySpendAmount(uint32_t amount, bool isCoins);
    bool TrySpendAmountSilently(uint32_t amount, bool isCoins);
    /// Saves the profile when a level is gained.
    void AddXP(uint32_t amount);
    /// Percent of the way to the next level.
    int32_t GetLevelProgress() const;

    // Cars

    /// Null when the car has no record. After `SyncWithGameData` every car has one.
    CarsData* GetCarData(int32_t carId);
    const CarsData* GetCarData(int32_t carId) const;
    CarsData* GetCurrentCarData() { return GetCarData(career.Car); }
    /// Creates the record when it is absent.
    int32_t GetCarRaceCount(int32_t carId) { return cars[carId].Rcs; }
    int32_t GetCurrentCarId() const { return career.Car; }
    int32_t GetCurrentCarIndex();
    void SetCurrentCar(int32_t carId);
    /// -1 means the current car.
    bool CanUpgradeCar(int32_t carId) const;
    int32_t GetOwnedCarCount() const;
    /// A car with which the player may enter the bracket, or -1.
    int32_t GetOwnedCarInBracket(int32_t bracketId) const;
    int32_t GetMostDrivenCarId() const;
    bool IsCurrentCarDamaged() const;
    void RepairCurrentCar();
    int32_t GetGarageSlotCount() const { return static_cast<int32_t>(career.GarageSlots.size()); }
    void AddGarageSlot(int32_t carId) { career.GarageSlots.push_back(carId); }
    /// -1 outside the list.
    int32_t GetGarageSlot(int32_t index) const;
    /// 0 when the current car is not in the garage.
    int32_t GetCurrentCarGarageIndex() const;
    /// Gives every car, race event and championship of the game data a record, and drops the records of unknown cars
    /// and events.
    void SyncWithGameData();
    void SyncCarsWithGameData();

    // Race events. An event without a record answers null, 0 or false, and takes no result.

    EventData* FindEventData(int32_t eventId);
    const EventData* FindEventData(int32_t eventId) const;
    void AddEventData(int32_t eventId);
    /// Needed after records have been removed from `career.events`.
    void RebuildEventIndex();
    /// Counts the finish and returns the best medal. In a timed event only a win counts.
    uint32_t RecordEventResult(int32_t eventId, RaceType eventType, int32_t place);
    uint32_t GetEventBestMedal(int32_t eventId) const;
    /// Raises the event's best star count, and returns it.
    int32_t SetEventBest(int32_t eventId, int32_t stars);
    int32_t GetEventBest(int32_t eventId) const;
    bool IsEventUnlocked(int32_t eventId) const;
    void SetEventUnlocked(int32_t eventId, bool unlocked);
    int32_t GetWonEventsCount() const;
    int32_t GetGoldMedalCount() const { return CountBestMedals(Gold); }
    int32_t GetSilverMedalCount() const { return CountBestMedals(Silver); }
    int32_t GetBronzeMedalCount() const { return CountBestMedals(Bronze); }

    // Other progress

    void CountTrackPlayed(int32_t trackId);
    void CountRaceTypePlayed(RaceType raceType);
    /// -1 before the first race.
    int32_t GetMostPlayedTrackId() const;
    /// The standard race before the first.
    RaceType GetMostPlayedRaceType() const;
    ChampionshipData* FindChampionshipData(int32_t championshipId);
    void AddChampionshipData(int32_t championshipId);
    TimeLimitedEventData* FindTimeLimitedEventData(int32_t eventId);
    void AddTimeLimitedEventData(int32_t eventId);
    void ClearTimeLimitedEvents(bool keep);
    void RebuildTimeLimitedEventIndex();
    /// A blank record for a type that has none.
    DailyRace& GetDailyRace(int32_t type);

    // Achievements. Earning one is reported to the social networks, the online profile and tracking.

    void UnlockAchievement(size_t id, int32_t cashReward);
    void UnlockTrackAchievement(int32_t trackId, size_t flag, int32_t cashReward);
    void UnlockChampionshipAchievement(int32_t championshipId, size_t flag, int32_t cashReward);
    bool HasTrackAchievement(int32_t trackId, size_t flag) const;
    bool HasChampionshipAchievement(int32_t championshipId, size_t flag) const;

    void ResetSchemeCounters();
    /// From the player's online profile; -1 sums all tracks.
    static uint32_t GetOnlineGoldMedals(int32_t track);
    static uint32_t GetOnlineSilverMedals(int32_t track);
    static uint32_t GetOnlineBronzeMedals(int32_t track);

    // The profile's members of the save document. A key that is absent reads as 0, not as the field's default, and an
    // array fills the elements that it has: a fixed-size one leaves the rest as they were, a list is resized to it.

    static constexpr const char* kCareerSectionKey = "career";
    static constexpr const char* kStatsSectionKey = "stats";
    static constexpr const char* kOnlineSectionKey = "onlinedata";

    void WriteSections(Json::Value& document) const;
    void ReadSections(const Json::Value& document);

    static void WriteSettingsSection(const SettingsData& settings, Json::Value& section);
    static void ReadSettingsSection(SettingsData& settings, const Json::Value& section);
    /// The event records are not in the section: they follow the document in binary form.
    static void WriteCareerSection(const CareerData& career, Json::Value& section);
    static void ReadCareerSection(CareerData& career, const Json::Value& section);
    static void WriteDailyRace(const DailyRace& race, Json::Value& element);
    static void ReadDailyRace(DailyRace& race, const Json::Value& element);
    /// Always writes all 32 groups.
    static void WriteTimeLimitedEventData(const TimeLimitedEventData& event, Json::Value& element);
    static void ReadTimeLimitedEventData(TimeLimitedEventData& event, const Json::Value& element);
    static void WriteTimeLimitedEventGroup(const TimeLimitedEventGroup& group, Json::Value& element);
    static void WriteChampionshipData(const ChampionshipData& championship, Json::Value& element);
    static void WriteStatsSection(const StatsData& stats, Json::Value& section);
    static void ReadStatsSection(StatsData& stats, const Json::Value& section);
    static void WriteDailyStats(const ::DailyStats& day, Json::Value& section);
    static void ReadDailyStats(::DailyStats& day, const Json::Value& section);
    static void WriteCarsData(const CarsData& car, Json::Value& element);
    static void ReadCarsData(CarsData& car, const Json::Value& element);
    static void WriteTrackData(const ProfileTrackData& track, Json::Value& element);
    static void ReadTrackData(ProfileTrackData& track, const Json::Value& element);
    static void WriteRaceTypeData(const ProfileRaceEventTypeData& type, Json::Value& element);
    static void ReadRaceTypeData(ProfileRaceEventTypeData& type, const Json::Value& element);
    static void WriteOnlineDataSection(const OnlineData& online, Json::Value& section);
    /// Every tutorial flag that the section lacks reads as clear.
    static void ReadOnlineDataSection(OnlineData& online, const Json::Value& section);
    static void WriteRateSection(const RateData& rate, Json::Value& section);
    static void ReadRateSection(RateData& rate, const Json::Value& section);
    static void WriteTrackAchievements(const STrackAchievements& track, Json::Value& value);
    static void ReadTrackAchievements(STrackAchievements& track, const Json::Value& value);
    static void WriteChampionshipAchievements(const SChampionshipAchievements& championship, Json::Value& value);
    static void ReadChampionshipAchievements(SChampionshipAchievements& championship, const Json::Value& value);

    uint32_t version = kVersion;
    SettingsData settings;
    CareerData career;
    StatsData stats;
    std::map<int32_t, CarsData> cars;
    std::vector<ProfileTrackData> tracks;
    std::vector<ProfileRaceEventTypeData> raceTypes;
    OnlineData online;
    RateData rate;
    std::string name;
    std::string gameCenter;

    /// Documents that belong to other managers and are stored whole.
    Json::Value profile;          ///< The local copy of the online profile
    bool bannedFromGame = false;  ///< As the player's online profile last said; not saved
    Json::Value timers;
    Json::Value ccgifts;
    Json::Value invsend;  ///< The friends invited so far
    Json::Value networks;
    Json::Value pointcut;
    Json::Value leaderboards;
    Json::Value missionPlayed;
    Json::Value unsavedDocument;

    std::array<bool, kAchievementCount> achievements{};
    std::map<int32_t, STrackAchievements> trackAchievements;
    std::map<int32_t, SChampionshipAchievements> championshipAchievements;

    /// What the last `AddXP` found and did, for the results screen. Not saved.
    bool levelUp = false;
    uint32_t levelBeforeAward = 0;
    int32_t progressBeforeAward = 0;

private:
    int32_t CountBestMedals(Medal medal) const;

    bool m_initialised = false;
    std::map<int32_t, size_t> m_eventIndex;  ///< Event id to its position in `career.events`
    std::map<int32_t, size_t> m_tleIndex;    ///< Event id to its position in `career.TLEvents`
};

struct VersionNumbers
{
    int32_t majorNumber = 0;
    int32_t minorNumber = 0;

    bool operator==(const VersionNumbers&) const = default;
};

/// The first two numbers of a text such as "2.13.4".
VersionNumbers ParseVersionNumbers(std::string_view version);

/// From the player's online profile.
uint32_t GetLocalPlayerRating();
uint32_t GetLocalPlayerRatingGroup();
/// In milliseconds.
uint32_t GetLocalPlayerBestLap(int32_t trackId);
