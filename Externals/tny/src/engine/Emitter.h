#pragma once

#include "driver/DriverSourceInterface.h"
#include "engine/HandledObject.h"
#include "engine/SoundData.h"
#include "tny/Fader.h"
#include "tny/Mutex.h"
#include "tny/Params.h"

#include <bitset>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tny
{

class DataSource;

/// One playing instance of a data source: it decodes into a voice and steers it. Callers only set a target state,
/// which the emitter pass then works towards. Safe on any thread. Fades are seconds; none means the default.
class Emitter : public HandledObject
{
public:
    struct StateChange
    {
        EmitterStateChangeCallback callback = nullptr;
        void* userData = nullptr;
        EmitterNotification state = EmitterNotification::Error;
    };

    Emitter(uint64_t id, DataSource& source, std::unique_ptr<DriverSourceInterface> voice, const EmitterParams& params);

    DataSource& GetDataSource() const { return m_source; }
    int GetGroup() const;
    int GetBank() const { return m_params.priorityBank; }
    int GetPriority() const { return m_params.priority; }
    bool StopsOnResume() const { return m_params.stopOnResume; }
    const char* GetDebugText() const { return m_debugText.c_str(); }

    void Play(std::optional<float> fade);
    /// Stops at once and tells the owner so.
    void Refuse();
    /// A second stop or pause can shorten the fade, but not lengthen it.
    void Stop(std::optional<float> fade);
    void Pause(std::optional<float> fade);
    void Resume(std::optional<float> fade);

    void SetGain(float gain, float fade);
    void SetPitch(float pitch, float fade);
    void SetPosition(const Vector3& position);
    void SetVelocity(const Vector3& velocity);
    /// The one parameter, `TnyEngine::kOutputBusParameter`, names the bus that the emitter plays on; an empty name
    /// changes nothing.
    void SetDSPParameter(int parameter, std::string_view value);
    void SetCallback(EmitterStateChangeCallback callback, void* userData);
    void RequestState(std::string name);

    /// A 2D emitter counts as relative to the listener.
    SpatialSource GetSpatial();
    bool IsPlaying();
    bool IsDone();
    bool NeedsBankSlot();
    /// Failed, or finished with no handle left.
    bool IsDead();

    /// The factors are those of the emitter's group.
    void Update(float dt, float groupVolume, float groupPitch);
    /// The change that the owner has not yet been told of. It is kept until there is a callback.
    std::optional<StateChange> TakeStateChange();

private:
    bool IsFinished() const;
    void StopLocked(float fade);
    void FadeOutTowards(PlayState target, float fade);
    void ShortenFade(float fade);

    bool LoadAsync();
    bool AllocateRing();
    bool Rewind();
    void Push3D();
    Value3D Get3DValue(Source3DParameter id) const;
    void PushGainAndPitch(float dt, float groupVolume, float groupPitch);
    void FillBuffers();
    bool ApplyStateRequest();
    void DecodeOneBuffer();
    void MoveTowardsTarget(PlayState entryState);

    DataSource& m_source;
    const EmitterParams m_params;
    const std::string m_debugText;

    Mutex m_mutex;                             ///< guards all that follows
    PlayState m_current = PlayState::Initial;  ///< what the voice last reported
    PlayState m_target = PlayState::Initial;
    bool m_stateChanged = false;
    bool m_rewindRequested = false;
    EmitterStateChangeCallback m_callback;
    void* m_callbackUserData;

    float m_gain = 1.0f;
    float m_pitch = 1.0f;
    Fader m_gainFader;
    Fader m_pitchFader;
    Fader m_playFader;  ///< in at play and resume, out at pause and stop

    SpatialSource m_spatial;
    std::bitset<static_cast<size_t>(Source3DParameter::Count)> m_changed3D;
    std::string m_pendingBus = "master";  ///< empty once sent
    std::deque<std::string> m_requestedStates;

    SoundCursor m_cursor;                      ///< empty until the data source is ready
    std::vector<std::vector<uint8_t>> m_ring;  ///< one empty slot when the decoder hands out its own memory
    size_t m_nextSlot = 0;
    int m_bufferBytes = 0;
    /// Last, so that it stops reading the buffers before they go.
    const std::unique_ptr<DriverSourceInterface> m_voice;
};

}  // namespace tny
