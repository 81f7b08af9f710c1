#pragma once

#include <cstdint>
#include <string>

namespace host
{

struct LocaleInfo
{
    std::string languageCode = "en";
    std::string countryCode = "US";
    std::string currencySymbol = "$";
    std::string groupingSeparator = ",";
    std::string decimalSeparator = ".";
};

/// What the program says about itself.
struct BundleInfo
{
    std::string name = "Speedhall 2";
    std::string identifier = "game.speedhall2";
    std::string version = "1.0.0";
    std::string buildUuid;  ///< 32 lower-case hexadecimal digits from the linker's build id
    std::string buildId;
    std::string buildMachine;
    std::string buildTime;
};

/// The phone that the desktop stands in for. Model and screen are chosen; processor, memory and locale are real.
struct DeviceInfo
{
    std::string machine = "iPhone5,2";
    std::string hardwareModel = "N42AP";
    std::string model = "iPhone";
    std::string name;  ///< the computer's host name
    std::string systemName = "iPhone OS";
    std::string systemVersion = "7.0";
    std::string architecture;
    std::string carrierName;  ///< a desktop has none
    std::string wifiName;     ///< empty when unknown
    bool supportsMultitasking = true;
    bool hasGyroscope = true;

    int screenWidthPoints = 320;  ///< held upright
    int screenHeightPoints = 568;
    float screenScale = 2.0f;  ///< pixels per point

    int coreCount = 1;
    int64_t cpuFrequencyHz = 0;
    int64_t memoryBytes = 0;

    LocaleInfo locale;
    BundleInfo bundle;
};

/// Read once, on first use. Tests may change it before the code under test runs.
DeviceInfo& Device();

uint64_t FreeMemoryBytes();
/// 0 normal, 1 warning, 2 urgent.
int MemoryPressureLevel();

/// Of the volume that holds the home directory.
uint64_t TotalDiskBytes();
uint64_t FreeDiskBytes();

/// Identifiers of this installation: drawn at random once and kept in the user defaults, so that no real hardware
/// address leaves the machine. The first is "XX:XX:XX:XX:XX:XX", the others are UUIDs.
std::string MacAddress();
std::string VendorIdentifier();
std::string AdvertisingIdentifier();

/// A fresh random UUID in upper case, with dashes.
std::string NewUuid();

}  // namespace host
