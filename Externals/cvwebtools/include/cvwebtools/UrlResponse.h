#pragma once

#include "cvwebtools/Result.h"

#include <cstdint>
#include <string>

namespace cvwebtools
{

/// A view of a connection's current response: that of the request the connection ran last. There is none while a
/// request runs, before the first transfer, and after a transfer that failed, was cancelled or timed out in the queue.
/// The handle holds a reference on the connection.
class UrlResponse
{
public:
    UrlResponse() = default;
    UrlResponse(const UrlResponse& other);
    UrlResponse& operator=(const UrlResponse& other);
    virtual ~UrlResponse();

    bool IsValid() const;

    /// The body; valid until the connection's next request is attached. InvalidState when there is no response.
    Result GetData(const uint8_t*& data, int& size) const;
    /// Appends the body to `out`, which is not cleared first.
    Result GetDataAsString(std::string& out) const;
    /// The HTTP status; 0 when there is no response.
    int GetResponseCode() const;
    /// The value of the last header line of that name, compared case-insensitively; null when absent. Valid until
    /// the connection's next request is attached.
    const char* GetHeaderField(const char* name) const;
    /// Status 400 or more.
    bool IsHTTPError() const;

private:
    friend class UrlConnection;
    struct Adopt
    {
    };
    UrlResponse(uint32_t handle, Adopt) : m_handle(handle) {}

    uint32_t m_handle = 0;  ///< the connection's number
};

}  // namespace cvwebtools
