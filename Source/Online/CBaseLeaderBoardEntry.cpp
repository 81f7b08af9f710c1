/*
 * Turns one element of a leaderboard reply into a typed row, and writes the short snapshot form
 * back. The derived readers do not call the base one: each fills the inherited credential and rank
 * itself, along with its own fields. The helpers part plain JSON numbers from numbers kept as
 * text, and the two team rows share readTeam for what does not depend on the board.
 */
#include "Online/CBaseLeaderBoardEntry.h"

#include "cvwebtools/Json.h"

#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

std::string Text(const Json::Value& element, const char* key)
{
    return json::AsString(json::Member(element, key));
}

int32_t Number(const Json::Value& element, const char* key)
{
    return json::AsInt(json::Member(element, key));
}

/// A field that the service stores as text.
int32_t StoredNumber(const Json::Value& element, const char* key)
{
    // Text "12" gives 12; the empty text of a missing member has no digits, so it gives 0.
    return std::atoi(Text(element, key).c_str());
}

}  // namespace

void CBaseLeaderBoardEntry::readFromJson(const Json::Value& element)
{
    m_credential = Text(element, "credential");
    m_rank = Number(element, "rank");
}

// Not virtual: a derived row also writes just these two keys, which the base reader can read back.
void CBaseLeaderBoardEntry::writeToJson(Json::Value& object) const
{
    json::MakeMember(object, "credential") = m_credential;
    json::MakeMember(object, "rank") = m_rank;
}

void CGlobalDominationLeaderBoardEntry::readFromJson(const Json::Value& element)
{
    m_credential = Text(element, "credential");
    m_displayName = Text(element, "display_name");
    m_index = Number(element, "index");
    m_rank = Number(element, "rank");
    m_score = Number(element, "score");
    m_gold = StoredNumber(element, "_gold");
    m_silver = StoredNumber(element, "_silver");
    m_bronze = StoredNumber(element, "_bronze");
}

void CMonthlyBlazerLeaderBoardEntry::readFromJson(const Json::Value& element)
{
    m_credential = Text(element, "credential");
    m_displayName = Text(element, "display_name");
    m_index = Number(element, "index");
    m_rank = Number(element, "rank");
    m_score = Number(element, "score");
    m_carId = StoredNumber(element, "_car_id");
}

void CWeeklyTeamBattleFields::readTeam(const Json::Value& element)
{
    m_clanId = Text(element, "_clan_id");
    m_memberCount = StoredNumber(element, "_member_count");
    m_logo = StoredNumber(element, "_logo");
    m_color1 = StoredNumber(element, "_color1");
    m_color2 = StoredNumber(element, "_color2");
}

void CWeeklyTeamBattleTotalLeaderBoardEntry::readFromJson(const Json::Value& element)
{
    // The team's id stands in as the credential, so getCredential() and getClanId() agree on this
    // board.
    m_credential = Text(element, "_clan_id");
    m_displayName = Text(element, "display_name");
    m_index = Number(element, "index");
    m_rank = Number(element, "rank");
    m_totalRating = Number(element, "score");
    m_averageRating = StoredNumber(element, "_avg_rating");
    readTeam(element);
}

void CWeeklyTeamBattleAvarageLeaderBoardEntry::readFromJson(const Json::Value& element)
{
    m_credential = Text(element, "credential");
    m_displayName = Text(element, "display_name");
    m_index = Number(element, "index");
    m_rank = Number(element, "rank");
    // The reverse of the total board: a "score" of 50 with a "_total_rating" of "400" gives
    // average 50 and total 400.
    m_averageRating = Number(element, "score");
    m_totalRating = StoredNumber(element, "_total_rating");
    readTeam(element);
}
