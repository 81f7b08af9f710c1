#pragma once

#include "tny/Handle.h"
#include "tny/Params.h"

#include <memory>
#include <optional>

namespace tny
{

class DSPPlugin;
class ExternalDataGenerator;
class TnyEngineInternal;
class TnyThread;

/// The entry to the audio engine. Everything between `Initialize` and `DestroyTnyEngine` may be called on any thread.
/// Fades are seconds; where one is left out, the emitter's default holds. A stale handle makes a call do nothing.
class TnyEngine
{
public:
    enum class Updates
    {
        Threaded,
        Manual,  ///< the caller runs `UpdateSources` and `UpdateEmitters`, as for rendering offline
    };

    /// Made on first use.
    static TnyEngine* GetTnyEngine();
    static void DestroyTnyEngine();

    TnyEngine();
    ~TnyEngine();

    /// Opens the output and starts the updates. A second call is refused.
    void Initialize(Updates updates = Updates::Threaded);
    void UpdateEmitters(float dt);
    void UpdateSources();

    /// Counted. While suspended nothing is heard and nothing advances.
    void Suspend();
    void Resume();
    bool IsSuspended();

    /// Ids and indices are -1 on failure. Names are compared without case.
    int AddPriorityBank(const PriorityBankParams& params);
    bool ReconfigurePriorityBank(int bank, const PriorityBankParams& params);
    int GetPriorityBankIdFromName(const char* name);

    int AddGroup(const GroupParams& params);
    bool ReconfigureGroup(int group, const GroupParams& params);
    int GetGroupId(const char* name);
    void SetMasterGain(float gain);
    float GetMasterGain();
    void SetGroupVolume(const char* name, float volume, float fade);
    float GetGroupVolume(const char* name);
    void SetGroupEnable(const char* name, bool enabled, float fade);
    /// These three reach the emitters of the group's descendants too.
    void StopGroup(const char* name, std::optional<float> fade = {});
    void PauseGroup(const char* name, std::optional<float> fade = {});
    void ResumeGroup(const char* name, std::optional<float> fade = {});

    /// A null handle on failure. An asynchronous load that fails makes its handle stale instead.
    DataHandle LoadDataSource(const DataSourceParams& params);
    bool IsValid(const DataHandle& source);
    int GetUid(const DataHandle& source);
    /// Writes at most `capacity` handles and returns their number.
    int GetEmitterHandles(const DataHandle& source, EmitterHandle* handles, int capacity);

    /// The emitter is stopped at first. The data source may still be loading.
    EmitterHandle CreateEmitterAsync(const DataHandle& source, const EmitterParams& params = {});
    bool IsValid(const EmitterHandle& emitter);
    /// True from `Play` on, before anything is heard.
    bool IsPlaying(const EmitterHandle& emitter);
    /// True also before the first `Play`, and for a stale handle.
    bool IsDone(const EmitterHandle& emitter);

    /// Starts from the beginning, if the emitter's priority bank admits it.
    void Play(const EmitterHandle& emitter, std::optional<float> fade = {});
    void Stop(const EmitterHandle& emitter, std::optional<float> fade = {});
    void Pause(const EmitterHandle& emitter, std::optional<float> fade = {});
    void Resume(const EmitterHandle& emitter, std::optional<float> fade = {});
    void SetGain(const EmitterHandle& emitter, float gain, float fade = kDefaultFadeSeconds);
    void SetPitch(const EmitterHandle& emitter, float pitch);
    /// Asks interactive music to move to a state.
    void RequestMusicState(const EmitterHandle& emitter, const char* state);

    void RegisterForEmitterStateChangeNotification(const EmitterHandle& emitter, EmitterStateChangeCallback callback,
                                                   void* userData);
    void UnregisterForEmitterStateChangeNotification(const EmitterHandle& emitter);

    void Set3DEmitterPosition(const EmitterHandle& emitter, float x, float y, float z);
    void Set3DEmitterVelocity(const EmitterHandle& emitter, float x, float y, float z);
    void Get3DEmitterPosition(const EmitterHandle& emitter, float& x, float& y, float& z);
    void Set3DListenerPosition(float x, float y, float z);
    void Set3DListenerVelocity(float x, float y, float z);
    void Set3DListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);
    void Get3DListenerPosition(float& x, float& y, float& z);

    /// The only parameter of `SetDSPEmitterParameter`: the name of the emitter's bus, null for the master.
    static constexpr int kOutputBusParameter = 0;
    void SetDSPEmitterParameter(const EmitterHandle& emitter, int parameter, const char* value);

    /// Puts an effect on "AUX1" or "AUX2", or with null takes it off. The caller keeps it alive meanwhile.
    bool AttachDSP(const char* bus, DSPPlugin* plugin = nullptr);
    void SetRoutingVolume(const char* sourceBus, const char* targetBus, RoutingType type, float dry, float wet);

    /// Any bus name but "AUX1" and "AUX2" means the master. Once unregistered, a generator is no longer called.
    bool RegisterExternalDataGenerator(ExternalDataGenerator* generator, const char* bus);
    void UnregisterExternalDataGenerator(ExternalDataGenerator* generator);

private:
    void UpdateEmittersThreaded();

    std::unique_ptr<TnyEngineInternal> m_internal;
    std::unique_ptr<TnyThread> m_emitterThread;
    std::unique_ptr<TnyThread> m_sourceThread;
    double m_lastEmitterUpdate = 0.0;  ///< s
    bool m_initialized = false;
};

}  // namespace tny
