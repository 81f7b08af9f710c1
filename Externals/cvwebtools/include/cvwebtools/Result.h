#pragma once

#include <cstdint>

namespace cvwebtools
{

/// What every operation of the web tools answers. Only `Ok` is success; an HTTP status of 400 or more is no failure
/// of the layer, it is read from the response.
enum class Result : uint32_t
{
    Ok = 0x00000000,
    Failed = 0x80000000,            ///< no code of its own: a worker that could not be woken, most libcurl failures
    InvalidHandle = 0x80000001,     ///< null, stale or uninitialised handle or object
    InvalidArgument = 0x80000002,   ///< missing or malformed argument; a name already taken; JSON of the wrong kind
    InvalidState = 0x80000003,      ///< not allowed in the object's state
    AlreadySent = 0x80000004,       ///< a sent request cannot be changed
    OutOfMemory = 0x80000005,       ///< an allocation failed
    Busy = 0x80000006,              ///< no capacity, or nothing to act on
    Unavailable = 0x80000007,       ///< a needed facility is missing: a thread, an unconfigured task group
    TimedOut = 0x80000008,          ///< the transfer ran out of time
    BadConfiguration = 0x80000009,  ///< a task group with no workers at all
    TooManyTypes = 0x80000010,      ///< the handle types are used up
    NotFound = 0x80000011,          ///< no queued task with that id
    Cancelled = 0x80000012,         ///< cancelled, or stopped by the stall check
    QueueTimeout = 0x80000013,      ///< waited in a task group without a live worker for longer than allowed
    UnsupportedProtocol = 0x80000101,
    MalformedUrl = 0x80000102,
    TooManyRedirects = 0x80000103,
    HostNotResolved = 0x80000104,
    ConnectFailed = 0x80000105,
    SslConnectFailed = 0x80000106,
};

constexpr bool IsOperationSuccess(Result result)
{
    return result == Result::Ok;
}

/// The code as the online client stores it, in a signed 32-bit result.
constexpr int32_t ToCode(Result result)
{
    return static_cast<int32_t>(static_cast<uint32_t>(result));
}

/// Short English name of the code, for log lines.
const char* ResultName(Result result);

}  // namespace cvwebtools
