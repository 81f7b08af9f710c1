#pragma once

#include <functional>
#include <string>

namespace sociallib
{

/// What the library needs of the program that uses it. Each member has a default that serves the desktop; the game
/// or a test replaces them before the facade is first made.
struct SocialPlatform
{
    /// The whole of a configuration file by name; empty when it is missing or unreadable. Default: the file of that
    /// name in the read-only data.
    std::function<std::string(const std::string& fileName)> readConfigFile;
    /// The keychain shared by the maker's games. Default: the host's keychain.
    std::function<std::string(const std::string& item)> getSharedKeychainItem;
    std::function<bool(const std::string& item, const std::string& value)> setSharedKeychainItem;
    /// The system's version as "major.minor"; older versions take the networks' older paths. Default: "7.0".
    std::function<std::string()> systemVersion;
};

/// The platform in use; never holds an empty member.
const SocialPlatform& getSocialPlatform();
/// Replaces the members that `platform` sets; an empty member keeps the current one.
void setSocialPlatform(const SocialPlatform& platform);
/// Back to the defaults.
void resetSocialPlatform();

}  // namespace sociallib
