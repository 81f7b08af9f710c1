/*
 * Turns one entry of the schedule into an event and works out when each of its groups opens. A
 * date too short to parse becomes 0, which IsValid then weighs like any other time.
 */
#include "Profile/Events/CTimeLimitedEvent.h"

#include "App/Core/SharedKeys.h"
#include "Profile/Events/DateTime.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "cvwebtools/Json.h"

namespace json = cvwebtools::json;

CTimeLimitedEvent::CTimeLimitedEvent(const Json::Value& element)
    : m_id(json::AsInt(json::Member(element, SharedKeys::TimeLimitedEvents::kId))),
      m_start(ParseDateTime(json::AsString(json::Member(element, SharedKeys::TimeLimitedEvents::kStartDate)))),
      m_end(ParseDateTime(json::AsString(json::Member(element, SharedKeys::TimeLimitedEvents::kEndDate)))),
      m_promotion(json::Member(element, SharedKeys::TimeLimitedEvents::kPromotionalString)),
      m_promotionId(json::AsString(json::Member(element, SharedKeys::TimeLimitedEvents::kPromotionalStringId))),
      m_iconAssetName(json::AsString(json::Member(json::Member(element, SharedKeys::TimeLimitedEvents::kIconAssetNames),
                                                  TimeLimitedEventManager::GetTextureQualityKey())))
{
}

// The division comes before the multiplication, so the remainder falls to the last group. From
// 1000 to 1010 with three groups, they open at 1000, 1003 and 1006. `groupCount` must not be 0.
uint32_t CTimeLimitedEvent::GetGroupStartTime(size_t group, size_t groupCount) const
{
    return m_start + static_cast<uint32_t>((m_end - m_start) / groupCount * group);
}
