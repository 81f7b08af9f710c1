#pragma once

#include "App/Core/OwnedSingleton.h"

#include <json/forwards.h>

#include <cstdint>
#include <string>
#include <vector>

/// Event ids, and the coded values that events carry as parameters.
enum TRACKING_EVENTS : int32_t
{
    TrackingFriendHired = 51811,
    TrackingItemAction = 51830,
    TrackingShareShown = 51816,
    TrackingTutorialProgress = 51833,
    TrackingLevelUp = 51835,
    TrackingRatePopUp = 51911,
    TrackingNetworkFacebook = 52009,
    TrackingNetworkGameCenter = 52010,
    TrackingFriendTypePlayer = 52183,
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

/// Turns what happens in the game into analytics events.
class CTrackingManager : public OwnedSingleton<CTrackingManager>
{
public:
    /// Adds "xp_level" to the parameters and queues the event.
    void addEvent(TRACKING_EVENTS id, Json::Value& parameters);
    void update();

    /// Reads the event definitions and starts the tracking library; a second call replaces the definitions.
    void loadEventDefinitions();
    /// The session-start events, once the archives are mounted.
    void trackSessionStart();
    /// A change of screen, by `eMenus` id.
    void onMenuChanged(uint32_t currentMenu, uint32_t newMenu);
    /// Remembers a location for the coming events, unless it is that of the screen.
    void setLocationFromMenu(int32_t location, int32_t screen);
    /// Writes the race summary that a finished, quit or restarted race is to send: the won flag, the abandoned flag and
    /// the result.
    void beginRaceSummary(int32_t a, int32_t b, int32_t reason);
    /// Fills the pending race summary with the same three values, and sends it once it is complete.
    void updateRaceSummary(int32_t won, int32_t abandoned, int32_t result);
    void trackTutorialStep();
    /// The online log-in event, with the player's account and balances; 1 for success.
    void trackOnlineLogin(bool success);

    // The spend event and the race summaries are filled from several places, and sent once they are complete.

    void setPendingParams(const Json::Value& parameters);
    /// Drops every parameter of the pending screen event but those named.
    void keepPendingParams(const std::vector<std::string>& names);
    /// The location of a screen, by `eMenus` id; 0 for a screen without one.
    static int32_t getLocationIdForMenu(int32_t menuId);
    /// A parameter of the pending race or event summary, whichever the race mode calls for.
    void setSummaryParam(const std::string& name, const Json::Value& value);
    bool hasPendingParam(const std::string& name) const;
    void setCoinsSpendParams(int32_t coins);
    void setCashSpendParams(int32_t cash);
    void setRaceSummaryParam(const std::string& name, const Json::Value& value);
    void setEventSummaryParam(const std::string& name, const Json::Value& value);

    void trackAchievement(int32_t achievementId, int32_t cashReward);
    void trackMultipleAchievement(int32_t trackId, int32_t level, int32_t cashReward);
    void trackChampionshipAchievement(int32_t championshipId, int32_t level, int32_t cashReward);
};
