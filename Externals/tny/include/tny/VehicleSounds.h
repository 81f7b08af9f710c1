#pragma once

#include "tny/ExternalDataGenerator.h"
#include "tny/Spatial.h"

#include <memory>
#include <string>

namespace tny
{
namespace vs
{
class VehicleSoundsInternal;
}

struct VehicleSoundsLoadOptions
{
    int minimumBufferCount = 0;  ///< of each streamed sound; with the next, a hint, and 0 for none
    int minimumBufferBytes = 0;
    int loaderPeriodMs = 5;
    bool asynchronous = false;  ///< parse on the loader thread; poll `GetStatus`
    bool offline = false;  ///< no loader thread: `Load` parses and each block decodes, so that a run repeats exactly
};

struct VehicleSoundsEmitter
{
    Vector3 position;
    Vector3 velocity;
    Vector3 direction;  ///< the axis of the cone; zero for none
};

struct VehicleSounds3DState
{
    Emitter3DProperties properties;
    Listener listener;
    VehicleSoundsEmitter emitter;
};

/// What the game says about a car, once a frame.
struct VehicleSoundsInputs
{
    int rpm = 0;
    int gear = -1;
    Listener listener;
    VehicleSoundsEmitter emitter;
    bool wobble = false;         ///< the pitch wavers, as after a hard change of gear
    float loadOverride = -1.0f;  ///< 0..1; when negative, the load is estimated from the change of rpm
};

/// Synthesises one car's engine, or its tyres, from a .tnvs bank, and places it in 3D.
/// Register it on a bus once it is loaded, and unregister it before it is destroyed. Safe on any thread.
class VehicleSounds final : public ExternalDataGenerator
{
public:
    /// A request takes effect with the next block of audio; until then the state says what is coming.
    enum class State
    {
        Idle,
        Starting,
        Playing,
        Pausing,
        Paused,
        Stopping,
    };

    enum class PlayMode
    {
        EngineLoop,
        WithStartSound,
    };

    struct Status
    {
        bool parsed = false;  ///< successfully or not
        bool loaded = false;
    };

    /// Switches all cars between plain panning and `Enhanced3D`.
    static void SetEnhanced3D(bool enabled);

    VehicleSounds();
    ~VehicleSounds() override;

    /// Once for each object, after the engine is initialised. Failures are logged.
    bool Load(const std::string& path, const std::string& configuration, const VehicleSounds3DState* initial = nullptr,
              const VehicleSoundsLoadOptions& options = {});
    Status GetStatus() const;
    int GetIdleRpm() const;

    /// Nothing sounds before the first `SetInputs`. A request that does not apply cancels the pending one.
    void Play(PlayMode mode);
    void Stop();
    void Pause();
    void Resume();
    State GetState() const;
    State SetInputs(const VehicleSoundsInputs& inputs);

    /// 0..1. Loading sets it to the bank's own, a completed stop to 1.
    void SetGain(float gain);
    float GetGain() const;

    Emitter3DProperties Get3DProperties() const;
    Listener GetListener() const;
    VehicleSoundsEmitter GetEmitter() const;
    void Set3DProperties(const Emitter3DProperties& properties);
    void SetListener(const Listener& listener);
    void SetEmitter(const VehicleSoundsEmitter& emitter);

    void GetData(int32_t* mix, int frames, int sampleRate) override;

private:
    std::unique_ptr<vs::VehicleSoundsInternal> m_internal;
};
}  // namespace tny
