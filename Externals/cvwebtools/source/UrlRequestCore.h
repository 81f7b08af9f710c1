#pragma once

#include "RefCounted.h"

#include "cvwebtools/Mutex.h"
#include "cvwebtools/Result.h"
#include "cvwebtools/UrlRequest.h"

#include <atomic>
#include <cstdint>
#include <string>

struct curl_slist;
typedef void CURL;

namespace cvwebtools
{

/// What a request holds behind its handles.
class UrlRequestCore : public RefCounted
{
public:
    static constexpr uint32_t kHandleType = 2;

    /// Given when the request is made; nothing changes them later.
    struct Output
    {
        std::string path;  ///< when not empty the reply body goes to this file
        int priority = 0;  ///< of the transfer's task; higher runs first
    };

    UrlRequestCore();
    explicit UrlRequestCore(Output output);
    ~UrlRequestCore() override;

    Mutex& GetMutex() { return m_mutex; }
    int GetState() const { return m_state.load(std::memory_order_acquire); }
    /// Used by the connection and the transfer, which hold the request's mutex or own the sent request.
    void SetState(int state) { m_state.store(state, std::memory_order_release); }

    /// Setters. The caller holds the mutex and has checked that the request is not sent.
    void SetMethodLocked(int method) { m_method = method; }
    void SetUrlLocked(std::string url, int port);
    void SetDataLocked(std::string data) { m_data = std::move(data); }
    void AppendDataLocked(const std::string& text);
    bool IsDataEmptyLocked() const { return m_data.empty(); }
    /// False when the line could not be added.
    bool AddHeaderLocked(const std::string& line);
    /// Adds the line unless the list holds it already, so that a request sent again does not grow.
    bool AddHeaderOnceLocked(const std::string& line);

    /// Sets the request's options on the easy handle, first undoing what an earlier request of another method left
    /// there. False, setting nothing, unless the request is ready to send. The caller holds the mutex.
    bool ApplyTo(CURL* handle);

    int GetMethod() const { return m_method; }
    const std::string& GetData() const { return m_data; }
    const Output& GetOutput() const { return m_output; }

    uint32_t m_handleNumber = 0;

private:
    std::string m_url;
    int m_port = 0;  ///< 0 leaves the port to the URL
    std::string m_data;
    int m_method = UrlRequest::Get;
    std::atomic<int> m_state{UrlRequest::New};
    curl_slist* m_headers = nullptr;  ///< "name: value" lines
    Mutex m_mutex;
    Output m_output;
    std::string m_fullUrl;  ///< what the easy handle points at during a transfer
};

}  // namespace cvwebtools
