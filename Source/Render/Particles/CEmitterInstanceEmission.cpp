/*
 * Carries an emitter through one time step, forwards or in reverse. The step runs the delays,
 * gives birth to the particles that are due, moves the living ones, drops the dead and measures
 * the box anew. Both directions share one accumulator and the same helpers for room, birthplace,
 * start values and launch, but a reversed birth puts the particle at the end of its life and lets
 * it grow younger. The emitter's place is noted at the very end, because the births of the next
 * step are spread between that place and the new one.
 */
#include "Render/Particles/CEmitterInstance.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ombrel;

namespace spark
{
namespace
{

/// A longer frame is skipped, so that a stall does not release a burst.
constexpr float kLongestStepSeconds = 0.2f;

}  // namespace

// The world transform must be fresh before the hook is asked about the world position. An emitter
// that is not effectively visible stands still: neither its delays nor its particles advance.
void CEmitterInstance::animate(float timeMs)
{
    updateWorldTransform();
    if (!isEffectivelyVisible())
        return;

    // The hook's answer stops the drawing, through onRegisterSceneNodeInternal, but not the
    // simulation.
    m_hiddenByHook = m_settings.useVisibilityHook && g_visibilityHook && g_visibilityHook(getWorldPosition());
    ISceneNode::animate(timeMs);
    Update(timeMs * kSecondsPerMs, TimeRunsBackwards);
}

void CEmitterInstance::Update(float dt, bool reverse)
{
    // A long step is dropped whole, not shortened: 0.25 s moves nothing and adds nothing to the
    // accumulator.
    if (dt > kLongestStepSeconds || m_paused)
        return;

    // Reversed time emits even when emitting is switched off. The timing works in whole
    // milliseconds, so a step of 16.7 ms counts as 16 there, while the accumulator receives the
    // full dt.
    const bool emits = AdvanceTiming(core::truncateToInt(dt * kMsPerSecond), reverse || m_settings.emitting);
    if (emits && m_zone && reverse)
        EmitReverse(dt);
    else if (emits && m_zone)
        EmitForward(dt);

    // Particles born in this step are moved by the full step too.
    for (Particle& particle : m_particles.Live())
        particle.Update(reverse ? -dt : dt);
    RemoveDeadParticles();
    // In reverse the box holds no particles, just the emitter's own place.
    UpdateParticleBox(!reverse);

    if (m_attachedScene && m_particles.Count() == 0)
    {
        m_attachedScene->setVisible(false);
        EnableAttachedAnimators(true);
    }
    m_lastPosition = GetEmitPosition();
}

// The start delay runs even while the emitter is disabled; the duration and the restart delay do
// not. The step that completes the start delay still emits nothing: with a delay of 100 and steps
// of 40, three steps pass and the fourth may emit.
bool CEmitterInstance::AdvanceTiming(int32_t ms, bool enabled)
{
    if (m_timing.delayElapsed < m_settings.startDelay)
    {
        m_timing.delayElapsed += ms;
        return false;
    }
    if (!enabled)
        return false;
    // The test comes before the addition, so the step that crosses the end still emits. With a
    // duration of 100 and steps of 50, three steps emit, starting at 0, 50 and 100.
    if (!m_settings.HasDuration() || m_timing.elapsed <= m_timing.duration)
    {
        m_timing.elapsed += static_cast<uint32_t>(ms);
        return true;
    }

    if (m_settings.HasRestart())
    {
        m_timing.sinceEnd += static_cast<uint32_t>(ms);
        // The step that restarts the cycle returns false as well, so emission resumes in a later
        // step.
        if (m_timing.sinceEnd > m_timing.restartDelay)
            restart(false);
    }
    return false;
}

void CEmitterInstance::EmitForward(float dt)
{
    m_emitAccumulator += dt;
    const auto rate = static_cast<float>(DrawInRange(m_settings.rateMin, m_settings.rateMax));
    // Time spent at rate 0 is forgotten, otherwise it would come out as a burst once the rate
    // rises.
    if (rate == 0.0f)
    {
        m_emitAccumulator = 0.0f;
        return;
    }

    uint32_t due = TakeDueParticles(rate);
    if (std::exchange(m_emitFirstAtOnce, false))
        due = 1;

    // A step makes at most rateMax particles. Those cut off here are not made up later, since
    // their time has already left the accumulator.
    const uint32_t count = MakeRoom(std::min(due, m_settings.rateMax));
    for (uint32_t i = 0; i < count; ++i)
    {
        Particle& particle = *m_particles.Add();
        particle.Init(*this);
        for (const AffectorPtr& affector : m_affectors)
            affector->OnSpawn(particle);
        SetBirthplace(particle, m_zone->GeneratePosition());
        DrawStartValues(particle);
        // The births are spread over the emitter's last move: four particles get lags of 0, 0.25,
        // 0.5 and 0.75.
        Launch(particle, static_cast<float>(i) / static_cast<float>(count));
        particle.layer = static_cast<uint32_t>(std::rand() % std::max(m_settings.layerCount, 1));
    }
}

// Makes particles as they would be at the end of their lives; Update then moves them with a
// negative step, back towards their birth. The life and velocity must be drawn before the end
// position can be forecast.
void CEmitterInstance::EmitReverse(float dt)
{
    m_emitAccumulator += dt;
    const auto rate = static_cast<float>(DrawInRange(m_settings.rateMin, m_settings.rateMax));
    if (rate == 0.0f)
        return;

    const uint32_t count = MakeRoom(std::min(TakeDueParticles(rate), 2 * m_settings.rateMax));
    for (uint32_t i = 0; i < count; ++i)
    {
        Particle& particle = *m_particles.Add();
        particle.Init(*this);
        DrawStartValues(particle);
        particle.age = particle.life;

        SetBirthplace(particle, m_zone->GeneratePosition());
        // Velocity is in units per millisecond: 0.01 over a life of 2 s moves the particle 20
        // units. With a curve, the path is summed in forecast steps instead.
        if (const auto& curve = m_settings.velocityCurve)
            particle.position +=
                curve->Sum(core::truncateToInt(particle.life / kForecastStepSeconds), particle.initialVelocity);
        else
            particle.position += particle.velocity * (particle.life * kMsPerSecond);

        for (const AffectorPtr& affector : m_affectors)
            affector->OnSpawnReversed(particle);
        Launch(particle, static_cast<float>(i) / static_cast<float>(count));
    }
}

// Needs a rate other than 0, which both callers check first. At 10 per second and 0.23 s waited,
// it returns 2 and leaves 0.03 s for later steps. Up to one period, the time is left to grow.
uint32_t CEmitterInstance::TakeDueParticles(float rate)
{
    const float period = 1.0f / rate;
    const float waited = m_emitAccumulator;
    if (waited <= period)
        return 0;
    m_emitAccumulator = std::fmod(waited, period);
    return static_cast<uint32_t>(core::truncateToInt(rate * waited + 0.5f));
}

// The callers dereference what Add returns without a test, which relies on this limit to the free
// slots.
uint32_t CEmitterInstance::MakeRoom(uint32_t wanted)
{
    if (wanted > 0)
        m_particles.EnsureStorage();
    return std::min(wanted, m_particles.FreeSlots());
}

void CEmitterInstance::SetBirthplace(Particle& particle, const vector3df& zonePoint) const
{
    particle.position = zonePoint;
    particle.spawnPoint = ToWorld(zonePoint);
    if (m_settings.worldSpace)
        return;
    // Particles in local space keep their velocity in that space, so the turn into the world is
    // kept apart as an orientation. In world space Launch turns the velocity itself.
    const vector3df direction = m_settings.velocity.getNormalized();
    particle.orientation = RotationBetweenVectors(direction, getWorldTransform().transformDirection(direction));
}

// The order of the draws is part of how an effect looks for a given seed.
void CEmitterInstance::DrawStartValues(Particle& particle) const
{
    const EmitterSettings& settings = m_settings;
    particle.angle = static_cast<float>(DrawInRange(settings.angleMin, settings.angleMax));
    // One draw serves both axes, so the proportions stay: a draw of -20 turns a size of 10 into 8.
    particle.size = settings.size + settings.size * DrawAroundZero(settings.sizeVariation) / kPercent;
    particle.initialSize = particle.size;

    vector3df velocity = settings.velocity;
    // Each turn works on the result of the one before, so exchanging them changes the direction.
    RotatePair(velocity.X, velocity.Y, DrawAroundZero(settings.spreadZ));
    RotatePair(velocity.Y, velocity.Z, DrawAroundZero(settings.spreadX));
    RotatePair(velocity.X, velocity.Z, DrawAroundZero(settings.spreadY));

    particle.life = static_cast<float>(DrawInRange(settings.lifeMin, settings.lifeMax)) * kSecondsPerMs;
    const float shareOfA = static_cast<float>(DrawInRange(0, 100)) / kPercent;
    particle.colour = particle.initialColour = settings.colourA.getInterpolated(settings.colourB, shareOfA);

    // The draw starts at 0, so variation can only add speed: a draw of 50 gives one and a half
    // times the velocity.
    velocity += velocity * static_cast<float>(DrawInRange(0u, settings.speedVariation)) / kPercent;
    particle.velocity = particle.initialVelocity = velocity;
}

// Must run once per particle, after position and velocity are set in the emitter's space, because
// it transforms them in place.
void CEmitterInstance::Launch(Particle& particle, float lag) const
{
    if (m_settings.worldSpace)
    {
        particle.velocity = getWorldTransform().transformDirection(particle.velocity);
        particle.position = getWorldTransform().transformPoint(particle.position);
    }
    // If the emitter moved from 0 to 10, a lag of 0.25 puts the particle 2.5 back, at 7.5. Without
    // a last position, as after being hidden, nothing is shifted.
    if (m_settings.interpolateSpawn && m_lastPosition)
        particle.position -= lag * (GetEmitPosition() - *m_lastPosition);
}

vector3df CEmitterInstance::GetEmitPosition() const
{
    return m_settings.worldSpace ? getWorldPosition() : getPosition();
}

void CEmitterInstance::RemoveDeadParticles()
{
    for (uint32_t i = 0; i < m_particles.Count();)
    {
        // The index stays put after an erase, so that the particle now in that slot is tested too.
        if (m_particles.Live()[i].alive)
            ++i;
        else
            m_particles.Erase(i);
    }
}

void CEmitterInstance::UpdateParticleBox(bool includeParticles)
{
    // Starting from the emitter's place gives the box a valid extent even without particles.
    m_particleBox = core::aabbox3df(m_settings.worldSpace ? getWorldTransform().getTranslation() : vector3df());
    for (const Particle& particle : includeParticles ? GetParticles() : std::span<const Particle>())
    {
        if (particle.meshNode)
            m_particleBox.addInternalBox(particle.meshNode->getBoundingBox());
        else
            m_particleBox.addInternalPoint(particle.position);
    }

    setFlags(scene::ESNF_WORLD_BOX_DIRTY);
    if (m_settings.worldSpace)
    {
        // World-space particles were gathered in world coordinates, but the node's box is in local
        // ones. A transform without an inverse, such as one with a scale of 0, gets the zero
        // matrix.
        matrix4f toLocal;
        if (!getWorldTransform().getInverse(toLocal))
            toLocal = matrix4f::makeZero();
        toLocal.transformBox(m_particleBox);
    }
}

}  // namespace spark
