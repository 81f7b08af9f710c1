// What the player-profile screen shows of a player: the local player's from the profile and the game data, another
// player's from the online profile that the social manager has read.

#include "Menus/PlayerProfile/MenuPlayerProfile.h"

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Race/MenuHUD.h"
#include "Menus/ScriptObject.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <cstdio>
#include <cstdlib>

namespace
{

/// Both kinds of profile carry these two.
struct GameTotals
{
    // Both totals come from the game data and not from a profile, so GetProfileData reads them
    // once and hands the same pair to whichever setter runs.
    int cars = 0;
    int events = 0;
};

/// Minutes within the hour, seconds and hundredths of a signed count of milliseconds: the hours are dropped.
std::string FormatOnlineTime(int32_t ms)
{
    // Each part is reduced to at most two digits before its sign is dropped, so the text has a
    // fixed width and a negative count cannot put a minus in the middle. For example, 3725678 ms
    // gives 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 678 / 10 = 67 hundredths: "02:05.67".
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", std::abs(ms / 60000 % 60), std::abs(ms / 1000 % 60),
                  std::abs(ms % 1000 / 10));
    return text;
}

// Brings the unsigned counters of both kinds of profile to the int that is handed to the movie's
// object.
int Count(uint32_t value)
{
    return ClampToInt(value);
}

// The local player's values have three sources: the saved profile, the game data for events and
// stars, and the online profile for the multiplayer medals and the rating.
void SetOwnProfile(ScriptObject& object, const GameTotals& totals)
{
    const PlayerProfile& profile = GetCurrentProfile();
    const PlayerProfile::StatsData& stats = profile.stats;
    const GameDataManager& data = GameDataManager::GetInstance();
    const CSocialManager* social = CSocialManager::FindInstance();
    // Without the social manager the online profile is as before it has been read.
    const CPlayerProfileOnline unread;
    // `unread` is declared in the function's own scope because this reference may bind to it and
    // is used until the last Set.
    const CPlayerProfileOnline& online = social ? social->getMyProfile() : unread;

    // The keys are the names under which the movie looks the values up, so a spelling such as
    // "avergeSpeed" has to stay the same here, in SetOtherProfile and in the movie. Time is cut to
    // whole seconds first: 3725678 becomes 3725 and shows as "01:02:05", while less than one
    // second gives an empty text. Distance is divided by 1000 and truncated, so 12999 shows as 12.
    object.Set("playerName", profile.GetName())
        .Set("level", Count(profile.career.Lvl))
        .Set("displayXPPercentage", profile.GetLevelProgress())
        .Set("uriAvatar", social ? social->getMyAvatarPath() : std::string())
        .Set("mostRacedCarId", profile.GetMostDrivenCarId())
        .Set("mostRacedTrackId", profile.GetMostPlayedTrackId())
        .Set("mostRacedRaceMode", static_cast<int>(profile.GetMostPlayedRaceType()))
        .Set("timeSpendInRace", FormatTimeSeconds(Count(stats.Time / 1000)))
        .Set("numCompletedRaces", Count(stats.TotalRacesCompleted))
        .Set("numCompletedEvents", data.GetTotalCompletedCount())
        .Set("playerStarsSP", data.GetTotalEarnedStars())
        .Set("distanceTraveled", static_cast<int>(stats.Distance * 0.001f))
        .Set("totalCoinsEarned", Count(stats.CoinsEarned))
        .Set("totalCashEarned", Count(stats.CashEarned))
        .Set("topSpeed", static_cast<int>(stats.TopSpeed))
        .Set("avergeSpeed", static_cast<int>(stats.AvgSpeed))
        .Set("totalGoldMedalsMP", Count(online.getGoldMedals(-1)))
        .Set("totalSilverMedalsMP", Count(online.getSilverMedals(-1)))
        .Set("totalBronzeMedalsMP", Count(online.getBronzeMedals(-1)))
        .Set("numCarsOwned", profile.GetOwnedCarCount())
        .Set("pvpRating", Count(online.getRating()))
        .Set("totalCarsInGame", totals.cars)
        .Set("totalEventsInGame", totals.events);
}

void SetOtherProfile(ScriptObject& object, const GameTotals& totals)
{
    const CSocialManager* social = CSocialManager::FindInstance();
    // Each read empties the document first, so before any read, or after a failed one, every getter gives its
    // default.
    const std::shared_ptr<CPlayerProfileOnline> requested = social ? social->getRequestedProfile() : nullptr;
    // As in SetOwnProfile, an empty profile stands in when there is none to show. `requested`
    // shares ownership of the real one, which keeps it alive while `viewed` refers to it.
    const CPlayerProfileOnline unread;
    const CPlayerProfileOnline& viewed = requested ? *requested : unread;

    // Unlike the own profile, the level progress is worked out here from the online XP with the
    // game data's level table, and the avatar entry carries the player's id instead of a path.
    object.Set("playerName", viewed.getDisplayName())
        .Set("level", Count(viewed.getLevel()))
        .Set("displayXPPercentage", GameDataManager::GetInstance().GetLevelProgressPercent(Count(viewed.getXp())))
        .Set("uriAvatar", viewed.getId())
        .Set("mostRacedCarId", viewed.getFavoriteCarId())
        .Set("mostRacedTrackId", viewed.getFavoriteTrackId())
        .Set("mostRacedRaceMode", viewed.getFavoriteRaceType())
        .Set("timeSpendInRace", FormatOnlineTime(viewed.getTimeRaced()))
        .Set("numCompletedRaces", viewed.getRacesCompletedTotal())
        .Set("numCompletedEvents", viewed.getCompletedEventsCount())
        .Set("playerStarsSP", Count(viewed.getStars()))
        .Set("distanceTraveled", viewed.getDistanceRaced() / 1000)
        .Set("totalCoinsEarned", viewed.getCoinsEarned())
        .Set("totalCashEarned", viewed.getCashEarned())
        .Set("topSpeed", viewed.getTopSpeed())
        .Set("avergeSpeed", viewed.getAverageSpeed())
        .Set("totalGoldMedalsSP", viewed.getSpGoldMedals())
        .Set("totalSilverMedalsSP", viewed.getSpSilverMedals())
        .Set("totalBronzeMedalsSP", viewed.getSpBronzeMedals())
        .Set("totalGoldMedalsMP", Count(viewed.getGoldMedals(-1)))
        .Set("totalSilverMedalsMP", Count(viewed.getSilverMedals(-1)))
        .Set("totalBronzeMedalsMP", Count(viewed.getBronzeMedals(-1)))
        .Set("numCarsOwned", viewed.getOwnedCarsCount())
        .Set("pvpRating", Count(viewed.getRating()))
        .Set("totalCarsInGame", totals.cars)
        .Set("totalEventsInGame", totals.events);
}

}  // namespace

void MenuPlayerProfile::GetProfileData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = call.getPlayer();
    // The object is built inside the calling player, so without one there is nothing to build and
    // the call's result stays untouched.
    if (!player)
        return;
    const GameTotals totals{.cars = CarManager::GetInstance().GetCarCount(),
                            .events = GameDataManager::GetInstance().GetTotalEventCount()};
    ScriptObject object(*player);
    // The read's state is not looked at here: `dataReady` is for the movie to wait on, and an
    // early call simply shows what the profile holds at that moment.
    if (View().mode == PlayerProfileView::OwnProfile)
        SetOwnProfile(object, totals);
    else
        SetOtherProfile(object, totals);
    call.result->setObject(object.Get());
}
