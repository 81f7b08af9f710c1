/*
 * Keeps the last two snapshots of the game's inputs and extends the line through them to the time
 * of each audio block. SetInputs must have been called before BeginBlock or StepWobble, which read
 * the current snapshot unchecked. The trend of the rpm between snapshots decides when a shift
 * announced by OnShift is over, and until then the rpm is extrapolated less. The load is not an
 * input but is estimated from the rpm of successive blocks, unless the game overrides it.
 */
#include "VSEngineModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tny::vs
{
namespace
{
constexpr double kTrendThreshold = 300.0;  ///< rpm/s
constexpr double kShiftDampingStep = 0.1;
constexpr double kMinShiftDamping = 0.5;
constexpr float kNeutralLoad = 0.5f;
}  // namespace

VSEngineModel::VSEngineModel(const VSConfiguration& configuration) : m_configuration(configuration) {}

void VSEngineModel::SetInputs(const VehicleSoundsInputs& inputs, double now, bool resuming)
{
    // Moves the last snapshot up so that its distance to the new one equals the last interval.
    // With snapshots at 10.0 and 10.1 s and a resume at 15.0 s, it moves to 14.9 s.
    if (resuming && m_previous)
        m_current->time = now - (m_current->time - m_previous->time);
    m_previous = m_current;
    m_current = Snapshot{inputs, now};
    m_current->inputs.rpm = std::clamp(inputs.rpm, m_configuration.minimumRpm, m_configuration.maximumRpm);
    if (m_previous)
        FollowTrend();
}

void VSEngineModel::FollowTrend()
{
    const double rise = m_current->inputs.rpm - m_previous->inputs.rpm;
    const int oldTrend = m_trend;
    // Over a frame of 0.02 s the rpm must change by more than 6 to count; smaller changes keep the
    // old trend.
    if (std::abs(rise) > kTrendThreshold * (m_current->time - m_previous->time))
        m_trend = rise > 0.0 ? 1 : -1;

    // A shift up drops the rpm and is over when it rises again; a shift down the other way round.
    if (m_shiftDirection != 0 && oldTrend == -m_shiftDirection && m_trend == m_shiftDirection)
    {
        m_shiftDirection = 0;
        m_shiftDamping = 1.0;
    }
}

VSEngineState VSEngineModel::BeginBlock(double now, double blockSeconds, VehicleSounds3DState& place)
{
    // Falls from 1.0 by a tenth per block, reaching the floor of 0.5 after five blocks.
    if (m_shiftDirection != 0)
        m_shiftDamping = std::max(m_shiftDamping - kShiftDampingStep, kMinShiftDamping);

    const VehicleSoundsInputs& current = m_current->inputs;
    const VehicleSoundsInputs& previous = m_previous ? m_previous->inputs : current;
    const double interval = m_previous ? m_current->time - m_previous->time : 0.0;
    // Inputs at 1.00 and 1.02 s and a block at 1.03 s give 0.5, half a step beyond the latest.
    // Without a usable interval it is 0, which also avoids dividing by zero.
    const double lead = interval > blockSeconds ? (now - m_current->time) / interval : 0.0;

    const auto ahead = [lead](const Vector3& was, const Vector3& is) {
        return is + (is - was) * static_cast<float>(lead);
    };
    place.emitter.position = ahead(previous.emitter.position, current.emitter.position);
    place.emitter.velocity = ahead(previous.emitter.velocity, current.emitter.velocity);
    place.listener.position = ahead(previous.listener.position, current.listener.position);
    place.listener.velocity = ahead(previous.listener.velocity, current.listener.velocity);

    const double extrapolated = current.rpm + std::trunc((current.rpm - previous.rpm) * lead * m_shiftDamping);
    const auto rpm =
        static_cast<int32_t>(std::clamp<double>(extrapolated, m_configuration.minimumRpm, m_configuration.maximumRpm));
    // Estimated even when overridden, so that the integrator stays current.
    const float load = EstimateLoad(rpm, now, blockSeconds);
    return {rpm, current.loadOverride >= 0.0f ? current.loadOverride : load, current.gear};
}

float VSEngineModel::EstimateLoad(int32_t rpm, double now, double blockSeconds)
{
    if (m_lastRpm)
    {
        // Blocks that are mixed back to back can carry the same time.
        const auto dt = static_cast<float>(now > m_lastBlockTime ? now - m_lastBlockTime : blockSeconds);
        const float push = static_cast<float>(rpm - *m_lastRpm) / (m_configuration.loadScale * dt);
        // A push of 0.1 per block with a smoothing of 0.5 settles at 0.1, a load of 0.6. At steady
        // rpm and a smoothing below 1 it decays towards neutral.
        m_loadIntegrator = (m_loadIntegrator + push) * m_configuration.loadSmoothing;
    }
    m_lastRpm = rpm;
    m_lastBlockTime = now;
    return std::clamp(m_loadIntegrator + kNeutralLoad, 0.0f, 1.0f);
}

float VSEngineModel::StepWobble(double blockSeconds)
{
    const double step = m_configuration.wobbleRate * 2.0 * std::numbers::pi * blockSeconds;
    // Starting over at 0 makes the next wobble set in from a factor of 1.
    m_wobblePhase = m_current->inputs.wobble ? m_wobblePhase + step : 0.0;
    return 1.0f + m_configuration.wobbleDepth * static_cast<float>(std::sin(m_wobblePhase));
}

void VSEngineModel::OnShift(int direction)
{
    m_shiftDirection = direction;
}
}  // namespace tny::vs
