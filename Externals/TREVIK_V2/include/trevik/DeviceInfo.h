#pragma once

#include <cstdint>
#include <string>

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
    /// The advertising identifier, the vendor identifier and the hardware address; MAC is empty on systems after
    /// version 6, which no longer give it.
    static std::string GetAdvertisingId();
    static std::string GetVendorId();
    static std::string GetMacAddress();
};

}  // namespace trevik
