// The local player's document completed from the player profile, for an account whose stored profile is new or
// lacks members.

#include "Online/COnlineManager.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CSocialManager.h"

#include "App/Text/StringManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "host/Device.h"

#include <cctype>
#include <functional>

namespace
{

namespace json = cvwebtools::json;

// Gives every track of the game's list the same value, under the decimal text of its id, which is
// the key the per-track getters look up. Tracks 1 and 2 with value 0 give {"1": 0, "2": 0}.
Json::Value ByTrack(uint32_t value)
{
    Json::Value byTrack(Json::objectValue);
    for (const int id : GetTrackIds(GetTrackList()))
        byTrack[std::to_string(id)] = value;
    return byTrack;
}

Json::Value CurrentCarInfo(PlayerProfile& profile)
{
    const int32_t carId = profile.GetCurrentCarId();
    PlayerProfile::CarsData* car = profile.GetCarData(carId);
    if (!car)
    {
        // The current car may have no data yet. Its entry is then taken from `cars` and given its
        // id, so building this description can change the local profile.
        car = &profile.cars[carId];
        car->i = static_cast<uint32_t>(carId);
    }
    Json::Value info(Json::objectValue);
    info["id"] = carId;
    Json::Value& upgrades = info["upgrades"] = Json::Value(Json::arrayValue);
    // The order of `Upg` becomes the index that getCurrentCarUpgrade() reads, so the stages must
    // not be sorted or skipped.
    for (const uint32_t stage : car->Upg)
        upgrades.append(stage);
    info["racemode"] = car->Eq ? 1 : 0;
    return info;
}

std::string CountryCode()
{
    std::string country = host::Device().locale.countryCode;
    if (country.empty())
        country = "XX";
    for (char& c : country)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return country;
}

}  // namespace

// Works in a fixed order: the visibility is sent first, then the gaps in `document` are filled and
// noted in `change`, and at the end `change` is stored locally and sent. The caller's document is
// edited in place, so it can be used as completed right after the call. The visibility and the
// rating upload are requested even when the document is null or lacks nothing.
void CPlayerProfileOnline::buildFromLocalPlayer(int32_t credentialType, const std::string& displayName,
                                                Json::Value& document)
{
    COnlineManager& online = COnlineManager::GetInstance();
    // The profile is readable by its owner only, its money above all; other players read only what their friends
    // lists, boards and profile screens show of a player (the career's figures, the car, the rating, the team and
    // the achievements), and the linked accounts by which friends find each other.
    Json::Value visibility(Json::objectValue);
    // Private is the rule and the list below holds the exceptions, so a member that is not named,
    // such as "inventory", stays hidden. A new member that other players should see has to be
    // added to the list.
    visibility["*"] = "private";
    for (const char* shown : {"_display_name",
                              "level",
                              "xp",
                              "_gold_medals",
                              "_silver_medals",
                              "_bronze_medals",
                              "_best_laps",
                              "_linked_credential_list",
                              "_sp_events_times",
                              "language",
                              "_rating",
                              "_current_car_info",
                              "_clan_info",
                              "_favorite_car_id",
                              "_favorite_track_id",
                              "_favorite_race_type",
                              "_sp_time_raced",
                              "_sp_distance_raced",
                              "_sp_coins_earned",
                              "_sp_cash_earned",
                              "_sp_top_speed",
                              "_sp_average_speed",
                              "_completed_events_count",
                              "_races_completed_total",
                              "_stars",
                              "_owned_cars_count",
                              "_sp_gold_medals",
                              "_sp_silver_medals",
                              "_sp_bronze_medals",
                              "_achievements_single",
                              "_achievements_multiple"})
        visibility[shown] = "public";
    Json::Value params(Json::objectValue);
    params["accountType"] = credentialType;
    // The visibility travels as JSON text inside the parameters, not as a nested object.
    params["visibility"] = json::Write(visibility);
    online.sendRequest(OnlineOp::kSetVisibility, std::move(params), RouterCallback::Social,
                       CSocialManager::FindInstance());

    // Stays null until the first missing member is written, which turns it into an object. The end
    // of the method relies on this to tell whether anything was added.
    Json::Value change;
    if (!document.isNull())
    {
        PlayerProfile& profile = GetCurrentProfile();
        // Game data may not be there yet; the stars are then filled in as 0.
        const GameDataManager* data = GameDataManager::HasInstance() ? &GameDataManager::GetInstance() : nullptr;
        using Fill = std::function<Json::Value()>;
        // Each default is a function, so it is worked out only for a member that is really
        // missing. That matters for CurrentCarInfo(), which can add a car to the profile. The
        // lambdas capture locals by reference and must not outlive this block.
        const std::pair<const char*, Fill> members[] = {
            {"_display_name", [&] { return Json::Value(displayName); }},
            {"inventory",
             [&] {
                 Json::Value inventory(Json::objectValue);
                 inventory["cash"] = static_cast<uint32_t>(profile.career.Cash.Get());
                 inventory["coins"] = static_cast<uint32_t>(profile.career.Coins.Get());
                 return inventory;
             }},
            {"_stars", [&] { return Json::Value(data ? data->GetTotalEarnedStars() : 0); }},
            {"xp", [] { return Json::Value(0u); }},
            {"level", [] { return Json::Value(1u); }},
            {"_rating", [] { return Json::Value(kDefaultRating); }},
            {"_rating_group", [] { return Json::Value(kDefaultRatingGroup); }},
            {"_rating_monthly", [] { return Json::Value(0); }},
            {"_rating_month_stamp", [] { return Json::Value(0u); }},
            {"_gold_monthly", [] { return Json::Value(0u); }},
            {"_silver_monthly", [] { return Json::Value(0u); }},
            {"_bronze_monthly", [] { return Json::Value(0u); }},
            {"_gold_medals", [] { return ByTrack(0); }},
            {"_silver_medals", [] { return ByTrack(0); }},
            {"_bronze_medals", [] { return ByTrack(0); }},
            {"_best_laps", [] { return ByTrack(kNoLapTime); }},
            {"_challenge_data",
             [] {
                 Json::Value challenge(Json::objectValue);
                 challenge["track_id"] = 0u;
                 challenge["car_power"] = 0u;
                 challenge["car_power_group"] = 1u;
                 challenge["checkpoints_data"] = "";
                 challenge["laps"] = 0u;
                 challenge["time"] = 0u;
                 return challenge;
             }},
            {"_current_car_info", [&] { return CurrentCarInfo(profile); }},
            {"_clan_info",
             [] {
                 // Having no team is stored as an object and not as null, because isComplete()
                 // asks for a "_clan_info" that is not null.
                 Json::Value clan(Json::objectValue);
                 clan["_clan_id"] = "";
                 clan["_is_owned"] = false;
                 return clan;
             }},
            {"country", [] { return Json::Value(CountryCode()); }},
            {"language", [] { return Json::Value(StringManager::GetInstance().GetLanguageCode()); }},
            {"_favorite_car_id", [&] { return Json::Value(profile.GetMostDrivenCarId()); }},
            {"_favorite_track_id", [&] { return Json::Value(profile.GetMostPlayedTrackId()); }},
            {"_favorite_race_type", [&] { return Json::Value(static_cast<int32_t>(profile.GetMostPlayedRaceType())); }},
            {"_is_connected_to_sns", [] { return Json::Value(0); }},
        };
        // A document of another type, such as an array, cannot hold named members. It is replaced
        // by an empty object, and every member of the table then counts as missing.
        if (!document.isObject())
            document = Json::Value(Json::objectValue);
        for (const auto& [name, fill] : members)
        {
            // Only an absent or null member is filled; a stored 0 is kept. With {"level": 12}, the
            // level stays 12 while "xp" is added as 0.
            if (!json::Member(document, name).isNull())
                continue;
            // Worked out once and written to both places, so the document in memory and the
            // additions sent to the service hold the same value.
            const Json::Value value = fill();
            change[name] = value;
            document[name] = value;
        }
    }
    online.requestRatingUpload();
    // This replaces the local copy and does not merge into it; when nothing was missing it becomes
    // null. Code that writes to it later, such as onApplicationEvent(), therefore has to make it
    // an object first.
    GetCurrentProfile().profile = change;
    // Null means the stored profile already had every member of the table, or that there was no
    // document, so there is nothing to send.
    if (!change.isNull())
        online.mergeIntoStoredProfile(change);
}
