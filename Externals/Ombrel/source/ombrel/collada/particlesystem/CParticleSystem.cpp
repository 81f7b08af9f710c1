/*
 * Runs one particle system through its frame: births, ageing, removal of the dead, then the
 * per-policy passes over what is left. `update` first derives the world scale and the LOD factor,
 * and the LOD factor sets how often a real update happens. All passes share one list of pointers
 * to pooled particles, with new ones at its end. Particles and storage reservations go through the
 * manager singleton, which is also told when the system turns active or idle. `reset` brings the
 * random state, clocks and policies back to a start.
 */
#include "ombrel/collada/particlesystem/CParticleSystem.h"

#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include <cstdlib>

namespace ombrel::collada::ps
{
namespace
{

/// The transform snapshot is taken at most this often.
constexpr float kSnapshotPeriod = 0.033333335f;
/// An update-rate interval of this many seconds or more freezes the system.
constexpr float kFrozenInterval = 5.0f;

}  // namespace

CParticleSystem::CParticleSystem() = default;

// Hands particles and reservation back here in the body, where the system is still a complete
// object for the manager to work on.
CParticleSystem::~CParticleSystem()
{
    clearParticles();
    if (hasStorage())
        CParticleSystemManager::getInstance().releaseParticleStorage(*this);
    CParticleSystemRenderer::release();
}

void* CParticleSystem::findParameter(uint32_t id)
{
    // All nine lookups run before the loop starts. The first non-null answer wins, so the order of
    // the list decides if two policies answer to one id.
    for (void* found : {CParticleSystemEmission::getParameter(id), CParticleSystemEmitter::getParameter(id),
                        CParticleSystemLife::getParameter(id), CParticleSystemSize::getParameter(id),
                        CParticleSystemMotion::getParameter(id), CParticleSystemForces::getParameter(id),
                        CParticleSystemRotation::getParameter(id), CParticleSystemColor::getParameter(id),
                        CParticleSystemRenderer::getParameter(id)})
        if (found)
            return found;
    switch (id)
    {
    case EPSP_ANIMATION_BLOCK: return &AnimationBlock;
    case EPSP_RENDERER_KIND: return &RendererKind;
    case EPSP_LOCAL_SPACE: return &LocalSpace;
    case EPSP_SCALE_WITH_NODE: return &ScaleWithNode;
    case EPSP_SCALE_MOTION_WITH_NODE: return &ScaleMotionWithNode;
    // The address of the first of two distances: `LodFar` is declared directly after `LodNear`.
    case EPSP_LOD_DISTANCES: return &LodNear;
    case EPSP_UPDATE_RATE_LOD_CHANNEL: return &UpdateRateChannel;
    case EPSP_ORIENTATION_MODE: return &OrientationMode;
    case EPSP_ORIENTATION_IN_LOCAL_SPACE: return &OrientationLocal;
    case EPSP_ORIENTATION_AXIS: return &OrientationAxis;
    case EPSP_ORIENTATION_UP: return &OrientationUp;
    default: return nullptr;
    }
}

void* CParticleSystem::getParameter(uint32_t id)
{
    if (id >= EPSP_COUNT)
        return nullptr;
    // A positive entry is a byte offset from `this`, a negative one marks an id without storage,
    // and zero leaves the id to the slower `findParameter`.
    const std::ptrdiff_t offset = CParticleSystemManager::getParameterOffsets()[id];
    if (offset > 0)
        return reinterpret_cast<std::byte*>(this) + offset;
    return offset < 0 ? nullptr : findParameter(id);
}

void CParticleSystem::clearParticles()
{
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    // The list holds only pointers, so each particle must go back to the pool before the pointers
    // are dropped.
    for (SParticle* particle : Particles)
        manager.freeParticle(particle);
    Particles.clear();
}

void CParticleSystem::reserveStorage()
{
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    const auto capacity = static_cast<int32_t>(getCapacity());
    // Signed, since it is negative while there is room. With 900 reserved, a capacity of 200 and a
    // budget of 1000, 100 particles have to be reclaimed.
    const int32_t beyond = manager.getReservedCount() + capacity - manager.getParticleBudget();
    if (beyond > 0)
        manager.reclaimParticles(beyond);
    manager.reserveParticles(*this, static_cast<uint32_t>(capacity));
}

void CParticleSystem::reset()
{
    // A fixed non-zero `Seed` repeats the same random sequence after every reset; 0 picks a new
    // one.
    const uint32_t seed = Seed != 0 ? Seed : static_cast<uint32_t>(std::rand()) + 1;
    RandomState.seed(seed);
    clearParticles();
    Time = PreviousTime = 0.0f;
    TimeSinceUpdate = TimeSinceSnapshot = 0.0f;
    // The renderer's reset drops its buffers, so the reservation goes with them, active or not.
    if (hasStorage())
        CParticleSystemManager::getInstance().releaseParticleStorage(*this);

    // These draws come first after seeding, so adding or moving one changes every later random
    // value of a seeded system. Each phase is a whole number from 0 to 1999.
    NoisePhases.resize(kNoisePhaseCount);
    for (float& phase : NoisePhases)
        phase = static_cast<float>(nextRandom() % kNoiseSampleCount);

    CParticleSystemEmission::reset();
    CParticleSystemSize::reset();
    CParticleSystemColor::reset();
    CParticleSystemEmitter::reset();
    CParticleSystemMotion::reset();
    CParticleSystemForces::reset();
    CParticleSystemRotation::reset();
    CParticleSystemLife::reset();
    CParticleSystemRenderer::reset();
}

void CParticleSystem::updateWorldScaleAndLod()
{
    if (!Transform)
        return;
    const core::matrix4f& m = *Transform;
    WorldScale = {m.getAxis(0).getLength(), m.getAxis(1).getLength(), m.getAxis(2).getLength()};
    if (LodNear == LodFar)
        return;
    // Takes the camera position out of the view matrix by applying the transposed rotation to the
    // negated translation, which holds for a view without scale. An unrotated view with
    // translation (0, 0, -10) gives (0, 0, 10). Without a view the camera counts as being at the
    // origin.
    const core::matrix4f& v = CameraView ? *CameraView : core::kIdentityMatrix4;
    core::vector3df camera;
    for (size_t i = 0; i < 3; ++i)
        camera[i] = v[4 * i + 3] - (v[4 * i] * v[12] + v[4 * i + 1] * v[13] + v[4 * i + 2] * v[14]);
    const float distance = camera.getDistance(m.getTranslation());
    // 0 up to `LodNear`, 1 at `LodFar`, and not capped beyond. With 50 and 500, a distance of 275
    // gives 225 / 450 = 0.5. Equal distances returned above, which avoids a division by zero and
    // keeps the former factor.
    LodFactor = std::max(0.0f, (distance - LodNear) / (LodFar - LodNear));
}

float CParticleSystem::getMinimumInterval() const
{
    if (!UpdateRateChannel || !AnimationBlock)
        return -1.0f;
    std::array<float, 1> interval{-1.0f};
    UpdateRateChannel->sample(*AnimationBlock, UpdateRateChannel->getDurationMs(*AnimationBlock) * LodFactor, interval);
    return interval[0];
}

// Partitions in place: all before `front` is alive, all from `back` on is dead. Ages 0.2, 1.0,
// 0.5, 1.3 become 0.2, 0.5, 1.0, 1.3, and the last two are freed. Survivors may change their
// order.
void CParticleSystem::removeDead()
{
    auto front = Particles.begin();
    auto back = Particles.end();
    while (front != back)
    {
        if ((*front)->age < 1.0f)
        {
            ++front;
            continue;
        }
        --back;
        while (front != back && (*back)->age >= 1.0f)
            --back;
        std::iter_swap(front, back);
    }
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    for (auto dead = front; dead != Particles.end(); ++dead)
        manager.freeParticle(*dead);
    Particles.erase(front, Particles.end());
}

void CParticleSystem::update(float dt)
{
    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    updateWorldScaleAndLod();
    const float interval = getMinimumInterval();
    // Returns before the timers grow, so a frozen system gathers no time to catch up on later.
    if (interval >= kFrozenInterval)
    {
        manager.setIdle(*this);
        return;
    }
    TimeSinceUpdate += dt;
    TimeSinceSnapshot += dt;
    if (TimeSinceUpdate < interval)
        return;
    PreviousTime = Time;
    Time += dt;
    // Covers the skipped calls too: with an interval of 0.1 and a `dt` of 0.04, the third call
    // runs with a step of 0.12. An interval of -1 lets every call through.
    Step = TimeSinceUpdate;
    TimeSinceUpdate = 0.0f;

    // Emission may move the list: the first birth is kept as an index.
    const ParticleIterator born = emit();
    const auto firstNew = static_cast<size_t>(born - Particles.begin());
    if (Particles.empty())
    {
        if (Transform)
            TransformSnapshot = *Transform;
        getShape().storeTransform();
        return;
    }
    const size_t newCount = Particles.size() - firstNew;
    // A step of 0.12 with 4 births gives 0.03 between them; without births the whole step stands
    // in, as there is nothing to divide by.
    StepPerNewParticle = newCount == 0 ? Step : Step / static_cast<float>(newCount);

    const auto first = Particles.begin() + static_cast<ptrdiff_t>(firstNew);
    const auto last = Particles.end();
    CParticleSystemLife::initParticles(first, last);
    CParticleSystemColor::initParticles(first, last);
    CParticleSystemSize::initParticles(first, last);
    CParticleSystemEmitter::initParticles(first, last);
    CParticleSystemForces::initParticles(first, last);
    CParticleSystemMotion::initParticles(first, last);
    CParticleSystemRotation::initParticles(first, last);

    // Newborns are included, and the dead leave before the remaining passes spend work on them.
    CParticleSystemLife::updateParticles(Particles.begin(), Particles.end());
    removeDead();
    if (!Particles.empty() && !IsActive)
        manager.setActive(*this);
    else if (Particles.empty() && IsActive)
        manager.setIdle(*this);

    // Taken afresh, because the erase in `removeDead` invalidates `last`.
    const auto all = Particles.begin();
    const auto end = Particles.end();
    CParticleSystemColor::updateParticles(all, end);
    CParticleSystemSize::updateParticles(all, end);
    // Motion is split around the forces: its speed scale is updated before them, its particles
    // after them.
    CParticleSystemMotion::updateSpeedScale(all, end);
    CParticleSystemForces::updateParticles(all, end);
    CParticleSystemMotion::updateParticles(all, end);
    CParticleSystemRotation::updateParticles(all, end);
    CParticleSystemRenderer::updateParticles(all, end);

    // Comes last, so the passes above ran with the older snapshot. With updates of 0.016 s it is
    // renewed on every third one, at 0.048 s.
    if (Transform && TimeSinceSnapshot >= kSnapshotPeriod)
    {
        TransformSnapshot = *Transform;
        TimeSinceSnapshot = 0.0f;
    }
}

}  // namespace ombrel::collada::ps
