/*
 * Applies gravity, wind, vortex and deflector forces to a range of particles, one step per call.
 * Gravity and vortex change the velocity, wind shifts the position directly, and the deflector
 * changes both when the particle's path crosses its rectangle. The forces read their frame through
 * a pointer on each call and so follow a moving node; the frame's Z axis is the direction, the
 * vortex axis or the plane's normal. Only the deflector carries state from call to call: its
 * previous frame.
 */
#include "ombrel/collada/particlesystem/Forces.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ombrel::collada::ps
{
namespace
{

using core::vector3df;

/// Below this a divisor counts as zero, so that a particle on an axis or at rest gets no NaN.
constexpr float kEpsilon = 1e-6f;

vector3df getAxisZ(const core::matrix4f& frame)
{
    return frame.getAxis(2).getNormalized();
}

// Exponential falloff: strength 1000, attenuation 0.01 and distance 100 leave about 368. An
// attenuation of 0 or less means full strength at any distance.
float attenuate(float strength, float attenuation, float distance)
{
    if (attenuation <= 0.0f)
        return strength;
    return static_cast<float>(strength * std::exp(-static_cast<double>(attenuation) * distance));
}

// Axis 2 is Z, 0 is X and other values mean Y, where a quarter turn takes X to Z.
vector3df rotateAbout(vector3df v, size_t axis, double radians)
{
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    switch (axis)
    {
    case 2: return {v.X * c - v.Y * s, v.X * s + v.Y * c, v.Z};
    case 0: return {v.X, v.Y * c - v.Z * s, v.Y * s + v.Z * c};
    default: return {v.X * c - v.Z * s, v.Y, v.X * s + v.Z * c};
    }
}

}  // namespace

void CGravity::apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system)
{
    const core::matrix4f& frame = *m_params.Frame;
    const vector3df origin = frame.getTranslation();
    const float g = 1000.0f * m_params.Strength;
    const float step = system.Step;
    if (m_params.Radial == 0)
    {
        const vector3df axis = getAxisZ(frame);
        for (auto it = first; it != last; ++it)
        {
            SParticle& particle = **it;
            // Planar gravity weakens with the distance from the plane through the origin, not from
            // the origin itself.
            const float f = attenuate(g, m_params.Attenuation, std::abs(axis.dot(particle.position - origin)));
            particle.velocity += axis * (step * f);
        }
        return;
    }
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        const vector3df towards = origin - particle.position;
        const float distance = towards.getLength();
        // At the centre there is no direction to pull in, and the division would give NaN.
        if (distance == 0.0f)
            continue;
        particle.velocity += towards / distance * (step * attenuate(g, m_params.Attenuation, distance));
    }
}

void CWind::apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system)
{
    const core::matrix4f& frame = *m_params.Frame;
    const vector3df origin = frame.getTranslation();
    const vector3df axis = getAxisZ(frame);
    const float w = 1000.0f * m_params.Strength;
    const float k = system.Step * m_params.TurbulenceScale;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        vector3df push;
        if (m_params.Radial == 0)
            push = axis * attenuate(w, m_params.Attenuation, std::abs(axis.dot(particle.position - origin)));
        else
        {
            const vector3df towards = origin - particle.position;
            const float distance = towards.getLength();
            push = (distance == 0.0f ? towards : towards / distance) * attenuate(w, m_params.Attenuation, distance);
        }
        if (m_params.Turbulence > 0.0f)
            for (size_t i = 0; i < 3; ++i)
                push[i] += m_params.Turbulence * k * static_cast<float>(std::rand() * 0x1p-31);
        // Wind moves the particle without touching its velocity, so the drift ends as soon as the
        // wind stops acting.
        particle.position += push * system.Step;
    }
}

void CVortex::apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system)
{
    const core::matrix4f& frame = *m_params.Frame;
    const vector3df origin = frame.getTranslation();
    const vector3df axis = frame.getAxis(2).getNormalized();
    const float step = system.Step;
    const bool clockwise = m_params.Clockwise != 0;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        const vector3df r = origin - particle.position;
        const vector3df tangent = (clockwise ? axis.cross(r) : r.cross(axis)).getNormalized();
        // Points from the particle straight to the axis for both senses of rotation, which makes d
        // the distance from the axis: with the axis along Z through zero, a particle at (3, 4, 7)
        // has d = 5.
        const vector3df inward = clockwise ? tangent.cross(axis) : axis.cross(tangent);
        const float d = r.dot(inward);

        vector3df& v = particle.velocity;
        v += axis * (step * (1.0f - m_params.AxialDamping) * m_params.AxialStrength);
        if (d <= m_params.TangentialRadius)
            v += tangent * (step * m_params.TangentialGain * tangent.dot(v));
        if (d > m_params.AttractionRadius)
            continue;
        if (m_params.CentripetalMode == 0)
        {
            // The orbit's pull divides by the tangential speed: without speed or orbit there is nothing to keep.
            const float tangential = std::abs(tangent.dot(v));
            if (tangential < kEpsilon || std::abs(m_params.OrbitSpeed) < kEpsilon)
                continue;
            // OrbitSpeed 10 and a tangential speed of 20 give 100 / 2 = 50, the inward speed that
            // the next line steers towards.
            const float orbit = m_params.OrbitSpeed * m_params.OrbitSpeed / (tangential / m_params.OrbitSpeed);
            v += inward * (step * (orbit - inward.dot(v)));
        }
        else if (d >= kEpsilon)
        {
            const vector3df around = v - axis * axis.dot(v);
            // The centripetal acceleration v * v / d of a circular path: speed 10 at distance 5
            // gives 20.
            v += inward * (step * around.getLengthSquared() / d);
        }
    }
}

CDeflector::CDeflector(const SDeflectorParameters& params) : m_params(params), m_previousFrame(*params.Frame) {}

// Returns the share of sliding speed to keep, for f from 0 to 1, rebound speed c, sliding speed t
// and remaining time dt. A firm hit loses f at once; a grazing one loses it per unit of time, so f
// = 0.5 and dt = 0.1 keep about 0.933.
float CDeflector::friction(float f, float c, float t, float dt)
{
    if (f == 0.0f)
        return 1.0f;
    if (f == 1.0f)
        return 0.0f;
    const auto power = static_cast<float>(std::exp(static_cast<double>(dt) * std::log(1.0 - f)));
    if (c >= 0.07f * t)
        return 1.0f - f;
    if (c < 0.035f * t)
        return power;
    // Blends the two cases so that there is no jump between them: c / t = 0.0525 gives w = 0.5. A
    // t of 0 has already returned above.
    const float w = c / t / 0.035f - 1.0f;
    return (1.0f - f) * w + power * (1.0f - w);
}

void CDeflector::apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system)
{
    const core::matrix4f& frame = *m_params.Frame;
    const vector3df origin = frame.getTranslation();
    const vector3df x = frame.getAxis(0);
    const vector3df y = frame.getAxis(1);
    const vector3df normal = frame.getAxis(2).getNormalized();
    const float halfWidth = x.getLength() * m_params.Width / 2.0f;
    const float halfHeight = y.getLength() * m_params.Height / 2.0f;
    const float step = system.Step;
    core::matrix4f toLocal;
    const bool moves = m_params.MotionTransfer > 0.0f && frame.getInverse(toLocal);

    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        const vector3df e = particle.velocity * particle.speedScale;
        const vector3df travel = e * step;
        const float approach = normal.dot(travel);
        // Movement parallel to the plane never meets it, and a speedScale of 0 would break the
        // division at the end of the loop.
        if (approach == 0.0f || particle.speedScale == 0.0f)
            continue;
        // The fraction of this step's travel at which the plane is reached: 2 units away and
        // approaching by 5 gives 0.4. Values outside 0 to 1 mean no contact in this step.
        const float k = normal.dot(origin - particle.position) / approach;
        if (!(k > 0.0f && k <= 1.0f))
            continue;
        const vector3df hit = particle.position + travel * k;
        if (halfWidth <= 0.0f || halfHeight <= 0.0f || std::abs((hit - origin).dot(x)) / halfWidth > 1.0f ||
            std::abs((hit - origin).dot(y)) / halfHeight > 1.0f)
            continue;

        float bounce = m_params.Bounce;
        if (m_params.Bounce * m_params.BounceVariation != 0.0f)
            bounce += m_params.Bounce * m_params.BounceVariation * (system.random01() - 0.5f);
        // Bounce scales the reversed normal part alone; the sliding part is slowed by friction
        // over the time left after the hit.
        const float normalSpeed = -normal.dot(e) * bounce;
        const vector3df sliding = e - normal * normal.dot(e);
        const float keep = friction(m_params.Friction, normalSpeed, sliding.getLength(), step * (1.0f - k));
        vector3df out = sliding * keep + normal * normalSpeed;

        if (m_params.Scatter > 0.0f)
        {
            std::array<double, 3> angles{};
            for (double& angle : angles)
                angle =
                    (m_params.Scatter * 180.0 * system.random01() - m_params.Scatter * 90.0) * std::numbers::pi / 180.0;
            out = rotateAbout(rotateAbout(rotateAbout(out, 2, angles[0]), 0, angles[1]), 1, angles[2]);
            // Scattering may turn the velocity behind the plane; mirroring it brings it back to
            // the front.
            if (normal.dot(out) < 0.0f)
                out -= normal * (2.0f * normal.dot(out));
        }
        if (moves)
            out += (hit - m_previousFrame.transformPoint(toLocal.transformPoint(hit))) * m_params.MotionTransfer;

        // The gap keeps rounding from leaving the particle on or behind the plane.
        particle.position = hit + normal * 0.3f;
        particle.velocity = out / particle.speedScale;
    }
    // Stored after the loop, which still needs the old frame, and also when nothing was hit, so
    // the motion covers a single call.
    m_previousFrame = frame;
}

}  // namespace ombrel::collada::ps
