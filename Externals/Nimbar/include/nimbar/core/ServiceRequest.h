#pragma once

#include "nimbar/core/NimbarRequest.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace cvwebtools
{
class UrlConnection;
}

namespace nimbar
{

/// What a request demands of the connection that carries it.
struct ConnectionSettings
{
    /// Whether the connection was made with these settings; false when its settings cannot be read.
    bool ConnectionIsCompatible(const cvwebtools::UrlConnection& connection) const;

    bool followRedirects = true;  ///< the asset service's ETag request turns it off
    bool streaming = false;       ///< nothing in the client turns it on
};

/// A mutex and the condition on which a waiting thread sleeps until it is signalled. Usable with `std::lock_guard`.
class ConditionMutex
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    /// Sleeps until signalled; the caller holds the mutex, and holds it again on return.
    void Wait();
    /// Wakes every waiter.
    void Signal() { m_condition.notify_all(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

enum class HttpMethod : int32_t
{
    Get = 0,
    Post = 1,
    Delete = 2,
    Head = 3,
};

/// The HTTP-level record that a service manager queues and the background thread turns into one transfer. It is
/// reference counted: the waiting worker thread holds one reference and the manager's queue or connection another,
/// so whichever side comes last deletes it.
class ServiceRequest
{
public:
    enum class State : int32_t
    {
        Queued = 0,
        Sent = 1,
        Done = 2,  ///< result and reply text are final and the waiter was signalled
        Collected = 4,
    };

    /// With a request object its cancel flag cancels this request, and its id names this one.
    explicit ServiceRequest(const NimbarRequest* request = nullptr);
    ServiceRequest(const ServiceRequest&) = delete;
    ServiceRequest& operator=(const ServiceRequest&) = delete;

    void AddRef();
    /// Deletes the request when the count reaches 0.
    void Release();
    bool IsCancelled() const;

    /// Completes the request under its lock: result, reply text and state 2, then wakes the waiter.
    void Complete(int32_t result, const std::string& replyText);
    /// Waits until the state is 2.
    void WaitUntilDone();
    State GetState() const;
    void SetState(State state);

    // Filled by the service manager before the request is queued; read by the background thread.
    HttpMethod method = HttpMethod::Get;
    int32_t opCode = 0;
    std::string url;
    std::string data;  ///< the query of a GET, HEAD or DELETE, or the body of a POST; none when empty
    std::map<std::string, std::string> requestHeaders;
    std::map<std::string, std::string> wantedReplyHeaders;  ///< names asked for; values filled from the reply
    ConnectionSettings connectionSettings;

    // Written by the background thread under the lock while a waiter may be waiting.
    int32_t result = -1;
    std::string replyText;
    int32_t httpStatus = 0;
    bool collected = false;
    std::string idText;
    int64_t startTimeMs = 0;   ///< since 1970
    int64_t finishTimeMs = 0;  ///< since 1970

    ConditionMutex& GetLock() const { return m_lock; }

private:
    ~ServiceRequest() = default;

    mutable ConditionMutex m_lock;  ///< guards state, result and reply text, and wakes the waiter
    State m_state = State::Queued;
    int32_t m_references = 1;
    std::mutex m_referenceLock;
    std::unique_ptr<NimbarRequest> m_request;
};

/// A completion waiting to be delivered by the facade's loop.
struct NimbarRequestCallback
{
    enum class Kind : int32_t
    {
        Callback = 0,
        Request = 1,
    };

    void Run();

    Kind kind = Kind::Callback;
    AsyncRequestCallback callback = nullptr;
    std::string reply;
    int32_t result = 0;
    int32_t opCode = 0;
    void* userData = nullptr;
    std::unique_ptr<NimbarRequest> request;
};

}  // namespace nimbar
