#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace trevik
{

/// The device as the tracking library reports it: its model, system, language, carrier and clocks.
class DeviceInfo
{
public:
    /// The device model code ("iPhone5,2").
    static std::string GetMachine();
    /// The operating-system version text.
    static std::string GetSystemVersion();
    /// The first preferred language; "en" when there is none.
    static std::string GetLanguage();
    /// The carrier's ISO country code, else the locale's, else "XX".
    static std::string GetCarrierCountry();
    /// The carrier's mobile country code and network code; "0" when there is no carrier.
    static std::string GetCarrierCode();
    /// The device clock, s since 1970.
    static uint32_t GetTimeSeconds();
    /// The device's up time, ms.
    static int64_t GetUpTimeMs();
    /// The advertising identifier and the vendor identifier; empty where the platform offers none.
    static std::string GetAdvertisingId();
    static std::string GetVendorId();
    /// The hardware address of the named interface, "XX:XX:XX:XX:XX:XX" in upper-case hex; empty when it has none.
    static std::string GetMacAddress(std::string_view interfaceName);
    /// The MD5 of the address of "en0" in lower-case hex; "00:00:00:00:00:00" when there is none.
    static std::string GetHashedMacAddress();
    /// The MD5 of the text's bytes as 32 lower-case hex digits; empty for an empty text.
    static std::string Md5Hex(std::string_view text);
    /// The tracking library's server time, s; 0 until the server has told it.
    static int32_t GetServerTime();
    /// A JSON text holding a decimal 64-bit integer, read as "%lld" when it starts with "-" (into `value`, `isSigned`
    /// set) and as "%llu" otherwise (into `unsignedValue`). False for anything else, or a number out of range.
    static bool ParseInt64Text(const Json::Value& text, int64_t& value, uint64_t& unsignedValue, bool& isSigned);
    /// The documents directory, "/" and the name; the library's files lie there.
    static std::string GetDocumentsFilePath(std::string_view name);
};

}  // namespace trevik
