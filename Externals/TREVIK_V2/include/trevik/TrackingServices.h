#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace trevik
{

/// What the library needs of the online-services client. The game fills it in over its client; without one the
/// library records and stores events but never sends.
class OnlineServices
{
public:
    virtual ~OnlineServices() = default;

    /// True once the client has started.
    virtual bool IsInitialized() = 0;
    /// The full URL of the named service ("ets" for tracking), or empty when it is not known now. Never blocks.
    virtual std::string GetServiceUrl(const std::string& name) = 0;
    /// "anonymous:<user>", or empty before a login.
    virtual std::string GetAnonymousId() = 0;
    /// True when the network can be reached.
    virtual bool IsReachable() = 0;
    /// Asks for the server's time; `done` gets 0 and the seconds since 1970, or an error code, possibly on
    /// another thread. False when the request was not queued (nothing will be called back).
    virtual bool RequestServerTime(std::function<void(int32_t error, int64_t seconds)> done)
    {
        (void)done;
        return false;
    }
    /// Once a frame: the client's objects whose traces the library copies into its debug log may have been replaced;
    /// a new one is listened to.
    virtual void FollowTraceSources() {}
};

/// One HTTP exchange at a time, driven from the manager's update; nothing here blocks.
class HttpTransport
{
public:
    struct Reply
    {
        int32_t status = 0;  ///< HTTP status; 0 when the transfer failed
        std::string body;
    };

    virtual ~HttpTransport() = default;

    /// Starts a POST with the given content type; false when it could not start or another is running.
    virtual bool Post(const std::string& url, const std::string& body, const std::string& contentType) = 0;
    /// Lets the transfer make progress.
    virtual void Pump() = 0;
    /// The reply of the finished exchange, once; nothing while it runs or when none was started.
    virtual std::optional<Reply> TakeReply() = 0;
};

/// The transport over the web tools, with no thread of its own: it moves only inside `Pump`.
std::unique_ptr<HttpTransport> MakeWebToolsTransport();

}  // namespace trevik
