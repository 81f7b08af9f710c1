/*
 * Answers questions about the device from the host's description of it, from sysconf and from the
 * tick clock. Model codes and names come from matching the machine string against an ordered
 * table, with a fallback for simulators. Numeric queries all pass through one switch, where zero
 * also stands for an unknown value. The MAC address and Wi-Fi name are free functions and can be
 * read without a UIDeviceHardware object.
 */
#include "dravo/iphone/UIDeviceHardware.h"

#include "dravo/core/Clock.h"
#include "host/Device.h"

#include <algorithm>
#include <endian.h>
#include <unistd.h>

namespace dravo
{
namespace
{

// One row of the model table. platformType hands out the code and platformString the name, so name
// must not be null in any result of Identify.
struct PlatformKind
{
    int code = 0;
    const char* name = nullptr;
    std::string_view identifier = {};
    bool exact = false;  ///< otherwise the identifier is a prefix
};

/// The first match decides.
constexpr PlatformKind kPlatforms[] = {
    {21, "iFPGA", "iFPGA", true},
    {4, "iPhone 1G", "iPhone1,1", true},
    {5, "iPhone 3G", "iPhone1,2", true},
    {6, "iPhone 3GS", "iPhone2"},
    {7, "iPhone 4", "iPhone3"},
    {8, "iPhone 5", "iPhone4"},
    {9, "iPod touch 1G", "iPod1"},
    {10, "iPod touch 2G", "iPod2"},
    {11, "iPod touch 3G", "iPod3"},
    {12, "iPod touch 4G", "iPod4"},
    {13, "iPad 1G", "iPad1"},
    {14, "iPad 2G", "iPad2"},
    {15, "iPad 3G", "iPad3"},
    {16, "Apple TV 2G", "AppleTV2"},
    {18, "Unknown iPhone", "iPhone"},
    {19, "Unknown iPod", "iPod"},
    {20, "Unknown iPad", "iPad"},
};

// Rows with a general prefix have to stay behind the specific ones. "iPhone3,1" stops at "iPhone3"
// and gives code 7, while "iPhone5,1" passes all the numbered rows and ends at "iPhone" with code
// 18.
PlatformKind Identify(const host::DeviceInfo& device)
{
    constexpr int kTabletWidthPoints = 768;
    const std::string_view machine = device.machine;
    for (const PlatformKind& kind : kPlatforms)
    {
        if (kind.exact ? machine == kind.identifier : machine.starts_with(kind.identifier))
            return kind;
    }
    // Machine names of PC processors, such as "i386", mean a simulator. "x86_64" needs its own
    // test because it does not end in "86". Anything else that missed the table gets code 0.
    if (!machine.ends_with("86") && machine != "x86_64")
        return {0, "Unknown iOS device"};
    // The simulated device is told apart by screen width alone: 767 points still count as a phone,
    // 768 as a tablet.
    if (device.screenWidthPoints < kTabletWidthPoints)
        return {2, "iPhone Simulator"};
    return {3, "iPad Simulator"};
}

// sysconf returns -1 for a name it does not support or a value it cannot determine; that becomes
// 0, so callers do not see negative sizes.
int64_t SystemValue(int name)
{
    return std::max(sysconf(name), 0L);
}

}  // namespace

std::string UIDeviceHardware::platform() const
{
    return host::Device().machine;
}

std::string UIDeviceHardware::hwmodel() const
{
    return host::Device().hardwareModel;
}

int UIDeviceHardware::platformType() const
{
    return Identify(host::Device()).code;
}

std::string UIDeviceHardware::platformString() const
{
    return Identify(host::Device()).name;
}

// Returns 64 bits because memory sizes can exceed 32; callers that store less must limit the value
// themselves, as RecordHardware does.
int64_t UIDeviceHardware::getSysInfo(HardwareQuery query) const
{
    switch (query)
    {
    case HardwareQuery::CpuCount:
    // The host gives one core count, so total and available processors are equal.
    case HardwareQuery::AvailableCpuCount: return host::Device().coreCount;
    case HardwareQuery::PhysicalMemory:
    case HardwareQuery::UserMemory:
    // All three memory queries likewise give the same total.
    case HardwareQuery::MemorySize: return host::Device().memoryBytes;
    case HardwareQuery::CpuFrequency: return host::Device().cpuFrequencyHz;
    case HardwareQuery::TimeBaseFrequency: return GetTicksPerSecond();
    // The constant from endian.h, which is 1234 on a little-endian machine.
    case HardwareQuery::ByteOrder: return BYTE_ORDER;
    case HardwareQuery::PageSize: return SystemValue(_SC_PAGESIZE);
    case HardwareQuery::CacheLine: return SystemValue(_SC_LEVEL1_DCACHE_LINESIZE);
    case HardwareQuery::L1InstructionCacheSize: return SystemValue(_SC_LEVEL1_ICACHE_SIZE);
    case HardwareQuery::L1DataCacheSize: return SystemValue(_SC_LEVEL1_DCACHE_SIZE);
    case HardwareQuery::L2CacheSize: return SystemValue(_SC_LEVEL2_CACHE_SIZE);
    case HardwareQuery::L3CacheSize: return SystemValue(_SC_LEVEL3_CACHE_SIZE);
    // Reached by queries without a source here, such as VectorUnit and L2Settings.
    default: return 0;
    }
}

uint64_t UIDeviceHardware::freeMemory() const
{
    return host::FreeMemoryBytes();
}

uint64_t UIDeviceHardware::totalDiskSpace() const
{
    return host::TotalDiskBytes();
}

uint64_t UIDeviceHardware::freeDiskSpace() const
{
    return host::FreeDiskBytes();
}

std::string UIDeviceHardware::macaddress() const
{
    return GetMacAddress();
}

std::string GetMacAddress()
{
    return host::MacAddress();
}

std::string GetWifiSsid()
{
    return host::Device().wifiName;
}

}  // namespace dravo
