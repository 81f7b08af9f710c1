#pragma once

#include <cstdint>
#include <string>

namespace dravo
{

enum class HardwareQuery
{
    CpuCount = 3,
    ByteOrder = 4,
    PhysicalMemory = 5,
    UserMemory = 6,
    PageSize = 7,
    VectorUnit = 13,
    BusFrequency = 14,
    CpuFrequency = 15,
    CacheLine = 16,
    L1InstructionCacheSize = 17,
    L1DataCacheSize = 18,
    L2Settings = 19,
    L2CacheSize = 20,
    L3Settings = 21,
    L3CacheSize = 22,
    TimeBaseFrequency = 23,
    MemorySize = 24,
    AvailableCpuCount = 25,
    MaxId = 26,
};

/// Answers questions about the device. Sizes are in bytes and frequencies in Hz; what the host cannot tell is 0.
class UIDeviceHardware
{
public:
    /// The machine identifier, such as "iPhone5,2".
    std::string platform() const;
    std::string hwmodel() const;
    /// A code from 0 (unknown) to 21, and its name.
    int platformType() const;
    std::string platformString() const;

    int64_t getSysInfo(HardwareQuery query) const;
    int64_t cpuFrequency() const { return getSysInfo(HardwareQuery::CpuFrequency); }
    int64_t busFrequency() const { return getSysInfo(HardwareQuery::BusFrequency); }
    int64_t totalMemory() const { return getSysInfo(HardwareQuery::PhysicalMemory); }
    int64_t userMemory() const { return getSysInfo(HardwareQuery::UserMemory); }
    int coreNumber() const { return static_cast<int>(getSysInfo(HardwareQuery::CpuCount)); }
    uint64_t freeMemory() const;
    uint64_t totalDiskSpace() const;
    uint64_t freeDiskSpace() const;
    std::string macaddress() const;
};

/// "XX:XX:XX:XX:XX:XX"
std::string GetMacAddress();

/// Empty when no network is joined.
std::string GetWifiSsid();

}  // namespace dravo
