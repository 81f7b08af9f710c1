#pragma once

#include "cvwebtools/Result.h"

#include <cstdint>
#include <map>
#include <string>

namespace cvwebtools
{

/// One HTTP call: method, URL and port, extra header lines, and one data text that is the query string (GET, HEAD,
/// DELETE) or the body (POST). Nothing is escaped here: callers escape names and values with `UrlEncode`.
/// Every setter answers InvalidHandle for a null handle and AlreadySent, changing nothing, while the request is sent.
class UrlRequest
{
public:
    enum Method : int
    {
        Get = 1,
        Post = 2,
        Head = 3,
        Delete = 4,
    };

    enum State : int
    {
        Idle = 0,         ///< never entered; counted with Failed
        New = 1,          ///< no URL yet
        ReadyToSend = 2,  ///< also after a transfer that ended with a status below 400
        Sent = 3,         ///< queued or running
        Failed = 4,  ///< status 400 or more, a failed or cancelled transfer; needs `SetUrl` before it is sent again
    };

    UrlRequest() = default;
    UrlRequest(const UrlRequest& other);
    UrlRequest& operator=(const UrlRequest& other);
    virtual ~UrlRequest();

    /// Drops this handle's reference; InvalidHandle when it named nothing.
    Result Release();

    bool IsValid() const;
    bool IsSent() const;
    bool IsIdleOrFailed() const;

    /// `Method`; another number is refused when the request is sent.
    Result SetMethod(int method);
    /// The URL, and a port that overrides the URL's (0 keeps it). InvalidArgument for a null URL.
    Result SetUrl(const char* url, int port = 0);
    Result SetUrl(const std::string& url, int port = 0);
    /// "https://" + host, then "/" + path when the path is not null.
    Result SetSecureUrl(const char* host, const char* path, int port = 0);
    Result SetSecureUrl(const std::string& host, const std::string& path, int port = 0);
    /// The text up to its first zero byte.
    Result SetData(const std::string& data);
    /// name "=" value for every pair in key order, joined by "&".
    Result SetParameters(const std::map<std::string, std::string>& parameters);
    /// Appends "&" when there is data already, then name "=" value.
    Result AddParameter(const char* name, const char* value);
    Result AddParameter(const char* name, const std::string& value);
    /// Appends the line name ": " value.
    Result AddHeader(const char* name, const char* value);
    Result AddHeader(const char* name, const std::string& value);
    Result AddHeader(const std::string& name, const std::string& value);

    uint32_t GetHandleNumber() const { return m_handle; }

private:
    friend class CvWebToolsCore;
    friend class UrlConnection;
    struct Adopt
    {
    };
    UrlRequest(uint32_t handle, Adopt) : m_handle(handle) {}

    uint32_t m_handle = 0;
};

}  // namespace cvwebtools
