/*
 * Builds the achievement, log-in, loading-time, tutorial, social and session events from the
 * current profile, the game services and the online managers, and queues them through addEvent.
 * Each event is a fresh JSON object whose insertion order does not matter, because sendEvent later
 * picks values by name. Unknown or unavailable values are mostly written as 0 rather than left
 * out, since a missing parameter would cut off the ones after it. The two loading-time methods
 * share the services' "reported" flag, and trackSessionStart both reads and resets per-session
 * counters in the profile.
 */
#include "App/Core/SharedKeys.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/Tracking/TrackingCodes.h"
#include "Online/Tracking/TrackingGameServices.h"
#include "Platform/Platform.h"
#include "Profile/ProfileSaveManager.h"
#include "trevik/TrackingManager.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace
{

namespace keys = SharedKeys::Tracking;
using TrackingCodes::OnOff;

constexpr TRACKING_EVENTS kTutorialEvent = TrackingTutorialProgress;
// Ids without an enumerator are cast; this is well defined because the enum has int32_t as its
// fixed underlying type.
constexpr TRACKING_EVENTS kFirstLaunchEvent = static_cast<TRACKING_EVENTS>(51827);
constexpr TRACKING_EVENTS kAchievementEvent = static_cast<TRACKING_EVENTS>(51848);
constexpr TRACKING_EVENTS kLoadingTimeEvent = static_cast<TRACKING_EVENTS>(51903);
constexpr TRACKING_EVENTS kOnlineLoginEvent = static_cast<TRACKING_EVENTS>(51904);
constexpr TRACKING_EVENTS kControlSchemesEvent = static_cast<TRACKING_EVENTS>(119374);

constexpr int32_t kTutorialLeftUnfinished = 52246;
constexpr int32_t kLaunchFirst = 100002;
// These two differ from the header's TrackingLaunchNormal (100004) and
// TrackingLaunchFromNotification (100008), so the pairs are not interchangeable.
constexpr int32_t kLaunchNormal = 100003;
constexpr int32_t kLaunchFromNotification = 100007;
constexpr int32_t kStartUpLoading = 108490;
constexpr int32_t kFirstLoading = 108491;
constexpr int32_t kRaceLoading = 108492;
constexpr int32_t kSocialConnected = 52014;
constexpr int32_t kDefaultConnectionLocation = 52018;
constexpr int32_t kNetworkGameCenter = 1;
constexpr int32_t kNetworkFacebook = 2;
// A third state next to 0 (no clan found) and 1 (in a clan).
constexpr int32_t kClanNotLookedAt = 2;
// The value MaxSch is reset to, so a scheme left at it reports a difference of 0.
constexpr int32_t kDefaultSensitivity = 100;

// Indexed by achievement id, so the order must stay as it is; the codes are not consecutive. Ids 3
// and 4 map to 0, the same code that an id outside the table gets.
constexpr std::array<int32_t, 31> kAchievements = {113728, 113731, 113732, 0,      0,      113733, 113734, 113735,
                                                   113736, 113737, 113738, 113739, 113740, 113741, 113742, 113743,
                                                   113744, 121248, 113746, 113748, 113749, 113750, 113751, 113752,
                                                   113755, 113756, 113757, 113758, 113759, 113753, 113754};
// Parallel to the profile's TutInter flags. The codes jump from 120250 at index 5 to 120253 at
// index 6, so they cannot be computed from the index.
constexpr std::array<int32_t, 10> kTutorialProgress = {120245, 120246, 120247, 120248, 120249,
                                                       120250, 120253, 120254, 120255, 120256};
// Each row holds the key for the time spent and the key for the sensitivity difference; the row
// number is also the index into SpentSch and MaxSch.
constexpr const char* kSchemeNames[][2] = {{keys::kControlA, keys::kControlASensMax},
                                           {keys::kControlB, keys::kControlBSensMax},
                                           {keys::kControlC, keys::kControlCSensMax},
                                           {keys::kControlD, keys::kControlDSensMax}};

// Maps runs of track ids by offset: 12003 gives 113761 + 2 = 113763 and 12009 gives 113766 + 2 =
// 113768. Track 12006 lies between the runs but has the code before them, 113760. Ids that match
// no case, such as 12012, give 0.
int32_t TrackAchievementId(int32_t trackId)
{
    if (trackId >= 12001 && trackId <= 12005)
        return 113761 + (trackId - 12001);
    if (trackId == 12006)
        return 113760;
    if (trackId >= 12007 && trackId <= 12011)
        return 113766 + (trackId - 12007);
    if (trackId == 12015)
        return 113771;
    if (trackId == 7714)
        return 119612;
    return 0;
}

// The six ids from 7669 map by offset, so 7671 gives 119608; 14655 stands alone, and other ids
// give 0.
int32_t ChampionshipAchievementId(int32_t championshipId)
{
    if (championshipId >= 7669 && championshipId <= 7674)
        return 119606 + (championshipId - 7669);
    return championshipId == 14655 ? 123895 : 0;
}

/// Seconds, rounded up from the quotient of milliseconds.
uint32_t SecondsRoundedUp(uint64_t ms)
{
    // The division is done in floating point so that ceil sees the fraction: 0 ms gives 0, 1 ms
    // and 1000 ms give 1, 1001 ms gives 2.
    return static_cast<uint32_t>(std::ceil(static_cast<double>(ms) / 1000.0));
}

/// A text, or the number 0 when it is empty.
Json::Value TextOrZero(const std::string& text)
{
    // The JSON type changes with the content, so an empty text is sent as an int32_t 0 and not as
    // an empty string.
    return text.empty() ? Json::Value(0) : Json::Value(text);
}

}  // namespace

// Cash and total are read at the time of the call, so they include the reward only if the caller
// has already credited it.
void CTrackingManager::queueAchievement(int32_t achievementId, int32_t cashReward)
{
    const PlayerProfile& profile = GetCurrentProfile();
    Json::Value event(Json::objectValue);
    event[keys::kAchievements] = achievementId;
    event[keys::kCashBalance] = Json::UInt(profile.career.Cash.Get());
    event[keys::kCashEarned] = cashReward;
    event[keys::kTotalCashEarned] = Json::UInt(profile.stats.TrCashE);
    addEvent(kAchievementEvent, event);
}

void CTrackingManager::trackAchievement(int32_t achievementId, int32_t cashReward)
{
    // Checked before indexing; a negative or too large id still queues an event, with code 0.
    const bool known = achievementId >= 0 && achievementId < static_cast<int32_t>(kAchievements.size());
    queueAchievement(known ? kAchievements[achievementId] : 0, cashReward);
}

void CTrackingManager::trackMultipleAchievement(int32_t trackId, int32_t flag, int32_t cashReward)
{
    // A nonzero flag skips the lookup and reports code 0, while the reward is still sent.
    queueAchievement(flag ? 0 : TrackAchievementId(trackId), cashReward);
}

void CTrackingManager::trackChampionshipAchievement(int32_t championshipId, int32_t cashReward)
{
    queueAchievement(ChampionshipAchievementId(championshipId), cashReward);
}

void CTrackingManager::trackOnlineLogin(bool lookAtClan)
{
    const PlayerProfile& profile = GetCurrentProfile();
    TrackingGameServices* services = GetServices();
    Json::Value event(Json::objectValue);
    event[keys::kCarsOwned] = profile.GetOwnedCarCount();
    event[keys::kCashBalance] = Json::UInt(profile.career.Cash.Get());
    event[keys::kBracketsUnlockedAmount] = services ? services->GetUnlockedBracketCount() : 0;
    event[keys::kCoinsBalance] = Json::UInt(profile.career.Coins.Get());
    // The event count is asked for only after the first tutorial step; before that, or without
    // services, it is 0.
    event[keys::kEventsUnlockedAmount] =
        services && services->IsFirstTutorialStepDone() ? services->GetUnlockedEventCount() : 0;
    int32_t clan = kClanNotLookedAt;
    if (lookAtClan)
    {
        const CSocialManager* social = CSocialManager::FindInstance();
        // A missing social manager counts as no clan, the same as an empty clan id.
        clan = social && !social->getMyProfile().getClanId().empty() ? 1 : 0;
    }
    event[keys::kIsclan] = clan;
    event[keys::kNotifCh] = OnOff(profile.settings.DspCrew);
    event[keys::kNotifDr] = OnOff(profile.settings.DspDaily);
    event[keys::kNotifMe] = OnOff(profile.settings.DspMechs);
    event[keys::kStarsBalance] = Json::UInt(profile.stats.TotalStars);
    event[keys::kUserid] =
        TextOrZero(COnlineManager::HasInstance() ? COnlineManager::GetInstance().getCredential() : std::string());
    event[keys::kUsername] = TextOrZero(profile.GetName());
    event[keys::kXpBalance] = Json::UInt(profile.career.XP.Get());
    addEvent(kOnlineLoginEvent, event);
}

void CTrackingManager::trackTimedAction()
{
    TrackingGameServices* services = GetServices();
    // Leaves IsFirst untouched, so a later call with services still reports the start-up time.
    if (!services)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    Json::Value event(Json::objectValue);
    // Three cases in order of priority: the profile's first load, a race load once the tutorial
    // flag is set and a load time was reported, and the first load of other runs. The first and
    // last use the elapsed time, the race load its own start time.
    if (profile.online.IsFirst)
    {
        event[keys::kActionName] = kStartUpLoading;
        event[keys::kTimeSpent] = Json::UInt(SecondsRoundedUp(services->GetElapsedTimeMs()));
        profile.online.IsFirst = false;
        services->SetLoadTimeReported();
    }
    else if (profile.settings.TutPwnd && services->IsLoadTimeReported())
    {
        const uint64_t now = services->GetRealTimeMs();
        const uint64_t start = services->GetLoadStartTimeMs();
        event[keys::kActionName] = kRaceLoading;
        // Both times are unsigned, so a start later than now would wrap to a huge number; it is
        // reported as 0 instead.
        event[keys::kTimeSpent] = Json::UInt(SecondsRoundedUp(now > start ? now - start : 0));
    }
    else
    {
        event[keys::kActionName] = kFirstLoading;
        services->SetLoadTimeReported();
        event[keys::kTimeSpent] = Json::UInt(SecondsRoundedUp(services->GetElapsedTimeMs()));
    }
    addEvent(kLoadingTimeEvent, event);
}

void CTrackingManager::trackTimedActionEnd()
{
    TrackingGameServices* services = GetServices();
    // Either loading method can set this flag, so nothing is queued here if trackTimedAction has
    // already reported.
    if (!services || services->IsLoadTimeReported())
        return;
    const uint64_t now = services->GetRealTimeMs();
    const uint64_t start = services->GetLoadStartTimeMs();
    // Once this is set, a later trackTimedAction can take its race-loading branch.
    services->SetLoadTimeReported();
    Json::Value event(Json::objectValue);
    event[keys::kActionName] = kFirstLoading;
    event[keys::kTimeSpent] = Json::UInt(SecondsRoundedUp(now > start ? now - start : 0));
    addEvent(kLoadingTimeEvent, event);
}

void CTrackingManager::trackTutorialStep()
{
    // Works on a copy of the flags and does not clear them; its ten entries match the size of
    // kTutorialProgress.
    const std::array<bool, 10> interactions = GetCurrentProfile().online.TutInter;
    for (size_t index = 0; index < interactions.size(); ++index)
    {
        if (!interactions[index])
            continue;
        Json::Value event(Json::objectValue);
        event[keys::kTutorialAction] = kTutorialLeftUnfinished;
        event[keys::kTutorialProgress] = kTutorialProgress[index];
        addEvent(kTutorialEvent, event);
        // Saves once for each queued event: three flags set mean three events and three saves.
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    }
}

void CTrackingManager::trackSocialConnection(int32_t networkKind, const std::string& userId,
                                             const std::string& userName, int32_t location)
{
    // The in-game browser learns the id even while tracking is off.
    if (networkKind == kNetworkGameCenter)
        Platform::SetBrowserGameCenterId(userId.c_str());
    else if (networkKind == kNetworkFacebook)
        Platform::SetBrowserFacebookId(userId.c_str());

    // The method is static and may run without a manager; the browser id above is then still set,
    // but no event is queued.
    CTrackingManager* manager = FindInstance();
    if (!manager)
        return;
    Json::Value event(Json::objectValue);
    // Zero and negative locations fall back to 52018.
    event[keys::kConnectionLocation] = location > 0 ? location : kDefaultConnectionLocation;
    event[keys::kConnectionState] = kSocialConnected;
    event[keys::kFailReason] = 0;
    event[keys::kSocialNetwork] = networkKind == kNetworkGameCenter ? TrackingNetworkGameCenter
                                  : networkKind == kNetworkFacebook ? TrackingNetworkFacebook
                                                                    : 0;
    event[keys::kUserid] = userId;
    event[keys::kUsername] = userName;
    manager->addEvent(TrackingSocialConnection, event);
}

uint32_t CTrackingManager::getMinutesBetweenSessions()
{
    // Asks the library directly, so it needs no manager and bypasses a replaced event sink.
    return trevik::TrackingManager::GetInstance().GetMinutesBetweenSessions();
}

void CTrackingManager::trackSessionStart()
{
    PlayerProfile& profile = GetCurrentProfile();
    TrackingGameServices* services = GetServices();
    // Evaluated before m_sessionStarted is set, so only the first call of a run can count as a
    // first launch, even if the profile's flag stays true.
    const bool firstLaunch = profile.settings.FirstLaunch && !m_sessionStarted;
    m_sessionStarted = true;

    const std::optional<int32_t> notification = services ? services->GetLaunchNotificationKind() : std::nullopt;
    Json::Value session(Json::objectValue);
    // A first launch takes priority over a notification, and the notification kind below is then
    // 0.
    session[keys::kLaunchType] = firstLaunch ? kLaunchFirst : notification ? kLaunchFromNotification : kLaunchNormal;
    session[keys::kPnType] = !firstLaunch && notification ? *notification : 0;
    ++profile.online.SessCnt;
    session[keys::kTimeBetweenSessions] = Json::UInt(getMinutesBetweenSessions());
    // Rounds up in integers: 1500 gives 2499 / 1000 = 2, and 0 stays 0.
    session[keys::kTimeSpent] = (profile.online.SessTime + 999) / 1000;
    addEvent(TrackingSessionStart, session);

    // Sent once per profile, as TrSch is set below and stored there.
    if (!profile.online.TrSch)
    {
        Json::Value schemes(Json::objectValue);
        for (size_t scheme = 0; scheme < std::size(kSchemeNames); ++scheme)
        {
            // Unlike the session time, this rounds down: 1999 gives 1.
            schemes[kSchemeNames[scheme][0]] = profile.online.SpentSch[scheme] / 1000;
            // Only the distance from 100 is kept, not its direction: 70 and 130 both give 30.
            schemes[kSchemeNames[scheme][1]] = std::abs(kDefaultSensitivity - profile.online.MaxSch[scheme]);
        }
        addEvent(kControlSchemesEvent, schemes);
        profile.online.TrSch = true;
    }
    // Outside the condition, so the counters restart on every call, sent or not; this has to
    // follow the block that reads them.
    profile.online.SpentSch.fill(0);
    profile.online.MaxSch.fill(kDefaultSensitivity);

    // Called after the counter changes, so a save made for an open tutorial interaction includes
    // them; this method makes no save of its own.
    trackTutorialStep();

    if (firstLaunch)
    {
        Json::Value balances(Json::objectValue);
        balances[keys::kCashBalance] = Json::UInt(profile.career.Cash.Get());
        balances[keys::kCoinsBalance] = Json::UInt(profile.career.Coins.Get());
        balances[keys::kXpBalance] = Json::UInt(profile.career.XP.Get());
        balances[keys::kTotalCashEarned] = Json::UInt(profile.stats.TrCashE);
        balances[keys::kTotalCoinsEarned] = Json::UInt(profile.stats.TrCoinsE);
        addEvent(kFirstLaunchEvent, balances);
    }
    // Runs after the events are queued, though they reach the sink only at the next update.
    if (services)
        services->SendLaunchReport();
}
