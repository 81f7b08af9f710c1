/*
 * Follows particles through emission, flight, rewinding and death by running the scene in fixed
 * steps and comparing counts and positions with values worked out by hand. Emitters started in one
 * test share the scene, so each Run() advances all of them together. The last two tests need no
 * scene: they check the particle buffer pool and the rotation between two directions.
 */
#include "ParticleTest.h"
#include "Render/Particles/CParticleBufferPool.h"

using namespace ombrel;
using namespace spark;

namespace
{

using Simulation = ParticleTest;

void ExpectNear(const vector3df& actual, const vector3df& expected, float tolerance = 1e-4f)
{
    EXPECT_LE(actual.getDistance(expected), tolerance) << actual.X << ", " << actual.Y << ", " << actual.Z;
}

TEST_F(Simulation, EmitsAtItsRateAndSkipsStalls)
{
    const CEmitterInstance& emitter = StartEmitter("steady");
    // A step of 250 ms counts as a stall and emits nothing, not even the first particle.
    Run(1, 250);
    EXPECT_EQ(emitter.getParticleCount(), 0u);
    Run(1, 30);
    EXPECT_EQ(emitter.getParticleCount(), 1u) << "the first comes at once";
    // 24 steps of 30 ms add 0.72 s, and at ten a second that makes 7 whole particles.
    Run(24, 30);
    EXPECT_EQ(emitter.getParticleCount(), 1u + 7u) << "ten a second for 0.75 s";
}

TEST_F(Simulation, WaitsEndsAndRestarts)
{
    const CZoltEffect& once = Start("single");
    const CEmitterInstance& pulsing = StartEmitter("pulsing");
    // One count for each step of 125 ms: the first particle appears in the third step, at 375 ms,
    // the second in the eighth, at 1 s. The single effect lasts through all eight and ends in the
    // ninth.
    for (const uint32_t count : {0, 0, 1, 1, 1, 1, 1, 2})
    {
        Run(1);
        EXPECT_EQ(pulsing.getParticleCount(), count);
        EXPECT_FALSE(once.IsFinished());
    }
    Run(1);
    EXPECT_TRUE(once.IsFinished());
    EXPECT_FALSE(pulsing.isFinished());
}

TEST_F(Simulation, AffectorsAndCurvesShapeTheFlight)
{
    const auto& thrown = StartEmitter("thrown");
    const auto& attracted = StartEmitter("attracted");
    const auto& orbiting = StartEmitter("orbiting");
    const auto& fading = StartEmitter("fading");
    Run(6);

    // The vertical speeds of the six steps are 3, 2, 1, 0, -1 and -2 units a second.
    ExpectNear(thrown.GetParticles()[0].position, {2 * 0.75f, 3 * 0.125f, 0});
    ExpectNear(attracted.GetParticles()[0].position, {0.57f, 0, 0}, 0.01f);
    // 67.5 degrees in 0.75 s is a quarter turn a second, at a distance of 1 from the centre.
    const float turn = 67.5f * core::kDegreesToRadians;
    ExpectNear(orbiting.GetParticles()[0].position, {std::cos(turn), std::sin(turn), 0});
    EXPECT_EQ(fading.GetParticles()[0].colour, SColor(155, 255, 255, 155));
    EXPECT_EQ(fading.GetParticles()[0].size, vector2df(4, 1));
}

TEST_F(Simulation, RewindingGathersParticlesBack)
{
    constexpr float kForecastError = 0.3f;  // The flight is worked out in steps of 30 ms.
    CZoltEffect& effect = Start("thrown");
    // With emission off, the particle found below can only come from the rewinding.
    effect.SetEmissionEnabled(false);
    const CEmitterInstance& emitter = *effect.GetEmitters()[0];
    TimeRunsBackwards = true;
    Run(11, 10);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    // The particle appears where its flight of one second ends, at x = 2. At 2 units a second the
    // next 490 ms take it back to about 1, the top of its arc, and the last 480 ms to about 0,
    // where it was thrown.
    ExpectNear(emitter.GetParticles()[0].position, {2, 0, 0}, kForecastError);
    Run(49, 10);
    ExpectNear(emitter.GetParticles()[0].position, {1, 1, 0}, kForecastError);
    Run(48, 10);
    ExpectNear(emitter.GetParticles()[0].position, {0, 0, 0}, kForecastError);
}

TEST_F(Simulation, ZonesKeepToTheirShapes)
{
    const ZonePtr box = StartEmitter("box").getZone();
    const ZonePtr shell = StartEmitter("shell").getZone();
    // The cylinder is sampled through a clone, so this also checks that a copy keeps its shape.
    const ZonePtr cylinder = StartEmitter("cylinder").getZone()->Clone();
    core::aabbox3df boxBounds;
    for (int i = 0; i < 2000; ++i)
    {
        boxBounds.addInternalPoint(box->GeneratePosition());
        EXPECT_NEAR(shell->GeneratePosition().getLength(), 2.0f, 1e-4f);
        const vector3df point = cylinder->GeneratePosition();
        // The distance from the axis may be 1 to 3 and the height 0 to 2: the second number is the
        // middle and the third the reach to either side.
        EXPECT_NEAR(std::hypot(point.X, point.Y), 2.0f, 1.001f);
        EXPECT_NEAR(point.Z, 1.0f, 1.0f);
    }
    // Random points do not hit the corners exactly. Two thousand of them come close enough for
    // 0.05, and the box is flat, with y at 1 throughout.
    ExpectNear(boxBounds.Min, {0, 1, -1}, 0.05f);
    ExpectNear(boxBounds.Max, {2, 1, 3}, 0.05f);
}

TEST_F(Simulation, ParticlesDieBehindTheCameraWhereverTheyAreSimulated)
{
    for (const char* name : {"single", "following"})
    {
        CEmitterInstance& behind = StartEmitter(name);
        CEmitterInstance& spared = StartEmitter(name);
        // The camera stands at z = 10 and looks towards the origin, so 20 lies behind it.
        // "following" keeps its particles relative to the emitter, so their place in the world has
        // to be used for the check.
        behind.setPosition({0, 0, 20});
        spared.setPosition({0, 0, 20});
        spared.setKillBehindCamera(false);
        Run(1);
        EXPECT_EQ(behind.getParticleCount(), 0u) << name;
        EXPECT_EQ(spared.getParticleCount(), 1u) << name;
    }
}

TEST_F(Simulation, MeshParticlesComeAndGoWithTheirNodes)
{
    CEmitterInstance& emitter = StartEmitter("meshes");
    for (int step = 0; step < 12; ++step)
    {
        Run(1);
        Draw();
        EXPECT_EQ(emitter.getChildren().size(), emitter.getParticleCount() + 1) << "one is the attached scene";
    }
    emitter.clearParticles();
    EXPECT_EQ(emitter.getChildren().size(), 1u);
}

TEST_F(Simulation, ACloneBehavesAlikeButStartsEmpty)
{
    const CEmitterInstance& source = StartEmitter("thrown");
    Run(2);
    // Copied as a value, because the source flies on while the clone catches up.
    const vector3df afterTwoSteps = source.GetParticles()[0].position;
    const auto copy = boost::static_pointer_cast<CEmitterInstance>(source.clone());
    EXPECT_EQ(copy->getParticleCount(), 0u);
    EXPECT_NE(copy->getMaterial(0), source.getMaterial(0));
    Run(2);
    ExpectNear(copy->GetParticles()[0].position, afterTwoSteps);
    // The clone runs with the scene, so it is taken out of it before the test ends.
    copy->remove();
}

TEST(ParticleBufferPool, LendsLargeBlocksFirstUntilNoneIsLeft)
{
    CParticleBufferPool pool(1);
    // No block holds 300, and the answer is one of the smallest blocks, not the largest.
    EXPECT_EQ(pool.Acquire(300).size(), 16u);
    const std::span<Particle> first = pool.Acquire(10);
    EXPECT_EQ(first.size(), 256u);
    // A request for 10 gets the largest free block even where 16 would do. With the two blocks
    // taken above, the pool holds 1 of 256, 2 of 128, 4 of 64, 16 of 32 and 16 of 16; after that
    // the span is empty.
    for (const auto& [size, count] : {std::pair(128u, 2), {64u, 4}, {32u, 16}, {16u, 15}, {0u, 1}})
    {
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(pool.Acquire(10).size(), size);
    }

    const Particle stranger;
    // Blocks are given back by their address, and an address the pool does not own frees nothing.
    pool.Release(&stranger);
    EXPECT_TRUE(pool.Acquire(10).empty());
    pool.Release(first.data());
    EXPECT_EQ(pool.Acquire(10).data(), first.data());
}

TEST(RotationBetweenVectors, TurnsOneDirectionIntoTheOther)
{
    // The pairs include equal and opposite directions, whose cross product is zero and gives no
    // axis to turn about, and vectors that are not of unit length.
    const vector3df directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 2}, {0, 0, -1}, {1, 2, 3}};
    for (const vector3df& from : directions)
    {
        for (const vector3df& to : directions)
            ExpectNear(RotationBetweenVectors(from, to) * from.getNormalized(), to.getNormalized());
    }
}

}  // namespace
