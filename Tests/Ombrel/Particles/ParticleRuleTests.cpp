#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace ombrel;
using namespace ombrel::collada::ps;
using core::vector3df;

namespace
{

/// A system with no scene node: it stands at `world`, and its parameters are set directly.
struct SLoneSystem
{
    SLoneSystem()
    {
        system->Transform = &world;
        system->TransformSnapshot = world;
        system->CameraView = &view;
        system->MaxParticles = 200;
        system->Life = 100.0f;
        system->SortMode = 0;
    }
    ~SLoneSystem() { CParticleSystemManager::getInstance().removeParticleSystem(*system); }

    core::matrix4f world;
    core::matrix4f view;
    std::unique_ptr<CParticleSystem> system = CParticleSystemManager::getInstance().createParticleSystem();

    CParticleSystem* operator->() const { return system.get(); }
    /// Resets, then runs `updates` updates of `dt` seconds.
    void run(int updates, float dt)
    {
        system->reset();
        for (int i = 0; i < updates; ++i)
            system->update(dt);
    }
};

TEST(ParticleRandom, IsTheSequenceOfTheCLibrarysLrand48)
{
    SRandomState state;
    state.seed(SRandomState::kDefaultSeed);
    for (const uint32_t expected : {112675174u, 54641039u, 213185015u, 936582211u})
        EXPECT_EQ(state.next(), expected);

    for (const uint32_t seed : {1u, 123456789u, 0xFFFFFFFFu})
    {
        srand48(static_cast<long>(seed));
        state.seed(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(state.next(), static_cast<uint32_t>(lrand48())) << seed << " draw " << i;
    }
}

TEST(ParticleParameters, AreFoundByNumberThroughOneOffsetTable)
{
    SLoneSystem lone;
    CParticleSystem& system = *lone.system;
    EXPECT_EQ(system.getParameter(EPSP_RATE), &system.Rate);
    EXPECT_EQ(system.getParameter(EPSP_ANIMATION_BLOCK), &system.AnimationBlock);
    EXPECT_EQ(system.getParameter(EPSP_FORCES), &system.Forces);
    EXPECT_EQ(system.getParameter(EPSP_LOD_DISTANCES), &system.LodNear);
    EXPECT_EQ(system.getParameter(EPSP_STRIP_TRAIL_LENGTH), &system.StripTrailLength);
    EXPECT_EQ(system.getParameter(EPSP_COUNT), nullptr);
    EXPECT_EQ(system.getParameter(1000), nullptr);
    for (uint32_t id = 0; id < EPSP_COUNT; ++id)
        EXPECT_NE(system.getParameter(id), nullptr) << "every number names a value: " << id;
}

}  // namespace
