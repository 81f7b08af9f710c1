/*
 * Describes the machine from system calls, /proc, the locale variables and the program's own ELF
 * notes, and makes identifiers for it. `Device` gathers its facts once, on first use, and hands
 * out the same object from then on, while memory and disk figures are read anew at each call. The
 * stored identifiers are created the first time they are asked for and then come from the user
 * defaults.
 */
#include "host/Device.h"

#include "host/Directories.h"
#include "host/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <langinfo.h>
#include <link.h>
#include <locale.h>
#include <random>
#include <span>
#include <sys/utsname.h>
#include <unistd.h>

namespace host
{
namespace
{

constexpr size_t kUuidBytes = 16;

// Formats byte by byte; `format` may give at most three characters, since `digits` also holds the
// terminator.
std::string Hex(std::span<const uint8_t> bytes, const char* format)
{
    std::string text;
    for (const uint8_t byte : bytes)
    {
        char digits[4];
        std::snprintf(digits, sizeof digits, format, byte);
        text += digits;
    }
    return text;
}

template <size_t N>
std::array<uint8_t, N> RandomBytes()
{
    std::random_device source;
    std::array<uint8_t, N> bytes{};
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(source());
    return bytes;
}

/// The number after the colon on the first line that starts with `label`; 0 when there is none.
double ReadProcValue(const char* path, std::string_view label)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        // The parse stops at the first character that is no number, so "MemAvailable: 2048 kB"
        // gives 2048 and the caller must know the unit.
        if (line.starts_with(label))
            return std::atof(line.c_str() + line.find(':') + 1);
    }
    return 0.0;
}

/// Visits the program's own image, which the loader lists first.
int FindBuildId(dl_phdr_info* image, size_t, void* uuid)
{
    // Names and values in a note are padded to 4 bytes: a size of 5 takes up 8, and 4 stays 4.
    const auto padded = [](size_t size) { return (size + 3) & ~size_t{3}; };
    for (const auto& segment : std::span(image->dlpi_phdr, image->dlpi_phnum))
    {
        if (segment.p_type != PT_NOTE)
            continue;
        // Segment addresses are relative to where the image was loaded, hence the added base.
        const auto* cursor = reinterpret_cast<const uint8_t*>(image->dlpi_addr + segment.p_vaddr);
        const uint8_t* end = cursor + segment.p_memsz;
        while (cursor + sizeof(ElfW(Nhdr)) <= end)
        {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(cursor);
            const uint8_t* value = cursor + sizeof *note + padded(note->n_namesz);
            // Only the first 16 bytes are used: a 20-byte id is cut to 32 hex digits, and one
            // shorter than 16 is passed over.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_descsz >= kUuidBytes)
                *static_cast<std::string*>(uuid) = Hex({value, kUuidBytes}, "%02x");
            cursor = value + padded(note->n_descsz);
        }
    }
    // A result other than 0 ends the walk, so the shared libraries are not visited.
    return 1;
}

std::string ReadBuildUuid()
{
    // The zeros remain as the answer when the program carries no build id.
    std::string uuid(2 * kUuidBytes, '0');
    dl_iterate_phdr(&FindBuildId, &uuid);
    return uuid;
}

std::string_view UserLocaleName()
{
    // The first variable that is set and not empty wins, so LC_ALL overrides the others.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    }
    return {};
}

LocaleInfo ReadLocale()
{
    LocaleInfo info;
    const std::string name(UserLocaleName());
    // "de_DE.UTF-8" yields "de" and "DE"; names of another shape, such as "C", leave all the
    // defaults.
    if (name.size() < 5 || name[2] != '_')
        return info;
    info.languageCode = name.substr(0, 2);
    info.countryCode = name.substr(3, 2);

    // This fails for a locale that is not installed; the two codes are still filled in, and the
    // symbols keep their defaults. A locale object of its own leaves the program's locale alone.
    if (const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr))
    {
        info.currencySymbol = nl_langinfo_l(CURRENCY_SYMBOL, locale);
        info.groupingSeparator = nl_langinfo_l(THOUSEP, locale);
        info.decimalSeparator = nl_langinfo_l(RADIXCHAR, locale);
        freelocale(locale);
    }
    return info;
}

DeviceInfo ReadDevice()
{
    DeviceInfo info;
    if (utsname system{}; uname(&system) == 0)
    {
        info.name = system.nodename;
        info.architecture = system.machine;
    }
    // `sysconf` returns -1 on failure, which becomes one core.
    info.coreCount = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    info.cpuFrequencyHz = static_cast<int64_t>(ReadProcValue("/proc/cpuinfo", "cpu MHz") * 1e6);
    info.memoryBytes = int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE);
    info.locale = ReadLocale();
    info.bundle.buildUuid = ReadBuildUuid();
    return info;
}

std::filesystem::space_info HomeVolume()
{
    std::error_code error;
    // With an error code the call does not throw; a failure is reported as sizes of 0.
    const auto space = std::filesystem::space(GetDirectory(Directory::Home), error);
    return error ? std::filesystem::space_info{} : space;
}

std::string NewMacAddress()
{
    constexpr uint8_t kLocallyAdministered = 0x02;
    auto bytes = RandomBytes<6>();
    // The whole first byte is replaced: the bit set marks an address that no maker assigned, and
    // the clear lowest bit one that is not for a group.
    bytes[0] = kLocallyAdministered;
    // Every byte is written with a colon before it, and the first colon is cut off.
    return Hex(bytes, ":%02X").substr(1);
}

std::string StoredIdentifier(std::string_view key, std::string (*create)())
{
    static std::mutex mutex;
    // Covers both the look-up and the store, so that two threads asking at once get the same
    // identifier.
    const std::scoped_lock lock(mutex);
    if (std::optional<std::string> stored = UserDefaults().GetString(key))
        return *stored;
    std::string identifier = create();
    UserDefaults().SetString(key, identifier);
    return identifier;
}

}  // namespace

DeviceInfo& Device()
{
    // Never deleted, so the reference remains valid while other static objects are destroyed at
    // exit.
    static DeviceInfo* const info = new DeviceInfo(ReadDevice());
    return *info;
}

uint64_t FreeMemoryBytes()
{
    return static_cast<uint64_t>(ReadProcValue("/proc/meminfo", "MemAvailable")) * 1024;
}

int MemoryPressureLevel()
{
    constexpr uint64_t kUrgentBytes = 32 << 20;
    constexpr uint64_t kWarningBytes = 128 << 20;
    const uint64_t free = FreeMemoryBytes();
    // 100 MiB free gives 1, and 20 MiB gives 2.
    return free < kUrgentBytes ? 2 : free < kWarningBytes ? 1 : 0;
}

uint64_t TotalDiskBytes()
{
    return HomeVolume().capacity;
}

uint64_t FreeDiskBytes()
{
    return HomeVolume().available;
}

std::string MacAddress()
{
    return StoredIdentifier("host.macAddress", &NewMacAddress);
}

std::string VendorIdentifier()
{
    return StoredIdentifier("host.vendorIdentifier", &NewUuid);
}

std::string AdvertisingIdentifier()
{
    return StoredIdentifier("host.advertisingIdentifier", &NewUuid);
}

std::string NewUuid()
{
    auto bytes = RandomBytes<kUuidBytes>();
    bytes[6] = (bytes[6] & 0x0f) | 0x40;  // RFC 4122: version 4
    bytes[8] = (bytes[8] & 0x3f) | 0x80;  // RFC 4122: variant 1
    std::string text = Hex(bytes, "%02X");
    // The positions count the dashes already inserted, so they must go in rising order to give
    // groups of 8, 4, 4, 4 and 12 digits.
    for (const size_t dash : {8, 13, 18, 23})
        text.insert(dash, 1, '-');
    return text;
}

}  // namespace host
