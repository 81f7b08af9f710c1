/*
 * Keeps one player's JSON document and turns its members into plain values. The writers replace,
 * merge or add to `m_document` and mark the profile as loaded; the getters look a member up
 * through member() and pass it to one of the Read helpers, which test the type first, so a missing
 * or mistyped member becomes a default instead of a JsonCpp exception. Level, rating and rating
 * group tell a null document, which gives a new player's values, from a document that merely lacks
 * the member, which gives 0. isComplete() and isMissingBasics() are stricter than the getters and
 * look at the stored types themselves.
 */
#include "Online/CPlayerProfileOnline.h"

#include "cvwebtools/Json.h"

#include <cmath>
#include <string>

namespace
{

namespace json = cvwebtools::json;

/// Integers keep their low 32 bits, reals are truncated, booleans are 0 or 1, everything else 0.
int64_t ReadNumber(const Json::Value& value)
{
    switch (value.type())
    {
    case Json::intValue: return value.asInt64();
    case Json::uintValue: return static_cast<int64_t>(value.asUInt64());
    case Json::realValue: {
        // Converting a real that does not fit is undefined in C++, so NaN, infinities and anything
        // from 9.0e18 up, just under the limit of int64_t, become 0. Within range the fraction is
        // cut: -2.7 gives -2.
        const double real = value.asDouble();
        return std::isfinite(real) && std::fabs(real) < 9.0e18 ? static_cast<int64_t>(real) : 0;
    }
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    default: return 0;
    }
}

uint32_t ReadUnsigned(const Json::Value& value)
{
    // Keeps the low 32 bits without clamping: -1 becomes 4294967295, and 4294967301 becomes 5.
    return static_cast<uint32_t>(ReadNumber(value));
}

int32_t ReadSigned(const Json::Value& value)
{
    // Goes through the unsigned type so that a value stored as unsigned gets its sign back:
    // 4294967295 reads as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(ReadNumber(value)));
}

bool ReadBool(const Json::Value& value)
{
    switch (value.type())
    {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    // The second test is for reals that ReadNumber() turns into 0: 0.5 is truncated to 0 there but
    // still counts as true.
    case Json::booleanValue: return ReadNumber(value) != 0 || (value.isDouble() && value.asDouble() != 0.0);
    // Any text that is not empty is true, even "false" or "0".
    case Json::stringValue: return !value.asString().empty();
    case Json::arrayValue:
    case Json::objectValue: return !value.empty();
    default: return false;
    }
}

// A number gives empty text, not its digits, so an id stored as a number reads as none.
std::string ReadText(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isBool())
        return value.asBool() ? "true" : "false";
    return {};
}

/// An integer, an unsigned number or a boolean: a whole number as the service writes one.
bool IsWholeNumber(const Json::Value& value)
{
    // JsonCpp's integer tests look at the value, not the storage type, so a real of 5.0 passes and
    // 5.5 does not.
    return value.isInt() || value.isUInt() || value.isInt64() || value.isUInt64() || value.isBool();
}

// An empty object counts as missing here, so isComplete() refuses a medal or lap table without any
// track.
bool HasMembers(const Json::Value& value)
{
    return value.isObject() && !value.empty();
}

}  // namespace

void CPlayerProfileOnline::setDocument(const Json::Value& value)
{
    m_document = value;
    // Set even when the value is null, so a loaded profile can still be without a document.
    m_loaded = true;
}

void CPlayerProfileOnline::mergeDocument(const Json::Value& object)
{
    const std::vector<std::string> names = json::MemberNames(object);
    if (names.empty())
        return;
    if (!m_document.isObject())
        m_document = Json::Value(Json::objectValue);
    // The merge is one level deep: an incoming "inventory" with only "cash" replaces the whole
    // inventory, and its "coins" are gone.
    for (const std::string& name : names)
        m_document[name] = object[name];
    m_loaded = true;
}

// The document is keyed by member name first, then by track. With {"_gold_medals": 1} and track 7,
// a stored count of 2 under "_gold_medals", "7" becomes 3; a track without an entry starts from 0.
void CPlayerProfileOnline::addTrackValues(const Json::Value& object, int32_t track)
{
    if (track < 1)
        return;
    const std::vector<std::string> names = json::MemberNames(object);
    if (names.empty())
        return;
    if (!m_document.isObject())
        m_document = Json::Value(Json::objectValue);
    const std::string key = std::to_string(track);
    for (const std::string& name : names)
    {
        Json::Value& byTrack = m_document[name];
        // A member that is not an object cannot hold tracks, so it is replaced and its old value
        // is lost.
        if (!byTrack.isObject())
            byTrack = Json::Value(Json::objectValue);
        byTrack[key] = ReadSigned(json::Member(byTrack, key)) + ReadSigned(object[name]);
    }
    m_loaded = true;
}

void CPlayerProfileOnline::clearDocument()
{
    m_document = Json::Value();
}

const Json::Value& CPlayerProfileOnline::member(const char* name) const
{
    // The reference can point into `m_document`, so it must not be kept across a change of the
    // document.
    return json::Member(m_document, name);
}

std::string CPlayerProfileOnline::getDisplayName() const
{
    return ReadText(member("_display_name"));
}

std::string CPlayerProfileOnline::getCredential() const
{
    return ReadText(member("credential"));
}

std::string CPlayerProfileOnline::getLanguage() const
{
    return ReadText(member("language"));
}

uint32_t CPlayerProfileOnline::getLevel() const
{
    // Without a document the level is 1; with a document that has no "level" it is 0. The rating
    // and the rating group make the same distinction.
    return m_document.isNull() ? 1 : ReadUnsigned(member("level"));
}

uint32_t CPlayerProfileOnline::getXp() const
{
    return ReadUnsigned(member("xp"));
}

uint32_t CPlayerProfileOnline::getRating() const
{
    return m_document.isNull() ? kDefaultRating : ReadUnsigned(member("_rating"));
}

uint32_t CPlayerProfileOnline::getRatingGroup() const
{
    return m_document.isNull() ? kDefaultRatingGroup : ReadUnsigned(member("_rating_group"));
}

uint32_t CPlayerProfileOnline::getStars() const
{
    return ReadUnsigned(member("_stars"));
}

uint32_t CPlayerProfileOnline::getCash() const
{
    // A missing inventory is passed on as null to the inner lookup and ends as 0.
    return ReadUnsigned(json::Member(member("inventory"), "cash"));
}

uint32_t CPlayerProfileOnline::getCoins() const
{
    return ReadUnsigned(json::Member(member("inventory"), "coins"));
}

bool CPlayerProfileOnline::hasSpentMoney() const
{
    return ReadUnsigned(member("total_spent")) != 0;
}

int32_t CPlayerProfileOnline::getCurrentCarId() const
{
    return ReadSigned(json::Member(member("_current_car_info"), "id"));
}

bool CPlayerProfileOnline::isCurrentCarRacemod() const
{
    return ReadSigned(json::Member(member("_current_car_info"), "racemode")) != 0;
}

int32_t CPlayerProfileOnline::getCurrentCarUpgrade(int32_t index) const
{
    // Refused before the cast, since -1 as size_t would be a huge index.
    if (index < 0)
        return 0;
    return ReadSigned(json::Element(json::Member(member("_current_car_info"), "upgrades"), static_cast<size_t>(index)));
}

// Adds up the tracks at each call instead of reading a stored total: {"1": 2, "4": 3} gives 5 for
// track -1, 3 for track 4 and 0 for track 2.
uint32_t CPlayerProfileOnline::readTrackMedals(const char* name, int32_t track) const
{
    const Json::Value& byTrack = member(name);
    if (track != -1)
        return ReadUnsigned(json::Member(byTrack, std::to_string(track)));
    uint32_t sum = 0;
    for (const std::string& key : json::MemberNames(byTrack))
        sum += ReadUnsigned(json::Member(byTrack, key));
    return sum;
}

uint32_t CPlayerProfileOnline::getGoldMedals(int32_t track) const
{
    return readTrackMedals("_gold_medals", track);
}

uint32_t CPlayerProfileOnline::getSilverMedals(int32_t track) const
{
    return readTrackMedals("_silver_medals", track);
}

uint32_t CPlayerProfileOnline::getBronzeMedals(int32_t track) const
{
    return readTrackMedals("_bronze_medals", track);
}

uint32_t CPlayerProfileOnline::getBestLap(int32_t trackId) const
{
    const Json::Value& lap = json::Member(member("_best_laps"), std::to_string(trackId));
    // The type decides, not the size: a stored 0 is returned as a lap of 0 ms, while a missing or
    // textual entry gives `kNoLapTime`. A stored `kNoLapTime` also reads as no lap in
    // hasBestLap().
    return IsWholeNumber(lap) ? ReadUnsigned(lap) : kNoLapTime;
}

const Json::Value& CPlayerProfileOnline::getLinkedCredentialList() const
{
    return member("_linked_credential_list");
}

std::string CPlayerProfileOnline::getClanId() const
{
    return ReadText(json::Member(member("_clan_info"), "_clan_id"));
}

namespace
{

int32_t SignedOr(const Json::Value& value, int32_t fallback)
{
    // The fallback stands in for null only. A member of the wrong type, such as a text, gives 0
    // and not -1.
    return value.isNull() ? fallback : ReadSigned(value);
}

}  // namespace

int32_t CPlayerProfileOnline::getFavoriteCarId() const
{
    return SignedOr(member("_favorite_car_id"), -1);
}

int32_t CPlayerProfileOnline::getFavoriteTrackId() const
{
    return SignedOr(member("_favorite_track_id"), -1);
}

int32_t CPlayerProfileOnline::getFavoriteRaceType() const
{
    return SignedOr(member("_favorite_race_type"), -1);
}

int32_t CPlayerProfileOnline::getTimeRaced() const
{
    return ReadSigned(member("_sp_time_raced"));
}

int32_t CPlayerProfileOnline::getDistanceRaced() const
{
    return ReadSigned(member("_sp_distance_raced"));
}

int32_t CPlayerProfileOnline::getCoinsEarned() const
{
    return ReadSigned(member("_sp_coins_earned"));
}

int32_t CPlayerProfileOnline::getCashEarned() const
{
    return ReadSigned(member("_sp_cash_earned"));
}

int32_t CPlayerProfileOnline::getTopSpeed() const
{
    return ReadSigned(member("_sp_top_speed"));
}

int32_t CPlayerProfileOnline::getAverageSpeed() const
{
    return ReadSigned(member("_sp_average_speed"));
}

int32_t CPlayerProfileOnline::getCompletedEventsCount() const
{
    return ReadSigned(member("_completed_events_count"));
}

int32_t CPlayerProfileOnline::getOwnedCarsCount() const
{
    return ReadSigned(member("_owned_cars_count"));
}

int32_t CPlayerProfileOnline::getRacesCompletedTotal() const
{
    return ReadSigned(member("_races_completed_total"));
}

int32_t CPlayerProfileOnline::getSpGoldMedals() const
{
    return ReadSigned(member("_sp_gold_medals"));
}

int32_t CPlayerProfileOnline::getSpSilverMedals() const
{
    return ReadSigned(member("_sp_silver_medals"));
}

int32_t CPlayerProfileOnline::getSpBronzeMedals() const
{
    return ReadSigned(member("_sp_bronze_medals"));
}

bool CPlayerProfileOnline::isBannedFromSocial() const
{
    return ReadSigned(member("banned_from_social")) != 0;
}

bool CPlayerProfileOnline::isBannedFromGame() const
{
    return ReadSigned(member("banned_from_game")) != 0;
}

bool CPlayerProfileOnline::getSingleAchievement(int32_t achievementId) const
{
    return ReadBool(json::Member(member("_achievements_single"), std::to_string(achievementId)));
}

bool CPlayerProfileOnline::getMultipleAchievement(int32_t track, int32_t level) const
{
    const Json::Value& byTrack = json::Member(member("_achievements_multiple"), std::to_string(track));
    // Two lookups, both with the decimal text of the id as key: the track first, then the level in
    // it.
    return ReadBool(json::Member(byTrack, std::to_string(level)));
}

bool CPlayerProfileOnline::isComplete() const
{
    if (!member("_display_name").isString())
        return false;
    // These must be whole numbers, although the getters would read 0 from a wrong type: a default
    // from a getter does not prove that the member is stored.
    for (const char* name : {"level", "xp", "_stars", "_rating", "_rating_group", "_rating_monthly",
                             "_rating_month_stamp", "_gold_monthly", "_silver_monthly", "_bronze_monthly"})
        if (!IsWholeNumber(member(name)))
            return false;
    for (const char* name : {"_gold_medals", "_silver_medals", "_bronze_medals", "_best_laps"})
        if (!HasMembers(member(name)))
            return false;
    return !member("_clan_info").isNull();
}

bool CPlayerProfileOnline::isMissingBasics() const
{
    return !(member("_display_name").isString() && IsWholeNumber(member("level")) && IsWholeNumber(member("xp")));
}

bool CPlayerProfileOnline::lessByRating(const CPlayerProfileOnline& a, const CPlayerProfileOnline& b)
{
    // The comparison is turned round so that a sort puts the highest first: 1500 comes before
    // 1300. It must stay strict, since std::sort requires that equal ratings compare false both
    // ways.
    return a.getRating() > b.getRating();
}
