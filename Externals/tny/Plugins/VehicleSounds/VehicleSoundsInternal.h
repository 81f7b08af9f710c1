#pragma once

#include "VSSynthesiser.h"

#include <thread>

namespace tny::vs
{
/// Where the plug-in's three threads meet: the game asks, the audio thread renders, the loader parses and decodes.
class VehicleSoundsInternal
{
public:
    bool Load(const std::string& path, const std::string& name, const VehicleSounds3DState* initial,
              const VehicleSoundsLoadOptions& options);
    VehicleSounds::Status GetStatus();
    int GetIdleRpm();

    void Play(VehicleSounds::PlayMode mode);

    /// Asks for `state` if the current one is among `from`; otherwise cancels a different pending request.
    void Request(PlayState state, std::initializer_list<PlayState> from);
    VehicleSounds::State GetState();
    void SetInputs(const VehicleSoundsInputs& inputs);

    void SetGain(float gain) { m_gain = gain > 0.0f ? std::min(gain, 1.0f) : 0.0f; }
    float GetGain() const { return m_gain; }

    template <class T>
    T Get3D(T VehicleSounds3DState::*part)
    {
        const ScopedLock lock(m_mutex);
        return m_place.state.*part;
    }

    template <class T>
    void Set3D(T VehicleSounds3DState::*part, const T& value)
    {
        const ScopedLock lock(m_mutex);
        m_place.state.*part = value;
    }

    void GetData(int32_t* mix, int frames, int sampleRate);

private:
    bool Parse(const std::string& path, const std::string& name, const VehicleSoundsLoadOptions& options);
    void KeepDecoding(std::stop_token stop, std::chrono::milliseconds period);
    void RequestLocked(PlayState state, std::initializer_list<PlayState> from);
    void CompleteStop();

    std::atomic<float> m_gain = 1.0f;

    Mutex m_mutex;  ///< guards all below; the audio thread holds it for a whole block
    bool m_parsed = false;
    bool m_offline = false;
    std::unique_ptr<VSSynthesiser> m_synthesiser;  ///< set once, when the bank has loaded
    VSPositionalGenerator m_place;
    PlayState m_requested = PlayState::Idle;
    PlayState m_current = PlayState::Idle;  ///< what the last block ran in
    bool m_withStartSound = true;

    std::jthread m_loader;  ///< last, so that it ends before anything that it uses
};
}  // namespace tny::vs
