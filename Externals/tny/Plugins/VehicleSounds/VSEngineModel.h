#pragma once

#include "VSConfiguration.h"
#include "tny/VehicleSounds.h"

#include <optional>

namespace tny::vs
{
/// Carries the game's inputs, which come once a frame, over to the audio blocks, which come at other times.
class VSEngineModel
{
public:
    explicit VSEngineModel(const VSConfiguration& configuration);

    /// Times are seconds. On `resuming`, the pause since the last inputs does not count as time.
    void SetInputs(const VehicleSoundsInputs& inputs, double now, bool resuming);
    bool HasInputs() const { return m_current.has_value(); }

    /// Extrapolates the inputs to `now`, and moves the listener and the emitter of `place`.
    VSEngineState BeginBlock(double now, double blockSeconds, VehicleSounds3DState& place);

    /// Advances the wobble by a block and returns its pitch factor.
    float StepWobble(double blockSeconds);

    /// After a change of gear the rpm jumps, so extrapolation is damped until it turns.
    void OnShift(int direction);

private:
    struct Snapshot
    {
        VehicleSoundsInputs inputs;
        double time = 0.0;
    };

    void FollowTrend();
    float EstimateLoad(int32_t rpm, double now, double blockSeconds);

    const VSConfiguration& m_configuration;
    std::optional<Snapshot> m_previous;
    std::optional<Snapshot> m_current;

    int m_trend = 0;           ///< +1 rising, -1 falling, 0 unknown
    int m_shiftDirection = 0;  ///< 0 unless shifting
    double m_shiftDamping = 1.0;

    std::optional<int32_t> m_lastRpm;  ///< of the block before
    double m_lastBlockTime = 0.0;
    float m_loadIntegrator = 0.0f;
    double m_wobblePhase = 0.0;  ///< rad
};
}  // namespace tny::vs
