#include "trevik/TrackingPackage.h"

#include "trevik/DeviceInfo.h"
#include "trevik/TrackingConstants.h"
#include "trevik/TrackingEvent.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrevikWriter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace trevik
{

TrackingPackage::TrackingPackage(uint32_t xjw, const std::string& udid, const std::string& idfv, const std::string& mac,
                                 const std::string& anonId, const std::string& protocolVersion, int32_t packageNumber)
    : m_json(Json::objectValue), m_packageNumber(packageNumber)
{
    const int32_t serverTime = DeviceInfo::GetServerTime();
    m_json["anon_id"] = anonId;
    m_json["events"] = Json::Value(Json::arrayValue);
    if (!idfv.empty())
        m_json["idfv"] = idfv;
    if (!mac.empty())
        m_json["mac"] = mac;
    m_json["proto_ver"] = protocolVersion;
    m_json["ts"] =
        static_cast<Json::UInt>(serverTime != 0 ? static_cast<uint32_t>(serverTime) : DeviceInfo::GetTimeSeconds());
    m_json["udid"] = udid;
    m_json["xjwid"] = xjw;
    SetMarker(0);
}

void TrackingPackage::SetMarker(int32_t endOffset)
{
    // An error event has no place in the file (offset 0); the marker keeps the furthest offset reached, so that a
    // package ending with error events does not tell the server to start the file again.
    m_endOffset = std::max(m_endOffset, endOffset);
    char marker[48];
    std::snprintf(marker, sizeof marker, "%" PRIu32 " | %" PRId32, static_cast<uint32_t>(m_endOffset), m_packageNumber);
    m_json["pkg_id"] = marker;
}

void TrackingPackage::PassOver(int32_t endOffset)
{
    SetMarker(endOffset);
}

bool TrackingPackage::AddEvent(TrackingEventBase* event)
{
    if (!event)
    {
        if (TrackingManager* manager = TrackingManager::FindInstance())
            manager->ReportError(ErrorCode::PackageNoEvent, 1, "%s", "");
        return false;
    }
    const Json::Value* data = event->GetData();
    const int32_t endOffset = event->GetEndOffset();
    if (!data || !data->isObject() || !data->isMember("type"))
    {
        SetMarker(endOffset);
        return true;
    }
    const size_t length = JsonToText(*data).size() + JsonToText(m_json).size();
    if (length > kMaxTextLength || m_eventCount >= kMaxEvents)
        return false;
    m_json["events"].append(*data);
    ++m_eventCount;
    SetMarker(endOffset);
    return true;
}

}  // namespace trevik
