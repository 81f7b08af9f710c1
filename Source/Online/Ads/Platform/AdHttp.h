#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// An answer of the maker's servers to the ad views' GET requests. Whatever its status, a reply that arrived is not a
/// failure; the using view reads its body as it would any other.
struct AdHttpReply
{
    bool arrived = false;  ///< false: the request failed or timed out (`error` says why)
    int status = 0;
    std::string etag;  ///< the "Etag" header; empty without one
    std::string body;
    std::string error;
};

struct AdHttpRequest
{
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = 13;
};

/// The ad views' asynchronous GET requests, answered on the run loop's thread, never inside `get`.
class AdHttp
{
public:
    using RequestId = uint64_t;  ///< never 0
    using Done = std::function<void(const AdHttpReply& reply)>;

    virtual ~AdHttp() = default;
    /// 0 when the request could not start; `done` is then never called.
    virtual RequestId get(const AdHttpRequest& request, Done done) = 0;
    /// Forgets a request: its `done` is not called.
    virtual void cancel(RequestId id) = 0;

    /// The desktop's, over the web tools, unless a test set its own.
    static AdHttp& Shared();
    /// Replaces the shared one; null puts the desktop's back.
    static void SetShared(std::unique_ptr<AdHttp> http);
};
