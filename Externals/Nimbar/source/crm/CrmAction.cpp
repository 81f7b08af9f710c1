#include "nimbar/crm/CrmAction.h"

#include "nimbar/core/OpCodes.h"

#include "cvwebtools/Json.h"

#include <random>

namespace nimbar
{

namespace
{

namespace json = cvwebtools::json;

struct TypeRow
{
    const char* text;
    int32_t code;
};

constexpr TypeRow kTypes[] = {
    {"popup", kCrmPopup},
    {"ad_non_game_popups", kCrmAdNonGamePopups},
    {"ad_3rd_party", kCrmAd3rdParty},
    {"give_object", kCrmGiveObject},
    {"launch_url", kCrmLaunchUrl},
    {"launch_store", kCrmLaunchStore},
    {"log_event", kCrmLogEvent},
};

constexpr size_t kMaxConditionDigits = 9;

/// A private generator, so that CRM draws neither reseed nor depend on the one that other code shares.
double DefaultDraw()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<double>(std::uniform_int_distribution<int>(0, 99)(generator)) / 100.0;
}

CrmAction::Draw g_draw = &DefaultDraw;

bool IsSignedInteger(const Json::Value& value)
{
    return value.type() == Json::intValue;
}

/// The leading decimal digits of a condition value; 0 for a value longer than 9 characters or without digits.
int64_t ConditionNumber(const std::string& text)
{
    if (text.size() > kMaxConditionDigits)
        return 0;
    int64_t number = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

template <typename T>
bool Compare(const std::string& op, const T& member, const T& value, bool ordered)
{
    if (op == "==")
        return member == value;
    if (op == "!=")
        return member != value;
    if (ordered && op == ">")
        return member > value;
    if (ordered && op == "<")
        return member < value;
    return false;
}

}  // namespace

bool CrmConditionHolds(const std::string& condition, const Json::Value& eventData)
{
    const size_t keyStart = condition.find_first_not_of(' ');
    if (keyStart == std::string::npos)
        return false;
    const size_t keyEnd = condition.find(' ', keyStart);
    if (keyEnd == std::string::npos)
        return false;
    const size_t opEnd = condition.find(' ', keyEnd + 1);
    if (opEnd == std::string::npos || opEnd == keyEnd + 1)
        return false;  // no operator, or nothing after it
    const std::string key = condition.substr(keyStart, keyEnd - keyStart);
    const std::string op = condition.substr(keyEnd + 1, opEnd - keyEnd - 1);
    const std::string value = condition.substr(opEnd + 1);

    if (!eventData.isObject() || !eventData.isMember(key))
        return false;
    const Json::Value& member = eventData[key];
    if (IsSignedInteger(member))
        return Compare<int64_t>(op, member.asInt64(), ConditionNumber(value), true);
    if (member.isBool())
        return Compare<bool>(op, member.asBool(), value == "true", false);
    if (member.isString())
        return Compare<std::string>(op, member.asString(), value, false);
    return false;
}

CrmAction::CrmAction() : m_data(Json::objectValue) {}

void CrmAction::SetDraw(Draw draw)
{
    g_draw = draw ? draw : &DefaultDraw;
}

int32_t CrmAction::Parse(const Json::Value& entry)
{
    if (!entry.isObject())
        return kRejected;
    const Json::Value& id = json::Member(entry, "id");
    const Json::Value& type = json::Member(entry, "type");
    const Json::Value& frequency = json::Member(entry, "frequency");
    if (!id.isString() || !type.isString() || frequency.type() != Json::realValue)
        return kRejected;
    m_id = id.asString();
    m_type = type.asString();
    m_typeCode = kCrmNone;
    for (const TypeRow& row : kTypes)
    {
        if (m_type == row.text)
            m_typeCode = row.code;
    }
    m_data["crm_action_type"] = m_typeCode;
    m_frequency = frequency.asDouble();

    const Json::Value& limits = json::Member(entry, "limit");
    if (limits.isArray())
    {
        for (const Json::Value& limit : limits)
        {
            const Json::Value& max = json::Member(limit, "max");
            const Json::Value& interval = json::Member(limit, "interval");
            if (!IsSignedInteger(max) || !IsSignedInteger(interval))
                return kRejected;
            m_limits.push_back({max.asInt(), interval.asInt()});
        }
    }

    switch (m_typeCode)
    {
    case kCrmPopup: {
        const Json::Value& popup = json::Member(entry, "popup_id");
        if (!popup.isString())
            return kRejected;
        m_data["popup_id"] = popup;
        break;
    }
    case kCrmAdNonGamePopups:
    case kCrmAd3rdParty: {
        const Json::Value& tags = json::Member(entry, "tags");
        if (!tags.isArray())
            return kRejected;
        std::string joined = m_typeCode == kCrmAdNonGamePopups ? "tags_" : "";
        for (Json::ArrayIndex index = 0; index < tags.size(); ++index)
        {
            if (index > 0)
                joined += "-";
            joined += json::AsString(tags[index]);
        }
        m_data["tags"] = joined;
        break;
    }
    case kCrmGiveObject: {
        const Json::Value& item = json::Member(entry, "item");
        const Json::Value& quantity = json::Member(entry, "quantity");
        if (!item.isString() || !IsSignedInteger(quantity))
            return kRejected;
        m_data["item"] = item;
        m_data["quantity"] = static_cast<Json::UInt>(quantity.asInt());
        break;
    }
    case kCrmLaunchUrl: {
        const Json::Value& url = json::Member(entry, "url");
        if (!url.isString())
            return kRejected;
        m_data["url"] = url;
        break;
    }
    default: break;
    }

    const Json::Value& pointcuts = json::Member(entry, "pointcuts");
    if (pointcuts.isArray())
        m_pointcuts = pointcuts;
    return kOk;
}

bool CrmAction::MatchesPointcut(const std::string& pointcut, const Json::Value& eventData) const
{
    bool verdict = false;
    for (const Json::Value& entry : json::Elements(m_pointcuts))
    {
        const Json::Value& name = json::Member(entry, "name");
        if (!name.isString() || name.asString() != pointcut)
            continue;
        const Json::Value& conditions = json::Member(entry, "conditions");
        if (!conditions.isArray() || conditions.empty())
        {
            verdict = true;
            continue;
        }
        bool holds = true;
        for (const Json::Value& condition : conditions)
        {
            if (!condition.isString())
            {
                holds = false;
                break;
            }
            holds = CrmConditionHolds(condition.asString(), eventData) && holds;
        }
        verdict = holds;
        if (holds)
            break;
    }
    return verdict;
}

bool CrmAction::LimitsAllow()
{
    const int64_t now = GetTimeSeconds();
    const auto age = [now](int64_t time) { return static_cast<uint64_t>(now - time); };
    if (!m_limits.empty())
    {
        while (!m_impressions.empty())
        {
            const int64_t oldest = m_impressions.front();
            const bool expired = std::all_of(m_limits.begin(), m_limits.end(), [&](const CrmImpressionLimit& limit) {
                return age(oldest) >= static_cast<uint64_t>(static_cast<uint32_t>(limit.interval));
            });
            if (!expired)
                break;
            m_impressions.pop_front();
        }
    }
    // A frequency of 0 never fires: the draw must fall strictly below it.
    const double draw = g_draw();
    if (!(draw < m_frequency))
        return false;
    for (const CrmImpressionLimit& limit : m_limits)
    {
        // A limit of no impressions at all allows none.
        if (limit.max <= 0)
            return false;
        if (m_impressions.size() < static_cast<size_t>(limit.max))
            continue;
        const int64_t counted = m_impressions[m_impressions.size() - static_cast<size_t>(limit.max)];
        if (age(counted) < static_cast<uint64_t>(static_cast<uint32_t>(limit.interval)))
            return false;
    }
    return true;
}

int32_t CrmAction::Trigger(const std::string& pointcut, const Json::Value& eventData)
{
    if (!MatchesPointcut(pointcut, eventData) || !LimitsAllow())
        return kNotTriggered;
    m_pending = true;
    m_data["pointcut_id"] = pointcut;
    return kOk;
}

int32_t CrmAction::Execute()
{
    if (!m_pending)
        return kOk;
    m_pending = false;
    m_impressions.push_back(GetTimeSeconds());
    if (m_typeCode >= kCrmPopup && m_typeCode <= kCrmLogEvent)
    {
        Dispatch(m_typeCode, true, m_data);
        if (m_typeCode == kCrmGiveObject)
        {
            Json::Value reward(Json::objectValue);
            reward["type"] = kRewardTrackingType;
            Json::Value& data = reward["data"];
            data["pointcut_id"] = m_data["pointcut_id"];
            data["reward_name"] = m_data["item"];
            data["reward_amount"] = m_data["quantity"];
            Dispatch(kTrackingEventId, true, reward);
        }
    }
    m_data["pointcut_id"] = "";
    return kOk;
}

Json::Value CrmAction::SaveImpressions() const
{
    if (m_impressions.empty())
        return Json::Value();
    Json::Value record(Json::objectValue);
    record["id"] = m_id;
    Json::Value& times = record["impressions"];
    times = Json::Value(Json::arrayValue);
    for (const int64_t time : m_impressions)
        times.append(static_cast<Json::Int64>(time));
    return record;
}

int32_t CrmAction::LoadImpressions(const Json::Value& record)
{
    if (!record.isObject())
        return kRecordNotOurs;
    const Json::Value& id = json::Member(record, "id");
    if (id.isString() && !m_id.empty() && id.asString() != m_id)
        return kRecordNotOurs;
    m_impressions.clear();
    for (const Json::Value& time : json::Elements(json::Member(record, "impressions")))
    {
        if (time.isIntegral())
            m_impressions.push_back(json::AsInt64(time));
    }
    return kOk;
}

}  // namespace nimbar
