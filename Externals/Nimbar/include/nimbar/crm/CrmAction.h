#pragma once

#include "nimbar/core/NimbarSimpleEventDispatcher.h"

#include <json/value.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace nimbar
{

/// The kinds of action, whose code is also the event id under which an action dispatches its payload.
enum CrmActionType : int32_t
{
    kCrmNone = 0,  ///< a type text not in the table: counts impressions, dispatches nothing
    kCrmPopup = 6,
    kCrmAdNonGamePopups = 7,
    kCrmAd3rdParty = 8,
    kCrmGiveObject = 9,
    kCrmLaunchUrl = 10,
    kCrmLaunchStore = 11,
    kCrmLogEvent = 12,
};

/// One entry of the configuration's "pointcut_actions": at named moments of play (pointcuts) whose data match its
/// conditions, within its frequency and impression limits, it becomes pending, and the next `Execute` hands its
/// payload to its listeners. Runs on the thread that drives the CRM manager; not locked.
class CrmAction : public NimbarSimpleEventDispatcher<Json::Value>
{
public:
    struct CrmImpressionLimit
    {
        int32_t max = 0;       ///< impressions
        int32_t interval = 0;  ///< s
    };

    enum Result : int32_t
    {
        kOk = 0,
        kRecordNotOurs = 2,
        kRejected = 3,
        kNotTriggered = 4,
    };

    /// Event id of the tracking records.
    static constexpr int kTrackingEventId = 12;
    static constexpr int kRewardTrackingType = 51855;

    CrmAction();
    virtual ~CrmAction() = default;

    /// 0 when the entry is accepted, 3 when it is not.
    int32_t Parse(const Json::Value& entry);
    /// 0 when the action is now pending, 4 when the event does not trigger it.
    int32_t Trigger(const std::string& pointcut, const Json::Value& eventData);
    /// Executes the action if it is pending; counts one impression. Always 0.
    int32_t Execute();

    int32_t GetType() const { return m_typeCode; }
    const std::string& GetId() const { return m_id; }
    const Json::Value& GetData() const { return m_data; }
    bool IsPending() const { return m_pending; }
    const std::deque<int64_t>& GetImpressions() const { return m_impressions; }

    /// {"id", "impressions": [s, oldest first]}, or null without impressions.
    Json::Value SaveImpressions() const;
    /// 0 when taken, 2 when the record is not an object or is another action's.
    int32_t LoadImpressions(const Json::Value& record);

    /// The draw that a trigger compares with the frequency: 0.00 to 0.99. Tests replace it.
    using Draw = double (*)();
    static void SetDraw(Draw draw);

private:
    bool MatchesPointcut(const std::string& pointcut, const Json::Value& eventData) const;
    bool LimitsAllow();

    int32_t m_typeCode = kCrmNone;
    std::string m_type;
    std::string m_id;
    double m_frequency = 0.0;  ///< probability of a matching event triggering it; 0 never does
    Json::Value m_data;        ///< the payload
    Json::Value m_pointcuts;
    std::vector<CrmImpressionLimit> m_limits;
    std::deque<int64_t> m_impressions;  ///< s since 1970, oldest first
    bool m_pending = false;
};

/// Condition texts "key op value" against event data; exposed for tests.
bool CrmConditionHolds(const std::string& condition, const Json::Value& eventData);

}  // namespace nimbar
