/*
 * Runs one instance: it owns the task groups, the connection and request cores and, if asked for,
 * a thread that calls Update. Creating a connection or request registers its core in the handle
 * table and hands out a number with one reference; Update ages the groups and queue waits and
 * frees cores that nothing needs. The end goes in order: BeginShutdown refuses new cores and
 * cancels transfers, WaitUntilIdle gives them time, and Deinitialize stops the thread, clears the
 * groups and gives up the remaining cores.
 */
#include "CvWebToolsCore.h"

#include "HandleTable.h"
#include "UrlConnectionCore.h"
#include "UrlRequestCore.h"

#include "dravo/core/Clock.h"

#include <algorithm>
#include <cstdio>

namespace cvwebtools
{
namespace
{

constexpr const char* kVersion = "2.0";
constexpr uint32_t kIdlePollMs = 10;
/// The update thread sleeps in slices of this, so that the end of the instance does not wait a whole pause.
constexpr uint32_t kSleepSliceMs = 10;

std::string BuildUserAgent(const CvWebTools::CreationSettings& settings)
{
    std::string agent;
    if (!settings.appName.empty())
        agent = settings.appName + "/" + settings.appVersion;
    agent += std::string(" CvWebTools/") + kVersion + " " + settings.osName + "/" + settings.osVersion + " (" +
             settings.deviceModel + ")";
    return agent;
}

template <class Core>
using CoreMap = std::map<Core*, std::unique_ptr<Core>>;

/// Registers a new core under its handle type and keeps it; the number with one reference for the caller's handle,
/// or 0 when the table is full.
template <class Core>
uint32_t Keep(CoreMap<Core>& cores, std::unique_ptr<Core> core)
{
    HandleTable& table = HandleTable::Get();
    uint32_t number = 0;
    if (!table.Register(Core::kHandleType, table.NextSequence(), core.get(), number))
        return 0;
    core->m_handleNumber = number;
    core->AddRef();
    // Read before the move, which leaves the local pointer null.
    Core* address = core.get();
    cores.emplace(address, std::move(core));
    return number;
}

/// Frees the cores that nothing needs any more.
template <class Core>
void Reap(CoreMap<Core>& cores)
{
    HandleTable& table = HandleTable::Get();
    for (auto core = cores.begin(); core != cores.end();)
    {
        if (!core->second->IsUnreferenced())
        {
            ++core;
            continue;
        }
        // The number leaves the table before the core is freed, so that no look-up can reach a
        // dead core.
        table.Unregister(core->second->m_handleNumber);
        core = cores.erase(core);
    }
}

/// At the end of the instance: frees what nothing needs and hands the rest to the table, which frees each with the
/// last handle that names it. Their handles resolve to nothing from now on.
template <class Core>
void LetGo(CoreMap<Core>& cores)
{
    HandleTable& table = HandleTable::Get();
    for (auto& [address, core] : cores)
    {
        // Read first, because Detach takes the core away and leaves a null pointer in the map
        // until the clear below.
        const uint32_t number = core->m_handleNumber;
        if (core->IsUnreferenced())
            table.Unregister(number);
        else
            table.Detach(number, std::move(core));
    }
    cores.clear();
}

std::string AddressText(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

}  // namespace

CvWebToolsCore::CvWebToolsCore() = default;

CvWebToolsCore::~CvWebToolsCore()
{
    Deinitialize();
}

// Beyond its own count, a core is needed as long as one connection or request remains in its maps,
// so handles to those keep WaitUntilIdle waiting.
bool CvWebToolsCore::IsUnreferenced()
{
    ScopedLock lock(m_mutex);
    return GetReferenceCount() <= 0 && m_connections.empty() && m_requests.empty();
}

Result CvWebToolsCore::Initialize(const CvWebTools::CreationSettings& settings)
{
    if (IsInitialized())
        return Result::InvalidState;
    HandleTable::Get();
    m_userAgent = BuildUserAgent(settings);
    m_settings = settings;

    if (settings.useThread)
    {
        m_thread = std::make_unique<Thread>(&CvWebToolsCore::ThreadLoop, this, nullptr, "CvWebToolsThread");
        if (m_thread->GetState() == Thread::Failed)
        {
            m_thread.reset();
            return Result::Unavailable;
        }
        // Set before the start, since ThreadLoop ends as soon as it reads false. Until
        // m_initialised is set at the end, the thread's Update calls change no groups or cores.
        m_running.store(true, std::memory_order_release);
        m_thread->Start(settings.threadPriority);
        if (m_thread->GetState() == Thread::Failed)
        {
            m_running.store(false, std::memory_order_release);
            m_thread.reset();
            return Result::Unavailable;
        }
    }

    const TaskGroupSettings defaults{settings.groupMinWorkers, settings.groupMaxWorkers, settings.groupWorkerPriority,
                                     settings.groupTrimIntervalMs, settings.groupStaleWorkerMs};
    if (const Result created = CreateTaskGroup(CvWebTools::kDefaultTaskGroupName, defaults); created != Result::Ok)
        return created;
    {
        ScopedLock lock(m_dedicatedGroup.GetMutex());
        // The values stand in the same order as in the defaults above: no minimum of workers, no
        // upper limit, priority 2, trim interval 0 and 1000 ms for stale workers.
        if (m_dedicatedGroup.Configure({0, TaskGroup::kUnlimitedWorkers, 2, 0, 1000}) == Result::Ok)
            m_dedicatedGroup.ResetQueue();
    }
    if (m_settings.instanceName.empty())
        m_settings.instanceName = AddressText(this);
    m_initialised.store(true, std::memory_order_release);
    return Result::Ok;
}

void CvWebToolsCore::ThreadLoop(void* argument, void*)
{
    auto* self = static_cast<CvWebToolsCore*>(argument);
    while (self->m_running.load(std::memory_order_acquire))
    {
        self->Update();
        // A pause of 25 ms is slept as 10, 10 and 5, with m_running read before each slice.
        for (uint32_t slept = 0; slept < self->m_settings.threadSleepMs && self->m_running.load();
             slept += kSleepSliceMs)
            Thread::Sleep(std::min(kSleepSliceMs, self->m_settings.threadSleepMs - slept));
    }
}

Result CvWebToolsCore::Update()
{
    const uint64_t now = dravo::GetMilliseconds();
    const uint64_t last = m_lastUpdateMs.exchange(now);
    // The first call has no earlier time to compare with, so it counts as 0 ms rather than the
    // whole clock value.
    const uint64_t elapsed = last == 0 ? 0 : now - last;

    // TryLock answers 0 when the mutex is taken; the call then returns at once instead of waiting,
    // and otherwise the adopting lock below releases it.
    if (m_mutex.TryLock() == 0)
        return Result::Ok;
    ScopedLock lock(m_mutex, ScopedLock::Adopt{});
    if (!IsInitialized())
        return Result::InvalidState;

    for (auto& [name, group] : m_taskGroups)
        group->Update(elapsed);
    m_dedicatedGroup.Update(elapsed);
    for (auto& [address, connection] : m_connections)
        connection->UpdateQueueWait(elapsed);
    ReapUnreferenced();
    return Result::Ok;
}

void CvWebToolsCore::ReapUnreferenced()
{
    Reap(m_connections);
    Reap(m_requests);
}

void CvWebToolsCore::BeginShutdown()
{
    ScopedLock lock(m_mutex);
    if (!IsInitialized() || m_closing)
        return;
    // New connections and requests are refused from here on, and a second call does nothing. The
    // instance stays initialised, so Update can still reap cores as their transfers end.
    m_closing = true;
    for (auto& [address, connection] : m_connections)
        connection->CancelRequest();
}

void CvWebToolsCore::WaitUntilIdle(uint32_t waitMs)
{
    if (IsUnreferenced())
        return;
    // The pauses are counted, not the clock: a test's stopped clock would keep a wait on another thread for ever.
    for (uint32_t waited = 0; waited < waitMs; waited += kIdlePollMs)
    {
        // The wait is in whole pauses: 25 ms gives three of 10 ms, and 0 gives none.
        Thread::Sleep(kIdlePollMs);
        // Without the thread nobody else would reap the finished cores, and the maps would never
        // become empty.
        if (!m_settings.useThread)
            Update();
        if (IsUnreferenced())
            return;
    }
}

void CvWebToolsCore::Deinitialize()
{
    // The update thread takes the core's mutex, so it is stopped first.
    m_running.store(false, std::memory_order_release);
    if (m_thread)
        m_thread->Join();
    m_thread.reset();

    ScopedLock lock(m_mutex);
    // After a failed Initialize only the thread had to be stopped; a second call also ends here.
    if (!IsInitialized())
        return;
    m_closing = false;
    // The groups hold the connections' runs, so they are emptied before any connection core can be
    // freed.
    for (auto& [name, group] : m_taskGroups)
        group->Clear();
    m_taskGroups.clear();
    m_dedicatedGroup.Clear();

    for (auto& [address, connection] : m_connections)
        connection->AbandonQueuedRun();
    LetGo(m_connections);
    LetGo(m_requests);
    m_initialised.store(false, std::memory_order_release);
}

UrlConnection CvWebToolsCore::CreateConnection(const UrlConnectionSettings& settings)
{
    ScopedLock lock(m_mutex);
    if (!IsInitialized() || m_closing)
        return {};
    UrlConnectionSettings copy = settings;
    copy.m_userAgent = m_userAgent;

    TaskGroup* group = &m_dedicatedGroup;
    if (!copy.m_streaming)
    {
        const auto named = m_taskGroups.find(copy.m_taskGroupName);
        // An unknown group name gives a null handle; there is no fallback to the default group.
        if (named == m_taskGroups.end())
            return {};
        group = named->second.get();
    }

    const uint32_t number =
        Keep(m_connections, std::make_unique<UrlConnectionCore>(copy, *group, m_settings.instanceName));
    // Keep has already counted the reference for this handle, so it is adopted; adding another
    // would keep the core from ever being reaped.
    return number == 0 ? UrlConnection() : UrlConnection(number, UrlConnection::Adopt{});
}

UrlRequest CvWebToolsCore::CreateRequest()
{
    ScopedLock lock(m_mutex);
    if (!IsInitialized() || m_closing)
        return {};
    const uint32_t number = Keep(m_requests, std::make_unique<UrlRequestCore>());
    return number == 0 ? UrlRequest() : UrlRequest(number, UrlRequest::Adopt{});
}

Result CvWebToolsCore::CreateTaskGroup(const std::string& name, const TaskGroupSettings& settings)
{
    ScopedLock lock(m_mutex);
    // There is no check for an initialised instance here, because Initialize itself makes the
    // default group through this method before it sets the flag.
    if (m_taskGroups.count(name) != 0)
        return Result::InvalidArgument;
    auto group = std::make_unique<TaskGroup>();
    Result configured = Result::Ok;
    {
        ScopedLock groupLock(group->GetMutex());
        configured = group->Configure(settings);
        if (configured == Result::Ok)
            group->ResetQueue();
    }
    // The group's lock has ended with the block above, so a refused group is not destroyed while
    // its own mutex is held. Only a configured group enters the map, which leaves the name free
    // after a failure.
    if (configured != Result::Ok)
        return configured;
    m_taskGroups.emplace(name, std::move(group));
    return Result::Ok;
}

std::string CvWebToolsCore::GetUserAgent()
{
    ScopedLock lock(m_mutex);
    return IsInitialized() ? m_userAgent : std::string();
}

}  // namespace cvwebtools
