#include "sociallib/SocialPlatform.h"

#include "dravo/file/FileFlags.h"
#include "dravo/file/Fs.h"

#include "host/KeyValueStore.h"

#include <fstream>
#include <mutex>
#include <sstream>

namespace sociallib
{

namespace
{

std::string ReadDataFile(const std::string& fileName)
{
    const std::string path =
        dravo::Fs::ResolvePathGlobal(fileName, dravo::FileFlags::Read | dravo::Location::Resources);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return file.bad() ? std::string() : text.str();
}

SocialPlatform DefaultPlatform()
{
    SocialPlatform platform;
    platform.readConfigFile = &ReadDataFile;
    platform.getSharedKeychainItem = [](const std::string& item) {
        return host::Keychain().GetString(item).value_or(std::string());
    };
    platform.setSharedKeychainItem = [](const std::string& item, const std::string& value) {
        return host::Keychain().SetString(item, value);
    };
    platform.systemVersion = [] { return std::string("7.0"); };
    return platform;
}

std::mutex s_platformMutex;

SocialPlatform& Platform()
{
    static SocialPlatform platform = DefaultPlatform();
    return platform;
}

}  // namespace

const SocialPlatform& getSocialPlatform()
{
    std::lock_guard lock(s_platformMutex);
    return Platform();
}

void setSocialPlatform(const SocialPlatform& platform)
{
    std::lock_guard lock(s_platformMutex);
    SocialPlatform& current = Platform();
    if (platform.readConfigFile)
        current.readConfigFile = platform.readConfigFile;
    if (platform.getSharedKeychainItem)
        current.getSharedKeychainItem = platform.getSharedKeychainItem;
    if (platform.setSharedKeychainItem)
        current.setSharedKeychainItem = platform.setSharedKeychainItem;
    if (platform.systemVersion)
        current.systemVersion = platform.systemVersion;
}

void resetSocialPlatform()
{
    std::lock_guard lock(s_platformMutex);
    Platform() = DefaultPlatform();
}

}  // namespace sociallib
