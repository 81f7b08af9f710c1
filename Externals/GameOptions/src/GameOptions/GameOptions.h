#pragma once

#include "GameOptions/CDeviceProperties.h"
#include "GameOptions/GameOptionsBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace GO
{

/// The profile types that carry a tweak. Any other type in a profile file is applied with no tweak.
enum class ProfileType : int32_t
{
    MEM = 0,
    CPU = 1,
    GPU = 2,
    CC = 3,
};

/// The name of the type in a profile file.
const char* GetProfileTypeName(ProfileType type);

/// Swaps the profile that fits the device for one of the two neighbours in its priority list.
enum class ProfileTweak : int32_t
{
    None = 0,
    Lower = 1,
    Higher = 2,
};

struct PathRecord
{
    std::string profileFolder;  ///< Holds the shipped "GameOptions.json"
    std::string saveFolder;     ///< Writable; may hold a downloaded "GameOptions_saved.json"
    std::function<std::string(const std::string& path)> readResource;  ///< Gives the empty text for a missing file
};

}  // namespace GO

/// Chooses the quality and behaviour options that suit the device, from a profile file. The game creates the one
/// instance at start-up; from the end of `init` on the options never change and any thread may read them.
class GameOptions : public GO::GameOptionsBase
{
public:
    GameOptions();
    ~GameOptions() override;
    GameOptions(const GameOptions&) = delete;
    GameOptions& operator=(const GameOptions&) = delete;

    /// Null while there is no instance.
    static GameOptions* FindInstance();

    /// Applies the downloaded profile file when it is usable, else the shipped one.
    void init(GO::PathRecord paths, const GO::DeviceRecord& device, GO::ProfileTweak cpuTweak = GO::ProfileTweak::None,
              GO::ProfileTweak gpuTweak = GO::ProfileTweak::None,
              GO::ProfileTweak memoryTweak = GO::ProfileTweak::None);

    /// The default is the answer when the profile file does not name the option, or when there is no instance.
    static bool GetBoolValue(std::string_view name, bool defaultValue);
    static int32_t GetIntValue(std::string_view name, int32_t defaultValue);
    static float GetFloatValue(std::string_view name, float defaultValue);

    /// Empty when no profile of that type fits the device.
    std::string GetSelectedProfile(const std::string& type) const;
    /// The "file_version" of the file in use; -1 when there is none.
    int32_t GetConfigVersion() const { return m_configVersion; }
    const GO::CDeviceProperties& GetDeviceProperties() const { return m_device; }

private:
    template <typename T>
    static T GetValue(std::string_view name, T value);

    static bool loadJsonProfile(const std::string& text, Json::Value& document);
    bool LoadSavedCopy(Json::Value& document) const;
    bool LoadShippedCopy(Json::Value& document) const;
    void ApplyProfiles(const Json::Value& document);
    std::string SelectProfile(const Json::Value& document, const std::string& type) const;
    std::string getProfileAccordingToPriority(const Json::Value& profileType, const std::string& type,
                                              const std::string& matched) const;

    GO::PathRecord m_paths;
    GO::CDeviceProperties m_device;
    std::map<std::string, GO::ProfileTweak> m_tweaks;  ///< By profile type
    int32_t m_configVersion = -1;
};
