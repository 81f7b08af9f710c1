#pragma once

#include <json/value.h>

#include <cstdint>
#include <string_view>
#include <vector>

/// The kinds of ad placement.
enum eAdPointCutKind : int32_t
{
    AD_POINT_CUT_INTERSTITIAL = 1,
    AD_POINT_CUT_BANNER = 2,
};

/// How often a placement may show: a number of shows within a window of server time.
enum eAdLimitType : int32_t
{
    AD_LIMIT_NONE = 0,     ///< a window of 0 s: only shows of the current second count
    AD_LIMIT_SESSION = 1,  ///< every show of this run counts
    AD_LIMIT_HOUR = 2,
    AD_LIMIT_DAY = 3,
    AD_LIMIT_WEEK = 4,
};

/// The screen of a placement name of "interstitial_config"; 0 for a name outside the table.
int32_t AdPlacementMenuFromName(std::string_view name);
/// The placement name of a screen; "" for a screen without one.
std::string_view AdPlacementNameFromMenu(int32_t menu);

/// One ad placement: a screen, the kind of ad shown there and the rules that say whether it may show now. Banners are
/// built in and always pass; interstitials come from the online configuration, with rules for paying and non-paying
/// players, and remember the server times at which they were allowed to show.
class CAdPointCut
{
public:
    struct Settings
    {
        bool isActive = true;
        int32_t minLevel = -1;  ///< -1: no bound
        int32_t maxLevel = -1;  ///< -1: no bound
        eAdLimitType limitType = AD_LIMIT_NONE;
        int32_t limitFrequency = 0;  ///< shows allowed within the window
    };

    CAdPointCut(eAdPointCutKind kind, int32_t menu);
    CAdPointCut(eAdPointCutKind kind, std::string_view name);

    /// One member of "interstitial_config". A missing or mistyped member reads as false, 0 or none.
    void read(const Json::Value& placement);
    /// A "limits" object: its "limit_type" and "limit_frequency".
    static void readLimits(const Json::Value& limits, eAdLimitType& limitType, int32_t& limitFrequency);

    int32_t getMenu() const { return m_menu; }
    eAdPointCutKind getKind() const { return m_kind; }
    bool isActive() const { return m_isActive; }
    const Settings& getSettings(bool paying) const { return paying ? m_paying : m_nonPaying; }
    const std::vector<uint32_t>& getShowTimes() const { return m_showTimes; }

    /// 1 when the ad may show now; an interstitial that may show records now as a show time. 0 otherwise.
    int canShow(uint32_t now, int32_t level, int paying, int tutorialDone);
    /// The rules without the kind and the frequency limit: 1 when the player may see this placement at all.
    int isEligible(int32_t level, int paying, int tutorialDone) const;

    /// Appends the stored show times of an array (each read as an unsigned number); anything else but null is
    /// ignored.
    void loadTimes(const Json::Value& times);
    /// The show times still inside the window of the settings chosen by paying, as an array; null when none is.
    Json::Value saveTimes(uint32_t now, int paying) const;

    /// Set once the stored times have been loaded into this placement, so that a later configuration that keeps it
    /// does not load them a second time.
    bool hasLoadedTimes() const { return m_timesLoaded; }
    void setLoadedTimes() { m_timesLoaded = true; }

private:
    static void readSettings(const Json::Value& settings, Settings& out);

    int32_t m_menu = 0;
    eAdPointCutKind m_kind = AD_POINT_CUT_INTERSTITIAL;
    bool m_isActive = false;
    Settings m_nonPaying;
    Settings m_paying;
    std::vector<uint32_t> m_showTimes;  ///< server seconds, oldest first
    bool m_timesLoaded = false;
};
