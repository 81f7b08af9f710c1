#include "nimbar/device/SharedKeychain.h"

#include "host/Device.h"
#include "host/KeyValueStore.h"

namespace nimbar
{

namespace
{

/// The signing team's identifier, which prefixes the access group that the maker's games share.
constexpr const char* kTeamPrefix = "SPDHL2TEAM";
constexpr const char* kSharedGroupSuffix = ".com.corvanti.SingleSignonGames";
/// Keys of items in the older layout, whose value sat in the account attribute.
constexpr const char* kOldLayoutMark = "/generic/";

}  // namespace

SharedKeychain& SharedKeychain::GetInstance()
{
    static SharedKeychain* const instance = new SharedKeychain();
    return *instance;
}

SharedKeychain::SharedKeychain()
    : m_accessGroup(std::string(kTeamPrefix) + kSharedGroupSuffix), m_service(host::Device().bundle.identifier)
{
}

std::string SharedKeychain::CurrentKey(const char* name) const
{
    return m_accessGroup + "/" + m_service + "/" + name;
}

std::string SharedKeychain::OldLayoutKey(const char* name) const
{
    return m_accessGroup + "/" + m_service + kOldLayoutMark + name;
}

std::string SharedKeychain::GetItem(const char* name)
{
    if (!name)
        return {};
    host::KeyValueStore& keychain = host::Keychain();
    if (const std::optional<std::string> old = keychain.GetString(OldLayoutKey(name)))
    {
        if (keychain.SetString(CurrentKey(name), *old))
            keychain.Remove(OldLayoutKey(name));
        return *old;
    }
    return keychain.GetString(CurrentKey(name)).value_or(std::string());
}

int32_t SharedKeychain::SetItem(const char* name, const char* value)
{
    if (!name || !value)
        return kMissingArgument;
    host::KeyValueStore& keychain = host::Keychain();
    const bool existed = keychain.Contains(CurrentKey(name));
    // An item of the older layout moves to the current one and takes the new value: keeping the old value while
    // answering success would lose what the caller stored.
    if (!keychain.SetString(CurrentKey(name), value))
        return existed ? kUpdateFailed : kAddFailed;
    if (keychain.Contains(OldLayoutKey(name)))
        keychain.Remove(OldLayoutKey(name));
    return kDone;
}

int32_t SharedKeychain::SetOldLayoutItem(const char* name, const char* value)
{
    if (!name || !value)
        return kMissingArgument;
    return host::Keychain().SetString(OldLayoutKey(name), value) ? kDone : kAddFailed;
}

int32_t SharedKeychain::DeleteItem(const char* name)
{
    if (!name)
        return kMissingArgument;
    host::KeyValueStore& keychain = host::Keychain();
    if (keychain.Contains(OldLayoutKey(name)) && keychain.Remove(OldLayoutKey(name)))
        return kDone;
    if (keychain.Contains(CurrentKey(name)) && keychain.Remove(CurrentKey(name)))
        return kDone;
    return kDeleteFailed;
}

std::string SharedKeychain::GetDefault(const char* name)
{
    if (!name)
        return {};
    return host::UserDefaults().GetString(name).value_or(std::string());
}

int32_t SharedKeychain::SetDefault(const char* name, const char* value)
{
    if (!name || !value)
        return kMissingArgument;
    return host::UserDefaults().SetString(name, value) ? kDone : kNoUserDefaults;
}

int32_t SharedKeychain::RemoveDefault(const char* name)
{
    if (!name)
        return kMissingArgument;
    host::KeyValueStore& defaults = host::UserDefaults();
    if (defaults.Contains(name) && !defaults.Remove(name))
        return kNoUserDefaults;
    return kDone;
}

std::string DeviceIdentifiers::GetVendorId()
{
    return host::VendorIdentifier();
}

std::string DeviceIdentifiers::GetAdvertisingId()
{
    return host::AdvertisingIdentifier();
}

}  // namespace nimbar
