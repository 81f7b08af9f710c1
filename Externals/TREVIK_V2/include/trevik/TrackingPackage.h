#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

namespace trevik
{

class TrackingEventBase;

/// One upload: the identifiers once, up to 99 events, and "pkg_id", which tells the server how far into the
/// read-events file the package reaches ("<end offset> | <package number>").
class TrackingPackage
{
public:
    static constexpr int32_t kMaxEvents = 99;
    static constexpr size_t kMaxTextLength = 4999;  ///< event text plus package text, line feeds included

    /// The package number is the read file's modification time. "idfv" and "mac" are left out when empty.
    TrackingPackage(uint32_t xjw, const std::string& udid, const std::string& idfv, const std::string& mac,
                    const std::string& anonId, const std::string& protocolVersion, int32_t packageNumber);

    /// True when the event was taken, or passed over because it has no "type"; false when the package is full or
    /// there is no event. The end offset in "pkg_id" never moves back.
    bool AddEvent(TrackingEventBase* event);
    /// Records that the read file was consumed up to `endOffset` by something that was not sent.
    void PassOver(int32_t endOffset);
    int32_t GetEventCount() const { return m_eventCount; }
    Json::Value GetJson() const { return m_json; }
    /// The highest end offset that the package has reached.
    int32_t GetEndOffset() const { return m_endOffset; }

private:
    void SetMarker(int32_t endOffset);

    Json::Value m_json;
    int32_t m_eventCount = 0;
    int32_t m_packageNumber = 0;
    int32_t m_endOffset = 0;
};

}  // namespace trevik
