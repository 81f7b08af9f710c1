#pragma once

#include "GameOptions/CDeviceProperties.h"
#include "GameOptions/GameOptionsBase.h"
#include "trevik/EventValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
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

/// Where the device reports go: by default the tracking library, once it is initialised.
struct ReportSink
{
    std::function<bool()> isReady;
    std::function<void(int32_t eventId, std::span<const trevik::EventValue> values)> addEvent;
};

/// The online asset service, for the options refresh. A request answers 0 when it was started; its `done` then runs
/// once, possibly on another thread, with the result code (0 for success) and the answer's text.
class AssetSource
{
public:
    using Done = std::function<void(int32_t result, std::string text)>;

    virtual ~AssetSource() = default;
    /// The online-services client has started.
    virtual bool IsReady() = 0;
    virtual int32_t RequestEtag(const std::string& assetName, Done done) = 0;
    virtual int32_t RequestAsset(const std::string& assetName, Done done) = 0;
};

/// The steps of the device reports and the options refresh, one a frame.
enum RefreshState : int32_t
{
    STATE_INIT = 0,
    STATE_SEND_DEVICE_SPECS = 1,
    STATE_SEND_PROFILE_SLIDER = 2,
    STATE_REQUEST_ETAG = 3,
    STATE_WAIT_ETAG = 4,
    STATE_CHECK_ETAG = 5,
    STATE_REQUEST_ASSET = 6,
    STATE_WAIT_ASSET = 7,
    STATE_SAVE_ASSET = 8,
    STATE_DONE = 9,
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

    /// Once a frame: the device report once per installation, the tweak reports and the options refresh once per
    /// run, then the performance counter's tick.
    void RegisterDeviceSpecs();
    /// The end of an asset request: opcode 4509 an ETag, 4501 the asset. May run on another thread.
    void OnAssetRequestDone(int32_t opCode, int32_t result, const std::string& text);
    GO::RefreshState GetRefreshState() const { return m_refreshState.load(std::memory_order_acquire); }

    /// The frame-rate measurement of a race start; nothing without a counter.
    static void StartPerformanceCounter();
    static void StopPerformanceCounter();

    /// Not owned; null: the refresh waits.
    static void SetAssetSource(GO::AssetSource* source);
    /// An empty sink restores the tracking library.
    static void SetReportSink(GO::ReportSink sink);
    /// Queues a report; nothing while the sink is not ready.
    static void Report(int32_t eventId, std::span<const trevik::EventValue> values);
    static bool IsReportingReady();

    static constexpr int32_t kEtagOpCode = 4509;
    static constexpr int32_t kAssetOpCode = 4501;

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

    void SendDeviceSpecs();
    void SendProfileSliders();
    void RequestOptions(bool asset);
    void SendSliderUpdate(GO::ProfileType type);
    std::string SaveFilePath(const char* name) const;

    GO::PathRecord m_paths;
    GO::CDeviceProperties m_device;
    std::map<std::string, GO::ProfileTweak> m_tweaks;  ///< By profile type
    int32_t m_configVersion = -1;
    /// Written last by the request's callback (release), read first by the frame's step (acquire).
    std::atomic<GO::RefreshState> m_refreshState = GO::STATE_INIT;
    std::string m_receivedEtag;
    std::string m_receivedText;
};
