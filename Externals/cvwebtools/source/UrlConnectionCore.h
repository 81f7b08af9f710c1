#pragma once

#include "CurlTransfer.h"
#include "RefCounted.h"
#include "UrlResponseData.h"

#include "cvwebtools/Mutex.h"
#include "cvwebtools/Result.h"
#include "cvwebtools/UrlConnection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace cvwebtools
{

class TaskGroup;
class UrlRequestCore;

/// What a connection holds behind its handles. Three threads meet here: the caller's (start, cancel, poll, read),
/// the instance's update (queue time-out, reaping) and the worker that runs the transfer. While the state is
/// Running the worker alone uses the transfer object, the attached request and the response record; it publishes
/// its result by writing the last error, then the state, with release order.
class UrlConnectionCore : public RefCounted
{
public:
    static constexpr uint32_t kHandleType = 1;

    UrlConnectionCore(const UrlConnectionSettings& settings, TaskGroup& group, std::string instanceName);
    ~UrlConnectionCore() override;

    /// Also false while a request is attached or in flight, so that the run outlives the last handle.
    bool IsUnreferenced() override;

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    Result GetLastError() const { return m_lastError.load(std::memory_order_acquire); }
    const UrlConnectionSettings& GetSettings() const { return m_settings; }

    Result StartRequest(UrlRequestCore& request);
    Result CancelRequest();
    /// Fails a run that has waited too long in a group with no live worker.
    void UpdateQueueWait(uint64_t elapsedMs);
    /// At the end of the instance, once its workers are joined: a run that never started fails as cancelled.
    void AbandonQueuedRun();

    /// Runs `reader` on the response record under the connection's mutex; the record is null when there is none.
    template <class Reader>
    auto ReadResponse(Reader reader)
    {
        ScopedLock lock(m_mutex);
        const bool none = GetState() == UrlConnection::Running || GetState() == UrlConnection::Attached;
        return reader(none ? nullptr : m_response.get());
    }

    std::string GetReport();
    std::vector<ServerEvent> TakeServerEvents();
    std::vector<std::string> TakeChunks();

    uint32_t m_handleNumber = 0;

private:
    Result BeginTransfer();
    Result FailToBegin(Result result);
    void SetCurlOptions(ResponseHandler& handler);
    /// Ends the attached request with a failure: the record goes, the request is released, the state is Failed.
    void FailRun(Result result, bool dropResponse);
    void ReleaseRequest(int requestState);
    void Publish(Result lastError, int state);

    static void RunTransfer(void* connection, void*);
    void RunTransfer();
    void StoreHeaders();
    void WriteReport(bool succeeded);

    std::atomic<int> m_state{UrlConnection::Ready};
    UrlRequestCore* m_request = nullptr;  ///< holds one reference while attached
    std::unique_ptr<UrlResponseData> m_response;
    UrlConnectionSettings m_settings;
    std::unique_ptr<CurlTransfer> m_transfer;
    std::string m_instanceName;
    Mutex m_mutex;
    std::atomic<Result> m_lastError{Result::Ok};
    TaskGroup* m_group = nullptr;  ///< not owned; the instance's
    uint64_t m_queueWaitMs = 0;
    std::string m_report;
    char m_curlError[256] = {};  ///< libcurl's text for the last failure
};

}  // namespace cvwebtools
