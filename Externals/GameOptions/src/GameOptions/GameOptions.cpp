/*
 * Picks a profile per profile type for the device and turns it into option values. `init` records
 * the paths, device properties and tweaks, loads the saved or the shipped JSON, and for each type
 * finds the first profile whose conditions hold, lets the tweak swap it for a neighbour and hands
 * the name to `ApplyProfile`. The static getters then read the result through the global instance
 * pointer, without a lock, so `init` has to end before other threads read.
 */
#include "GameOptions/GameOptions.h"

#include "GameOptions/FileHelpers.h"
#include "GameOptions/Log.h"
#include "GameOptions/PerformanceCounter.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <memory>

namespace json = cvwebtools::json;
using host::LogLevel;

namespace
{

constexpr int32_t kLibraryVersion = 1;
constexpr const char* kShippedFile = "/GameOptions.json";
// Appended straight to a folder, hence the slash. The options refresh writes this file and the
// next one under the same names.
constexpr const char* kSavedFile = "/GameOptions_saved.json";
constexpr const char* kEtagFile = "/GameOptionsEtag.t";

/// The tweak that selects each element of a priority list.
constexpr GO::ProfileTweak kTweakOfNeighbour[] = {GO::ProfileTweak::Higher, GO::ProfileTweak::Lower};

GameOptions* g_instance = nullptr;

// Indexed by the value of `ProfileType`, so the order has to follow the enum.
constexpr const char* kProfileTypeNames[] = {"MEM", "CPU", "GPU", "CC"};

int32_t ReadHeader(const Json::Value& document, const char* key)
{
    return json::AsInt(json::Member(json::Member(document, "header"), key));
}

/// A condition set holds when any alternative does, an alternative when every requirement does, and a requirement when
/// any of its conditions does. Whatever is empty holds.
bool ConditionSetHolds(const Json::Value& alternatives, const GO::CDeviceProperties& device)
{
    // [[["W>=1024", "CORES>=4"], ["MEM_T>=512"]]] is one alternative with two requirements: 512
    // MiB of memory, and either the width or the cores. A condition that is not a text fails.
    const auto conditionHolds = [&](const Json::Value& text) {
        return text.isString() && device.EvaluateCondition(text.asString());
    };
    const auto requirementHolds = [&](const Json::Value& conditions) {
        return conditions.empty() || std::any_of(conditions.begin(), conditions.end(), conditionHolds);
    };
    const auto alternativeHolds = [&](const Json::Value& requirements) {
        return std::all_of(requirements.begin(), requirements.end(), requirementHolds);
    };
    return alternatives.empty() || std::any_of(alternatives.begin(), alternatives.end(), alternativeHolds);
}

std::unique_ptr<PerformanceCounter> g_counter;

// An existing counter is kept and only reset, so a second call does not make another.
void StartCounter()
{
    if (!PerformanceCounter::FindInstance())
    {
        GO::Print("Initializing PerformanceCounter");
        g_counter = std::make_unique<PerformanceCounter>();
    }
    PerformanceCounter::FindInstance()->resetCounter();
}

}  // namespace

const char* GO::GetProfileTypeName(ProfileType type)
{
    return kProfileTypeNames[static_cast<size_t>(type)];
}

GameOptions::GameOptions()
{
    g_instance = this;
}

GameOptions::~GameOptions()
{
    // A newer instance may have taken the pointer over; it is then left alone.
    if (g_instance == this)
        g_instance = nullptr;
}

GameOptions* GameOptions::FindInstance()
{
    return g_instance;
}

void GameOptions::init(GO::PathRecord paths, const GO::DeviceRecord& device, GO::ProfileTweak cpuTweak,
                       GO::ProfileTweak gpuTweak, GO::ProfileTweak memoryTweak)
{
    m_paths = std::move(paths);
    // Has to come before the profiles are applied, because their conditions are tested against
    // these properties.
    m_device.SetDeviceProperties(device);
    using enum GO::ProfileType;
    m_tweaks.insert({{GO::GetProfileTypeName(CPU), cpuTweak},
                     {GO::GetProfileTypeName(GPU), gpuTweak},
                     {GO::GetProfileTypeName(MEM), memoryTweak},
                     {GO::GetProfileTypeName(CC), GO::ProfileTweak::None}});

    Utilities::createFolderStructure(m_paths.saveFolder);
    GO::Print("[GameOptions] >>> profilePath = %s  \n", m_paths.profileFolder.c_str());
    GO::Print("[GameOptions] >>> savePath = %s  \n", m_paths.saveFolder.c_str());

    Json::Value document;
    // The shipped copy is read only when the saved one is missing or refused. With neither, no
    // profile is applied and the version is not set.
    if (LoadSavedCopy(document) || LoadShippedCopy(document))
    {
        ApplyProfiles(document);
        m_configVersion = ReadHeader(document, "file_version");
    }
    StartCounter();
}

bool GameOptions::loadJsonProfile(const std::string& text, Json::Value& document)
{
    if (json::Parse(text, document))
        return true;
    GO::Print(LogLevel::Warning, "Error loading json profile.");
    return false;
}

bool GameOptions::LoadSavedCopy(Json::Value& document) const
{
    const std::string path = m_paths.saveFolder + kSavedFile;
    if (!FileManager::fileExists(path))
        return false;

    GO::Print("Using local saved configuration version. %s", m_paths.saveFolder.c_str());
    if (!loadJsonProfile(FileManager::readFile(path), document))
    {
        // Without its ETag the file will be downloaded again.
        GO::Print(LogLevel::Warning, "Corrupted saved JSON. Removing corrupted files.");
        Utilities::deleteFile(m_paths.saveFolder + kEtagFile);
        Utilities::deleteFile(path);
        return false;
    }
    const int32_t version = ReadHeader(document, "library_version");
    if (version != kLibraryVersion)
        GO::Print(LogLevel::Warning, "Different saved JSON format. (Version: %d)", version);
    // Any other version is refused, and `init` falls back to the shipped copy.
    return version == kLibraryVersion;
}

bool GameOptions::LoadShippedCopy(Json::Value& document) const
{
    GO::Print("Using local configuration version from resources. %s", m_paths.profileFolder.c_str());
    // A parse error and a wrong version both end at the last messages; only the matching version
    // returns early.
    if (loadJsonProfile(m_paths.readResource(m_paths.profileFolder + kShippedFile), document))
    {
        const int32_t version = ReadHeader(document, "library_version");
        if (version == kLibraryVersion)
            return true;
        GO::Print(LogLevel::Warning, "Different resources JSON format. (Version: %d)", version);
        GO::PrintAssertion(LogLevel::Warning, __FILE__, __LINE__, "init");
    }
    GO::Print(LogLevel::Warning, "Error reading json file.");
    GO::PrintAssertion(LogLevel::Warning, __FILE__, __LINE__, "init");
    return false;
}

void GameOptions::ApplyProfiles(const Json::Value& document)
{
    // A type that no profile fits is still passed on, with an empty name, to get its defaults.
    for (const std::string& type : json::MemberNames(json::Member(document, "profiles")))
        ApplyProfile(document, type, SelectProfile(document, type));

    std::string summary;
    for (const auto& [type, profile] : m_selectedProfiles)
        summary += type + "='" + profile + "'\n";
    GO::Print("SELECTION: The following profiles were loaded:\n%s", summary.c_str());
}

std::string GameOptions::SelectProfile(const Json::Value& document, const std::string& type) const
{
    const Json::Value& profileType = json::Member(json::Member(document, "profiles"), type);
    // The order in the file is the ranking: the first entry whose conditions hold wins, so an
    // entry with empty conditions catches whatever the entries before it did not.
    for (const Json::Value& entry : json::Elements(json::Member(profileType, "selection")))
    {
        // An entry is an object with the profile's name as key and its conditions as value; only
        // the first name counts.
        const std::vector<std::string> names = json::MemberNames(entry);
        if (!names.empty() && ConditionSetHolds(entry[names.front()], m_device))
            return getProfileAccordingToPriority(profileType, type, names.front());
    }
    return {};
}

std::string GameOptions::getProfileAccordingToPriority(const Json::Value& profileType, const std::string& type,
                                                       const std::string& matched) const
{
    GO::Print("GameOptions::getProfileAccordingToPriority -");
    const GO::ProfileTweak tweak = m_tweaks.contains(type) ? m_tweaks.at(type) : GO::ProfileTweak::None;
    const Json::Value& neighbours = json::Member(json::Member(profileType, "priority"), matched);

    std::string profile = matched;
    // The first neighbour answers to Higher, the second to Lower. For "mid" with ["high", "low"],
    // Lower passes over "high" and takes "low"; with ["high"] alone the loop ends after one step
    // and "mid" stays.
    for (size_t i = 0; i < std::min(json::ArraySize(neighbours), std::size(kTweakOfNeighbour)); ++i)
    {
        const std::string neighbour = json::AsString(json::Element(neighbours, i));
        GO::Print("GameOptions::getProfileAccordingToPriority %zu %s %s %d", i, type.c_str(), neighbour.c_str(),
                  static_cast<int>(tweak));
        // An empty name keeps the matched profile, whatever the tweak.
        if (!neighbour.empty() && tweak == kTweakOfNeighbour[i])
            profile = neighbour;
    }
    return profile;
}

std::string GameOptions::GetSelectedProfile(const std::string& type) const
{
    const auto found = m_selectedProfiles.find(type);
    return found == m_selectedProfiles.end() ? std::string() : found->second;
}

template <typename T>
T GameOptions::GetValue(std::string_view name, T value)
{
    // The result can be ignored: for an unknown name or a text option `value` is left untouched
    // and still holds the caller's default.
    if (g_instance)
        g_instance->m_options.GetDataValue(name, value);
    return value;
}

bool GameOptions::GetBoolValue(std::string_view name, bool defaultValue)
{
    return GetValue(name, defaultValue);
}

int32_t GameOptions::GetIntValue(std::string_view name, int32_t defaultValue)
{
    return GetValue(name, defaultValue);
}

float GameOptions::GetFloatValue(std::string_view name, float defaultValue)
{
    return GetValue(name, defaultValue);
}
