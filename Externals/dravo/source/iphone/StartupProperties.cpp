/*
 * Writes facts about the device, the build, the GL driver and the launch into the property map
 * under dotted keys. RecordPlatform has to run before RecordLaunch, which reads back the launch
 * count, the build uuids and the MAC address to form its identifiers. The launch count and build
 * uuid in the user defaults tie one launch to the next, so the previous launch's identifier can be
 * computed again from them.
 */
#include "iphone/StartupProperties.h"

#include "dravo/core/Format.h"
#include "dravo/core/PropertyMap.h"
#include "dravo/core/Strings.h"
#include "dravo/iphone/UIDeviceHardware.h"
#include "host/Device.h"
#include "host/KeyValueStore.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <climits>
#include <openssl/evp.h>

namespace dravo
{
namespace
{

// Flag words that are stored with the entries; only the persistent bit among them has an effect.
constexpr unsigned kMachineFlags = 4;
constexpr unsigned kArgumentFlags = 5;
constexpr unsigned kCounterFlags = 6;
constexpr unsigned kIdentityFlags = 14;

// RecordHardware stores one property per row. Queries that getSysInfo has no case for, such as
// BusFrequency, are stored as 0.
constexpr std::pair<const char*, HardwareQuery> kHardwareNumbers[] = {
    {"hw.ncpu", HardwareQuery::CpuCount},
    {"hw.byteOrder", HardwareQuery::ByteOrder},
    {"hw.physMem", HardwareQuery::PhysicalMemory},
    {"hw.userMem", HardwareQuery::UserMemory},
    {"hw.pageSize", HardwareQuery::PageSize},
    {"hw.vectorUnit", HardwareQuery::VectorUnit},
    {"hw.busFreq", HardwareQuery::BusFrequency},
    {"hw.cpuFreq", HardwareQuery::CpuFrequency},
    {"hw.cacheLine", HardwareQuery::CacheLine},
    {"hw.l1iCacheSize", HardwareQuery::L1InstructionCacheSize},
    {"hw.l1dCacheSize", HardwareQuery::L1DataCacheSize},
    {"hw.l2settings", HardwareQuery::L2Settings},
    {"hw.l2cacheSize", HardwareQuery::L2CacheSize},
    {"hw.l3settings", HardwareQuery::L3Settings},
    {"hw.l3cacheSize", HardwareQuery::L3CacheSize},
    {"hw.tbFreq", HardwareQuery::TimeBaseFrequency},
    {"hw.availCpu", HardwareQuery::AvailableCpuCount},
    {"hw.maxId", HardwareQuery::MaxId},
};

/// Name and folder. All are built from one tree, and so share its revision.
constexpr std::pair<const char*, const char*> kBuildComponents[] = {
    {"Host", "Host"},         {"dravo", "Externals/dravo"},         {"Ombrel", "Externals/Ombrel"},
    {"tny", "Externals/tny"}, {"swfplayer", "Externals/swfplayer"}, {"Game", "Source"},
};

// Multiplies by 33 and adds each character, wrapping at 32 bits; "a" gives 5381 * 33 + 97 =
// 177670, and empty text gives 5381. The cast to signed char keeps results equal on platforms
// where plain char is unsigned. Identifiers are built from this value, so a change here alters
// them all.
uint32_t Hash(std::string_view text)
{
    uint32_t hash = 5381;
    for (const char c : text)
        hash = hash * 33 + static_cast<signed char>(c);
    return hash;
}

// Equal inputs give equal identifiers, which RecordLaunch relies on to rebuild the one of the last
// launch. The buffer holds eight digits, padded with zeros, and the terminator.
std::string LaunchUid(const std::string& buildUuid, const std::string& macAddress, int launchCount)
{
    char digits[9];
    Sprintf_s(digits, "%08x", Hash(buildUuid + macAddress + ':' + std::to_string(launchCount)));
    return digits;
}

std::string Md5Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);

    std::string hex;
    for (unsigned i = 0; i < size; ++i)
    {
        char digits[3];
        // Two digits per byte keep leading zeros, so 10 becomes "0a" and an MD5 digest of 16 bytes
        // becomes 32 characters.
        Sprintf_s(digits, "%02x", digest[i]);
        hex += digits;
    }
    return hex;
}

void RecordDevice(PropertyMap& properties, const host::DeviceInfo& device)
{
    properties.SetProperty("session.ssid", GetWifiSsid());
    properties.SetProperty("device.name", device.name);
    properties.SetProperty("device.systemName", device.systemName);
    properties.SetProperty("device.systemVersion", device.systemVersion, kIdentityFlags);
    properties.SetProperty("device.model", device.model);
    properties.SetProperty("device.localizedModel", device.model);
    properties.SetProperty("device.machine", device.machine, kMachineFlags);
    properties.SetProperty("hw.platform", "ios");

    const std::string macAddress = GetMacAddress();
    properties.SetProperty("device.wifiMacAddress", macAddress);
    // Derived from the text of the MAC address alone, so it stays the same from launch to launch
    // as long as that address does.
    properties.SetProperty("device.cvuid", Md5Hex(macAddress), kIdentityFlags);
}

void RecordLocale(PropertyMap& properties, const host::LocaleInfo& locale)
{
    properties.SetProperty("locale.countryCode", locale.countryCode);
    properties.SetProperty("locale.languageCode", locale.languageCode);
    properties.SetProperty("locale.currencySymbol", locale.currencySymbol);
    properties.SetProperty("locale.groupingSeparator", locale.groupingSeparator);
    properties.SetProperty("locale.decimalSeparator", locale.decimalSeparator);
}

void RecordBundle(PropertyMap& properties, const host::BundleInfo& bundle)
{
    properties.SetProperty("game.name", bundle.name, kIdentityFlags);
    properties.SetProperty("game.version", bundle.version, kIdentityFlags);
    properties.SetProperty("build.uuid", bundle.buildUuid, kIdentityFlags);
    properties.SetProperty("build.id", bundle.buildId);
    properties.SetProperty("build.machine", bundle.buildMachine);
    properties.SetProperty("build.time", bundle.buildTime);
    // The map receives a signed number, so hashes from 2147483648 up appear negative: 0xffffffff
    // is stored as -1.
    properties.SetProperty("build.hash", static_cast<int32_t>(Hash(bundle.buildUuid)), kCounterFlags);
}

// Each call adds a launch, so it must run once per start. The property holds the count from before
// this launch: with 4 in the defaults, session.launchCount becomes 4 and the defaults move on to
// 5.
void CountLaunch(PropertyMap& properties, const std::string& buildUuid)
{
    host::KeyValueStore& defaults = host::UserDefaults();
    const int64_t launchCount = defaults.GetInteger("launchCount");
    properties.SetProperty("session.launchCount", static_cast<int32_t>(launchCount), kCounterFlags);
    // Must be read before the current uuid overwrites it below. When no uuid has been stored yet,
    // build.lastUuid is not set here.
    if (const auto lastUuid = defaults.GetString("buildUuid"))
        properties.SetProperty("build.lastUuid", *lastUuid);

    defaults.SetInteger("launchCount", launchCount + 1);
    defaults.SetString("buildUuid", buildUuid);
}

}  // namespace

void RecordHardware(PropertyMap& properties)
{
    const UIDeviceHardware hardware;
    properties.SetProperty("hw.machine", hardware.platform());
    properties.SetProperty("hw.model", hardware.hwmodel());
    properties.SetProperty("hw.machineArch", host::Device().architecture);
    // Passed on at its full 64 bits, whereas the table's values below are cut to 32.
    properties.SetProperty("hw.memSize", hardware.getSysInfo(HardwareQuery::MemorySize));
    // Values too large for 32 bits are held at the maximum instead of wrapping to a negative
    // number: 4 GiB of memory is stored as 2147483647.
    for (const auto& [key, query] : kHardwareNumbers)
        properties.SetProperty(key, static_cast<int32_t>(std::min<int64_t>(hardware.getSysInfo(query), INT32_MAX)));
}

void RecordBuildComponents(PropertyMap& properties)
{
    for (const auto& [name, folder] : kBuildComponents)
    {
        // The prefix is lowered as a whole, so "Ombrel" yields the keys svn.ombrel.url and
        // svn.ombrel.revision. The bundle version serves as the revision of every component.
        std::string prefix = std::string("svn.") + name;
        ToLower(prefix);
        properties.SetProperty(prefix + ".url", folder);
        properties.SetProperty(prefix + ".revision", host::Device().bundle.version);
    }
}

void RecordPlatform(PropertyMap& properties)
{
    const host::DeviceInfo& device = host::Device();
    RecordDevice(properties, device);
    RecordLocale(properties, device.locale);
    RecordBundle(properties, device.bundle);
    CountLaunch(properties, device.bundle.buildUuid);
}

void RecordGraphics(PropertyMap& properties)
{
    // glGetString returns null when no context is current, which is why this cannot run along with
    // RecordPlatform at construction.
    properties.SetProperty("gfx.gl.vendor", reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    properties.SetProperty("gfx.gl.version", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    properties.SetProperty("gfx.gl.renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// Builds session.argv with a semicolon after each argument, the last included: "a" and "b" give
// "a;b;". The identifiers then come from properties recorded earlier.
void RecordLaunch(PropertyMap& properties, const std::vector<std::string>& arguments)
{
    std::string commandLine;
    for (const std::string& argument : arguments)
        commandLine += argument + ';';
    properties.SetProperty("session.argv", commandLine, kArgumentFlags);

    const auto count = properties.Get<int32_t>("session.launchCount");
    // The all-zero address stands in when the property is absent, so the identifiers can still be
    // formed.
    const auto macAddress = properties.Get<std::string>("device.wifiMacAddress", "00:00:00:00:00:00");
    properties.SetProperty("session.launchUid", LaunchUid(properties.GetString("build.uuid"), macAddress, count),
                           kIdentityFlags);
    // Uses the uuid of the build that ran last and the count before this one. With a count of 4
    // the hashed text ends in ":3", just as it did in the last launch, so the result equals that
    // launch's session.launchUid if the MAC address is unchanged.
    properties.SetProperty("session.lastLaunchUid",
                           LaunchUid(properties.GetString("build.lastUuid"), macAddress, count - 1),
                           kIdentityFlags | PropertyMap::kPersistent);
}

}  // namespace dravo
