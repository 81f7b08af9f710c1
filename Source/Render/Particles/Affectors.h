#pragma once

#include "Render/Particles/ParticleMath.h"
#include "ombrel/IReferenceCounted.h"

#include <array>

class CBinaryStream;

namespace spark
{

struct Particle;

enum class AffectorKind : int32_t
{
    Attractor = 1,
    Gravity = 2,
    Orbit = 3,
    Spin = 4,
};

class CAffector;
using AffectorPtr = boost::intrusive_ptr<CAffector>;

/// Changes particles during a window of their lives. The window's ends are life fractions, and belong to it.
class CAffector : public ombrel::IReferenceCounted
{
public:
    explicit CAffector(float start = 0.0f, float end = 1.0f) : m_start(start), m_end(end) {}

    virtual AffectorKind GetKind() const = 0;
    virtual AffectorPtr Clone() const = 0;
    virtual void Load(CBinaryStream& stream) = 0;

    virtual void OnSpawn(Particle& /*particle*/) const {}
    /// For a particle that appears at the end of its life, because time runs backwards.
    virtual void OnSpawnReversed(Particle& particle) const { OnSpawn(particle); }
    /// One frame of `dt` seconds; nothing outside the window.
    void Apply(float dt, float lifeFraction, Particle& particle) const;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    virtual void SetStart(float start) { m_start = start; }
    virtual void SetEnd(float end) { m_end = end; }
    float GetStart() const { return m_start; }
    float GetEnd() const { return m_end; }

protected:
    virtual void Affect(float dt, Particle& particle) const = 0;
    bool IsInWindow(float lifeFraction) const { return m_start <= lifeFraction && lifeFraction <= m_end; }
    void LoadWindowInPercent(CBinaryStream& stream);

    float m_start = 0.0f;
    float m_end = 1.0f;

private:
    bool m_enabled = true;
};

/// Supplies an affector class with its kind and its copies.
template <class Derived, AffectorKind Kind>
class AffectorOfKind : public CAffector
{
public:
    using CAffector::CAffector;

    AffectorKind GetKind() const override { return Kind; }
    AffectorPtr Clone() const override { return ombrel::makeCounted<Derived>(static_cast<const Derived&>(*this)); }
};

/// Moves particles towards a point of the emitter, or away from it, without changing their velocity.
class CAttractorAffector final : public AffectorOfKind<CAttractorAffector, AffectorKind::Attractor>
{
public:
    CAttractorAffector() = default;
    CAttractorAffector(const vector3df& point, float strength, bool attract, bool affectX, bool affectY, bool affectZ)
        : m_point(point), m_strength(strength), m_attract(attract), m_affects{affectX, affectY, affectZ}
    {
    }

    void Load(CBinaryStream& stream) override;

    /// Each pushes the window's other end along.
    void SetStart(float start) override;
    void SetEnd(float end) override;

    void SetPoint(const vector3df& point) { m_point = point; }
    void SetStrength(float strength) { m_strength = strength; }
    void SetAttract(bool attract) { m_attract = attract; }
    void SetAffectX(bool affect) { m_affects[0] = affect; }
    void SetAffectY(bool affect) { m_affects[1] = affect; }
    void SetAffectZ(bool affect) { m_affects[2] = affect; }
    const vector3df& GetPoint() const { return m_point; }
    float GetStrength() const { return m_strength; }
    bool GetAttract() const { return m_attract; }
    bool GetAffectX() const { return m_affects[0]; }
    bool GetAffectY() const { return m_affects[1]; }
    bool GetAffectZ() const { return m_affects[2]; }

private:
    void Affect(float dt, Particle& particle) const override;

    vector3df m_point;
    float m_strength = 1.0f;  ///< units per second
    bool m_attract = true;
    std::array<bool, 3> m_affects{true, true, true};
};

class CGravityAffector final : public AffectorOfKind<CGravityAffector, AffectorKind::Gravity>
{
public:
    CGravityAffector() = default;
    CGravityAffector(const vector3df& acceleration, float start, float end)
        : AffectorOfKind(start, end), m_acceleration(acceleration)
    {
    }

    void Load(CBinaryStream& stream) override;
    /// Swaps the particle's straight flight for the curved one.
    void OnSpawnReversed(Particle& particle) const override;

    void SetAcceleration(const vector3df& acceleration) { m_acceleration = acceleration; }
    const vector3df& GetAcceleration() const { return m_acceleration; }

private:
    void Affect(float dt, Particle& particle) const override;

    vector3df m_acceleration{0.0f, -0.03f, 0.0f};  ///< units per millisecond, gained each second
};

/// Carries particles round a point near the centre of their emitter's zone, each at speeds of its own.
class COrbitAffector final : public AffectorOfKind<COrbitAffector, AffectorKind::Orbit>
{
public:
    COrbitAffector() = default;
    COrbitAffector(const vector3df& minSpeeds, const vector3df& maxSpeeds, const vector3df& centre, float start,
                   float end)
        : AffectorOfKind(start, end), m_centre(centre), m_minSpeeds(minSpeeds), m_maxSpeeds(maxSpeeds)
    {
    }

    void Load(CBinaryStream& stream) override;
    void OnSpawn(Particle& particle) const override;

    void SetCentre(const vector3df& centre) { m_centre = centre; }
    void SetMinSpeeds(const vector3df& speeds) { m_minSpeeds = speeds; }
    void SetMaxSpeeds(const vector3df& speeds) { m_maxSpeeds = speeds; }
    const vector3df& GetCentre() const { return m_centre; }
    const vector3df& GetMinSpeeds() const { return m_minSpeeds; }
    const vector3df& GetMaxSpeeds() const { return m_maxSpeeds; }

private:
    void Affect(float dt, Particle& particle) const override;

    vector3df m_centre;
    vector3df m_minSpeeds{5.0f};  ///< thousandths of a degree per second, about x, y and z
    vector3df m_maxSpeeds{5.0f};
};

/// Turns sprites about the line of sight.
class CSpinAffector final : public AffectorOfKind<CSpinAffector, AffectorKind::Spin>
{
public:
    CSpinAffector() = default;
    CSpinAffector(int32_t min, int32_t max, float start, float end) : AffectorOfKind(start, end), m_min(min), m_max(max)
    {
    }

    void Load(CBinaryStream& stream) override;
    void OnSpawn(Particle& particle) const override;
    void OnSpawnReversed(Particle& particle) const override;

    void SetMin(int32_t speed) { m_min = speed; }
    void SetMax(int32_t speed) { m_max = speed; }
    int32_t GetMin() const { return m_min; }
    int32_t GetMax() const { return m_max; }

private:
    void Affect(float dt, Particle& particle) const override;

    int32_t m_min = 0;  ///< degrees per second
    int32_t m_max = 360;
};

/// An affector to be loaded; null for an unknown kind.
AffectorPtr CreateAffector(AffectorKind kind);

}  // namespace spark
