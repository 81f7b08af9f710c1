#pragma once

#include "Race/Control/CarInput.h"
#include "Race/Control/ControlSettings.h"
#include "Race/Physics/CarModel.h"
#include "Race/RaceMath.h"

#include <array>
#include <optional>

class PhysicCar;
struct LineAdvice;

/// Turns the player's keys and tilt, or a computer driver's requests, into a car's steering, pedals and gear changes.
class CarControls
{
public:
    /// Starts with the player's settings. `car` must outlive the controls.
    explicit CarControls(PhysicCar& car);

    /// From the settings database and the current profile; `withoutAids` turns braking and steering assists off.
    static void ReadSettings(ControlSettings& settings, bool withoutAids);
    void ReloadSettings(bool withoutAids);
    void SetComputerDefaults();
    const ControlSettings& GetSettings() const { return m_settings; }

    void Update(int dtMs);

    /// CarInput bits. A controller sets them before each Update(); the player's are read from the keys.
    uint32_t GetInputFlags() const { return m_inputFlags; }
    void SetInputFlags(uint32_t flags) { m_inputFlags = flags; }

    /// While this is off, as on the grid, the driver can only rev the engine.
    bool IsSpeedCapEnabled() const { return m_speedCapFlag; }
    void SetSpeedCapEnabled(bool enabled) { m_speedCapFlag = enabled; }

    /// The steering limit at the car's speed, for a turn towards the sign of `direction`.
    float GetMaxSteerAngle(int direction) const;
    /// Where the gearbox leaves the present gear.
    int GetShiftRpm() const;

    void ResetRecovery() { m_recovery = {}; }
    void ResetAssistRamp();

private:
    struct ShiftPoints
    {
        int upRpm = 0;
        int downRpm = 0;
        int brakingDownRpm = 0;
    };

    /// A computer car that is stuck at a wall backs away from it.
    struct Recovery
    {
        bool reversing = false;
        int countdownMs = 0;
        int stuckMs = 0;
    };

    bool HasInput(uint32_t bits) const { return (m_inputFlags & bits) != 0; }

    void UpdateRecovery(int dtMs);
    void ReadButtons();
    void HoldReverse();
    void RampBrake(int dtMs, bool gentle);
    void RampThrottle(int dtMs, bool gentle);
    float GetAssistedSpeed(const LineAdvice& advice) const;
    void AssistBraking(const std::optional<LineAdvice>& advice, int dtMs);
    bool ReverseByBrake();
    void ControlTraction();

    void FilterTilt(int dtMs);
    void UpdateSteering(const std::optional<LineAdvice>& advice, int dtMs);
    float SteerByKeys(int dtMs) const;
    float SteerByWheel() const;
    float SteerByTilt() const;
    float AssistSteering(const LineAdvice& advice, float angle, float limit, int dtMs);

    void ComputeShiftPoints();
    bool CanShift() const;
    void ShiftAutomatically();
    void ShiftByKeys();
    void StartUpshift();
    void StartDownshift();

    PhysicCar& m_car;
    ControlSettings m_settings;
    uint32_t m_inputFlags = 0;
    bool m_forceBrake = false;
    bool m_speedCapFlag = true;

    vector3df m_tilt;          ///< The low-passed acceleration of the device.
    float m_tiltRange = 0.0f;  ///< The tilt for full lock.
    float m_steerCommand = 0.0f;
    int m_directionChange = 0;  ///< The side of a sudden tilt in this frame.
    float m_steerRatio = 0.0f;
    float m_lineFollowBlend = -0.8f;

    float m_brakeAssistValue = 0.0f;
    float m_brakeTargetSpeed = 0.0f;  ///< km/h that the assist aims below the advised speed once it brakes.

    std::array<ShiftPoints, kGearSlotCount> m_shiftPoints{};  ///< By gear.
    int m_shiftCooldownMs = 0;
    int m_holdGearMs = 0;  ///< After an upshift, low speed alone does not shift down.
    Recovery m_recovery;
};
