#pragma once

#include "Sound/LinearFade.h"
#include "Sound/SoundHandle.h"
#include "Sound/VehicleSoundLayer.h"
#include "Sound/VehicleSoundState.h"

#include <optional>
#include <string>

/// The sound of one car: its engine, its tyres and, for the player's, the cockpit's rumble and the spray in the rain.
/// Game thread only.
class CarEngineSound
{
public:
    /// Two volumes that all cars share: of the engines, and of the tyres.
    static void SetPlayerEngineVolume(float target, float seconds);
    static void SetEffectsVolume(float target, float seconds);
    /// Once in every frame, however many cars there are.
    static void StepSharedVolumes(int dtMs);

    /// Positions are given in the world.
    static constexpr bool IsListenerRelative() { return false; }

    CarEngineSound();
    ~CarEngineSound();

    /// These two only name the bank, for the next `SetEnabled`. An empty path means no tyre sound.
    void LoadBank(std::string path, std::string configuration);
    void LoadTyreBank(std::string path, std::string configuration);
    /// Reads `isPlayer`, and `raining` as whether it can rain on this track.
    void CreateAmbienceLoops(const VehicleSoundState& state);

    /// True when switched on and neither bank was refused. The sound begins with the first `Update` after loading.
    bool SetEnabled(bool enabled);
    void Update(const VehicleSoundState& state, int dtMs);
    void Pause();
    void Resume();

private:
    bool StartEngineLayer();
    bool StartTyreLayer();
    void OnEngineLayerReady();
    void OnTyreLayerReady();
    void UpdateEngineGain(int dtMs);
    void UpdateEngineSpeed(const VehicleSoundState& state);
    void UpdateRpmCeiling(const VehicleSoundState& state);
    void UpdateWobble(int previousGear, int previousRpm, int dtMs);

    void UpdateTyreLayer(const VehicleSoundState& state, int dtMs);
    void Skid(const VehicleSoundState& state, int dtMs);
    void FadeOutSkid();
    void ApplyTyreGain();

    void UpdateInteriorLoop(const VehicleSoundState& state);
    void UpdateWaterLoop(const VehicleSoundState& state);
    void ReleaseAmbienceLoops();

    VehicleSoundLayer m_engineLayer;
    tny::VehicleSoundsInputs m_engineParams;
    LinearFade<float> m_engineGainRamp{0.0f};
    float m_rpmCeilingOverride = 0.0f;  ///< 0 for none
    int m_wobbleTimeMs = 0;
    bool m_enhanced3D = true;

    VehicleSoundLayer m_tyreLayer;
    tny::VehicleSoundsInputs m_tyreParams;  ///< its "rpm" is the grip in percent
    LinearFade<int> m_tyreParamFade{100};
    LinearFade<float> m_tyreGainFade{0.0f};
    float m_tyreBankGain = 1.0f;

    /// Absent for a car that does not have the loop.
    std::optional<SoundHandle> m_interiorLoop;
    std::optional<SoundHandle> m_waterLoop;
    bool m_interiorOffroad = false;
};
