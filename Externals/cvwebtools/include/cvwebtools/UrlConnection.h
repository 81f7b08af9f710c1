#pragma once

#include "cvwebtools/Result.h"
#include "cvwebtools/ServerEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvwebtools
{

class UrlRequest;
class UrlResponse;

/// A connection's options, copied when it is made and fixed for its life.
struct UrlConnectionSettings
{
    /// Takes `m_caCertificatePath` from the host's `SPEEDHALL_CA_FILE` setting.
    UrlConnectionSettings();

    int m_maxConnections = 1;       ///< network connections that the connection's cache keeps
    bool m_followRedirects = true;  ///< follow at most `kMaxRedirects` redirects, to http and https only
    int m_connectTimeout = 20;      ///< seconds
    int m_stallLimit = 600;         ///< progress calls (about 4 a second) without data before the transfer is aborted;
                                    ///< 0 is no limit
    std::string m_taskGroupName = "CvWebTools Default TaskGroup";  ///< not used when `m_streaming` is set
    int m_spare = 1;                                               ///< kept and reported back; no effect
    int m_queueTimeout = 1000;  ///< ms that a request may wait in a group without a running worker
    bool m_useAcceptEncoding = true;
    std::string m_acceptEncoding = "gzip;q=1.0, deflate;q=1.0, identity;q=0.5, *;q=0";
    std::string m_userAgent;          ///< always replaced by the instance's user agent
    bool m_streaming = false;         ///< event streams; runs on the instance's own unlimited group
    bool m_separateChunks = false;    ///< keep each received block apart instead of appending it to the body
    std::string m_caCertificatePath;  ///< CA file that servers are checked against; empty: the system's CAs.
                                      ///< Peers are always verified.
    bool m_report = false;        ///< build the JSON report of every transfer (it holds the request data: never log it)
    int m_transferTimeout = 300;  ///< seconds for the whole transfer, redirects included; 0 is no limit
    int64_t m_maxBodyBytes = 32 << 20;  ///< a longer reply body, in memory or to a file, fails the transfer

    static constexpr long kMaxRedirects = 10;
};

/// The caller's channel for HTTP requests: one request at a time, run on a worker thread, polled by the caller. The
/// status, headers and body of the last request stay readable through `GetUrlResponse` until the next one starts.
/// A handle holds a number, never a pointer: a handle whose connection is gone answers InvalidHandle.
class UrlConnection
{
public:
    enum State : int
    {
        Idle = 0,      ///< never entered; counted with Failed
        Ready = 1,     ///< made, or the last transfer ended, whatever its HTTP status
        Attached = 2,  ///< a request is being begun
        Running = 3,   ///< queued or transferring
        Failed = 4,    ///< see `GetLastError`
    };

    UrlConnection() = default;
    UrlConnection(const UrlConnection& other);
    UrlConnection& operator=(const UrlConnection& other);
    virtual ~UrlConnection();

    /// Drops this handle's reference; InvalidHandle when it named nothing.
    Result Release();

    bool IsValid() const;
    /// `State`; 0 for a null handle.
    int GetState() const;
    bool IsReady() const;
    bool IsRunning() const;
    bool IsIdleOrFailed() const;
    /// The code that the last request failed with, Ok after a finished transfer; InvalidHandle for a null handle.
    Result GetLastError() const;

    /// Queues the request; the connection takes a reference on it until the transfer ends. InvalidState while a
    /// request runs and InvalidArgument for a null request change nothing. When the transfer fails to begin (Busy:
    /// the request has no URL; OutOfMemory; Failed: its output file did not open; Unavailable: the task group
    /// refuses the run) both the connection and the request end in state 4.
    Result StartRequest(const UrlRequest& request);
    /// Takes a queued run out at once, or asks a running one to stop. InvalidState when nothing runs.
    Result CancelRequest();

    /// A handle on this connection's current response.
    UrlResponse GetUrlResponse() const;
    /// The connection's settings, with the instance's user agent.
    Result GetSettings(UrlConnectionSettings& out) const;
    /// `m_streaming`; false for a null handle.
    bool GetOptionFlag() const;

    /// The JSON report of the last transfer (with `m_report`), "null\n" after a failure, empty before any.
    std::string GetReport() const;
    /// Takes out the events that a streaming connection has parsed so far, oldest first.
    std::vector<ServerEvent> TakeServerEvents();
    /// Takes out the blocks kept apart with `m_separateChunks`, oldest first.
    std::vector<std::string> TakeChunks();

    uint32_t GetHandleNumber() const { return m_handle; }

private:
    friend class CvWebToolsCore;
    friend class UrlResponse;
    struct Adopt
    {
    };
    /// Takes over a reference that the caller already holds.
    UrlConnection(uint32_t handle, Adopt) : m_handle(handle) {}

    uint32_t m_handle = 0;
};

}  // namespace cvwebtools
