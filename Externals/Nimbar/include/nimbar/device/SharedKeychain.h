#pragma once

#include <cstdint>
#include <string>

namespace nimbar
{

/// Named text items in the keychain, in the access group that all of the maker's games share, filed under the
/// application's bundle identifier; and three operations on named texts of the user defaults. The keychain's file is
/// readable only by its owner.
class SharedKeychain
{
public:
    enum Result : int32_t
    {
        kDone = 0,
        kNoUserDefaults = 1,
        kMissingArgument = 2,
        kAddFailed = 3,
        kDeleteFailed = 4,
        kUpdateFailed = 5,
    };

    static SharedKeychain& GetInstance();

    /// Empty when the name is null or no item exists.
    std::string GetItem(const char* name);
    int32_t SetItem(const char* name, const char* value);
    int32_t DeleteItem(const char* name);

    std::string GetDefault(const char* name);
    int32_t SetDefault(const char* name, const char* value);
    int32_t RemoveDefault(const char* name);

    /// The older layout kept the value in the item's account attribute, under the name as its generic attribute. Reads
    /// and writes of a name stored that way move it to the current layout.
    int32_t SetOldLayoutItem(const char* name, const char* value);

    const std::string& GetAccessGroup() const { return m_accessGroup; }
    const std::string& GetService() const { return m_service; }

private:
    SharedKeychain();

    std::string CurrentKey(const char* name) const;
    std::string OldLayoutKey(const char* name) const;

    std::string m_accessGroup;  ///< the signing team's prefix followed by ".com.corvanti.SingleSignonGames"
    std::string m_service;      ///< the bundle identifier
};

/// The platform's identifiers for the vendor and for advertising, as text; empty where the platform has none.
class DeviceIdentifiers
{
public:
    static std::string GetVendorId();
    static std::string GetAdvertisingId();
};

}  // namespace nimbar
