/*
 * Queues game events as JSON and later turns them into value lists for a sink, the tracking
 * library by default. An event waits in the queue until the next update, where sendEvent looks up
 * its id in the loaded definitions and picks the named parameters in the definition's order.
 * Events without a definition are dropped, so definitions must be loaded before the first update
 * that should deliver. The lock does not cover the definitions or the sink.
 */
#include "Online/CTrackingManager.h"

#include "App/Core/Log.h"
#include "App/Core/SharedKeys.h"
#include "App/Text/TextUtils.h"
#include "Online/GameIdentification.h"
#include "Online/Tracking/TrackingGameServices.h"
#include "Profile/ProfileSaveManager.h"
#include "trevik/EventValue.h"
#include "trevik/TrackingManager.h"

#include <json/reader.h>

#include <memory>

namespace
{

/// The game sends no event with more values, though the library takes 40.
constexpr size_t kMaxSentValues = 35;

// Shared by the whole process and independent of the manager's lifetime, so code that reads it has
// to handle null.
TrackingGameServices* g_trackingServices = nullptr;

/// The member of an object, or null.
const Json::Value* Member(const Json::Value& object, std::string_view name)
{
    // JsonCpp's find raises an error on a value that is neither an object nor null, hence the type
    // check first.
    return object.isObject() ? object.find(name.data(), name.data() + name.size()) : nullptr;
}

void SendToLibrary(int32_t eventId, std::span<const trevik::EventValue> values)
{
    trevik::TrackingManager::GetInstance().AddEvent(eventId, values);
}

/// The value that a member's JSON type calls for; nothing for an array or an object.
std::optional<trevik::EventValue> ToEventValue(const Json::Value& member)
{
    // The type a builder stored decides the type sent: a plain int goes out as int32_t, a
    // Json::UInt as uint32_t.
    switch (member.type())
    {
    case Json::stringValue: return trevik::EventValue(member.asString());
    case Json::intValue: return trevik::EventValue(static_cast<int32_t>(member.asLargestInt()));
    case Json::uintValue: return trevik::EventValue(static_cast<uint32_t>(member.asLargestUInt()));
    case Json::booleanValue: return trevik::EventValue(member.asBool());
    case Json::realValue: return trevik::EventValue(member.asDouble());
    default: return std::nullopt;
    }
}

}  // namespace

void CTrackingManager::SetServices(TrackingGameServices* services)
{
    g_trackingServices = services;
}

TrackingGameServices* CTrackingManager::GetServices()
{
    return g_trackingServices;
}

CTrackingManager::CTrackingManager() : m_sink(&SendToLibrary) {}

CTrackingManager::~CTrackingManager()
{
    m_eventDefinitions = Json::Value();
    trevik::TrackingManager::DestroyInstance();
}

void CTrackingManager::addEvent(TRACKING_EVENTS id, Json::Value& parameters)
{
    std::lock_guard lock(m_queueLock);
    // Stamps the level at queueing time, not at sending, and overwrites any xp_level in the
    // caller's own object.
    parameters[SharedKeys::Tracking::kXpLevel] = Json::UInt(GetCurrentProfile().career.Lvl.Get());
    m_queue.emplace_back(id, parameters);
}

void CTrackingManager::update()
{
    {
        // The lock is held while the sink runs and std::mutex is not recursive, so a sink must not
        // call addEvent or getQueuedEventCount.
        std::lock_guard lock(m_queueLock);
        for (const auto& [id, parameters] : m_queue)
            sendEvent(id, parameters);
        m_queue.clear();
    }
    if (m_sendsToLibrary)
        trevik::TrackingManager::GetInstance().Update();
}

void CTrackingManager::sendEvent(int32_t eventId, const Json::Value& parameters)
{
    if (!m_eventDefinitions.isObject())
        return;
    const Json::Value* definition = Member(m_eventDefinitions, std::to_string(eventId));
    if (!definition || !definition->isObject())
        return;
    const Json::Value* names = Member(*definition, "params");

    std::vector<trevik::EventValue> values;
    if (names && names->isArray())
    {
        for (const Json::Value& entry : *names)
        {
            const Json::Value* name = Member(entry, "p");
            const Json::Value* member = name && name->isString() ? Member(parameters, name->asString()) : nullptr;
            // The sink gets bare values without names, so the list ends at the first gap instead
            // of closing it: with params a, b, c and no b, only a is sent.
            if (!member || member->isNull())
                break;
            if (std::optional<trevik::EventValue> value = ToEventValue(*member))
                values.push_back(std::move(*value));
        }
    }
    // Too long a list drops the whole event rather than its tail: 35 values go out, 36 do not.
    if (values.size() <= kMaxSentValues)
        m_sink(eventId, values);
}

void CTrackingManager::loadEventDefinitions()
{
    const std::unique_ptr<char[]> text(ReadWholeFile(SharedKeys::Tracking::kParametersFileName));
    loadEventDefinitionsFromText(text ? text.get() : "", true);
}

void CTrackingManager::loadEventDefinitionsFromText(const std::string& text, bool startLibrary)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
    {
        if (!text.empty())
            LogWarning("%s is not JSON: %s", SharedKeys::Tracking::kParametersFileName, errors.c_str());
        root = Json::Value();
    }
    const Json::Value* events = Member(root, "events");
    m_eventDefinitions = events ? *events : Json::Value();

    if (!startLibrary || !m_sendsToLibrary)
        return;
    trevik::TrackingManager& library = trevik::TrackingManager::GetInstance();
    // A reload replaces the definitions above, but a library that is already initialized is not
    // given the new text.
    if (!library.IsInitialized())
    {
        const int result = library.Init(GetClientId(), text.data(), text.size());
        if (result != 0)
            LogWarning("the tracking library refused %s: %d", SharedKeys::Tracking::kParametersFileName, result);
    }
}

void CTrackingManager::setEventSink(EventSink sink)
{
    // Tested before the move below, which leaves sink in an unspecified state.
    m_sendsToLibrary = !sink;
    m_sink = sink ? std::move(sink) : EventSink(&SendToLibrary);
}

size_t CTrackingManager::getQueuedEventCount() const
{
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

const Json::Value& CTrackingManager::getPendingSpend() const
{
    return m_pendingSpend;
}

const Json::Value& CTrackingManager::getRaceSummary() const
{
    return m_raceSummary;
}

const Json::Value& CTrackingManager::getEventSummary() const
{
    return m_eventSummary;
}
