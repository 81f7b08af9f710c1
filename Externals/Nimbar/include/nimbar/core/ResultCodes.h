#pragma once

#include <cstdint>

/// The result codes of every online call. Besides these a call answers an HTTP status (a finished transfer with a
/// status other than 200 or 202) or a web-tools error code (0x80000000 and above: the transfer failed).
namespace nimbar::result
{

inline constexpr int32_t kOk = 0;                  ///< also an HTTP reply with status 200 or 202
inline constexpr int32_t kCancelled = 606;         ///< the reply text is "606"
inline constexpr int32_t kNotCompleted = -1;       ///< a service request that has not completed
inline constexpr int32_t kEmptyServiceName = -3;   ///< the locator was asked for an empty service name
inline constexpr int32_t kNotLocated = -4;         ///< no locator URL yet, no credential details, or a refused address
inline constexpr int32_t kNotJson = -12;           ///< the reply body is not valid JSON
inline constexpr int32_t kNoThread = -14;          ///< the background thread could not be made
inline constexpr int32_t kNotLoggedIn = -19;       ///< not logged in for the credential type
inline constexpr int32_t kNotInitialized = -21;    ///< the client is not initialised
inline constexpr int32_t kBadParameter = -22;      ///< a required parameter is missing or has the wrong JSON type
inline constexpr int32_t kInitializing = -23;      ///< another initialisation is running
inline constexpr int32_t kProfileNotLoaded = -28;  ///< a player-profile call before the document was loaded
inline constexpr int32_t kErrorWithoutStatus = -220;
inline constexpr int32_t kWrongReplyKind = -300;
inline constexpr int32_t kNoCallback = -301;
inline constexpr int32_t kNeverRan = -1000;
inline constexpr int32_t kUnknownOperation = -100000;

}  // namespace nimbar::result
