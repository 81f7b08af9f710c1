#include "ParticleSceneTest.h"
#include "ombrel/collada/nodes/CForceSceneNode.h"
#include "ombrel/collada/particlesystem/CParticleSystemBatchingManager.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"

using namespace ombrel;
using namespace ombrel::collada;
using namespace ombrel::collada::ps;

namespace
{

using ParticleScenes = test::ParticleSceneTest;

TEST_F(ParticleScenes, LoadsEmittersAndForcesAndDrawsTheirParticles)
{
    const RootPtr root = Show("emitters.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    EXPECT_EQ(root->getParticleSystems().size(), 4u);
    for (int frame = 0; frame < 10; ++frame)
    {
        const auto c = DrawFrame();
        CParticleSystem& s = SystemOf(root, "rising");
        printf("draws %u blended %u particles %zu active %d batch %d material %p driver %p\n", c.drawCalls(), c.blendedDraws3D, s.Particles.size(), s.IsActive, s.getBatchIndex(), (void*)s.Material.get(), (void*)s.getDriver());
    }

    CParticleSystem& smoke = SystemOf(root, "rising");
    EXPECT_FALSE(smoke.Particles.empty());
    ASSERT_EQ(smoke.Forces.size(), 1u) << "the gravity of smoke_forces";
    // Particles start where the node stands, not at the origin.
    for (const SParticle* particle : smoke.Particles)
        EXPECT_NEAR(particle->position.X, 4.0f, 1.0f);
    EXPECT_EQ(smoke.Color, (std::array<uint8_t, 4>{255, 128, 0, 255}));
    EXPECT_EQ(smoke.MaxParticles, 30u);
    EXPECT_FLOAT_EQ(smoke.SizeA, 0.5f);

    std::vector<scene::SceneNodePtr> forces;
    root->collectChildrenByType(ESNT_COLLADA_FORCE_FIELD, forces);
    EXPECT_EQ(forces.size(), 4u);
    EXPECT_GT(CParticleSystemManager::getInstance().getLiveParticleCount(), 0u);
    test::SavePng(*m_picture, test::Fixture("emitters.png"));
}

}  // namespace
