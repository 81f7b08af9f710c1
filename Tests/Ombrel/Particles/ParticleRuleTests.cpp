/*
 * Drives particle systems without a scene and compares them with results worked out by hand.
 * Parameters are written directly, a reset makes the system take them up, updates emit and move
 * the particles, and baking turns the living ones into quads. The forces are also applied alone to
 * single particles, outside an update. Systems come from one shared manager and have to be removed
 * from it before they are destroyed. Births per update are rate times step, which is how the tests
 * choose their particle counts.
 */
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
    // The system keeps pointers to this struct's matrices, so a test moves the emitter or camera
    // by changing world or view. The unique_ptr and the declared destructor rule out copies and
    // moves, which would leave those pointers on the old object.
    SLoneSystem()
    {
        system->Transform = &world;
        system->TransformSnapshot = world;
        system->CameraView = &view;
        system->MaxParticles = 200;
        // Far longer than the tests run, so particles do not die unless a test shortens it.
        system->Life = 100.0f;
        system->SortMode = 0;
    }
    // The body runs before the members are destroyed, so the manager lets go of the system while
    // it still exists.
    ~SLoneSystem() { CParticleSystemManager::getInstance().removeParticleSystem(*system); }

    core::matrix4f world;
    core::matrix4f view;
    // Declared after the matrices and so destroyed before them, as it points at both.
    std::unique_ptr<CParticleSystem> system = CParticleSystemManager::getInstance().createParticleSystem();

    CParticleSystem* operator->() const { return system.get(); }
    /// Resets, then runs `updates` updates of `dt` seconds.
    void run(int updates, float dt)
    {
        // Each call starts over: the particles of an earlier run do not count in a later one.
        system->reset();
        for (int i = 0; i < updates; ++i)
            system->update(dt);
    }
};

TEST(ParticleRandom, IsTheSequenceOfTheCLibrarysLrand48)
{
    SRandomState state;
    state.seed(SRandomState::kDefaultSeed);
    // Fixed values pin the sequence even if the C library's generator should differ; the loop
    // below compares longer runs.
    for (const uint32_t expected : {112675174u, 54641039u, 213185015u, 936582211u})
        EXPECT_EQ(state.next(), expected);

    // The largest seed checks that all 32 bits count and that no sign creeps in.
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
    // EPSP_COUNT is one past the last number. It and anything larger must give null instead of an
    // address from outside the table.
    EXPECT_EQ(system.getParameter(EPSP_COUNT), nullptr);
    EXPECT_EQ(system.getParameter(1000), nullptr);
    for (uint32_t id = 0; id < EPSP_COUNT; ++id)
        EXPECT_NE(system.getParameter(id), nullptr) << "every number names a value: " << id;
}

}  // namespace

namespace
{

std::vector<SParticle> g_unused;

/// A particle at `position` moving with `velocity`, in a list that forces take.
struct SParticles
{
    explicit SParticles(std::initializer_list<std::pair<vector3df, vector3df>> states)
    {
        records.reserve(states.size());
        for (const auto& [position, velocity] : states)
        {
            SParticle& particle = records.emplace_back();
            particle.position = position;
            particle.velocity = velocity;
        }
        // Pointers are taken in a second pass, after the vector has its final size, because growth
        // would move the records. A copy of this struct would still point into the original's
        // records.
        for (SParticle& particle : records)
            list.push_back(&particle);
    }
    std::vector<SParticle> records;
    ParticleList list;
};

// One particle before and after a single force step. The std::function hides the force's type, so
// gravity, deflectors and vortices fit in one table.
struct SForceCase
{
    const char* name;
    std::function<void(ParticleIterator, ParticleIterator, CParticleSystemBase&)> apply;
    vector3df position;
    vector3df velocity;
    vector3df expectedPosition;
    vector3df expectedVelocity;
};

constexpr float kStep = 0.1f;
const core::matrix4f kIdentity;

// Wraps a force so that it is built anew for each call from the captured parameters. The lambda is
// mutable because it sets Frame on its own copy. The identity frame makes the force's axes the
// world's, which is why the parameters below can leave Frame null.
template <class Force, class Parameters>
auto applying(Parameters parameters)
{
    return [parameters](ParticleIterator first, ParticleIterator last, CParticleSystemBase& system) mutable {
        parameters.Frame = &kIdentity;
        Force(parameters).apply(first, last, system);
    };
}

TEST(ParticleForces, FollowTheirFormulas)
{
    // Comes to 2, so one step of 0.1 changes the velocity by 0.2.
    const float g = 1000.0f * 0.002f;  // strength 0.002
    SGravityParameters alongZ{nullptr, 0.002f};
    SGravityParameters radial{nullptr, 0.002f, 0.0f, 1};
    SGravityParameters fading{nullptr, 0.002f, 0.5f};
    SDeflectorParameters sticky{nullptr, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 4.0f, 4.0f};
    SDeflectorParameters slippery = sticky;
    slippery.Friction = 0.0f;
    // The path crosses the plane at x = 1.05, far outside a rectangle 0.01 wide, so the particle
    // must pass unchanged.
    SDeflectorParameters narrow = sticky;
    narrow.Width = 0.01f;
    SVortexParameters orbit{};
    // With s = 2 and a tangential speed of 1, the pull is 4 / (1 / 2) = 8, and one step of 0.1
    // adds 0.8 towards the axis.
    orbit.OrbitSpeed = 2.0f;
    orbit.AttractionRadius = 2.0f;
    SVortexParameters centripetal = orbit;
    // The same particle now needs 1 squared over distance 1, so the step adds 0.1 instead of 0.8.
    centripetal.CentripetalMode = 1;
    // The particle of this case sits on the axis, where the directions towards the axis and around
    // it do not exist. Orbit and tangential settings are filled in to show that they add nothing
    // there, not even NaN.
    SVortexParameters axial{};
    axial.AxialStrength = 1.0f;
    axial.OrbitSpeed = 2.0f;
    axial.AttractionRadius = 2.0f;
    axial.TangentialRadius = 2.0f;
    axial.TangentialGain = 1.0f;
    // The orbit formula divides by this speed, so 0 has to mean no pull.
    SVortexParameters still = orbit;
    still.OrbitSpeed = 0.0f;

    const SForceCase cases[] = {
        // v += a (Step g) along the force's Z axis.
        {"gravity along z", applying<CGravity>(alongZ), {3, 4, 5}, {0, 0, 0}, {3, 4, 5}, {0, 0, kStep * g}},
        {"gravity fades with e^-(att |z|)",
         applying<CGravity>(fading),
         {0, 0, 2},
         {},
         {0, 0, 2},
         {0, 0, kStep * g * std::exp(-0.5f * 2.0f)}},
        {"radial gravity pulls to the origin",
         applying<CGravity>(radial),
         {2, 0, 0},
         {},
         {2, 0, 0},
         {-kStep * g, 0, 0}},
        {"radial gravity leaves a particle at the origin", applying<CGravity>(radial), {}, {1, 0, 0}, {}, {1, 0, 0}},
        // e = (1, 0, -10) meets z = 0 at k = 0.5: H = (0.05, 0, 0), pushed out by 0.3; bounce 1 gives c = 10.
        {"friction 1 stops the sliding",
         applying<CDeflector>(sticky),
         {0, 0, 0.5f},
         {1, 0, -10},
         {0.05f, 0, 0.3f},
         {0, 0, 10}},
        {"friction 0 keeps it",
         applying<CDeflector>(slippery),
         {0, 0, 0.5f},
         {1, 0, -10},
         {0.05f, 0, 0.3f},
         {1, 0, 10}},
        {"a miss beside the rectangle",
         applying<CDeflector>(narrow),
         {1, 0, 0.5f},
         {1, 0, -10},
         {1, 0, 0.5f},
         {1, 0, -10}},
        {"not reached in this update", applying<CDeflector>(sticky), {0, 0, 5}, {0, 0, -10}, {0, 0, 5}, {0, 0, -10}},
        {"moving along the plane", applying<CDeflector>(sticky), {0, 0, 0.5f}, {1, 0, 0}, {0, 0, 0.5f}, {1, 0, 0}},
        // At (1, 0, 0) moving (0, 1, 0): t = (0, 1, 0), n = (-1, 0, 0), d = 1.
        {"vortex orbit: Step (s^2 / (|t.v| / s) - n.v) n",
         applying<CVortex>(orbit),
         {1, 0, 0},
         {0, 1, 0},
         {1, 0, 0},
         {-kStep * 8.0f, 1, 0}},
        {"vortex centripetal: Step |v - (a.v) a|^2 / d n",
         applying<CVortex>(centripetal),
         {1, 0, 0},
         {0, 1, 0},
         {1, 0, 0},
         {-kStep, 1, 0}},
        {"on the axis only the axial push", applying<CVortex>(axial), {0, 0, 5}, {1, 0, 0}, {0, 0, 5}, {1, 0, kStep}},
        {"no orbit speed, no pull", applying<CVortex>(still), {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"no tangential speed, no pull", applying<CVortex>(orbit), {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
    };

    std::unique_ptr<CParticleSystem> base = CParticleSystemManager::getInstance().createParticleSystem();
    // The forces read the step from the system they are given. This one is not reset or updated,
    // so it supplies nothing else that the cases set.
    base->Step = kStep;
    for (const SForceCase& c : cases)
    {
        SParticles particles{{c.position, c.velocity}};
        c.apply(particles.list.begin(), particles.list.end(), *base);
        const SParticle& p = particles.records[0];
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(p.position[i], c.expectedPosition[i], 1e-4f) << c.name << ", position " << i;
            EXPECT_NEAR(p.velocity[i], c.expectedVelocity[i], 1e-4f) << c.name << ", velocity " << i;
        }
    }
    // The loop uses EXPECT and not ASSERT, because an early return would skip this removal.
    CParticleSystemManager::getInstance().removeParticleSystem(*base);
}

TEST(ParticleForces, ActInPriorityOrderWhateverTheOrderOfAttaching)
{
    SLoneSystem lone;
    // Attached before gravity on purpose. Gravity must still come first in the list, so that the
    // deflector tests the path with the velocity gravity has already changed.
    SDeflectorParameters floor{&kIdentity, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 100.0f};
    SGravityParameters down{&kIdentity, -0.01f};
    lone->addForce(std::make_unique<CForceProxy<CDeflector>>(nullptr, floor));
    lone->addForce(std::make_unique<CForceProxy<CGravity>>(nullptr, down));
    lone->reset();
    ASSERT_EQ(lone->Forces.size(), 2u);
    EXPECT_EQ(lone->Forces[0]->Priority, CGravity::kPriority);
    EXPECT_EQ(lone->Forces[1]->Priority, CDeflector::kPriority);
}

/// Emission, birth places and gravity, run through whole updates of a system.
TEST(ParticleRules, EmitAndMoveAsTheFormulasSay)
{
    {
        // Rate 10 and steps of 0.05 s: half a particle each update, so one every second update.
        SLoneSystem lone;
        lone->Rate = 10.0f;
        lone->reset();
        for (int update = 1; update <= 12; ++update)
        {
            lone->update(0.05f);
            // The half particle has to carry over between updates; cutting 0.5 down to 0 each time
            // would never emit anything.
            EXPECT_EQ(lone->Particles.size(), static_cast<size_t>(update / 2)) << "update " << update;
        }
    }
    {
        // Three births while the emitter moves from x = 0 to 3: at t = 1/3, 2/3 and 1 of the way.
        SLoneSystem lone;
        lone->Rate = 30.0f;
        lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Point);
        lone->reset();
        // Moved after the reset, so the coming update sees the emitter travel from the old place
        // to the new one and spreads the births along the way.
        lone.world.setTranslation({3, 0, 0});
        lone->update(0.1f);
        ASSERT_EQ(lone->Particles.size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(lone->Particles[k]->position.X, static_cast<float>(k + 1), 1e-5f) << k;
    }
    {
        // Gravity: the first particle has felt every update, so v.z = 1000 Strength (sum of the steps).
        SLoneSystem lone;
        lone->Rate = 20.0f;
        SGravityParameters up{&lone.world, 0.001f};
        lone->addForce(std::make_unique<CForceProxy<CGravity>>(nullptr, up));
        // One particle is born per update. The first also feels the force in the update of its
        // birth, so ten steps of 0.05 s give a speed of 0.5.
        lone.run(10, 0.05f);
        ASSERT_FALSE(lone->Particles.empty());
        EXPECT_NEAR(lone->Particles[0]->velocity.Z, 1000.0f * 0.001f * 10 * 0.05f, 1e-4f);
    }
    {
        // A lifetime of 0 is dead at birth; a maximum of 0 is bounded by the budget.
        SLoneSystem lone;
        lone->Rate = 100.0f;
        lone->Life = 0.0f;
        lone.run(3, 0.1f);
        EXPECT_TRUE(lone->Particles.empty());
        lone->Life = 100.0f;
        lone->MaxParticles = 0;
        // Asks for 20000 births in two updates, more than the budget, so the budget and not the
        // rate sets the count.
        lone->Rate = 10000.0f;
        lone.run(2, 1.0f);
        EXPECT_EQ(lone->Particles.size(), static_cast<size_t>(CParticleSystemManager::kParticleBudget));
    }
}

struct SShapeCase
{
    E_EMITTER_SHAPE shape;
    std::function<bool(const vector3df&)> holds;
};

TEST(ParticleRules, EveryShapeBearsParticlesInsideItself)
{
    // Sizes A = 1, B = 2, C = 3.
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    // The bounds are half-extents for the box, while the cylinder has radius A and height C around
    // the origin. The small excess over 1 leaves room for rounding. These checks prove
    // containment, not an even spread.
    const SShapeCase cases[] = {
        {E_EMITTER_SHAPE::Box,
         [](const vector3df& p) { return std::abs(p.X) <= 1 && std::abs(p.Y) <= 1.5f && std::abs(p.Z) <= 0.5f; }},
        {E_EMITTER_SHAPE::Sphere, [](const vector3df& p) { return p.getLength() <= 1.0001f; }},
        {E_EMITTER_SHAPE::Cylinder,
         [](const vector3df& p) { return std::hypot(p.X, p.Z) <= 1.0001f && std::abs(p.Y) <= 1.5f; }},
        {E_EMITTER_SHAPE::Point, [](const vector3df& p) { return p == vector3df(); }},
        {E_EMITTER_SHAPE::Cone,
         [](const vector3df& p) {
             // The cone has its base of radius B = 2 at y = 0 and its apex at y = 3. At y = 1.5, s
             // is 0.5 and the radius may reach 1.
             const float s = (3 - p.Y) / 3;  // 0 at the apex, 1 at the base
             return s >= -1e-4f && s <= 1.0001f && std::hypot(p.X, p.Z) <= s * 2 + 1e-4f;
         }},
        {E_EMITTER_SHAPE::Line,
         [near](const vector3df& p) { return near(p.X, 0) && near(p.Y, 0) && p.Z >= 0 && p.Z <= 1; }},
        {E_EMITTER_SHAPE::Mesh, [](const vector3df& p) { return p == vector3df(); }},  // no mesh: at the origin
    };
    SLoneSystem lone;
    lone->SizeA = 1.0f;
    lone->SizeB = 2.0f;
    lone->SizeC = 3.0f;
    for (const SShapeCase& c : cases)
    {
        lone->EmitterShape = static_cast<uint32_t>(c.shape);
        // The shape is chosen from EmitterShape at a reset, so a changed kind needs one before
        // getShape is used.
        lone->reset();
        for (int i = 0; i < 500; ++i)
        {
            const vector3df p = lone->getShape().samplePosition(*lone.system);
            ASSERT_TRUE(c.holds(p)) << static_cast<int>(c.shape) << ": " << p.X << ", " << p.Y << ", " << p.Z;
        }
    }

    // The Gaussian cloud: normal coordinates of standard deviation A.
    lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Gaussian);
    lone->SizeA = 2.0f;
    lone->reset();
    // Enough samples for the tolerance of 0.15: the mean of 4000 draws with deviation 2 strays by
    // about 2 / sqrt(4000) = 0.03.
    constexpr int kSamples = 4000;
    vector3df sum;
    vector3df squares;
    for (int i = 0; i < kSamples; ++i)
    {
        const vector3df p = lone->getShape().samplePosition(*lone.system);
        sum += p;
        // The product works axis by axis, so squares collects a separate sum for x, y and z. As
        // the mean is about 0, the root of the average square is the deviation.
        squares += p * p;
    }
    for (size_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(sum[axis] / kSamples, 0.0f, 0.15f) << axis;
        EXPECT_NEAR(std::sqrt(squares[axis] / kSamples), 2.0f, 0.15f) << axis;
    }

    // An unknown kind is a point, with a warning.
    lone->EmitterShape = 9;
    lone->reset();
    EXPECT_EQ(lone->getShape().getType(), E_EMITTER_SHAPE::Point);
}

}  // namespace

namespace
{

/// Bakes the system's quads into memory of the layout position, texture coordinate, colour.
std::vector<std::byte> BakeQuads(CParticleSystem& system)
{
    // Adds up to 24 bytes with no padding, so whole buffers can be compared byte for byte.
    constexpr uint32_t kStride = 12 + 8 + 4;
    // Room for four corners of each living particle. The baker may write fewer quads, so the
    // buffer is cut to the reported count afterwards.
    std::vector<std::byte> bytes(system.Particles.size() * 4 * kStride);
    SVertexWritePointers out;
    out.position = {bytes.data(), kStride};
    out.texCoord = {bytes.data() + 12, kStride};
    out.color = {bytes.data() + 20, kStride};
    const auto streams = video::CVertexStreams::allocateFromMask(kQuadVertexMask);
    const uint32_t written = system.Baker->bake(system, nullptr, *streams, nullptr, 0, &out);
    bytes.resize(written * 4 * kStride);
    return bytes;
}

/// Everything that draws from the generator: shape, life, size, direction, speed, spin, colour and tiles.
void MakeLively(SLoneSystem& lone, uint32_t seed)
{
    // Takes effect at the next reset, so the caller has to reset or run the system after this
    // function.
    lone->Seed = seed;
    lone->Rate = 40.0f;
    lone->RateVariation = 20.0f;
    lone->Life = 1.0f;
    lone->LifeVariation = 0.5f;
    lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Sphere);
    lone->SizeVariation = {0.5f, 0.5f, 0.5f};
    lone->DirectionVariation = {1, 1, 1};
    lone->Direction = {0, 1, 0};
    lone->Speed = 3.0f;
    lone->SpeedVariation = 1.0f;
    lone->SpeedScale = 1.0f;
    lone->SpinVariation = 90.0f;
    lone->SpinScale = 1.0f;
    lone->ColorVariation = {30.0f, 0.2f, 0.2f, 0.2f};
    lone->TilesU = 2;
    lone->TilesV = 2;
    lone->TileSelection = {-1, -1};
    // Sorting is switched on so that the order of the quads is part of the comparison too.
    lone->SortMode = 1;
}

TEST(ParticleDeterminism, TheSameSeedBakesTheSameBytes)
{
    // Builds a new system for each call, so equal bytes also show that nothing carries over from
    // one system to the next.
    const auto run = [](uint32_t seed) {
        SLoneSystem lone;
        lone.view.setTranslation({0, 0, -10});
        MakeLively(lone, seed);
        lone.run(30, 1.0f / 30.0f);
        return BakeQuads(*lone.system);
    };
    const std::vector<std::byte> first = run(SRandomState::kDefaultSeed);
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(SRandomState::kDefaultSeed));
    // A different seed must change the bytes, or the equality above would also hold for a
    // generator that has no effect.
    EXPECT_NE(first, run(42));
}

TEST(ParticleQuads, SpanTheirSizeAlongTheViewsAxes)
{
    SLoneSystem lone;
    lone->Rate = 10.0f;
    lone->Size = {2, 1, 1};
    lone->RotationMode = 1;  // the given angle, 0
    lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Point);
    lone.world.setTranslation({5, 6, 7});
    // Rate 10 over 0.1 s gives one particle, born at the end of the step and so at the emitter's
    // final place.
    lone.run(1, 0.1f);
    const std::vector<std::byte> bytes = BakeQuads(*lone.system);
    ASSERT_EQ(bytes.size(), 4u * 24u);
    const auto corner = [&bytes](size_t vertex) {
        vector3df p;
        // Copied out because the bytes hold no vector3df objects to refer to.
        std::memcpy(&p, bytes.data() + vertex * 24, sizeof(p));
        return p;
    };
    // K0 = C - sx R + sy U, then clockwise; the identity view gives R = x / 2 and U = y / 2.
    const vector3df expected[] = {{4, 6.5f, 7}, {4, 5.5f, 7}, {6, 5.5f, 7}, {6, 6.5f, 7}};
    for (size_t i = 0; i < 4; ++i)
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(corner(i)[axis], expected[i][axis], 1e-5f) << i << ", " << axis;
}

TEST(ParticleFading, ScalesTheBakedAlphaOnceWithoutNaN)
{
    SLoneSystem lone;
    lone->Rate = 10.0f;
    lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Point);
    lone->NearFadeDistance = 10.0f;
    lone.view.setTranslation({0, 0, -5});  // the camera stands 5 from the emitter
    lone.run(1, 0.1f);
    ASSERT_EQ(lone->Particles.size(), 1u);
    // At distance 5 of 10 a quarter of the alpha is left: 63.75, cut to 63.
    const uint32_t expectedAlpha = static_cast<uint32_t>(25.0 * 255 / 100);  // trunc((d^2 - 0) a / (10^2 - 0))
    EXPECT_EQ(lone->getFadedColor(*lone->Particles[0]) >> 24, expectedAlpha);
    // The faded colour is worked out from the stored one, which keeps its alpha of 255. Writing
    // the result back would fade the particle again at each update.
    lone->update(0.01f);
    EXPECT_EQ(lone->getFadedColor(*lone->Particles[0]) >> 24, expectedAlpha) << "the fade does not compound";
    EXPECT_EQ(lone->Particles[0]->getAlpha(), 255);

    // A far fade with the default far clip of 2^64: squared distances overflow floats, not doubles.
    lone->NearFadeDistance = 0.0f;
    // 2^64 squared is 2^128, just beyond the largest float. Infinity divided by infinity would
    // give NaN, while doubles hold the value and leave the alpha at 255.
    lone->FarFadeDistance = 1.0f;
    lone->update(0.01f);
    EXPECT_EQ(lone->getFadedColor(*lone->Particles[0]) >> 24, 255u);
}

}  // namespace

namespace
{

TEST(ParticleBounds, HoldWhatTheBuffersAndTheirIndicesCanReach)
{
    SLoneSystem lone;
    // More than 16-bit indices can address with four vertices per quad, so the capacity is cut to
    // 65536 / 4 = 16384.
    lone->MaxParticles = 20000;
    lone->reset();
    EXPECT_EQ(lone->getCapacity(), 65536u / 4) << "16-bit indices reach 16384 quads";
    // No reset follows, so the capacity has to be worked out from the current maximum and not from
    // a stored one.
    lone->MaxParticles = 0;
    EXPECT_EQ(lone->getCapacity(), static_cast<uint32_t>(CParticleSystemManager::kParticleBudget));
    // Without a material there is no driver to draw with: nothing is drawn.
    EXPECT_NE(lone->beginFrame(), video::E_VERTEX_STORAGE_RESULT::Ready);
}

TEST(ParticleRotation, FollowsTheVelocityOnScreenWhereverTheCameraStands)
{
    // Returns the angle of the first particle after one update, with a new system for each camera
    // place.
    const auto angleSeenFrom = [](const vector3df& cameraPlace) {
        SLoneSystem lone;
        lone->Rate = 10.0f;
        lone->EmitterShape = static_cast<uint32_t>(E_EMITTER_SHAPE::Point);
        lone->Direction = {1, 1, 0};
        lone->Speed = 1.0f;
        lone->RotationMode = 2;
        lone.view.setTranslation(cameraPlace);
        lone.run(1, 0.1f);
        // A missing particle makes at() throw, where [] would read outside the list.
        return lone->Particles.at(0)->angle;
    };
    // The velocity (1, 1, 0) / sqrt 2 is 45 degrees off the view's up axis: the angle is -acos(1 / sqrt 2).
    EXPECT_NEAR(angleSeenFrom({0, 0, 0}), -std::numbers::pi_v<float> / 4, 1e-5f);
    // A velocity is a direction, so the camera's translation must not enter. Transforming it as a
    // point would change the angle here but not in the check above.
    EXPECT_NEAR(angleSeenFrom({50, -20, 7}), -std::numbers::pi_v<float> / 4, 1e-5f);
}

}  // namespace

namespace
{

/// The bytes R, G, B, A of a particle colour.
std::array<uint32_t, 4> GetBytes(uint32_t color)
{
    // Red is the lowest byte and alpha the highest. Shifts bind tighter than &, so no parentheses
    // are needed.
    return {color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF, color >> 24};
}

TEST(ParticleLooks, ColoursVaryInHueSaturationAndValueWithinTheirBytes)
{
    using Bytes = std::array<uint32_t, 4>;
    // A hue of 30 lies halfway from red to yellow: green is 127.5, cut to 127.
    EXPECT_EQ(GetBytes(CParticleSystemColor::hsvToRgba(30, 1, 1, 1)), (Bytes{255, 127, 0, 255}));
    EXPECT_EQ(CParticleSystemColor::hsvToRgba(370, 1, 1, 1), CParticleSystemColor::hsvToRgba(10, 1, 1, 1));
    // Value and alpha beyond 1 are held at 255; without the limit they would spill out of their
    // bytes.
    EXPECT_EQ(GetBytes(CParticleSystemColor::hsvToRgba(0, 0, 1.5f, 2)), (Bytes{255, 255, 255, 255}));

    // Pure red with 30 degrees of hue variation: the hue stays in [0, 30], so green never passes 127.
    SLoneSystem lone;
    lone->Rate = 400.0f;
    lone->Color = {255, 0, 0, 255};
    lone->ColorVariation = {30, 0, 0, 0};
    lone.run(1, 0.1f);
    ASSERT_EQ(lone->Particles.size(), 40u);
    uint32_t greenest = 0;
    for (const SParticle* particle : lone->Particles)
    {
        const Bytes bytes = GetBytes(particle->color);
        EXPECT_EQ(bytes[0], 255u);
        EXPECT_LE(bytes[1], 127u);
        // A hue of 30 is the upper end and gives 127. A hue that slipped below 0 would wrap round
        // towards magenta and show up as blue in the next check.
        EXPECT_EQ(bytes[2], 0u);
        EXPECT_EQ(bytes[3], 255u);
        greenest = std::max(greenest, bytes[1]);
    }
    // Shows that the hue does vary: a green above 60 needs a hue of more than 14 degrees, which a
    // constant red would not reach.
    EXPECT_GT(greenest, 60u);
}

TEST(ParticleLooks, AtlasTilesComeInTurnAndWrapAfterTheLast)
{
    SLoneSystem lone;
    // Gives 9.5 births in 0.1 s, so nine particles appear and rounding in the product cannot
    // change the count.
    lone->Rate = 95.0f;
    lone->TilesU = 4;
    lone->TilesV = 2;
    lone.run(1, 0.1f);
    ASSERT_EQ(lone->Particles.size(), 9u);
    using Corner = std::array<float, 2>;
    // Tile 7 of a 4 by 2 atlas is column 3 of row 1, so it starts at (3/4, 1/2). Particle 8 is
    // back at tile 0.
    EXPECT_EQ(lone->Particles[7]->firstTexCoord, (Corner{0.75f, 0.5f}));
    EXPECT_EQ(lone->Particles[7]->secondTexCoord, (Corner{1.0f, 1.0f}));
    EXPECT_EQ(lone->Particles[8]->firstTexCoord, (Corner{0.0f, 0.0f}));
    EXPECT_EQ(lone->Particles[8]->secondTexCoord, (Corner{0.25f, 0.5f}));
}

TEST(ParticleLooks, SizesVaryOnTheirOwnAxesOrTogether)
{
    for (const uint32_t uniform : {0u, 1u})
    {
        SLoneSystem lone;
        lone->Rate = 200.0f;
        lone->Size = {2, 2, 2};
        // Only x has a variation. In uniform mode the result for x must also be used for y and z;
        // otherwise they keep their 2.
        lone->SizeVariation = {1, 0, 0};
        lone->SizeUniformVariation = uniform;
        lone.run(1, 0.1f);
        ASSERT_EQ(lone->Particles.size(), 20u);
        // Start at the opposite ends of the allowed range, so the first particle can replace both.
        float lowest = 3.0f;
        float highest = 1.0f;
        for (const SParticle* particle : lone->Particles)
        {
            const vector3df size = particle->baseSize;
            EXPECT_GE(size.X, 1.0f);
            EXPECT_LE(size.X, 3.0f);
            EXPECT_EQ(size.Y, uniform ? size.X : 2.0f) << "uniform " << uniform;
            EXPECT_EQ(size.Z, uniform ? size.X : 2.0f) << "uniform " << uniform;
            EXPECT_EQ(particle->size, size);
            lowest = std::min(lowest, size.X);
            highest = std::max(highest, size.X);
        }
        // Without this spread, a size that did not vary at all would pass the range checks.
        EXPECT_GT(highest - lowest, 0.5f) << "uniform " << uniform;
    }
}

TEST(ParticleLooks, AGivenAngleStandsAndASpinTurnsWithoutWrapping)
{
    {
        SLoneSystem lone;
        // 1.5 births in the step leave exactly one particle, safely away from a whole number.
        lone->Rate = 15.0f;
        lone->RotationMode = 1;
        lone->Rotation = 90.0f;
        lone.run(1, 0.1f);
        ASSERT_EQ(lone->Particles.size(), 1u);
        EXPECT_NEAR(lone->Particles[0]->angle, std::numbers::pi_v<float> / 2, 1e-5f);
    }
    {
        // 180 degrees a second for two seconds: the first particle has turned a whole circle, kept as 2 pi.
        SLoneSystem lone;
        lone->Rate = 15.0f;
        lone->RotationMode = 1;
        lone->Spin = 180.0f;
        lone->SpinScale = 1.0f;
        lone.run(20, 0.1f);
        ASSERT_FALSE(lone->Particles.empty());
        // The birth update has to count as well: 20 steps of 18 degrees make 360, while 19 would
        // stop at 342.
        EXPECT_NEAR(lone->Particles[0]->angle, 2 * std::numbers::pi_v<float>, 1e-4f);
    }
}

TEST(ParticleRules, ValuesThatAreNotNumbersGiveNoUndefinedConversions)
{
    // Converting NaN to an integer is undefined in C++, and NaN fails each ordered comparison, so
    // a plain range check can let it through. It is fed into the settings that steer rate, life,
    // size, colour and level of detail.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SLoneSystem lone;
    lone->Rate = 50.0f;
    lone->RateVariation = 1.0f;
    lone->RateVariationFrequency = nan;
    lone->LifeVariationFrequency = nan;
    lone->SizeVariationFrequency = {nan, 1, 1};
    lone->ColorVariation = {nan, nan, 0.5f, 0.5f};
    lone->LodNear = nan;
    lone.run(5, 0.05f);
    // The visible demand is modest: despite these values the system must still emit and bake. The
    // conversions themselves show up when the test runs with a sanitizer that checks them.
    EXPECT_FALSE(BakeQuads(*lone.system).empty());
}

}  // namespace
