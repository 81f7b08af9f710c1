#include "Render/Particles/Affectors.h"

#include "Render/Particles/CEmitterInstance.h"
#include "Render/Particles/LibraryFormat.h"
#include "ombrel/core/Math.h"
#include "ombrel/core/Random.h"

#include <algorithm>

using namespace ombrel;

namespace spark
{
namespace
{

/// A whole number of degrees away from `from`, in the direction of `to`.
float DrawSpeed(float from, float to)
{
    const int width = core::truncateToInt(to - from);
    if (width == 0)
        return from;
    const auto way = static_cast<float>(core::random() % width);
    return width > 0 ? from + way : from - way;
}

}  // namespace

void CAffector::Apply(float dt, float lifeFraction, Particle& particle) const
{
    if (m_enabled && IsInWindow(lifeFraction))
        Affect(dt, particle);
}

void CAffector::LoadWindowInPercent(CBinaryStream& stream)
{
    m_start = static_cast<float>(stream.ReadInt()) / kPercent;
    m_end = static_cast<float>(stream.ReadInt()) / kPercent;
}

void CAttractorAffector::Load(CBinaryStream& stream)
{
    stream.Read(m_point, m_strength);
    m_attract = ReadFlag(stream);
    for (bool& affects : m_affects)
        affects = ReadFlag(stream);
    stream.Read(m_start, m_end);
}

void CAttractorAffector::SetStart(float start)
{
    m_start = start;
    m_end = std::max(m_end, start);
}

void CAttractorAffector::SetEnd(float end)
{
    m_end = end;
    m_start = std::min(m_start, end);
}

void CAttractorAffector::Affect(float dt, Particle& particle) const
{
    const vector3df target = particle.emitter->getLocalTransform().transformPoint(m_point);
    const vector3df step = (target - particle.position).getNormalized() * (m_strength * dt);
    for (size_t axis = 0; axis < m_affects.size(); ++axis)
    {
        if (m_affects[axis])
            particle.position[axis] += m_attract ? step[axis] : -step[axis];
    }
}

void CGravityAffector::Load(CBinaryStream& stream)
{
    stream.Read(m_acceleration);
    LoadWindowInPercent(stream);
}

void CGravityAffector::OnSpawnReversed(Particle& particle) const
{
    particle.position -= particle.velocity * (particle.life * kMsPerSecond);
    float time = 0.0f;
    for (int step = 1; time < particle.life; ++step)
    {
        time = static_cast<float>(step) * kForecastStepSeconds;
        if (IsInWindow(time / particle.life))
            Affect(kForecastStepSeconds, particle);
        particle.position += particle.velocity * kForecastStepMs;
    }
}

void CGravityAffector::Affect(float dt, Particle& particle) const
{
    particle.velocity += m_acceleration * dt;
}

void COrbitAffector::Load(CBinaryStream& stream)
{
    stream.Read(m_centre, m_minSpeeds, m_maxSpeeds);
    LoadWindowInPercent(stream);
}

void COrbitAffector::OnSpawn(Particle& particle) const
{
    for (size_t axis = 0; axis < 3; ++axis)
        particle.orbitSpeeds[axis] = DrawSpeed(m_minSpeeds[axis], m_maxSpeeds[axis]);
}

void COrbitAffector::Affect(float dt, Particle& particle) const
{
    constexpr float kDegreesPerSpeedUnit = 0.001f;
    constexpr size_t kPlanes[3][2] = {{1, 2}, {0, 2}, {0, 1}};

    const CEmitterInstance& emitter = *particle.emitter;
    vector3df centre = m_centre;
    if (emitter.getZone())
        centre += emitter.getZone()->GetCentre();
    if (emitter.isWorldSpace())
        centre = emitter.getLocalTransform().transformPoint(centre);

    vector3df arm = particle.position - centre;
    for (size_t axis = 0; axis < 3; ++axis)
    {
        const float degrees = dt * particle.orbitSpeeds[axis] * kDegreesPerSpeedUnit;
        if (!core::nearlyZero(degrees))
            RotatePair(arm[kPlanes[axis][0]], arm[kPlanes[axis][1]], degrees);
    }
    particle.position = centre + arm;
}

void CSpinAffector::Load(CBinaryStream& stream)
{
    stream.Read(m_min, m_max);
    LoadWindowInPercent(stream);
}

void CSpinAffector::OnSpawn(Particle& particle) const
{
    particle.spinSpeed = DrawSpeed(static_cast<float>(m_min), static_cast<float>(m_max)) * core::kDegreesToRadians;
    particle.spinAngle = 0.0f;
}

void CSpinAffector::OnSpawnReversed(Particle& particle) const
{
    OnSpawn(particle);
    particle.spinAngle = particle.spinSpeed;
}

void CSpinAffector::Affect(float dt, Particle& particle) const
{
    particle.spinAngle += dt * particle.spinSpeed;
}

AffectorPtr CreateAffector(AffectorKind kind)
{
    switch (kind)
    {
    case AffectorKind::Attractor: return makeCounted<CAttractorAffector>();
    case AffectorKind::Gravity: return makeCounted<CGravityAffector>();
    case AffectorKind::Orbit: return makeCounted<COrbitAffector>();
    case AffectorKind::Spin: return makeCounted<CSpinAffector>();
    }
    return nullptr;
}

}  // namespace spark
