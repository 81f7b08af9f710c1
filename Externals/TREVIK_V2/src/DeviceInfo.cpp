#include "trevik/DeviceInfo.h"

#include "trevik/TrackingManager.h"

#include <cvwebtools/Digest.h>
#include <host/Clock.h>
#include <host/Device.h>
#include <host/Directories.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace trevik
{
namespace
{

/// The interface whose address identifies the device.
constexpr std::string_view kDeviceInterface = "en0";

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

std::string DeviceInfo::GetMacAddress(std::string_view interfaceName)
{
    // The host gives the one address that stands for the device's own interface.
    return interfaceName == kDeviceInterface ? host::MacAddress() : std::string();
}

std::string DeviceInfo::GetHashedMacAddress()
{
    const std::string address = GetMacAddress(kDeviceInterface);
    return address.empty() ? "00:00:00:00:00:00" : Md5Hex(address);
}

std::string DeviceInfo::Md5Hex(std::string_view text)
{
    std::string hex(cvwebtools::kMd5HexLength, '\0');
    if (text.empty() || !cvwebtools::Md5Hex(text.data(), text.size(), hex.data()))
        return {};
    std::ranges::transform(hex, hex.begin(), [](char digit) { return static_cast<char>(std::tolower(digit)); });
    return hex;
}

int32_t DeviceInfo::GetServerTime()
{
    // Asking makes no manager: one that does not exist has heard no server time.
    const TrackingManager* manager = TrackingManager::FindInstance();
    return manager ? manager->Time().lastServerTime : 0;
}

bool DeviceInfo::ParseInt64Text(const Json::Value& text, int64_t& value, uint64_t& unsignedValue, bool& isSigned)
{
    if (!text.isString())
        return false;
    const std::string digits = text.asString();
    const char* start = digits.c_str();
    char* end = nullptr;
    errno = 0;
    isSigned = digits.starts_with('-');
    if (isSigned)
        value = std::strtoll(start, &end, 10);
    else
        unsignedValue = std::strtoull(start, &end, 10);
    // As a scanf conversion: leading blanks and a sign are read, the first character that is no digit ends it.
    return end != start && errno != ERANGE;
}

std::string DeviceInfo::GetDocumentsFilePath(std::string_view name)
{
    return host::GetDirectory(host::Directory::Documents) + "/" + std::string(name);
}

}  // namespace trevik
