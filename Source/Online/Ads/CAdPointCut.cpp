/*
 * Decides whether an ad may show on a screen and keeps the show times behind that decision. Rules
 * come in through read and stored times through loadTimes; canShow then tests eligibility, drops
 * times outside the window, compares the count with the limit and records the new show. The paying
 * flag picks one of two rule sets, while both share one list of show times.
 */
#include "Online/Ads/CAdPointCut.h"

#include "cvwebtools/Json.h"

#include <algorithm>
#include <array>
#include <utility>

namespace json = cvwebtools::json;

namespace
{

// The names are also the keys under which CAdPointCutManager stores show times, so changing one
// orphans the times already saved.
constexpr std::array<std::pair<std::string_view, int32_t>, 6> kPlacementNames = {{
    {"time_limited_event_groups", 9},
    {"car_dealer", 24},
    {"race_loading", 29},
    {"level_up", 53},
    {"car_grid", 22},
    {"leaderboards", 56},
}};

// The position is the eAdLimitType value that readLimits casts it to: "day" at 3 becomes
// AD_LIMIT_DAY. Both must keep the same order.
constexpr std::array<std::string_view, 5> kLimitNames = {"none", "session", "hour", "day", "week"};

/// Seconds; a session limit has no window.
uint32_t LimitWindow(eAdLimitType type)
{
    switch (type)
    {
    case AD_LIMIT_HOUR: return 3600;
    case AD_LIMIT_DAY: return 86400;
    case AD_LIMIT_WEEK: return 604800;
    case AD_LIMIT_NONE:
    case AD_LIMIT_SESSION: break;
    }
    return 0;
}

}  // namespace

int32_t AdPlacementMenuFromName(std::string_view name)
{
    for (const auto& [placement, menu] : kPlacementNames)
        if (placement == name)
            return menu;
    return 0;
}

std::string_view AdPlacementNameFromMenu(int32_t menu)
{
    for (const auto& [placement, screen] : kPlacementNames)
        if (screen == menu)
            return placement;
    return {};
}

CAdPointCut::CAdPointCut(eAdPointCutKind kind, int32_t menu) : m_menu(menu), m_kind(kind) {}

CAdPointCut::CAdPointCut(eAdPointCutKind kind, std::string_view name)
    : m_menu(AdPlacementMenuFromName(name)), m_kind(kind)
{
}

void CAdPointCut::readLimits(const Json::Value& limits, eAdLimitType& limitType, int32_t& limitFrequency)
{
    limitFrequency = json::AsInt(json::Member(limits, "limit_frequency"));
    const std::string type = json::AsString(json::Member(limits, "limit_type"));
    limitType = AD_LIMIT_NONE;
    for (size_t i = 0; i < kLimitNames.size(); ++i)
        if (kLimitNames[i] == type)
            limitType = static_cast<eAdLimitType>(i);
}

void CAdPointCut::readSettings(const Json::Value& settings, Settings& out)
{
    // Each field is overwritten, so the default of -1 does not outlive a missing "max_level": that
    // reads as 0, and isEligible then refuses levels above 0.
    out.isActive = json::AsBool(json::Member(settings, "is_active"));
    out.minLevel = json::AsInt(json::Member(settings, "min_level"));
    out.maxLevel = json::AsInt(json::Member(settings, "max_level"));
    readLimits(json::Member(settings, "limits"), out.limitType, out.limitFrequency);
}

void CAdPointCut::read(const Json::Value& placement)
{
    m_isActive = json::AsBool(json::Member(placement, "is_active"));
    readSettings(json::Member(placement, "non_paying_player_settings"), m_nonPaying);
    readSettings(json::Member(placement, "paying_player_settings"), m_paying);
}

int CAdPointCut::isEligible(int32_t level, int paying, int tutorialDone) const
{
    if (tutorialDone != 1 || !m_isActive)
        return 0;
    const Settings& settings = getSettings(paying != 0);
    if (!settings.isActive)
        return 0;
    if (settings.minLevel != -1 && level < settings.minLevel)
        return 0;
    if (settings.maxLevel != -1 && level > settings.maxLevel)
        return 0;
    return 1;
}

int CAdPointCut::canShow(uint32_t now, int32_t level, int paying, int tutorialDone)
{
    if (m_kind == AD_POINT_CUT_BANNER)
        return 1;
    if (m_kind != AD_POINT_CUT_INTERSTITIAL || isEligible(level, paying, tutorialDone) == 0)
        return 0;
    const Settings& settings = getSettings(paying != 0);
    if (settings.limitType != AD_LIMIT_SESSION)
    {
        const auto window = static_cast<int32_t>(LimitWindow(settings.limitType));
        // The signed difference keeps a time later than now, as after a clock correction. With an
        // hour limit and now at 10000, 6400 stays (3600 is not above 3600) and 6399 goes.
        std::erase_if(m_showTimes, [&](uint32_t time) { return static_cast<int32_t>(now - time) > window; });
    }
    // A frequency of 0 always refuses; -1 converts to 4294967295, a count the list does not reach
    // in practice.
    if (m_showTimes.size() >= static_cast<uint32_t>(settings.limitFrequency))
        return 0;
    // The permission itself is recorded, so asking twice uses up two shows.
    m_showTimes.push_back(now);
    return 1;
}

void CAdPointCut::loadTimes(const Json::Value& times)
{
    if (!times.isArray())
        return;
    for (const Json::Value& time : json::Elements(times))
        m_showTimes.push_back(json::AsUInt(time));
}

Json::Value CAdPointCut::saveTimes(uint32_t now, int paying) const
{
    Json::Value result;
    // A session limit has window 0, which drops times up to now, so its count starts empty in the
    // next run.
    const uint32_t window = LimitWindow(getSettings(paying != 0).limitType);
    for (uint32_t time : m_showTimes)
        if (time + window > now)
            result.append(Json::UInt(time));
    return result;
}
