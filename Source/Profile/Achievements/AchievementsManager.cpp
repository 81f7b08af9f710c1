/*
 * Turns laps, race results, challenges and linked networks into figures and flags of the current
 * profile, and grants the achievements that these reach. The event handlers update the profile or
 * the race record first and then call CheckAchievement, which tests the id's whole group and gets
 * to Unlock through GrantIf or through the track and championship checks. Unlock pays without
 * looking whether the achievement is already held, so its callers must test that first.
 * ApplyRaceEnd depends on the same order: statistics, then the finish, then the checks.
 */
#include "Profile/Achievements/AchievementsManager.h"

#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Data/TrackList.h"
#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"

namespace
{

// Highest first.
constexpr AchievementTier kDistanceTiers[] = {
    {AchievementDistance3, 1500000}, {AchievementDistance2, 250000}, {AchievementDistance1, 42195}};
constexpr AchievementTier kLapTiers[] = {{AchievementLaps3, 750}, {AchievementLaps2, 111}, {AchievementLaps1, 12}};
constexpr AchievementTier kRatingTiers[] = {
    {AchievementRating3, 2500}, {AchievementRating2, 2000}, {AchievementRating1, 1500}};
constexpr AchievementTier kMedalTiers[] = {
    {AchievementMedals4, 1.0f}, {AchievementMedals3, 0.5f}, {AchievementMedals2, 0.25f}, {AchievementMedals1, 0.1f}};

/// One id of each group that the end of a race can bring, in the order of their pop-ups.
constexpr AchievementId kRaceEndChecks[] = {
    AchievementChampionship,  AchievementBackwardsFinish, AchievementNoAssists,       AchievementDistance3,
    AchievementTouchEveryCar, AchievementAllControls,     AchievementAllTracksPodium, AchievementAllModesWon,
    AchievementOffRoadFinish, AchievementEventStage,      AchievementMedals4};

// A field with fewer opponents than this cannot earn the achievement, even when all of them are
// touched.
constexpr size_t kFewestCarsToTouch = 15;
constexpr uint32_t kChallengesToWin = 50;
constexpr int32_t kFriendsToInvite = 10;
constexpr int32_t kLastPodiumPlace = 3;
// One metre per millisecond is 1000 m/s, or 3600 km/h.
constexpr float kKmhPerMetrePerMs = 3600.0f;

template <size_t N>
bool AllSet(const std::array<bool, N>& flags)
{
    return std::ranges::count(flags, false) == 0;
}

template <size_t N, typename Index>
void SetFlag(std::array<bool, N>& flags, Index index)
{
    // A negative index becomes a huge size_t, so the one comparison drops values below the range
    // as well as above it.
    if (const auto position = static_cast<size_t>(index); position < N)
        flags[position] = true;
}

bool HasFinishedOffRoad()
{
    // Reads the car's surface at the moment of the check, so it tells where the car is when the
    // race's end is applied, not where it drove before.
    const ProfileGameHooks& game = ProfileGameHooks::Get();
    return game.GetRace().succeeded && !game.GetPlayerCar().isOnAsphalt;
}

bool IsEventStageComplete()
{
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    return events && events->IsCurrentStageComplete();
}

}  // namespace

AchievementsManager::AchievementsManager()
{
    ResetForRace();
}

// Defined here because the header only declares the template types, and destroying the vectors
// needs them complete.
AchievementsManager::~AchievementsManager() = default;

void AchievementsManager::LoadAchievement(CBinaryStream& stream)
{
    AppendReplacing(m_templates, ReadRecord<CTemplateAchievement>(stream), &CTemplateAchievement::m_id);
}

void AchievementsManager::LoadRaceReward(CBinaryStream& stream)
{
    AppendReplacing(m_raceRewards, ReadRecord<CTemplateRaceReward>(stream), &CTemplateRaceReward::m_slot);
}

const CTemplateAchievement& AchievementsManager::FindAchievementTemplate(int32_t id) const
{
    return OrEmpty(FindBy(m_templates, &CTemplateAchievement::m_id, id));
}

const CTemplateRaceReward& AchievementsManager::FindRaceReward(int32_t slot) const
{
    const CTemplateRaceReward* reward = FindBy(m_raceRewards, &CTemplateRaceReward::m_slot, slot);
    // A found record is returned as it is. An unknown slot gets the first record, or a blank one
    // when none are loaded. The reference may point into the vector, so don't keep it across a
    // later load.
    return reward || m_raceRewards.empty() ? OrEmpty(reward) : m_raceRewards.front();
}

// Calling this twice pays twice. For the track and championship achievements `subId` must be a
// real id, since the profile marks them under it; for others it is ignored.
void AchievementsManager::Unlock(uint32_t id, int32_t subId)
{
    PlayerProfile& profile = GetCurrentProfile();
    const int32_t reward = FindAchievementTemplate(static_cast<int32_t>(id)).m_cashReward;
    profile.AddCash(reward);
    if (id == AchievementAllTurns)
        profile.UnlockTrackAchievement(subId, PlayerProfile::TrackAchievementEarned, reward);
    else if (id == AchievementChampionship)
        profile.UnlockChampionshipAchievement(subId, 0, reward);
    else
        profile.UnlockAchievement(id, reward);

    ProfileMenuHooks::Get().ShowAchievement(static_cast<int32_t>(id));
    ProfileMenuHooks::Get().SetFreemiumBarData();
}

bool AchievementsManager::GrantIf(uint32_t id, bool condition)
{
    // The condition is tested first, so an id that IsEarned doesn't know never indexes the
    // profile's array.
    if (!condition || GetCurrentProfile().achievements[id])
        return false;
    Unlock(id);
    return true;
}

// Grants all the reached tiers in one call, the highest first. A distance of 300000 with nothing
// granted yet brings AchievementDistance2 and then AchievementDistance1.
void AchievementsManager::GrantEveryTier(std::span<const AchievementTier> tiers, float figure)
{
    for (const AchievementTier& tier : tiers)
        GrantIf(tier.id, figure >= tier.threshold);
}

// Relies on the tiers being sorted from the highest down. With 800 laps and nothing granted, the
// first check grants AchievementLaps3, the next finds it held and grants AchievementLaps2, and a
// third grants AchievementLaps1.
void AchievementsManager::GrantOneTier(std::span<const AchievementTier> tiers, uint32_t figure)
{
    for (const AchievementTier& tier : tiers)
    {
        if (GrantIf(tier.id, static_cast<float>(figure) >= tier.threshold))
            return;
    }
}

// Any id of a group leads to the same check, so callers pass one id to test them all.
void AchievementsManager::CheckAchievement(uint32_t id)
{
    const PlayerProfile::StatsData& stats = GetCurrentProfile().stats;
    switch (id)
    {
    case AchievementAllTurns: CheckTurns(); break;
    case AchievementChampionship: CheckChampionships(); break;
    case AchievementDistance1:
    case AchievementDistance2:
    case AchievementDistance3: GrantEveryTier(kDistanceTiers, stats.Distance); break;
    case AchievementLaps1:
    case AchievementLaps2:
    case AchievementLaps3: GrantOneTier(kLapTiers, stats.Laps); break;
    case AchievementAllTracksFinished:
    case AchievementAllTracksPodium: CheckTracks(); break;
    case AchievementRating1:
    case AchievementRating2:
    case AchievementRating3: GrantOneTier(kRatingTiers, GetLocalPlayerRating()); break;
    case AchievementMedals1:
    case AchievementMedals2:
    case AchievementMedals3:
    case AchievementMedals4: GrantEveryTier(kMedalTiers, GameDataManager::GetInstance().GetCompletionRatio()); break;
    default: GrantIf(id, IsEarned(id)); break;
    }
}

/// For the achievements that stand alone.
bool AchievementsManager::IsEarned(uint32_t id) const
{
    const PlayerProfile::StatsData& stats = GetCurrentProfile().stats;
    switch (id)
    {
    case AchievementBackwardsFinish: return m_race.lastLapBackwards;
    case AchievementNoAssists: return m_race.maxAssist == 0;
    case AchievementFullCrew:
        // A limit of -1 matches no crew size, so nothing is granted between a race's end and the
        // menu's next report.
        return std::ssize(GameDataManager::GetInstance().GetCrewManager().GetActiveCrew()) == m_boostLimit;
    case AchievementTouchEveryCar: return HasTouchedEveryCar();
    case AchievementAllControls: return AllSet(stats.Schemes);
    case AchievementAllModesWon: return AllSet(stats.WonModes);
    case AchievementOffRoadFinish: return HasFinishedOffRoad();
    case AchievementEventStage: return IsEventStageComplete();
    case AchievementChallengesWon: return stats.WonChall >= kChallengesToWin;
    case AchievementStrongChallenge: return m_race.strongChallengeWon;
    case AchievementFacebook: return stats.UsedNet[static_cast<size_t>(ESocialNetwork::Facebook)];
    case AchievementInvitations: return GetInvitedFriendCount() >= kFriendsToInvite;
    case AchievementClanMember:
        // An owner also has a clan, so ownership is excluded here to keep the two clan
        // achievements apart.
        return CClanManager::GetInstance().hasMyClan() && !CClanManager::GetInstance().isMyClanOwner();
    case AchievementClanOwner: return CClanManager::GetInstance().isMyClanOwner();
    default: return false;
    }
}

bool AchievementsManager::HasTouchedEveryCar() const
{
    const int32_t opponents = ProfileGameHooks::Get().GetRace().racerCount - 1;
    // Both tests are needed. With 16 racers, 15 touched cars are enough; with 20 racers, 15 pass
    // the minimum but fall short of the 19 opponents.
    return m_race.touchedCars.size() >= kFewestCarsToTouch && std::ssize(m_race.touchedCars) == opponents;
}

void AchievementsManager::CheckTurns()
{
    // This achievement is held per track, so the guard asks for the track's own mark instead of
    // using GrantIf.
    if (m_race.trackId < 0 ||
        GetCurrentProfile().HasTrackAchievement(m_race.trackId, PlayerProfile::TrackAchievementEarned))
        return;
    if (std::ranges::all_of(m_race.turns, [](const auto& turn) { return turn.second; }))
        Unlock(AchievementAllTurns, m_race.trackId);
}

void AchievementsManager::CheckChampionships()
{
    const GameDataManager& gameData = GameDataManager::GetInstance();
    // Positions count from 1 and serve for the event counts, while the profile's marks go by the
    // championship's id. Mixing the two would mark the wrong championship.
    for (int32_t order = 1; order <= gameData.GetChampionshipCount(); ++order)
    {
        const int32_t id = gameData.GetChampionshipByIndex(order).m_id;
        if (!GetCurrentProfile().HasChampionshipAchievement(id, 0) &&
            gameData.GetChampionshipEventCount(order) == gameData.GetChampionshipCompletedCount(order))
            Unlock(AchievementChampionship, id);
    }
}

void AchievementsManager::CheckTracks()
{
    const PlayerProfile& profile = GetCurrentProfile();
    // The tests below see only tracks that have an entry in the profile. Without comparing the
    // counts, a single finished track could pass as every track. Once the podium achievement is
    // held there is nothing left to grant, as RecordFinish marks a track finished before it marks
    // its podium.
    if (profile.achievements[AchievementAllTracksPodium] ||
        std::ssize(profile.trackAchievements) != CountFlaggedTracks(GetTrackList()))
        return;

    const auto onEveryTrack = [&](PlayerProfile::TrackFlag flag) {
        return std::ranges::all_of(profile.trackAchievements,
                                   [flag](const auto& track) { return track.second.achs[flag]; });
    };
    GrantIf(AchievementAllTracksFinished, onEveryTrack(PlayerProfile::TrackFinished));
    GrantIf(AchievementAllTracksPodium, onEveryTrack(PlayerProfile::TrackPodium));
}

void AchievementsManager::CheckClanAchievements()
{
    CheckAchievement(AchievementClanMember);
    CheckAchievement(AchievementClanOwner);
}

void AchievementsManager::OnChallengeResult(int32_t rank, bool revenge, bool strongOpponents)
{
    if (rank != 1)
        return;
    // A revenge win has its own counter and doesn't bring the player closer to the 50 challenge
    // wins.
    if (revenge)
    {
        ++GetCurrentProfile().stats.WonRev;
    }
    else
    {
        ++GetCurrentProfile().stats.WonChall;
        CheckAchievement(AchievementChallengesWon);
    }
    // Set for revenge wins too, and checked at once, so a later win over weaker opponents may
    // clear it without loss.
    m_race.strongChallengeWon = strongOpponents;
    CheckAchievement(AchievementStrongChallenge);
}

void AchievementsManager::OnNetworkLinked(ESocialNetwork network)
{
    SetFlag(GetCurrentProfile().stats.UsedNet, network);
    // Right for any network: the check reads the stored Facebook flag, not the network just
    // linked.
    CheckAchievement(AchievementFacebook);
}

void AchievementsManager::OnLapCompleted(bool backwards)
{
    // Counted before the check, so the 750th lap itself brings its achievement.
    ++GetCurrentProfile().stats.Laps;
    // Overwritten at each lap, so at the race's end only the direction of the last completed lap
    // counts.
    m_race.lastLapBackwards = backwards;
    CheckAchievement(AchievementLaps3);
}

void AchievementsManager::ApplyRaceEnd(int32_t eventId)
{
    m_boostLimit = -1;
    // Clearing `started` keeps a second call from adding the same distance and time again. The
    // finish and the checks below do run again, which only repeats flags and meets the guards
    // against double grants.
    if (m_race.started && (eventId != -1 || CChallengeManager::GetInstance().isChallengeRaceActive()))
    {
        AddRaceToStatistics();
        m_race.started = false;
    }
    // Must come before the checks, which read the track and mode flags that it sets.
    RecordFinish();
    for (const AchievementId id : kRaceEndChecks)
        CheckAchievement(id);
}

void AchievementsManager::AddRaceToStatistics()
{
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::StatsData& stats = profile.stats;
    stats.Distance += m_race.distance;
    // A car without data in the profile is skipped, but the player's totals still grow. The car's
    // figure takes whole metres, so 5321.8 adds 5321.
    if (PlayerProfile::CarsData* car = profile.GetCarData(m_carId))
        car->Ds += static_cast<uint32_t>(TruncateToInt(m_race.distance));

    const auto raceTimeMs = static_cast<uint32_t>(ProfileGameHooks::Get().GetPlayerCar().raceTimeMs);
    stats.Time += raceTimeMs;
    // Called before the race's time is added, so that this time goes into the day's figures as
    // they stand after the call.
    stats.DailyStats.RollOver();
    stats.DailyStats.Played += raceTimeMs;
    // Taken from the totals just updated, so long races weigh more than short ones. 5000 m in
    // 100000 ms give 0.05 m/ms, which is 180 km/h; a total time of zero gives 0 instead of a
    // division by zero.
    stats.AvgSpeed = stats.Time == 0 ? 0.0f : stats.Distance / static_cast<float>(stats.Time) * kKmhPerMetrePerMs;

    // A race counts for a control method only if the player kept to it throughout.
    if (!m_race.controlChanged)
        SetFlag(stats.Schemes, m_race.controlMethod);
}

void AchievementsManager::RecordFinish()
{
    PlayerProfile& profile = GetCurrentProfile();
    const ProfileGameHooks::Race race = ProfileGameHooks::Get().GetRace();
    // -1 stands for no track, which leaves nothing to mark. The marks carry a reward of 0; the
    // cash comes later, when CheckTracks finds every track marked.
    if (m_race.trackId >= 0)
    {
        profile.UnlockTrackAchievement(m_race.trackId, PlayerProfile::TrackFinished, 0);
        if (race.finishingPlace <= kLastPodiumPlace)
            profile.UnlockTrackAchievement(m_race.trackId, PlayerProfile::TrackPodium, 0);
    }
    if (race.finishingPlace == 1)
    {
        // A win in a daily race sets two flags, one under its race type and one under its daily
        // type. AchievementAllModesWon reads only the first set.
        SetFlag(profile.stats.WonModes, race.raceType);
        if (race.isDailyRace)
            SetFlag(profile.stats.WonDaily, race.dailyRaceType);
    }
}
