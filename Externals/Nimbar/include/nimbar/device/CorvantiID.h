#pragma once

#include "nimbar/device/CVUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimbar
{

/// Finds, moves or creates the device account and stores it encrypted, under "CV_CVUN" (the identifier) and "CV_PS"
/// (the password) in both the shared keychain and the user defaults; builds the device-information record.
namespace CorvantiID
{

struct DeviceInfo
{
    std::string model;
    std::string carrier;      ///< mobile country and network codes, or "N/A"
    std::string country;      ///< two letters, or "XX"
    std::string language;     ///< the first preferred language, or "en"
    std::string identifiers;  ///< "md5mac=%s idfa=%s idfv=%s ", each part only when it is not empty
    std::string deviceId;     ///< 32 lower-case hex digits of the hashed hardware address, or the kept fallback
};

inline constexpr const char* kIdentifierItem = "CV_CVUN";
inline constexpr const char* kPasswordItem = "CV_PS";
inline constexpr const char* kOldDefaultsKey = "CORVANTI_CVUID";
inline constexpr const char* kFallbackDeviceIdItem = "CORVANTI_CVDID";
inline constexpr size_t kPasswordLength = 16;  ///< characters; 16 × log2(62) ≈ 95 bits, drawn from the system

/// The account settled on by the first call, for the life of the process.
CVUID RetrieveDeviceCVUID();
/// Forgets the account settled on, so that the next retrieval reads the stores again: a restart, for tests.
void ForgetCachedCVUID();

bool CVUIDExistsInNewLocations();
bool CVUIDDataExistsInOldLocations();
CVUID GetCvuidFromOldLocations();
/// None when neither stored identifier decodes.
std::optional<CVUID> GetCvuidNewLocations();
bool EncryptAndSaveToNewLocations(const CVUID& account);
bool DeleteOldLocations();
/// A fresh identifier from the system's random source; empty password.
CVUID CreateNewCVUID();
/// A fresh password of 16 letters and digits from the system's random source.
std::string RandomString();

/// XXTEA with the client's key, then Base64; empty on failure.
std::string EncryptAndEncode(const void* data, size_t size);
/// Base64, then XXTEA; none when the text does not decode. The result ends with a zero byte.
std::optional<std::vector<uint8_t>> DecodeAndDecrypt(const std::string& text);

DeviceInfo GetDeviceInfo();

/// The old user-defaults text form of the identifier: "<0011aabb ccddeeff ...>".
std::string ToPropertyListData(const uint8_t* data, size_t size);
/// None when the text is not of that form.
std::optional<std::vector<uint8_t>> FromPropertyListData(const std::string& text);

}  // namespace CorvantiID

}  // namespace nimbar
