/*
 * Records the running time, background time, resumes and idle time of a session as properties.
 * System events mark the way to the background and back, while touch moves and a check in Update
 * lead to NoteActivity, which measures the gap since the activity before.
 */
#include "dravo/app/SessionStatistics.h"

#include "dravo/core/Clock.h"
#include "dravo/core/PropertyMap.h"
#include "dravo/event/EventManager.h"

#include <utility>

namespace dravo
{
namespace
{

constexpr unsigned kTimingFlags = 9;
constexpr int64_t kLongestActiveGapMs = 20'000;
constexpr int64_t kIdleCheckIntervalMs = 60'000;

int64_t Now()
{
    return static_cast<int64_t>(GetMilliseconds());
}

template <class T>
void Add(PropertyMap& properties, std::string_view key, T amount, unsigned flags = 0)
{
    properties.SetProperty(key, properties.Get<T>(key) + amount, flags);
}

}  // namespace

// All three times start equal, so a first BecameActive with no resignation before it counts the
// time since construction as background time.
SessionStatistics::SessionStatistics(EventManager& events, PropertyMap& properties)
    : m_events(events), m_properties(properties), m_start(Now()), m_backgroundStart(m_start), m_lastActivity(m_start)
{
    // The map takes flags only when it creates an entry, so the later writes without flags keep
    // these.
    m_properties.SetProperty("session.start", m_start, kTimingFlags);
    m_properties.SetProperty("session.runningDuration", PropertyMap::Data(int64_t{0}), kTimingFlags);
    m_properties.SetProperty("session.timeInBackground", PropertyMap::Data(int64_t{0}), kTimingFlags);
    m_properties.SetProperty("session.resumeCount", PropertyMap::Data(int32_t{0}), kTimingFlags);
    m_events.AddEventReceiver(this, EventManager::kFrameworkPriority);
}

SessionStatistics::~SessionStatistics()
{
    m_events.RemoveEventReceiver(this);
}

void SessionStatistics::Update()
{
    m_properties.SetProperty("session.runningDuration", Now() - m_start);
    // Books a long idle stretch in pieces of about a minute, without waiting for the next touch.
    if (Now() - m_lastActivity > kIdleCheckIntervalMs)
        NoteActivity();
}

bool SessionStatistics::OnEvent(const CoreEvent& event)
{
    if (event.type == IET_TOUCHPAD_MOVED)
        NoteActivity();
    else if (event.type == AET_SYSTEM)
        OnSystemEvent(event.As<SystemEvent>().code);
    return false;
}

void SessionStatistics::OnSystemEvent(SystemEvent::Code code)
{
    if (code == SystemEvent::WillResignActive)
    {
        m_properties.SetProperty("state.foreground", PropertyMap::Data(false));
        NoteActivity();
        m_backgroundStart = Now();
    }
    else if (code == SystemEvent::BecameActive)
    {
        m_properties.SetProperty("state.foreground", true);
        Add(m_properties, "session.timeInBackground", Now() - m_backgroundStart);
        Add(m_properties, "session.resumeCount", int32_t{1});
    }
}

void SessionStatistics::NoteActivity()
{
    const int64_t now = Now();
    // Reads the old time and stores the new one in one step. A gap of 15000 ms adds nothing; one
    // of 25000 ms counts in full, not just the part over the limit.
    const int64_t gap = now - std::exchange(m_lastActivity, now);
    if (gap > kLongestActiveGapMs)
        Add(m_properties, "session.idle", gap, PropertyMap::kPersistent);
}

}  // namespace dravo
