/*
 * Converts challenges and race reports to and from JSON, for the save file and the web service. A
 * challenge is read leniently because its numbers may arrive as text, while a report is read
 * mostly with plain conversions. A report nests its challenger and opponents, each of which writes
 * and reads its own object. Credentials and the access token are escaped on writing and unescaped
 * on reading, so a round trip gives them back.
 */
#include "Online/CChallenge.h"

#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include <boost/make_shared.hpp>

#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

/// A number that the services may send as text: text as `atoi` reads it, anything else as jsoncpp converts it.
int32_t LenientInt(const Json::Value& value)
{
    if (value.isString())
        return std::atoi(value.asCString());
    return json::AsInt(value);
}

/// The status number: only a whole number or a text counts; a real, boolean or anything else is 0.
int32_t StatusNumber(const Json::Value& value)
{
    // A missing member is null and so gives 0; a real 1.0 also gives 0, because only the integer
    // types and text pass.
    if (value.isString())
        return std::atoi(value.asCString());
    const bool whole = value.type() == Json::intValue || value.type() == Json::uintValue;
    return whole ? json::AsInt(value) : 0;
}

bool LenientBool(const Json::Value& value)
{
    // Text goes through its number: "1" is true, "0" is false, and "true" is false as well because
    // it has no leading digits.
    if (value.isString())
        return std::atoi(value.asCString()) != 0;
    return json::AsBool(value);
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    cvwebtools::UrlEncode(text, escaped);
    return escaped;
}

std::string Unescaped(const std::string& text)
{
    std::string plain;
    // Text that cannot be decoded is kept as it came, so a malformed escape does not empty the
    // credential or token.
    if (!cvwebtools::UrlDecode(text, plain))
        return text;
    return plain;
}

std::string Text(const Json::Value& object, const char* key)
{
    return json::AsString(json::Member(object, key));
}

}  // namespace

// CChallenge

void CChallenge::toJson(Json::Value& object) const
{
    json::MakeMember(object, "id") = id;
    json::MakeMember(object, "challenge_status") = challenge_status;
    json::MakeMember(object, "from") = from;
    json::MakeMember(object, "player_display_name") = player_display_name;
    json::MakeMember(object, "timestamp") = timestamp;
    json::MakeMember(object, "rating") = rating;
    json::MakeMember(object, "track_id") = track_id;
    json::MakeMember(object, "isPro") = isPro;
    json::MakeMember(object, "car_id") = car_id;
    json::MakeMember(object, "viewed") = viewed;
}

void CChallenge::fromJson(const Json::Value& object)
{
    *this = CChallenge();
    id = Text(object, "id");
    // The id is the test for a usable record: without one the defaults set above stay, such as
    // track_id -1, and CChallengeManager::load drops the entry.
    if (id.empty())
        return;
    challenge_status = StatusNumber(json::Member(object, "challenge_status"));
    from = Text(object, "from");
    player_display_name = Text(object, "player_display_name");
    timestamp = Text(object, "timestamp");
    rating = LenientInt(json::Member(object, "rating"));
    track_id = LenientInt(json::Member(object, "track_id"));
    car_id = LenientInt(json::Member(object, "car_id"));
    isPro = LenientBool(json::Member(object, "isPro"));
    viewed = json::AsBool(json::Member(object, "viewed"));
}

// The sender and timestamp have to survive, because startChallengeRace still needs them to reserve
// the revenge and to fill the report.
void CChallenge::reset()
{
    id.clear();
    challenge_status = 0;
    rating = 0;
}

void CChallenge::markSeen()
{
    // Only status 1 moves on; 0, 2 and 3 are left alone, so repeated calls change nothing more.
    if (challenge_status == 1)
        challenge_status = 2;
}

// A strict comparison, as the standard sorts require: equal statuses are not less either way. Both
// pointers must be set.
bool CChallenge::lessByStatus(const boost::shared_ptr<CChallenge>& a, const boost::shared_ptr<CChallenge>& b)
{
    return a->challenge_status < b->challenge_status;
}

// CChallengerResult

CChallengerResult::CChallengerResult() : checkpoints(boost::make_shared<TrackCheckpointsData>()) {}

void CChallengerResult::reset()
{
    display_name.clear();
    credential.clear();
    _rating = 0;
    finish_time = -1;
    // A new object instead of emptying the old one, since copies of a report share the run through
    // this pointer and would lose it too. car_id is not touched here; startChallengeRace sets it
    // after the reset.
    checkpoints = boost::make_shared<TrackCheckpointsData>();
}

void CChallengerResult::toJson(Json::Value& object) const
{
    json::MakeMember(object, "display_name") = display_name;
    json::MakeMember(object, "credential") = Escaped(credential);
    json::MakeMember(object, "_rating") = _rating;
    json::MakeMember(object, "finish_time") = finish_time;
    json::MakeMember(object, "car_id") = car_id;
    json::MakeMember(object, "checkpoints_data") = checkpoints ? checkpoints->ToString() : std::string();
}

void CChallengerResult::fromJson(const Json::Value& object)
{
    display_name = Text(object, "display_name");
    credential = Unescaped(Text(object, "credential"));
    _rating = json::AsInt(json::Member(object, "_rating"));
    // A missing time has to read as -1, not finished; 0 would pass for a finish in 0 ms.
    finish_time = json::AsInt(json::Member(object, "finish_time"), -1);
    car_id = json::AsInt(json::Member(object, "car_id"));
    checkpoints = boost::make_shared<TrackCheckpointsData>();
    // The new run above stays in place when the text is empty, so the pointer is set either way.
    if (const std::string run = Text(object, "checkpoints_data"); !run.empty())
        checkpoints->LoadFromString(run);
}

// CChallengeRaceResults

void CChallengeRaceResults::reset()
{
    client_id.clear();
    access_token.clear();
    revenge_opponent.clear();
    revenge_timestamp.clear();
    challenger.reset();
    // Drops only this report's references; the manager's own list shares the same opponent objects
    // and keeps them alive.
    opponents.clear();
    isPro = false;
}

void CChallengeRaceResults::toJson(Json::Value& object) const
{
    json::MakeMember(object, "client_id") = client_id;
    json::MakeMember(object, "access_token") = Escaped(access_token);
    json::MakeMember(object, "revenge_opponent") = revenge_opponent;
    json::MakeMember(object, "revenge_timestamp") = revenge_timestamp;
    challenger.toJson(json::MakeMember(object, "challenger"));
    Json::Value& list = json::MakeMember(object, "opponents");
    // Made an array before the loop, so that a report without opponents holds an empty list and
    // not null.
    list = Json::Value(Json::arrayValue);
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : opponents)
    {
        // An empty pointer still gets an entry, an empty object, so the later opponents keep their
        // positions.
        Json::Value entry(Json::objectValue);
        if (opponent)
            opponent->ToJson(entry);
        list.append(entry);
    }
    json::MakeMember(object, "isPro") = isPro;
}

void CChallengeRaceResults::fromJson(const Json::Value& object)
{
    client_id = Text(object, "client_id");
    access_token = Unescaped(Text(object, "access_token"));
    revenge_opponent = Text(object, "revenge_opponent");
    revenge_timestamp = Text(object, "revenge_timestamp");
    challenger.fromJson(json::Member(object, "challenger"));
    opponents.clear();
    for (const Json::Value& entry : json::Elements(json::Member(object, "opponents")))
    {
        auto opponent = boost::make_shared<CChallengeOpponent>();
        opponent->FromJson(entry);
        // Set apart from FromJson, so that the time written with the opponent comes back; an entry
        // without one reads as -1.
        opponent->finishTime = json::AsInt(json::Member(entry, "finish_time"), -1);
        opponents.push_back(opponent);
    }
    isPro = json::AsBool(json::Member(object, "isPro"));
}
