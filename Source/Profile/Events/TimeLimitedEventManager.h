#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Profile/Events/CTimeLimitedEvent.h"
#include "Profile/MenuListener.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBinaryStream;
struct CComponentTimeLimitedEvent;
struct CContainerEventGroups;

/// Competitions that the game data describes and the server schedules. Each is a row of groups of race events, which
/// open one after the other. Questions about an event that is not there answer -1, 0, null or the empty text.
class TimeLimitedEventManager : public OwnedSingleton<TimeLimitedEventManager>
{
public:
    /// Sent to the listener when an icon download has ended: 1 for success, 0 for failure.
    static constexpr int32_t kIconDownloaded = 0x70002;

    using Listener = MenuListener;

    TimeLimitedEventManager();
    ~TimeLimitedEventManager();

    void AddEventTemplate(CBinaryStream& stream);
    const CComponentTimeLimitedEvent* FindEvent(int32_t eventId) const;
    const CComponentTimeLimitedEvent* FindEventOfRaceEvent(int32_t raceEventId) const;

    /// Replaces the schedule by the online configuration's "time_limited_events_config".
    void LoadEvents(const Json::Value& config);
    /// Sorted by start.
    const std::vector<CTimeLimitedEvent>& GetEvents() const { return m_events; }
    /// Opens the running event's groups whose time has come.
    void UpdateGroups();

    int32_t GetCurrentEventIndex() const;
    bool HasCurrentEvent() const { return GetCurrentEventId() != -1; }
    int32_t GetCurrentEventId() const { return GetEventIdAt(GetCurrentEventIndex()); }
    int32_t GetCurrentEventSecondsLeft() const;
    int32_t GetCurrentEventDuration() const;
    /// The one before the running event, or the last that has ended.
    int32_t GetPreviousEventIndex() const;
    int32_t GetPreviousEventId() const { return GetEventIdAt(GetPreviousEventIndex()); }
    /// Some group of the running event has opened, and the player has completed the group before it.
    bool IsCurrentStageComplete() const;

    /// Scores: 3 for each gold medal, 2 for silver and 1 for bronze.
    int32_t GetGroupTotal(int32_t eventId, size_t group) const;
    int32_t GetEventTotal(int32_t eventId) const;
    int32_t GetEventMaxTotal(int32_t eventId) const;

    /// Empty until the icon has been downloaded.
    std::string GetEventIconPath(int32_t eventId) const;
    static const char* GetTextureQualityKey();
    void StoreEventIcon(std::span<const uint8_t> data, const std::string& assetName);

    /// The time-limited event whose race was run last.
    void SetRacingEventId(int32_t eventId) { m_racingEventId = eventId; }
    int32_t GetRacingEventId() const { return m_racingEventId; }
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    void ClearListener() { m_listener = nullptr; }

private:
    const CTimeLimitedEvent* GetCurrentEvent() const;
    int32_t GetEventIdAt(int32_t index) const;
    const std::vector<CContainerEventGroups>& GetGroups(int32_t eventId) const;
    void AdmitEvent(CTimeLimitedEvent event);
    void SortEvents();
    void ScheduleNotifications() const;
    void RequestEventIcons() const;
    static void OnAssetRequestDone(const std::string& assetName, int32_t resultCode, std::span<const uint8_t> data);
    void NotifyIconDownloaded(bool success) const;

    std::vector<CComponentTimeLimitedEvent> m_templates;  ///< Sorted by id
    std::vector<CTimeLimitedEvent> m_events;
    int32_t m_racingEventId = -1;
    Listener m_listener;
};
