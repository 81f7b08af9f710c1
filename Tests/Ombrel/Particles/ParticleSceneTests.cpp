/*
 * Loads small particle scenes, runs them for some frames and checks what the loader, the
 * simulation and the batching made of them. Most tests go through Show() and DrawFrame() and then
 * read the state of a CParticleSystem directly. Others take a part out of the frame and drive it
 * by hand: the rate test calls update() under a timeline of its own, the shrink test feeds the
 * batching manager invented needs, and the bounds test calls the baker. The particle and batching
 * managers are reached through getInstance(), so their state is not held by the fixture.
 */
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
        DrawFrame();

    CParticleSystem& smoke = SystemOf(root, "rising");
    EXPECT_FALSE(smoke.Particles.empty());
    // The scene has four force nodes, counted below, but a system holds just those that are linked
    // to it.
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
    // The picture is the one that the last DrawFrame() kept, so it must be saved before more
    // frames replace it.
    test::SavePng(*m_picture, test::Fixture("emitters.png"));

    // A force node that leaves the scene first lives on in the systems that it acts on.
    root->findChildByUID("smoke_forces")->remove();
    // More frames are needed after the removal, since it is the simulation step that uses the
    // force again.
    for (int frame = 0; frame < 3; ++frame)
        DrawFrame();
    EXPECT_FALSE(smoke.Particles.empty());
}

/// A clip time that the test sets.
class CFixedTimeline final : public scene::ITimelineController
{
public:
    void setCurrentClip(int) override {}
    int setCurrentClip(std::string_view) override { return 0; }
    int findClip(std::string_view) const override { return 0; }
    int getClipCount() const override { return 1; }
    const char* getClipName(int) const override { return "loop"; }
    float getClipStart(int) const override { return 0.0f; }
    // With a start of 0 and looping on, this end sets where time wraps: 100 ms before 50 is 950.
    float getClipEnd(int) const override { return 1000.0f; }
    int getCurrentClip() const override { return 0; }
    float getCurrentClipReferenceTime() const override { return 0.0f; }
    void setRange(float, float, bool) override {}
    void setLooping(bool) override {}
    bool isLooping() const override { return true; }
};

TEST_F(ParticleScenes, DiscreteRatesSumTheKeysThatAnUpdateCrosses)
{
    const RootPtr root = Show("bursts.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    CParticleSystem& burst = SystemOf(root, "burst");
    ASSERT_NE(burst.RateChannel, nullptr) << "bound by the name burst_rate_value";
    DrawFrame();
    EXPECT_FLOAT_EQ(burst.RateVariation, 2.5f) << "animated through the emitter's target 33";
    const auto timeline = makeCounted<CFixedTimeline>();
    // Replaced only after the frame above. From here on the loop calls update() itself and draws
    // no frame, so the clip time changes through setTime() alone.
    burst.AnimatorTimeline = timeline;

    // Keys 3, 5 and 7 at 0, 400 and 800 ms of a clip of 1000 ms that loops; each update is 100 ms.
    struct SCase
    {
        float nowMs;
        float rate;
    } const cases[] = {
        {300.0f, 3.0f},         // one key: its value
        {450.0f, 3.0f + 5.0f},  // from 350 to 450 crosses 400
        {850.0f, 5.0f + 7.0f},
        {50.0f, 3.0f + 7.0f},  // from 950 round the loop to 50: the end's key and the start's
    };
    // The expected rate is the key in force where the update starts plus each key crossed up to
    // the clip time. At 850 the update starts at 750, where 5 holds, and crosses 800, which adds
    // 7. The start is taken back from the clip time, not from the previous case: 450 starts at
    // 350, although the case before it stood at 300.
    for (const SCase& c : cases)
    {
        timeline->setTime(c.nowMs);
        // The step is in seconds, whereas the clip time is in milliseconds: 0.1 is the 100 ms of
        // the cases.
        burst.update(0.1f);
        EXPECT_FLOAT_EQ(burst.Rate, c.rate) << c.nowMs;
    }
}

TEST_F(ParticleScenes, QuantisedKeysAreDecodedForNamedValuesAndTargets)
{
    const RootPtr root = Show("quantised.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    CParticleSystem& coarse = SystemOf(root, "coarse");
    ASSERT_NE(coarse.SizeScaleChannel, nullptr) << "bound by the name coarse_particle_size_scale";
    ASSERT_NE(coarse.AnimationBlock, nullptr);
    DrawFrame();

    // 16-bit keys from (1, 2, 3) to (3, 6, 9), halfway; the writer rounds to 1/65534 of each range.
    std::array<float, 3> size{};
    // Halfway between the keys gives (2, 4, 6). The widest range is 6, so one rounding step is
    // about 0.0001, well within the tolerance of 0.001.
    ASSERT_TRUE(coarse.SizeScaleChannel->sample(*coarse.AnimationBlock, 500.0f, size));
    EXPECT_NEAR(size[0], 2.0f, 1e-3f);
    EXPECT_NEAR(size[1], 4.0f, 1e-3f);
    EXPECT_NEAR(size[2], 6.0f, 1e-3f);
    // An 8-bit step key of 2 within the range 2 to 4: stored as -127, decoded exactly.
    EXPECT_NEAR(coarse.RateVariation, 2.0f, 1e-5f) << "animated through the emitter's target 33";
}

TEST_F(ParticleScenes, TwentySystemsOfOneMaterialDrawInOneCall)
{
    const RootPtr root = Show("batch.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    // The run is drawn past the driver's own batching, which is on again afterwards.
    Driver().setOption(video::EDO_BATCHING, true);
    video::SFrameCounters counters;
    for (int frame = 0; frame < 5; ++frame)
        counters = DrawFrame();
    // A single draw call means something only if all twenty systems have particles to draw, so
    // this is checked first.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(SystemOf(root, "spark" + std::to_string(i)).Particles.empty()) << i;
    EXPECT_EQ(counters.drawCalls(), 1u);
    EXPECT_TRUE(Driver().hasOption(video::EDO_BATCHING));
    test::SavePng(*m_picture, test::Fixture("batch.png"));

    // The twenty need 20 x 30 quads of 4 vertices of 24 bytes: 14400 grows by halves to 72900.
    CParticleSystemBatchingManager& batches = CParticleSystemBatchingManager::getInstance();
    ASSERT_EQ(batches.getBatchCount(), 1u);
    // 20 x 30 x 4 x 24 is 57600 bytes. The steps are 14400, 21600, 32400, 48600 and 72900, the
    // first that holds them.
    EXPECT_EQ(batches.getBatch(0).VertexCapacity, 72900u);
    // 600 quads of 6 indices of 2 bytes need 7200 bytes. 1800 grows to 2700, 4050, 6075 and then
    // 9112.5, cut to 9112.
    EXPECT_EQ(batches.getBatch(0).IndexCapacity, 9112u);
}

TEST_F(ParticleScenes, AChangeOfMaterialStartsAnotherRun)
{
    const RootPtr root = Show("split.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    video::SFrameCounters counters;
    for (int frame = 0; frame < 5; ++frame)
        counters = DrawFrame();
    // The counts are those of the last frame only, as each DrawFrame() starts them from zero.
    EXPECT_EQ(counters.drawCalls(), 2u);
}

TEST_F(ParticleScenes, BatchesShrinkOnlyAfterTenSecondsOfLittleNeed)
{
    const RootPtr root = Show("batch.bdae");
    // These frames grow the batch to its full 72900 and 9112 bytes, from which the steps below
    // start.
    for (int frame = 0; frame < 3; ++frame)
        DrawFrame();
    CParticleSystemBatchingManager& batches = CParticleSystemBatchingManager::getInstance();
    ASSERT_EQ(batches.getBatchCount(), 1u);
    // Thirty particles of 4 vertices and 6 indices need 2880 and 360 bytes, under half of even the
    // smallest capacities. The need has to be reported before update(), which decides on the
    // capacity.
    const auto needOfOneSystem = [&batches] {
        batches.addNeed(0, 30, 4, 6);
        batches.addExpected(0);
    };
    const auto endFrame = [&batches] {
        batches.addSubmitted(0);
        batches.endFrame(0);
    };

    struct SStep
    {
        float frameMs;
        uint32_t vertexCapacity;
        uint32_t indexCapacity;
    } const steps[] = {
        {9999.0f, 72900, 9112},   // under half, but not yet for 10 s
        {1.0f, 72900, 9112},      // 10 s now: the next update shrinks
        {16.0f, 48600, 6074},     // to two thirds
        {10000.0f, 48600, 6074},  // the timer starts again
        {16.0f, 32400, 4049},    {10000.0f, 32400, 4049}, {16.0f, 21600, 2699},
        {10000.0f, 21600, 2699}, {16.0f, 14400, 1800},  // never below 14400 and 1800 bytes
        {10000.0f, 14400, 1800}, {16.0f, 14400, 1800},
    };
    // Each pass plays one frame of the manager without drawing: need, update, submission, end. The
    // 9999 and 1 ms frames add up to 10 s, yet the cut shows only in the frame after. Each cut
    // takes two thirds and drops the fraction: 9112 gives 6074, then 4049, then 2699. The next
    // would be 1799, which the lower limit lifts to 1800.
    for (const SStep& step : steps)
    {
        needOfOneSystem();
        batches.update(step.frameMs);
        endFrame();
        EXPECT_EQ(batches.getBatch(0).VertexCapacity, step.vertexCapacity) << step.frameMs;
        EXPECT_EQ(batches.getBatch(0).IndexCapacity, step.indexCapacity) << step.frameMs;
    }
    // A frame without need neither grows nor shrinks.
    batches.update(20000.0f);
    EXPECT_EQ(batches.getBatch(0).VertexCapacity, 14400u);
}

TEST_F(ParticleScenes, OddRecordsStayWithinTheirBounds)
{
    const RootPtr root = Show("odd.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    for (int frame = 0; frame < 20; ++frame)  // 99 births a frame
        DrawFrame();

    CParticleSystem& unbounded = SystemOf(root, "unbounded");
    // Twenty frames of 99 births make 1980, so the budget can be reached here only while it is no
    // larger than that.
    EXPECT_EQ(unbounded.Particles.size(), static_cast<size_t>(CParticleSystemManager::kParticleBudget))
        << "a maximum of 0 is the budget";
    for (const SParticle* particle : SystemOf(root, "bare").Particles)
        EXPECT_EQ(particle->position, core::vector3df()) << "a mesh of two indices has no triangle";
    CParticleSystem& flat = SystemOf(root, "flat");
    ASSERT_FALSE(flat.Particles.empty());
    EXPECT_TRUE(SystemOf(root, "lost").Forces.empty());

    // A particle mesh drawn at size 0 on every axis: finite vertices, not infinities.
    std::vector<std::byte> bytes(flat.Particles.size() * 4 * 64);
    SVertexWritePointers out;
    out.position = {bytes.data(), 64};
    const auto streams = video::CVertexStreams::allocateFromMask(flat.VertexAttributes);
    // The buffer starts as zeros, which are finite too. Without this check the loop below would
    // also pass on memory that the baker had not written.
    ASSERT_GT(flat.Baker->bake(flat, flat.ParticleMeshBuffer, *streams, nullptr, 0, &out), 0u);
    for (size_t vertex = 0; vertex < 4; ++vertex)
    {
        core::vector3df p;
        std::memcpy(&p, bytes.data() + vertex * 64, sizeof(p));
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << vertex;
    }
}

TEST_F(ParticleScenes, EmitterRecordsFillTheirParameters)
{
    const RootPtr root = Show("fields.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    // The lookup goes by the id "full", while the node's name is "Full" with a capital.
    auto* node = root->findParticleSystem("full");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getName(), "Full");
    const CParticleSystem& s = SystemOf(root, "full");
    EXPECT_EQ(s.MaxParticles, 12u);
    EXPECT_EQ(s.Seed, 77u);
    EXPECT_EQ(s.EmitterShape, static_cast<uint32_t>(E_EMITTER_SHAPE::Cone));
    // A cone stores B, C, A.
    EXPECT_EQ((std::array{s.SizeA, s.SizeB, s.SizeC}), (std::array{3.0f, 1.0f, 2.0f}));
    // The values within a group differ, so two fields read in the wrong order would fail the
    // comparison.
    EXPECT_EQ((std::array{s.Rate, s.RateVariation, s.RateVariationFrequency}), (std::array{5.0f, 1.5f, 0.25f}));
    EXPECT_EQ((std::array{s.Life, s.LifeVariation, s.LifeVariationFrequency}), (std::array{2.0f, 0.5f, 0.125f}));
    EXPECT_EQ(s.Color, (std::array<uint8_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(s.Size, core::vector3df(1, 2, 3));
    EXPECT_EQ(s.SizeScale, core::vector3df(4, 5, 6));
    EXPECT_EQ((std::array{s.Speed, s.SpeedVariation, s.SpeedVariationFrequency, s.SpeedScale}),
              (std::array{7.0f, 8.0f, 9.0f, 10.0f}));
    EXPECT_EQ(s.Direction, core::vector3df(0, 0, 1));
    EXPECT_FLOAT_EQ(s.InheritEmitterVelocity, 0.75f);
    EXPECT_EQ(s.RotationMode, 2u);
    EXPECT_FLOAT_EQ(s.Rotation, 45.0f);
    EXPECT_EQ((std::array{s.Spin, s.SpinVariation, s.SpinScale}), (std::array{90.0f, 10.0f, 0.5f}));
    EXPECT_EQ(s.Pivot, core::vector3df(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(s.FlipU, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(s.FlipV, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(s.TileSelection, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ((std::array{s.TilesU, s.TilesV}), (std::array{4, 2}));
    EXPECT_EQ((std::array{s.RandomMotionSpeed, s.RandomMotionSpeedVariation, s.RandomMotionScale,
                          s.RandomMotionChangeTime, s.RandomMotionRandomness}),
              (std::array{1.0f, 2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ((std::array{s.NearClipDistance, s.NearFadeDistance, s.FarFadeDistance, s.FarClipDistance}),
              (std::array{1.0f, 2.0f, 300.0f, 400.0f}));
    EXPECT_EQ(s.CustomAttribute, (std::array{0.5f, 0.25f, 0.125f, 1.0f}));
    // Having a custom attribute must also set its bit in the mask, because the vertex streams are
    // allocated from that mask.
    EXPECT_NE(s.VertexAttributes & kParticleCustom, 0u);
    EXPECT_EQ((std::array{s.ColorPeriod, s.TextureTransformPeriod}), (std::array{0.5f, 0.25f}));
    EXPECT_EQ(s.SortMode, 2u);
    EXPECT_EQ((std::array{s.LodNear, s.LodFar}), (std::array{10.0f, 20.0f}));
    EXPECT_EQ(s.LocalSpace, 1);
    EXPECT_EQ(s.OrientationMode, 3u);
    EXPECT_EQ(s.OrientationLocal, 1);
    EXPECT_EQ(s.OrientationAxis, core::vector3df(1, 0, 0));
    EXPECT_EQ(s.OrientationUp, core::vector3df(0, 0, 1));
}

TEST_F(ParticleScenes, AnUnknownShapeBecomesAPoint)
{
    const RootPtr root = Show("unknown-shape.bdae");
    ASSERT_NE(root, nullptr) << m_log.Text();
    // The scene still loads: an unknown shape is replaced and logged, and does not make Show()
    // return null.
    EXPECT_EQ(SystemOf(root, "rising").getShape().getType(), E_EMITTER_SHAPE::Point);
    EXPECT_TRUE(m_log.Contains("unknown emitter shape, using point emitter."));
}

}  // namespace
