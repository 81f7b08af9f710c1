#include "nimbar/device/CorvantiID.h"

#include "nimbar/device/SharedKeychain.h"

#include "cvwebtools/Base64.h"
#include "cvwebtools/Digest.h"
#include "cvwebtools/Xxtea.h"

#include "host/Device.h"
#include "host/KeyValueStore.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#ifndef NIMBAR_CLIENT_CIPHER_KEY
#error "the build sets NIMBAR_CLIENT_CIPHER_KEY, the key of the stored device account"
#endif

namespace nimbar::CorvantiID
{

namespace
{

/// Only obscures the stored account: the keychain file, readable by its owner alone, is what protects it.
constexpr cvwebtools::XxteaKey kClientCipherKey = {NIMBAR_CLIENT_CIPHER_KEY};
constexpr size_t kMinimumPasswordBytes = 8;
constexpr char kPasswordPadding = ' ';
constexpr const char kPasswordAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kPasswordAlphabetSize = sizeof(kPasswordAlphabet) - 1;
/// The keychain item of the older versions carried no access group.
constexpr const char* kUngroupedKeyPrefix = "ungrouped/";

std::mutex g_cacheMutex;
std::optional<CVUID> g_cached;

/// Fills the buffer from the system's random source.
void RandomBytes(void* buffer, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (size > 0)
    {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got <= 0)
            continue;  // interrupted; the source itself does not fail once the system is up
        bytes += got;
        size -= static_cast<size_t>(got);
    }
}

cvwebtools::XxteaKey MakeRandomKey()
{
    cvwebtools::XxteaKey key{};
    RandomBytes(key.data(), sizeof(key));
    return key;
}

/// An item that no access group holds: the older versions' identifier and the fallback device id.
std::string UngroupedKey(const std::string& attribute)
{
    return kUngroupedKeyPrefix + host::Device().bundle.identifier + "/" + attribute;
}

std::optional<std::vector<uint8_t>> OldKeychainData()
{
    const std::optional<std::string> text = host::Keychain().GetString(UngroupedKey(host::Device().bundle.identifier));
    if (!text || text->empty())
        return std::nullopt;
    return FromPropertyListData(*text);
}

std::optional<std::vector<uint8_t>> OldDefaultsData()
{
    const std::string text = SharedKeychain::GetInstance().GetDefault(kOldDefaultsKey);
    if (text.empty())
        return std::nullopt;
    return FromPropertyListData(text);
}

/// The decoded password: up to the first zero byte, cut before the first space (the padding).
std::string PasswordOf(const std::vector<uint8_t>& decoded)
{
    std::string password(reinterpret_cast<const char*>(decoded.data()));
    const size_t space = password.find(kPasswordPadding);
    if (space != std::string::npos)
        password.resize(space);
    return password;
}

/// The identifier of a decoded text, which holds at least its 16 bytes and a final zero.
std::optional<CVUID> AccountOf(const std::optional<std::vector<uint8_t>>& decoded)
{
    if (!decoded || decoded->size() < CVUID::kIdentifierSize + 1)
        return std::nullopt;
    CVUID account;
    std::copy_n(decoded->begin(), CVUID::kIdentifierSize, account.identifier.begin());
    return account;
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string HashedHardwareAddress()
{
    const std::string address = UpperCase(host::MacAddress());
    if (address.empty())
        return {};
    char digest[cvwebtools::kMd5HexLength] = {};
    if (!cvwebtools::Md5Hex(address.data(), address.size(), digest))
        return {};
    return LowerCase(std::string(digest, sizeof(digest)));
}

std::string FallbackDeviceId()
{
    host::KeyValueStore& keychain = host::Keychain();
    const std::string key = UngroupedKey(kFallbackDeviceIdItem);
    const std::optional<std::string> kept = keychain.GetString(key);
    if (kept && !kept->empty())
        return *kept;
    const std::string fresh = host::NewUuid();
    keychain.SetString(key, fresh);
    return fresh;
}

}  // namespace

CVUID RetrieveDeviceCVUID()
{
    std::lock_guard lock(g_cacheMutex);
    if (g_cached)
        return *g_cached;

    if (CVUIDDataExistsInOldLocations())
    {
        CVUID account = GetCvuidFromOldLocations();
        account.CreatePassword();
        g_cached = account;
        if (EncryptAndSaveToNewLocations(account))
            DeleteOldLocations();
        return *g_cached;
    }
    if (CVUIDExistsInNewLocations())
    {
        // An account whose identifier or password does not decode is damaged: it is replaced, never trusted.
        const std::optional<CVUID> stored = GetCvuidNewLocations();
        if (stored && !stored->password.empty())
        {
            g_cached = *stored;
            return *g_cached;
        }
    }
    CVUID account = CreateNewCVUID();
    account.password = RandomString();
    g_cached = account;
    EncryptAndSaveToNewLocations(account);
    return *g_cached;
}

void ForgetCachedCVUID()
{
    std::lock_guard lock(g_cacheMutex);
    g_cached.reset();
}

bool CVUIDExistsInNewLocations()
{
    SharedKeychain& store = SharedKeychain::GetInstance();
    if (!store.GetItem(kIdentifierItem).empty() && !store.GetItem(kPasswordItem).empty())
        return true;
    return !store.GetDefault(kIdentifierItem).empty() && !store.GetDefault(kPasswordItem).empty();
}

bool CVUIDDataExistsInOldLocations()
{
    return OldDefaultsData().has_value() || OldKeychainData().has_value();
}

CVUID GetCvuidFromOldLocations()
{
    const std::optional<std::vector<uint8_t>> fromKeychain = OldKeychainData();
    const std::optional<std::vector<uint8_t>> fromDefaults = OldDefaultsData();
    std::vector<uint8_t> chosen;
    if (fromKeychain)
    {
        chosen = *fromKeychain;
        if (!fromDefaults || *fromDefaults != *fromKeychain)
            SharedKeychain::GetInstance().SetDefault(kOldDefaultsKey,
                                                     ToPropertyListData(chosen.data(), chosen.size()).c_str());
    }
    else if (fromDefaults)
    {
        chosen = *fromDefaults;
        host::Keychain().SetString(UngroupedKey(host::Device().bundle.identifier),
                                   ToPropertyListData(chosen.data(), chosen.size()));
    }
    CVUID account;
    std::copy_n(chosen.begin(), std::min(chosen.size(), CVUID::kIdentifierSize), account.identifier.begin());
    return account;
}

std::optional<CVUID> GetCvuidNewLocations()
{
    SharedKeychain& store = SharedKeychain::GetInstance();
    std::optional<CVUID> account;

    const std::string keychainIdentifier = store.GetItem(kIdentifierItem);
    if (!keychainIdentifier.empty())
        account = AccountOf(DecodeAndDecrypt(keychainIdentifier));
    if (account)
    {
        const std::string keychainPassword = store.GetItem(kPasswordItem);
        const std::optional<std::vector<uint8_t>> password =
            keychainPassword.empty() ? std::nullopt : DecodeAndDecrypt(keychainPassword);
        if (password && !PasswordOf(*password).empty())
        {
            account->password = PasswordOf(*password);
            store.SetDefault(kIdentifierItem, keychainIdentifier.c_str());
            store.SetDefault(kPasswordItem, keychainPassword.c_str());
            return account;
        }
    }

    const std::string defaultsIdentifier = store.GetDefault(kIdentifierItem);
    if (!defaultsIdentifier.empty())
    {
        if (std::optional<CVUID> fromDefaults = AccountOf(DecodeAndDecrypt(defaultsIdentifier)))
            account = fromDefaults;
    }
    const std::string defaultsPassword = store.GetDefault(kPasswordItem);
    if (account && !defaultsPassword.empty())
    {
        const std::optional<std::vector<uint8_t>> password = DecodeAndDecrypt(defaultsPassword);
        if (password && !PasswordOf(*password).empty())
        {
            account->password = PasswordOf(*password);
            store.SetItem(kIdentifierItem, defaultsIdentifier.c_str());
            store.SetItem(kPasswordItem, defaultsPassword.c_str());
        }
    }
    return account;
}

bool EncryptAndSaveToNewLocations(const CVUID& account)
{
    SharedKeychain& store = SharedKeychain::GetInstance();
    const std::string identifier = EncryptAndEncode(account.identifier.data(), account.identifier.size());
    if (identifier.empty())
        return false;
    store.SetDefault(kIdentifierItem, identifier.c_str());
    store.SetItem(kIdentifierItem, identifier.c_str());

    std::string padded = account.password;
    if (padded.size() < kMinimumPasswordBytes)
        padded.resize(kMinimumPasswordBytes, kPasswordPadding);
    const std::string password = EncryptAndEncode(padded.data(), padded.size());
    if (password.empty())
        return false;
    store.SetDefault(kPasswordItem, password.c_str());
    store.SetItem(kPasswordItem, password.c_str());
    return true;
}

bool DeleteOldLocations()
{
    SharedKeychain::GetInstance().RemoveDefault(kOldDefaultsKey);
    host::Keychain().Remove(UngroupedKey(host::Device().bundle.identifier));
    return true;
}

CVUID CreateNewCVUID()
{
    // A fresh UUID text, enciphered twice under keys from the system's random source.
    std::string uuid = host::NewUuid();
    std::vector<uint8_t> text(cvwebtools::XxteaPaddedSize(uuid.size()), 0);
    std::memcpy(text.data(), uuid.data(), uuid.size());
    std::vector<uint8_t> once(text.size(), 0);
    std::vector<uint8_t> twice(text.size(), 0);
    cvwebtools::XxteaEncrypt(text.data(), text.size(), once.data(), once.size(), MakeRandomKey());
    cvwebtools::XxteaEncrypt(once.data(), once.size(), twice.data(), twice.size(), MakeRandomKey());
    CVUID account;
    std::copy_n(twice.begin(), CVUID::kIdentifierSize, account.identifier.begin());
    return account;
}

std::string RandomString()
{
    // Rejection keeps every character equally likely: only bytes below the largest multiple of 62 are used.
    constexpr unsigned kLimit = 256 / kPasswordAlphabetSize * kPasswordAlphabetSize;
    std::string password;
    while (password.size() < kPasswordLength)
    {
        uint8_t bytes[32];
        RandomBytes(bytes, sizeof(bytes));
        for (const uint8_t byte : bytes)
        {
            if (byte < kLimit && password.size() < kPasswordLength)
                password += kPasswordAlphabet[byte % kPasswordAlphabetSize];
        }
    }
    return password;
}

std::string EncryptAndEncode(const void* data, size_t size)
{
    std::vector<uint8_t> encrypted(cvwebtools::XxteaPaddedSize(size), 0);
    if (!cvwebtools::XxteaEncrypt(data, size, encrypted.data(), encrypted.size(), kClientCipherKey))
        return {};
    std::string text;
    if (!cvwebtools::Base64Encode(encrypted.data(), encrypted.size(), text))
        return {};
    return text;
}

std::optional<std::vector<uint8_t>> DecodeAndDecrypt(const std::string& text)
{
    const size_t size = cvwebtools::Base64DecodedSize(text, cvwebtools::Base64Mode::Strict);
    if (size == 0)
        return std::nullopt;
    std::vector<uint8_t> decoded(size + 1, 0);
    if (cvwebtools::Base64Decode(text, decoded.data(), cvwebtools::Base64Mode::Strict) != size)
        return std::nullopt;
    std::vector<uint8_t> decrypted(size + 1, 0);
    if (!cvwebtools::XxteaDecrypt(decoded.data(), size, decrypted.data(), decrypted.size(), kClientCipherKey))
        return std::nullopt;
    return decrypted;
}

DeviceInfo GetDeviceInfo()
{
    const host::DeviceInfo& device = host::Device();
    DeviceInfo info;
    info.model = device.model;
    info.carrier = "N/A";  // a desktop has no SIM
    info.country = device.locale.countryCode.empty() ? "XX" : device.locale.countryCode;
    info.language = device.locale.languageCode.empty() ? "en" : device.locale.languageCode;
    info.deviceId = HashedHardwareAddress();
    if (info.deviceId.empty())
        info.deviceId = FallbackDeviceId();

    const std::pair<const char*, std::string> parts[] = {
        {"md5mac=", info.deviceId},
        {"idfa=", DeviceIdentifiers::GetAdvertisingId()},
        {"idfv=", DeviceIdentifiers::GetVendorId()},
    };
    for (const auto& [prefix, value] : parts)
    {
        if (!value.empty())
            info.identifiers += prefix + value + " ";
    }
    return info;
}

std::string ToPropertyListData(const uint8_t* data, size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "<";
    for (size_t index = 0; index < size; ++index)
    {
        if (index > 0 && index % 4 == 0)
            text += ' ';
        text += kDigits[data[index] >> 4];
        text += kDigits[data[index] & 0x0F];
    }
    text += '>';
    return text;
}

std::optional<std::vector<uint8_t>> FromPropertyListData(const std::string& text)
{
    if (text.size() < 2 || text.front() != '<' || text.back() != '>')
        return std::nullopt;
    std::vector<uint8_t> bytes;
    int high = -1;
    for (size_t index = 1; index + 1 < text.size(); ++index)
    {
        const char c = text[index];
        if (c == ' ' && high < 0)
            continue;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (high < 0)
        {
            high = digit;
        }
        else
        {
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0 || bytes.empty())
        return std::nullopt;
    return bytes;
}

}  // namespace nimbar::CorvantiID
