// The local copy of the online profile kept in step with the game once a second, and uploaded when it differs.

#include "Online/COnlineManager.h"

#include "App/Text/StringManager.h"
#include "Data/GameDataManager.h"
#include "Online/CClanManager.h"
#include "Online/CSocialManager.h"
#include "Online/OnlineServices.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"
#include "host/Device.h"

#include <cctype>

namespace
{

namespace json = cvwebtools::json;

constexpr int32_t kSyncPassMs = 1000;
// Five minutes between two uploads, unless one is asked for at once.
constexpr int32_t kProfileUploadPeriodMs = 300000;

/// Members that only the services write; they are never merged from the device.
constexpr const char* kServerManagedKeys[] = {
    "inventory",     "_challenge_data",     "_bronze_medals",  "_bronze_monthly", "_gold_medals",   "_gold_monthly",
    "_rating_group", "_rating_month_stamp", "_rating_monthly", "_silver_medals",  "_silver_monthly"};

// Anything but a number or a boolean reads as 0, so a missing member equals a count of 0 and does
// not mark the profile as changed.
int64_t ReadInteger(const Json::Value& value)
{
    return value.isNumeric() || value.isBool() ? json::AsInt64(value) : 0;
}

// Changes the document in place. removeMember needs an object, so any other kind of value is left
// as it is.
void RemoveServerManagedKeys(Json::Value& document)
{
    if (!document.isObject())
        return;
    for (const char* key : kServerManagedKeys)
        document.removeMember(key);
}

}  // namespace

// Each pass compares, writes the game's values into the local document, and sends that document
// when it has changed and an upload is due. The comparisons have to come before the writes, which
// would hide the differences.
void COnlineManager::syncProfile(int32_t dtMs)
{
    m_profileSyncAccumulatorMs += dtMs;
    if (m_profileSyncAccumulatorMs < kSyncPassMs)
        return;
    // Takes the whole time gathered, so the countdown below loses nothing. With updates of 16 ms,
    // 62 of them make 992 and the 63rd makes 1008, which is then the elapsed time of this pass.
    const int32_t elapsedMs = std::exchange(m_profileSyncAccumulatorMs, 0);
    CSocialManager* social = CSocialManager::FindInstance();
    if (!m_storedProfileReady || !social)
        return;

    PlayerProfile& profile = GetCurrentProfile();
    // The document is the one inside the player's profile, changed through a reference, so it must
    // be an object before members are set.
    if (!profile.profile.isObject())
        profile.profile = Json::Value(Json::objectValue);
    Json::Value& document = profile.profile;
    const CPlayerProfileOnline& shown = social->getMyProfile();
    const GameDataManager* data = GameDataManager::HasInstance() ? &GameDataManager::GetInstance() : nullptr;

    // Compared with what the others see: the basics. Compared with what is about to be written: the rest.
    const std::string& name = profile.GetName();
    const uint32_t xp = profile.career.XP.Get();
    const uint32_t level = profile.career.Lvl.Get();
    const uint32_t cash = profile.career.Cash.Get();
    const uint32_t coins = profile.career.Coins.Get();
    const uint32_t stars = data ? static_cast<uint32_t>(data->GetTotalEarnedStars()) : 0;
    // Apart from the name, this compares what the last pass wrote with the shown profile. If both
    // hold 500 xp and the game now has 600, this pass still sees 500 twice and then writes 600;
    // the next one finds the difference.
    if ((!name.empty() && json::AsString(json::Member(document, "_display_name")) != name) ||
        ReadInteger(json::Member(document, "xp")) != shown.getXp() ||
        ReadInteger(json::Member(document, "level")) != shown.getLevel() ||
        ReadInteger(json::Member(json::Member(document, "inventory"), "cash")) != shown.getCash() ||
        ReadInteger(json::Member(json::Member(document, "inventory"), "coins")) != shown.getCoins() ||
        ReadInteger(json::Member(document, "_stars")) != shown.getStars())
        m_profileChanged = true;

    const PlayerProfile::StatsData& stats = profile.stats;
    // One table serves the comparison and the writing further down, so a statistic added here is
    // covered by both.
    const std::pair<const char*, int64_t> compared[] = {
        {"_favorite_car_id", profile.GetMostDrivenCarId()},
        {"_favorite_track_id", profile.GetMostPlayedTrackId()},
        {"_favorite_race_type", static_cast<int64_t>(profile.GetMostPlayedRaceType())},
        {"_sp_time_raced", stats.Time},
        {"_sp_distance_raced", static_cast<int64_t>(stats.Distance)},
        {"_sp_coins_earned", stats.CoinsEarned},
        {"_sp_cash_earned", stats.CashEarned},
        {"_sp_top_speed", static_cast<int64_t>(stats.TopSpeed)},
        {"_sp_average_speed", static_cast<int64_t>(stats.AvgSpeed)},
        {"_completed_events_count", data ? data->GetTotalCompletedCount() : 0},
        {"_won_events_count", profile.GetWonEventsCount()},
        {"_owned_cars_count", profile.GetOwnedCarCount()},
        {"_races_completed", stats.Races},
        {"_races_completed_total", stats.TotalRacesCompleted},
        {"_sp_gold_medals", profile.GetGoldMedalCount()},
        {"_sp_silver_medals", profile.GetSilverMedalCount()},
        {"_sp_bronze_medals", profile.GetBronzeMedalCount()},
        {"_total_number_of_boosts_purchased", stats.Boosts},
    };
    for (const auto& [key, value] : compared)
        if (ReadInteger(json::Member(document, key)) != value)
            m_profileChanged = true;

    // An empty name does not wipe the one already in the document.
    if (!name.empty())
        document["_display_name"] = name;
    document["xp"] = xp;
    document["level"] = level;
    Json::Value& inventory = document["inventory"];
    if (!inventory.isObject())
        inventory = Json::Value(Json::objectValue);
    inventory["cash"] = cash;
    inventory["coins"] = coins;
    document["_stars"] = stars;
    const int32_t carId = profile.GetCurrentCarId();
    PlayerProfile::CarsData* car = profile.GetCarData(carId);
    if (!car)
    {
        // The current car may have no record yet. One is added to the profile with its id filled
        // in, so the fields below can be read.
        car = &profile.cars[carId];
        car->i = static_cast<uint32_t>(carId);
    }
    Json::Value carInfo(Json::objectValue);
    carInfo["id"] = carId;
    carInfo["upgrades"] = Json::Value(Json::arrayValue);
    for (const uint32_t stage : car->Upg)
        carInfo["upgrades"].append(stage);
    carInfo["racemode"] = car->Eq ? 1 : 0;
    document["_current_car_info"] = carInfo;
    for (const auto& [key, value] : compared)
        document[key] = static_cast<Json::Int64>(value);
    // The rating is in the document only while a change of it waits to be sent; otherwise the
    // merge would write an old value over the stored one.
    if (m_ratingChanged)
        document["_rating"] = GetLocalPlayerRating();
    else
        document.removeMember("_rating");

    // Shows the player's changes in the game straight away, without waiting for the upload.
    if (m_profileChanged)
        social->getMyProfile().mergeDocument(document);

    if (m_profileUploadCountdownMs >= 0)
    {
        // With 500 left and 1008 elapsed the countdown falls to -508 and the pass goes on. Below
        // zero it is no longer counted, so an upload held back further down is tried again at each
        // pass until one restarts it.
        m_profileUploadCountdownMs -= elapsedMs;
        if (m_profileUploadCountdownMs >= 1 && !m_profileUploadNow)
            return;
    }
    OnlineServices* game = services();
    // No upload during a race. The changed flag stays set, so it follows after the race.
    if ((game && game->GetCurrentStateName() == "GS_Race") || !m_profileChanged)
        return;

    std::string country = host::Device().locale.countryCode.empty() ? "XX" : host::Device().locale.countryCode;
    // The cast to unsigned char is needed because tolower is undefined for negative values. A
    // device without a country code gives "xx".
    for (char& c : country)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    document["country"] = country;
    document["language"] = StringManager::GetInstance().GetLanguageCode();
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["credential"] = "me";
    // The inventory is sent by a request of its own, and must be read before
    // RemoveServerManagedKeys takes it out of this same document.
    params["object"] = json::Write(document["inventory"]);
    params["selector"] = "inventory";
    params["operation"] = "set";
    sendRequest(OnlineOp::kWriteProfile, std::move(params), RouterCallback::Social, this);
    RemoveServerManagedKeys(document);
    mergeStoredProfileDocument(document);
    // A new upload starts with its full number of retries.
    m_profileFetchFailures = 0;
    // Cleared once the rating is on its way. m_profileChanged, in contrast, stays set until
    // onMyProfileReceived confirms the merge.
    m_ratingChanged = false;
    m_profileUploadNow = false;
}

// Sends the document as it stands, without a new comparison and without the inventory.
// onMyProfileFailed uses it to try again.
void COnlineManager::mergeStoredProfile()
{
    Json::Value& document = GetCurrentProfile().profile;
    RemoveServerManagedKeys(document);
    if (m_storedProfileReady)
        mergeStoredProfileDocument(document);
    m_profileUploadCountdownMs = kProfileUploadPeriodMs;
}

// Goes out through the Main callback, so the reply comes to onRequestFinished and from there to
// onMyProfileReceived or onMyProfileFailed. The countdown restarts on sending, not on success.
void COnlineManager::mergeStoredProfileDocument(const Json::Value& document)
{
    Json::Value params(Json::objectValue);
    params["accountType"] = m_credentialType;
    params["object"] = document;
    params["operation"] = "merge";
    sendRequest(OnlineOp::kMergeProfile, std::move(params), RouterCallback::Main, nullptr);
    m_profileUploadCountdownMs = kProfileUploadPeriodMs;
}

void COnlineManager::onMyProfileReceived(const Json::Value& merged)
{
    // A reply without a rating leaves the present one alone; reading it regardless would set it to
    // 0.
    if (const Json::Value& rating = json::Member(merged, "_rating"); !rating.isNull())
        setMyRating(json::AsUInt(rating));
    // The clan in the reply is taken over only when the local document names none. It is merged
    // before the clan's id is read below.
    if (CSocialManager* social = CSocialManager::FindInstance();
        social && json::Member(GetCurrentProfile().profile, "_clan_info").isNull())
    {
        Json::Value clan(Json::objectValue);
        clan["_clan_info"] = json::Member(merged, "_clan_info");
        social->getMyProfile().mergeDocument(clan);
    }
    m_dropClanInfo = true;
    removeNetworkError(ENetworkError::ProfileMerge);
    m_profileChanged = false;
    // The clan manager asks for the player's team once in its life; whichever reply names the team first asks.
    if (CSocialManager* social = CSocialManager::FindInstance())
        CClanManager::GetInstance().requestMyClan(social->getMyProfile().getClanId());
    pruneExpiredConfigs();
    // The configuration is asked for after the merge has ended, well or badly: onMyProfileFailed
    // does the same once it gives up.
    requestConfig(storedConfigEtag(), 0, false);
}

void COnlineManager::onMyProfileFailed()
{
    constexpr int32_t kMergeRetries = 3;
    ++m_profileFetchFailures;
    // Failures 1 to 3 send the merge again and the fourth gives up. syncProfile sets the count
    // back to 0 with its next upload.
    if (m_profileFetchFailures <= kMergeRetries)
    {
        mergeStoredProfile();
        return;
    }
    pruneExpiredConfigs();
    requestConfig(storedConfigEtag(), 0, false);
    addNetworkError(ENetworkError::ProfileMerge);
}
