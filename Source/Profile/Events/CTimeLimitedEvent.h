#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

/// One entry of the server's schedule of time-limited events. Times are server times.
class CTimeLimitedEvent
{
public:
    explicit CTimeLimitedEvent(const Json::Value& element);

    bool IsValid() const { return m_end > m_start; }
    bool StartsBefore(const CTimeLimitedEvent& other) const { return m_start < other.m_start; }
    int32_t GetId() const { return m_id; }
    uint32_t GetStartTime() const { return m_start; }
    uint32_t GetEndTime() const { return m_end; }
    /// The groups share the event's time evenly.
    uint32_t GetGroupStartTime(size_t group, size_t groupCount) const;
    /// For this device's texture quality.
    const std::string& GetIconAssetName() const { return m_iconAssetName; }

private:
    int32_t m_id = 0;
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    Json::Value m_promotion;
    std::string m_promotionId;
    std::string m_iconAssetName;
};
