/*
 * Receives application events and takes a regular update call to keep session timings in a
 * property map, with its reference times held as members.
 */
#pragma once

#include "dravo/event/EventReceiver.h"

#include <cstdint>

namespace dravo
{

class EventManager;
class PropertyMap;

/// Keeps the timing properties "session.*" up to date, in milliseconds.
class SessionStatistics final : public EventReceiver
{
public:
    SessionStatistics(EventManager& events, PropertyMap& properties);
    ~SessionStatistics() override;
    SessionStatistics(const SessionStatistics&) = delete;
    SessionStatistics& operator=(const SessionStatistics&) = delete;

    void Update();
    bool OnEvent(const CoreEvent& event) override;

private:
    void OnSystemEvent(SystemEvent::Code code);
    void NoteActivity();

    // Neither is owned: the manager and the map are held by reference and must outlive this
    // object.
    EventManager& m_events;
    PropertyMap& m_properties;
    int64_t m_start = 0;
    int64_t m_backgroundStart = 0;
    int64_t m_lastActivity = 0;
};

}  // namespace dravo
