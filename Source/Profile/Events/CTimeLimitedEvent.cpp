#include "Profile/Events/CTimeLimitedEvent.h"

#include "Profile/Events/DateTime.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "cvwebtools/Json.h"

namespace json = cvwebtools::json;

CTimeLimitedEvent::CTimeLimitedEvent(const Json::Value& element)
    : m_id(json::AsInt(json::Member(element, "id"))),
      m_start(ParseDateTime(json::AsString(json::Member(element, "start_date")))),
      m_end(ParseDateTime(json::AsString(json::Member(element, "end_date")))),
      m_promotion(json::Member(element, "promotional_string")),
      m_promotionId(json::AsString(json::Member(element, "promotional_string_id"))),
      m_iconAssetName(json::AsString(json::Member(json::Member(element, "icon_asset_names"), TimeLimitedEventManager::GetTextureQualityKey())))
{
}

uint32_t CTimeLimitedEvent::GetGroupStartTime(size_t group, size_t groupCount) const
{
    return m_start + static_cast<uint32_t>((m_end - m_start) / groupCount * group);
}
