/*
 * Stands in for both ends of a CTrackingManager: FakeTrackingServices supplies the facts it asks
 * for, and RecordingTracking catches the events it converts. A test changes the public fields,
 * calls the manager and then calls Flush, which runs update and returns what reached the sink as
 * SentEvent records. The services are registered through a static setter shared by all managers,
 * so only one RecordingTracking should exist at a time.
 */
#pragma once

#include "Online/CTrackingManager.h"
#include "Online/Tracking/TrackingGameServices.h"
#include "trevik/EventValue.h"

#include <json/value.h>

#include <string>
#include <vector>

/// The game's facts for the tracking managers, as a test sets them.
struct FakeTrackingServices : TrackingGameServices
{
    TrackingRaceFacts GetRaceFacts() const override { return race; }
    // First place gives 1000, third 333 by whole division. The check on place also keeps 0 from
    // being a divisor.
    int32_t GetPlacementCoins(int32_t place) const override { return place > 0 ? 1000 / place : 0; }
    int32_t GetPlacementXp(int32_t place) const override { return place > 0 ? 100 / place : 0; }
    // Derived from race, so a test that sets the kind need not keep a second flag in step.
    bool IsCareerSummaryActive() const override { return race.kind == TrackingRaceFacts::Kind::Career; }
    uint64_t GetElapsedTimeMs() const override { return elapsedMs; }
    uint64_t GetRealTimeMs() const override { return realTimeMs; }
    uint64_t GetLoadStartTimeMs() const override { return loadStartMs; }
    bool IsLoadTimeReported() const override { return loadTimeReported; }
    void SetLoadTimeReported() override { loadTimeReported = true; }
    std::optional<int32_t> GetLaunchNotificationKind() const override { return notification; }
    void SendLaunchReport() override { ++launchReports; }
    bool IsFirstTutorialStepDone() const override { return firstStepDone; }
    int32_t GetUnlockedBracketCount() const override { return 3; }
    int32_t GetUnlockedEventCount() const override { return 12; }
    int32_t GetCurrentStateId() const override { return stateId; }
    std::string GetCurrentStateName() const override { return stateName; }
    bool IsLoadingScreenShown() const override { return loading; }

    TrackingRaceFacts race;
    uint64_t elapsedMs = 0;
    uint64_t realTimeMs = 0;
    uint64_t loadStartMs = 0;
    bool loadTimeReported = false;
    // Empty means that the launch came from no notification.
    std::optional<int32_t> notification;
    int launchReports = 0;
    bool firstStepDone = false;
    int32_t stateId = 4;
    std::string stateName = "GS_MenuMain";
    bool loading = false;
};

/// What reached the tracking library: each event as its id and its values in JSON form.
struct SentEvent
{
    int32_t id = 0;
    // tags[i] is the library type of values[i]; both grow together in the sink.
    std::vector<int> tags;
    Json::Value values{Json::arrayValue};
};

/// A tracking manager whose converted events are kept instead of stored.
struct RecordingTracking
{
    RecordingTracking()
    {
        CTrackingManager::SetServices(&services);
        // The sink captures this, so the object must stay where it was built. The values are
        // converted at once and the span is not kept.
        manager.setEventSink([this](int32_t id, std::span<const trevik::EventValue> values) {
            SentEvent event{id, {}, Json::Value(Json::arrayValue)};
            for (const trevik::EventValue& value : values)
            {
                event.tags.push_back(value.GetType());
                event.values.append(trevik::EventValueToJson(value));
            }
            sent.push_back(std::move(event));
        });
    }
    // The body runs before the members are destroyed, so the shared pointer is cleared while
    // services still exists.
    ~RecordingTracking() { CTrackingManager::SetServices(nullptr); }

    /// Sends what is queued and returns it.
    std::vector<SentEvent> Flush()
    {
        // Emptied first, so the result holds only the events of this update.
        sent.clear();
        manager.update();
        return sent;
    }

    FakeTrackingServices services;
    CTrackingManager manager;
    std::vector<SentEvent> sent;
};
