#include "nimbar/core/ThreadManager.h"

#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/ResultCodes.h"

#include "host/Log.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace nimbar
{

namespace
{

std::mutex g_instanceMutex;
ThreadManager* g_instance = nullptr;

constexpr int32_t kFirstUserProfileCode = kOpUserProfileInitialize;
constexpr int32_t kLastUserProfileCode = kOpUserProfileDelete;
/// While shutting down, the pause between two passes that wait for threads to return.
constexpr int kShutdownPassMs = 10;

}  // namespace

ThreadManagerRequest::ThreadManagerRequest(std::unique_ptr<AsyncRequestImpl> operation)
    : m_kind(Kind::Operation), m_operation(std::move(operation))
{
}

ThreadManagerRequest::ThreadManagerRequest(std::unique_ptr<NimbarRequest> request)
    : m_kind(Kind::Request), m_request(std::move(request))
{
}

ThreadManagerRequest::~ThreadManagerRequest() = default;

int32_t ThreadManagerRequest::GetOpCode() const
{
    if (m_operation)
        return m_operation->opCode;
    if (m_request)
        return m_request->GetOpCode();
    return -1;
}

int32_t ThreadManagerRequest::GetPriority() const
{
    return m_request ? m_request->GetPriority() : NimbarRequest::kDefaultPriority;
}

bool ThreadManagerRequest::IsCancelled() const
{
    return m_request && m_request->IsCancelled();
}

void ThreadManagerRequest::Cancel()
{
    if (m_request)
    {
        m_request->SetResponseCode(result::kCancelled);
        Nimbar::CompleteRequest(std::move(m_request));
    }
    if (m_operation)
        Nimbar::CompleteAsyncOperation(std::move(m_operation), std::string(), result::kCancelled);
}

void ThreadManagerRequest::Run()
{
    if (m_request)
        Nimbar::ExecuteRequest(nullptr, std::move(m_request));
    if (m_operation)
        Nimbar::ExecuteAsyncOperation(nullptr, std::move(m_operation));
}

bool ThreadManagerRequest::RunsBefore(const ThreadManagerRequest& a, const ThreadManagerRequest& b)
{
    return a.GetPriority() > b.GetPriority();
}

ThreadManagerService::ThreadManagerService(int32_t maxThreads)
    : m_maxThreads(std::max(maxThreads, 1)), m_slots(static_cast<size_t>(m_maxThreads))
{
    m_pending.reserve(100);
}

ThreadManagerService::~ThreadManagerService()
{
    for (Slot& slot : m_slots)
    {
        if (slot.thread.joinable())
            slot.thread.join();
    }
    Entries pending;
    CancelAll(pending);
    CompleteAll(pending);
}

void ThreadManagerService::AddAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation)
{
    auto entry = std::make_unique<ThreadManagerRequest>(std::move(operation));
    std::lock_guard lock(m_lock);
    m_pending.push_back(std::move(entry));
}

void ThreadManagerService::AddRequest(std::unique_ptr<NimbarRequest> request)
{
    auto entry = std::make_unique<ThreadManagerRequest>(std::move(request));
    std::lock_guard lock(m_lock);
    m_pending.push_back(std::move(entry));
}

bool ThreadManagerService::CanStart()
{
    std::lock_guard lock(m_lock);
    return m_activeThreads < m_maxThreads && !m_pending.empty();
}

void ThreadManagerService::StartNext(Entries& cancelled)
{
    std::lock_guard lock(m_lock);
    if (m_pending.empty() || m_activeThreads >= m_maxThreads)
        return;
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const auto& a, const auto& b) { return ThreadManagerRequest::RunsBefore(*a, *b); });

    std::unique_ptr<ThreadManagerRequest> next;
    while (!m_pending.empty() && !next)
    {
        std::unique_ptr<ThreadManagerRequest> first = std::move(m_pending.front());
        m_pending.erase(m_pending.begin());
        if (first->IsCancelled())
            cancelled.push_back(std::move(first));
        else
            next = std::move(first);
    }
    if (!next)
        return;

    const auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.entry; });
    Slot& slot = *free;
    // The thread takes over what the entry carries, so its code is read now.
    const int32_t opCode = next->GetOpCode();
    slot.finished = std::make_shared<std::atomic<bool>>(false);
    try
    {
        slot.thread = std::thread([entry = next.get(), finished = slot.finished] {
            pthread_setname_np(pthread_self(), "ThreadManager");
            entry->Run();
            finished->store(true);
        });
    }
    catch (const std::system_error&)
    {
        // No thread to be had now: the entry waits for the next pass.
        host::LogFormat(host::LogLevel::Warning, "nimbar", "%s", "could not start a worker thread");
        m_pending.insert(m_pending.begin(), std::move(next));
        return;
    }
    slot.opCode = opCode;
    slot.entry = std::move(next);
    ++m_activeThreads;
}

void ThreadManagerService::Reap()
{
    std::lock_guard lock(m_lock);
    for (Slot& slot : m_slots)
    {
        if (!slot.entry || !slot.finished->load())
            continue;
        slot.thread.join();
        slot.entry.reset();
        slot.finished.reset();
        --m_activeThreads;
    }
}

int32_t ThreadManagerService::ActiveCount()
{
    std::lock_guard lock(m_lock);
    return m_activeThreads;
}

int32_t ThreadManagerService::PendingCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_pending.size());
}

void ThreadManagerService::CancelAll(Entries& cancelled)
{
    std::lock_guard lock(m_lock);
    for (auto& entry : m_pending)
        cancelled.push_back(std::move(entry));
    m_pending.clear();
}

void ThreadManagerService::RemoveByOpCode(int32_t code, Entries& cancelled)
{
    std::lock_guard lock(m_lock);
    Entries kept;
    for (auto& entry : m_pending)
        (entry->GetOpCode() == code ? cancelled : kept).push_back(std::move(entry));
    m_pending = std::move(kept);
}

bool ThreadManagerService::HasOpCode(int32_t code)
{
    std::lock_guard lock(m_lock);
    for (const Slot& slot : m_slots)
    {
        if (slot.entry && slot.opCode == code)
            return true;
    }
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [code](const auto& entry) { return entry->GetOpCode() == code; });
}

void ThreadManagerService::CompleteAll(Entries& cancelled)
{
    for (auto& entry : cancelled)
        entry->Cancel();
    cancelled.clear();
}

ThreadManager* ThreadManager::GetInstance()
{
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance)
        g_instance = new ThreadManager();
    return g_instance;
}

ThreadManager::ThreadManager()
{
    for (auto& queue : m_queues)
        queue = std::make_unique<ThreadManagerService>(BaseServiceManager::GetMaxConnections());
}

ThreadManager::~ThreadManager() = default;

ThreadManagerService& ThreadManager::QueueOf(int32_t code)
{
    return *m_queues[static_cast<size_t>(OpCodeToServiceIndex(code))];
}

int32_t ThreadManager::AddAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation)
{
    ThreadManagerService& queue = QueueOf(operation->opCode);
    queue.AddAsyncOperation(std::move(operation));
    return 0;
}

int32_t ThreadManager::AddRequest(std::unique_ptr<NimbarRequest> request)
{
    ThreadManagerService& queue = QueueOf(request->GetOpCode());
    queue.AddRequest(std::move(request));
    return 0;
}

void ThreadManager::Update()
{
    ThreadManagerService::Entries cancelled;
    for (auto& queue : m_queues)
    {
        queue->Reap();
        queue->StartNext(cancelled);
    }
    ThreadManagerService::CompleteAll(cancelled);
}

void ThreadManager::CancelRequests(int32_t code)
{
    ThreadManagerService::Entries cancelled;
    QueueOf(code).CancelAll(cancelled);
    ThreadManagerService::CompleteAll(cancelled);
}

bool ThreadManager::HasPendingUserProfileOperations()
{
    ThreadManagerService& storage = *m_queues[kSlotStorage];
    for (int32_t code = kFirstUserProfileCode; code <= kLastUserProfileCode; ++code)
    {
        if (storage.HasOpCode(code))
            return true;
    }
    return false;
}

void ThreadManager::CancelUserProfileOperations()
{
    ThreadManagerService::Entries cancelled;
    for (int32_t code = kFirstUserProfileCode; code <= kLastUserProfileCode; ++code)
        m_queues[kSlotStorage]->RemoveByOpCode(code, cancelled);
    ThreadManagerService::CompleteAll(cancelled);
}

int32_t ThreadManager::ActiveCount()
{
    int32_t active = 0;
    for (auto& queue : m_queues)
    {
        queue->Reap();
        active += queue->ActiveCount();
    }
    return active;
}

void ThreadManager::Shutdown()
{
    // Completions run here, so no lock that they might need is held; this one only keeps two shutdowns apart.
    std::lock_guard lock(m_shutdownLock);
    // A completion may queue another call (a retry after 606), so drain until nothing runs and nothing waits.
    for (;;)
    {
        while (ActiveCount() > 0)
        {
            if (Nimbar* facade = Nimbar::FindInstance())
                facade->CancelAllRequests();
            std::this_thread::sleep_for(std::chrono::milliseconds(kShutdownPassMs));
        }
        ThreadManagerService::Entries cancelled;
        for (auto& queue : m_queues)
            queue->CancelAll(cancelled);
        if (cancelled.empty())
            return;
        ThreadManagerService::CompleteAll(cancelled);
    }
}

void ThreadManager::StopAll()
{
    ThreadManager* stopped = nullptr;
    {
        std::lock_guard instanceLock(g_instanceMutex);
        if (!g_instance)
            return;
        std::lock_guard lock(g_instance->m_lock);
        if (--g_instance->m_users <= 0)
            std::swap(stopped, g_instance);
    }
    delete stopped;
}

}  // namespace nimbar
