#pragma once

#include "App/Core/OwnedSingleton.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

/// Event ids, and the coded values that events carry as parameters.
enum TRACKING_EVENTS : int32_t
{
    TrackingDeviceSaveKept = 35076,  ///< the player kept this device's save in a save conflict
    TrackingFriendAction = 51811,    ///< the player's act towards another player: "friend_action", "friend_type"
    TrackingItemAction = 51830,
    TrackingShareShown = 51816,
    TrackingTutorialProgress = 51833,
    TrackingLevelUp = 51835,
    TrackingSocialConnection = 51820,  ///< a social network's log-in, made or failed
    TrackingSessionStart = 51858,      ///< a launch or a return to the foreground
    TrackingRatePopUp = 51911,
    TrackingSecondScreen = 51913,
    TrackingNetworkFacebook = 52009,
    TrackingNetworkGameCenter = 52010,
    TrackingFriendTypePlayer = 52183,  ///< "friend_type": one of the player's friends
    TrackingFriendTypeOther = 52184,   ///< "friend_type": anyone else
    TrackingLaunchNormal = 100004,
    TrackingLaunchFromNotification = 100008,
    TrackingOnlineLogin = 106282,  ///< the outcome of the online log-in: "anonUUID", "connection_state", "fail_reason"
    TrackingShareWallPost = 104711,
    TrackingShareOptions = 105554,
    TrackingCategoryCar = 108665,
    TrackingCategoryBoost = 108667,
    TrackingShareFromRaceResult = 109013,
    TrackingActionSelect = 109388,
    TrackingActionHireMechanic = 109393,
    TrackingActionHireCrew = 109396,
    TrackingRaceSummaryReason = 111518,
    TrackingRatingChanged = 111734,  ///< "rating_points", "userid", "username"
    TrackingTimeLimitedEventReward = 112434,
    TrackingInstantUpgradeCancelled = 119394,
    TrackingInstantUpgradeBought = 119395,
    TrackingInstantUpgradeNotOffered = 119398,
    TrackingChampionshipProgress = 122085,
    TrackingShareFromPhoto = 123008,
};

class TrackingGameServices;
struct TrackingRaceFacts;
namespace trevik
{
class EventValue;
}

/// Turns what happens in the game into analytics events, through the event definitions of "eventParameters.json".
/// Game thread, except `addEvent`, which any thread may call.
class CTrackingManager : public OwnedSingleton<CTrackingManager>
{
public:
    /// Where converted events go: by default the tracking library's `AddEvent`.
    using EventSink = std::function<void(int32_t eventId, std::span<const trevik::EventValue> values)>;

    /// The game's values; null leaves the race summaries and the game's timings out. Not owned.
    static void SetServices(TrackingGameServices* services);
    static TrackingGameServices* GetServices();

    CTrackingManager();
    ~CTrackingManager();

    /// Adds "xp_level" to the parameters and queues a copy of the event.
    void addEvent(TRACKING_EVENTS id, Json::Value& parameters);
    /// Sends the queued events, then runs the library's own step.
    void update();

    /// Reads the event definitions and starts the tracking library; a second call replaces the definitions.
    void loadEventDefinitions();
    /// The same from a text, for tests and tools; the library is started only when `startLibrary`.
    void loadEventDefinitionsFromText(const std::string& text, bool startLibrary);
    /// Replaces where converted events go, for tests; an empty sink restores the library.
    void setEventSink(EventSink sink);
    size_t getQueuedEventCount() const;

    /// The session-start events, once the archives are mounted.
    void trackSessionStart();
    /// A change of screen, by `eMenus` id.
    void onMenuChanged(uint32_t currentMenu, uint32_t newMenu);
    /// A screen change whose origin is `location` (an ad link, a pending location) to the screen `screen`.
    void setLocationFromMenu(int32_t location, int32_t screen);
    /// The pending spend event comes from `location`, unless it is -1 or `other` (an invitation opened by an ad link
    /// tells where the player was, not the link).
    void setLocation(int32_t location, int32_t other);
    /// The next screen change reports this location as where the player came from, once.
    void setNextRedirection(int32_t location);
    /// Writes the profile's stored copy of the race summary: the won flag, the abandoned flag and the result.
    void beginRaceSummary(int32_t won, int32_t abandoned, int32_t result);
    /// Fills the pending race summary with the same three values, and sends it once it is complete.
    void updateRaceSummary(int32_t won, int32_t abandoned, int32_t result);
    /// Sends and clears the summary that the profile kept of an unfinished race.
    void sendStoredRaceSummary();
    /// A new race is loading: what an earlier race left in the pending summaries goes, except what was set as this
    /// race was chosen ("boost_no", "social_primary_event"), so that no summary mixes two races.
    void clearUnfinishedSummaries();
    /// The tutorial interactions under way.
    void trackTutorialStep();
    /// The online log-in snapshot; `lookAtClan` 1 reads the clan of the online profile.
    void trackOnlineLogin(bool lookAtClan);
    /// The loading time of a race that has loaded.
    void trackTimedAction();
    /// The start-up loading time, when the menus are ready and none was reported.
    void trackTimedActionEnd();
    /// A social-network log-in: 1 Game Center, 2 Facebook, other kinds none.
    static void trackSocialConnection(int32_t networkKind, const std::string& userId, const std::string& userName,
                                      int32_t location);
    /// The library's time between sessions in whole minutes, rounded up.
    static uint32_t getMinutesBetweenSessions();

    // The spend event and the race summaries are filled from several places, and sent once they are complete.

    void setPendingParams(const Json::Value& parameters);
    /// Drops every parameter of the pending spend event but those named.
    void keepPendingParams(const std::vector<std::string>& names);
    /// Queues the pending spend event when it is complete.
    void trySendPendingEvent();
    /// The location of a screen, by `eMenus` id; 0 for a screen without one.
    static int32_t getLocationIdForMenu(int32_t menuId);
    /// A parameter of the pending race or event summary, whichever the race mode calls for.
    void setSummaryParam(const std::string& name, const Json::Value& value);
    /// A member of the pending spend event that holds a value.
    bool hasPendingParam(const std::string& name) const;
    void setCoinsSpendParams(int32_t coins);
    void setCashSpendParams(int32_t cash);
    void setRaceSummaryParam(const std::string& name, const Json::Value& value);
    void setEventSummaryParam(const std::string& name, const Json::Value& value);
    void trySendRaceSummary();
    void trySendEventSummary();

    const Json::Value& getPendingSpend() const;
    const Json::Value& getRaceSummary() const;
    const Json::Value& getEventSummary() const;

    /// The race kinds' columns of the summary.
    static void fillCareerRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                      int32_t abandoned, int32_t result);
    static void fillChallengeRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                         int32_t abandoned, int32_t result);
    static void fillTimeLimitedRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                           int32_t abandoned, int32_t result);

    void trackAchievement(int32_t achievementId, int32_t cashReward);
    void trackMultipleAchievement(int32_t trackId, int32_t flag, int32_t cashReward);
    void trackChampionshipAchievement(int32_t championshipId, int32_t cashReward);

private:
    void sendEvent(int32_t eventId, const Json::Value& parameters);
    /// Writes the pending spend event's "redirection" and sends the event when that completes it.
    void setRedirection(int32_t location);
    void queueAchievement(int32_t achievementId, int32_t cashReward);
    /// Fills the kind's column into `summary`; false for no kind.
    static bool fillSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won, int32_t abandoned,
                            int32_t result);

    Json::Value m_eventDefinitions;  ///< the "events" object of the definition file; null until loaded
    mutable std::mutex m_queueLock;  ///< guards `m_queue`
    Json::Value m_raceSummary;       ///< pending 51906
    Json::Value m_eventSummary;      ///< pending 51907
    Json::Value m_pendingSpend;      ///< pending 51908
    std::vector<std::pair<TRACKING_EVENTS, Json::Value>> m_queue;
    int32_t m_nextRedirection = -1;  ///< one-shot origin of the next screen change; -1 when none
    EventSink m_sink;
    bool m_sendsToLibrary = true;   ///< the sink is the library, whose own step `update` runs
    bool m_sessionStarted = false;  ///< set by the first `trackSessionStart` of the game's run (one manager a run)
};
