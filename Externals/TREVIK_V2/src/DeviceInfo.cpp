#include "trevik/DeviceInfo.h"

#include <host/Clock.h>
#include <host/Device.h>

#include <cstdlib>

namespace trevik
{
namespace
{

constexpr long kLastSystemWithMac = 6;

}  // namespace

std::string DeviceInfo::GetMachine()
{
    return host::Device().machine;
}

std::string DeviceInfo::GetSystemVersion()
{
    return host::Device().systemVersion;
}

std::string DeviceInfo::GetLanguage()
{
    const std::string& language = host::Device().locale.languageCode;
    return language.empty() ? "en" : language;
}

std::string DeviceInfo::GetCarrierCountry()
{
    // A desktop has no carrier: the locale's country stands in.
    const std::string& country = host::Device().locale.countryCode;
    return country.empty() ? "XX" : country;
}

std::string DeviceInfo::GetCarrierCode()
{
    return "0";
}

uint32_t DeviceInfo::GetTimeSeconds()
{
    return static_cast<uint32_t>(host::CalendarSeconds());
}

int64_t DeviceInfo::GetUpTimeMs()
{
    return static_cast<int64_t>(host::MonotonicMilliseconds());
}

std::string DeviceInfo::GetAdvertisingId()
{
    return host::AdvertisingIdentifier();
}

std::string DeviceInfo::GetVendorId()
{
    return host::VendorIdentifier();
}

std::string DeviceInfo::GetMacAddress()
{
    const std::string version = GetSystemVersion();
    const size_t dot = version.find('.');
    if (dot != std::string::npos && std::strtol(version.substr(0, dot).c_str(), nullptr, 10) > kLastSystemWithMac)
        return {};
    return host::MacAddress();
}

}  // namespace trevik
