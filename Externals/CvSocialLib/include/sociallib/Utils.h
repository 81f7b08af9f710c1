#pragma once

#include "sociallib/DataBuffer.h"

#include <cstdint>
#include <map>
#include <string>

namespace sociallib
{

/// The library's small helpers; none keeps state.
class Utils
{
public:
    /// The low 16 bits of the calendar seconds times 1000, plus the milliseconds: 0 to 65,535,999, starting again
    /// every 65,536 s. Only differences mean anything; take them with `elapsedMs`.
    static int32_t getTimeMs();
    /// Milliseconds from `earlierMs` to `laterMs`, both from `getTimeMs`, across a wrap too.
    static int32_t elapsedMs(int32_t laterMs, int32_t earlierMs);

    /// Whether the host can reach the network at all.
    static bool isNetworkReachable();

    /// Fetches a picture, blocking the calling thread: `https` only, at most `kDownloadTimeoutSeconds` and
    /// `kDownloadMaxBytes`, the peer's certificate checked. Any failure gives an empty buffer. Never call it on the
    /// thread that draws.
    static DynamicDataBuffer downloadToBuffer(const std::string& url);
    static constexpr int kDownloadTimeoutSeconds = 10;
    static constexpr int64_t kDownloadMaxBytes = 4 << 20;

    /// Writes `value` in `base` (2 to 36, digits "0-9A-Z") with a leading '-' for negatives and a closing zero byte
    /// into `target`, which holds at least 34 bytes. Returns `target`.
    static char* intToString(int32_t value, char* target, int32_t base);
    /// 0 for a null text.
    static int32_t strLen(const char* text);

    /// The name=value pairs of a query or fragment text, percent-decoded; a piece without '=' or that does not
    /// decode is skipped, and a later name replaces an earlier one.
    static std::map<std::string, std::string> decodeQueryPairs(const std::string& text);
};

/// The library's debug log: writes the text at debug level and returns it.
const char* debugLog(const char* text);

/// Made before the facade and the Twitter network ask whether the network can be reached.
class CVSocialLib_ConnectionChecker
{
};

}  // namespace sociallib
