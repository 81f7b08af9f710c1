#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"
#include "ombrel/scene/ISceneNode.h"

namespace ombrel::collada::ps
{

/// Force kinds as scene files number them (the byte after a force record's id and name).
enum class E_FORCE_KIND : uint8_t
{
    Deflector = 0,
    Gravity = 1,
    Vortex = 2,
    Wind = 3,
};

/// The values of a force node. `Frame` places the force: columns 0 to 2 are its axes, 12 to 14 its origin.
struct SDeflectorParameters
{
    const core::matrix4f* Frame = nullptr;
    float Bounce = 0.0f;
    float BounceVariation = 0.0f;
    float Scatter = 0.0f;
    float Friction = 0.0f;
    float MotionTransfer = 0.0f;
    float Width = 0.0f;   ///< along the force's X axis
    float Height = 0.0f;  ///< along its Y axis
};

struct SGravityParameters
{
    const core::matrix4f* Frame = nullptr;
    float Strength = 0.0f;  ///< thousands of units per second squared
    float Attenuation = 0.0f;
    uint32_t Radial = 0;  ///< 0: along the force's Z axis, otherwise towards its origin
};

struct SVortexParameters
{
    const core::matrix4f* Frame = nullptr;
    float AxialStrength = 0.0f;
    std::array<float, 2> Stored4{};  ///< kept from the file, not read
    float AxialDamping = 0.0f;
    float TangentialGain = 0.0f;
    float TangentialRadius = 0.0f;
    std::array<float, 2> Stored24{};
    uint32_t CentripetalMode = 0;
    float OrbitSpeed = 0.0f;
    float AttractionRadius = 0.0f;
    std::array<float, 2> Stored40{};
    uint8_t Clockwise = 0;  ///< the swirl turns clockwise seen from the +Z side
    uint8_t Stored50 = 0;
};

struct SWindParameters
{
    const core::matrix4f* Frame = nullptr;
    float Strength = 0.0f;  ///< thousands of units per second
    float Attenuation = 0.0f;
    float Turbulence = 0.0f;
    float TurbulenceScale = 0.0f;
    float Stored20 = 0.0f;
    uint32_t Radial = 0;  ///< 0 directional, 1 spherical
};

/// A force as a particle system holds it. It keeps its node alive, so that the parameters outlast any order of
/// destruction.
class IForce
{
public:
    IForce(boost::intrusive_ptr<scene::ISceneNode> node, int32_t priority) : Node(std::move(node)), Priority(priority)
    {
    }
    virtual ~IForce() = default;

    virtual void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system) = 0;

    boost::intrusive_ptr<scene::ISceneNode> Node;
    int32_t Priority = 0;  ///< lower acts first
};

/// Forces in priority order.
struct SSortPriorityForce
{
    bool operator()(const IForce* a, const IForce* b) const { return a->Priority < b->Priority; }
};

class CGravity
{
public:
    static constexpr int32_t kPriority = 0;
    explicit CGravity(const SGravityParameters& params) : m_params(params) {}
    void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system);

private:
    const SGravityParameters& m_params;
};

class CWind
{
public:
    static constexpr int32_t kPriority = 0;
    explicit CWind(const SWindParameters& params) : m_params(params) {}
    void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system);

private:
    const SWindParameters& m_params;
};

class CVortex
{
public:
    static constexpr int32_t kPriority = 0;
    explicit CVortex(const SVortexParameters& params) : m_params(params) {}
    void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system);

private:
    const SVortexParameters& m_params;
};

/// A rectangle that particles bounce off.
class CDeflector
{
public:
    static constexpr int32_t kPriority = 1;
    explicit CDeflector(const SDeflectorParameters& params);
    void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system);

    /// The share of sliding speed that is kept, for friction f, normal speed c, tangential speed t and time dt.
    static float friction(float f, float c, float t, float dt);

private:
    const SDeflectorParameters& m_params;
    core::matrix4f m_previousFrame;  ///< the frame at the end of the last update
};

/// One force of one node, acting in one particle system.
template <class T>
class CForceProxy final : public IForce
{
public:
    template <class Params>
    CForceProxy(boost::intrusive_ptr<scene::ISceneNode> node, const Params& params)
        : IForce(std::move(node), T::kPriority), m_force(params)
    {
    }

    void apply(ParticleIterator first, ParticleIterator last, CParticleSystemBase& system) override
    {
        m_force.apply(first, last, system);
    }

private:
    T m_force;
};

}  // namespace ombrel::collada::ps
