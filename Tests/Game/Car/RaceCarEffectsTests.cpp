/*
 * Builds cars in a small race scene, writes speeds, slip and contacts straight into their state
 * and checks what SyncSceneNode makes of them: smoke, sparks, skid marks and the cockpit's moving
 * parts. No physics runs, so the state stays as the test set it until the test changes it. An
 * effect slot with an amount above zero borrows an instance from a pool and gives it back when the
 * amount falls to zero. The cars therefore depend on the effects manager, the scene and the
 * installed game, which must outlive them.
 */
#include "Game/Support/GameDataOwners.h"
#include "GameOptions/GameOptions.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Control/CarController.h"
#include "Render/Animation/AnimationEvents.h"
#include "Render/Camera/CameraServices.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CZoltEffect.h"
#include "Render/Particles/PooledEffect.h"
#include "Render/Trails/Trail.h"
#include "Support/TestFiles.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"

#include <cmath>
#include <numbers>

using namespace ombrel;

namespace
{

constexpr int kCarId = 1101;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

bool Near(const vector3df& a, const vector3df& b)
{
    return a.getDistance(b) < 1e-4f;
}

/// A device profile under which the player's car loads its interior.
void AllowInteriorView(GameOptions& options, const test::TempDir& saved)
{
    // The reader ignores the file name and returns the same profile for each request. The options
    // must be initialised before a car is built, because the car reads them when it decides
    // whether to load its interior.
    options.init({"options", saved.Path(),
                  [](const std::string&) {
                      return std::string(R"({"header": {"library_version": 1}, "profiles": {"CPU": {"defaults":
                          {"cars": [["use_interior_view", true]]}}}})");
                  }},
                 {});
}

/// The angle of a rotation about the z axis, in radians.
float AboutZ(const core::quaternion& q)
{
    // A quaternion holds the sine and cosine of half the angle. A turn of 0.5 about z has Z =
    // 0.247 and W = 0.969, and twice atan2 of these is 0.5 again. This holds only for a rotation
    // about z alone.
    return 2.0f * std::atan2(q.Z, q.W);
}

// Installs itself as the running game for as long as it lives, so that code under test can find
// the device, and leaves none installed afterwards.
class EffectsGame : public RaceCarGame
{
public:
    explicit EffectsGame(IDevice& device) : m_device(device) { Install(this); }
    ~EffectsGame() override { Install(nullptr); }
    IDevice* GetDevice() const override { return &m_device; }

private:
    IDevice& m_device;
};

/// A race scene with a camera beside the car and a trail for the skid marks.
class EffectsScene : public RaceCarScene
{
public:
    const scene::ISceneNode* GetCameraNode() const override { return camera.get(); }
    Trail* GetSkidMarkTrail() const override { return skidMarks.get(); }
    bool UsesCarLights() const override { return lit; }
    bool AllowsHeadlightReflections() const override { return rain; }

    // Set these before building a car: the number of headlight reflections is read from a car
    // built after the change.
    bool lit = false;
    bool rain = false;
    boost::intrusive_ptr<scene::CCameraSceneNode> camera;
    std::unique_ptr<Trail> skidMarks;
};

class RaceCarEffectsTest : public testing::Test, protected GameDataOwners
{
protected:
    RaceCarEffectsTest()
    {
        // The archive comes first because the game data and the effects library are read from it,
        // and the car list is finalised before Build looks up an index in it.
        m_files.addUnzipArchive(test::Fixture());
        EXPECT_TRUE(data.Create(m_files));
        cars.Finalize();
        EXPECT_EQ(m_effects.Load(CEffectsManager::kLibraryPath), 0);
        m_scene.camera = makeCounted<scene::CCameraSceneNode>(-1, vector3df(3.0f, 1.5f, 4.0f), vector3df(0, 0.5f, 0));
        m_sceneManager.getRootSceneNode()->addChild(m_scene.camera);
        m_sceneManager.setCurrentCamera(m_scene.camera);
        // The camera's world position must be current before the first car is synchronised against
        // it.
        m_scene.camera->updateWorldTransform();
        m_scene.skidMarks = std::make_unique<Trail>(64, nullptr, 0.44f, 0.24f, Trail::kBuiltIn);
        InitCarRenderSettings();
    }
    ~RaceCarEffectsTest() override
    {
        // The cars go first, because their slots may still hold effects borrowed from the pools
        // that the next line empties. Both steps run while the effects manager and the device
        // still exist.
        m_cars.clear();
        PooledEffect::ClearRegistry(PooledEffect::GetRegistry());
    }

    /// Racer 0 is the local player; the others are driven by the computer.
    RaceCar& Build(int racerId)
    {
        const int index = cars.GetCarIndex(kCarId);
        const RacerIdentity identity{cars.GetCarAt(index), index, racerId, eControlType::Controller};
        CarSetup setup;
        setup.simpleView = false;
        // The list holds pointers, so the returned reference stays valid when later calls make the
        // list grow.
        m_cars.push_back(std::make_unique<RaceCar>(identity, setup, 0, &m_scene, std::make_unique<CarController>()));
        return *m_cars.back();
    }

    // The order of these members matters. The references are taken from the device, the game is
    // installed before the effects manager is made, and the cars come last so that they are
    // destroyed first.
    test::TestDevice m_device{64, 64};
    scene::CSceneManager& m_sceneManager = *m_device.Device().getSceneManager();
    io::IFileSystem& m_files = *m_device.Device().getFileSystem();
    EffectsGame m_game{m_device.Device()};
    CEffectsManager m_effects{m_sceneManager, m_files};
    EffectsScene m_scene;
    std::vector<std::unique_ptr<RaceCar>> m_cars;
};

TEST_F(RaceCarEffectsTest, AtRestNothingSmokesAndNoSlotBorrows)
{
    RaceCar& car = Build(0);
    car.SyncSceneNode(16);
    ASSERT_GE(car.GetLodLevel(), 2);
    for (int slot = 0; slot < RaceCar::kEffectSlotCount; ++slot)
    {
        EXPECT_EQ(car.GetEffectSlot(slot).amount, 0.0f) << slot;
        EXPECT_EQ(car.GetEffectSlot(slot).instance, nullptr) << slot;
    }
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        ASSERT_NE(car.GetSkidTrail(wheel), nullptr);
        // The wheels do not have trails of their own: each draws into the scene's one trail. An
        // alpha of 0 means that the wheel leaves no mark.
        EXPECT_EQ(car.GetSkidTrail(wheel)->GetTrail(), m_scene.skidMarks.get());
        EXPECT_EQ(car.GetSkidTrail(wheel)->colour.A, 0);
    }
}

TEST_F(RaceCarEffectsTest, ASlideLaysSkidMarksAndSmokesTheRearTyres)
{
    RaceCar& car = Build(3);
    CarState& state = car.GetState();
    state.speedKmh = 60.0f;
    // The slip belongs to the whole rear axle, while load and surface belong to each wheel. The
    // front wheels get nothing here, so their marks must stay invisible.
    state.rear.slipAngle = 0.3f;
    state.flags |= CarFlag::RearLocked;
    state.wheels[2].load = state.wheels[3].load = 300.0f;
    car.SyncSceneNode(16);

    // 60 km/h gives the full speed factor: 60 x 0.3 on each rear wheel, shared evenly.
    for (int slot : {2, 3})
    {
        EXPECT_NEAR(car.GetEffectSlot(slot).amount, 18.0f, 1e-4f) << slot;
        ASSERT_NE(car.GetEffectSlot(slot).instance, nullptr) << slot;
        EXPECT_TRUE(car.GetEffectSlot(slot).instance->GetEmitters().at(0)->isVisible());
    }
    // An opponent has no front-wheel smoke.
    EXPECT_FALSE(car.GetEffectSlot(0).enabled);
    EXPECT_EQ(car.GetSkidTrail(0)->colour.A, 0);
    EXPECT_EQ(car.GetSkidTrail(2)->colour.A, 132);
    EXPECT_EQ(car.GetSkidTrail(3)->colour.A, 132);

    struct Case
    {
        float slip;
        int strength;
        SurfaceType surface;
    };
    // More slip makes a stronger mark and a slight slip makes none. At the same slip of 0.3 the
    // mark falls from 132 on asphalt to 50 on sand and 25 on snow, and a wheel in the air leaves
    // nothing.
    for (const auto [slip, strength, surface] :
         {Case{0.6f, 220, SurfaceType::Asphalt}, Case{0.05f, 0, SurfaceType::Asphalt},
          Case{0.3f, 50, SurfaceType::Sand}, Case{0.3f, 25, SurfaceType::Snow}, Case{0.3f, 0, SurfaceType::Air}})
    {
        state.rear.slipAngle = slip;
        state.wheels[2].surface = surface;
        car.SyncSceneNode(16);
        EXPECT_EQ(car.GetSkidTrail(2)->colour.A, strength) << slip << " " << static_cast<int>(surface);
    }

    // Sand at 55 km/h throws sand at half strength, and the smoke of that wheel stops.
    state.speedKmh = 55.0f;
    state.wheels[2].surface = SurfaceType::Sand;
    state.wheels[3].surface = SurfaceType::Grass;
    car.SyncSceneNode(16);
    EXPECT_EQ(car.GetEffectSlot(14).amount, 50.0f);
    EXPECT_EQ(car.GetEffectSlot(11).amount, 5.0f);
    // The slip is still 0.3 from the last case, so it is the change of surface that ends the tyre
    // smoke and returns its instance.
    EXPECT_EQ(car.GetEffectSlot(2).amount, 0.0f);
    EXPECT_EQ(car.GetEffectSlot(2).instance, nullptr);
}

TEST_F(RaceCarEffectsTest, ACarBesideThePlayerThrowsSparksWhereItTouches)
{
    RaceCar& car = Build(0);
    RaceCar& other = Build(1);
    CarState& state = car.GetState();
    state.speedKmh = 80.0f;
    other.GetState().speedKmh = 120.0f;
    // The partner's speed comes from its own state, 40 km/h above this car's. Only the first car
    // is synchronised, so its sparks do not wait for the other car.
    state.contact.partner = &other;
    state.contact.flags = ContactFlag::Right;
    car.SyncSceneNode(16);

    const auto& wheels = car.GetBox().wheelPoints;
    const CarEffectSlot& sparks = car.GetEffectSlot(6);
    ASSERT_NE(sparks.instance, nullptr);
    EXPECT_GE(sparks.amount, 30.0f);
    // Wheels 1 and 3 are the right-hand pair, front and rear, so the sparks start halfway along
    // the side that touches. Slot 5 must stay empty.
    const vector3df middle = (wheels[1] + wheels[3]) * 0.5f;
    EXPECT_TRUE(Near(sparks.position, middle));
    EXPECT_NEAR(sparks.angles.Y, 90.0f * kDegToRad, 1e-5f);
    // The slot's place has to reach the borrowed emitter, not just the slot's own fields.
    EXPECT_TRUE(Near(sparks.instance->GetEmitters().at(0)->getPosition(), middle));
    EXPECT_EQ(car.GetEffectSlot(5).instance, nullptr);

    // Once the cars part, the sparks stop and go back to their pool, whether the physics still names the partner
    // or has forgotten it.
    for (const PhysicCar* partner : {static_cast<const PhysicCar*>(&other), static_cast<const PhysicCar*>(nullptr)})
    {
        // Each round first lights the sparks again, otherwise the second would begin with an empty
        // slot and prove nothing.
        state.contact.partner = &other;
        state.contact.flags = ContactFlag::Right;
        car.SyncSceneNode(16);
        ASSERT_NE(car.GetEffectSlot(6).instance, nullptr);
        state.contact.partner = partner;
        state.contact.flags = 0;
        car.SyncSceneNode(16);
        EXPECT_EQ(car.GetEffectSlot(6).amount, 0.0f);
        EXPECT_EQ(car.GetEffectSlot(6).instance, nullptr);
    }
}

TEST_F(RaceCarEffectsTest, WallSparksRunAlongTheWall)
{
    RaceCar& car = Build(2);
    CarState& state = car.GetState();
    state.speedKmh = 50.0f;
    state.contact.flags = ContactFlag::WallImpact;
    state.contact.point = {0.9f, 0.0f, 0.4f};
    state.contact.normal = {-1.0f, 0.0f, 0.0f};
    car.SyncSceneNode(16);

    const CarEffectSlot& sparks = car.GetEffectSlot(4);
    ASSERT_NE(sparks.instance, nullptr);
    const float top = static_cast<float>(car.GetTopSpeedKmh());
    // The amount grows with speed and is full at 80 % of the top speed. With a top speed of 250
    // km/h, 50 km/h would give 100 x 50 / 200 = 25.
    EXPECT_NEAR(sparks.amount, std::min(100.0f, 100.0f * 50.0f / (0.8f * top)), 1e-3f);
    EXPECT_FLOAT_EQ(sparks.position.X, 0.9f);
    EXPECT_FLOAT_EQ(sparks.position.Z, 0.4f);
    // The side axis points the other way from the wall's normal.
    const vector3df side = car.GetBox().GetSideAxis();
    EXPECT_NEAR(sparks.angles.Y, (side.X > 0 ? -78.0f : 78.0f) * kDegToRad, 1e-5f);

    // The wall contact is still set, so here it is the low speed alone that puts the sparks out.
    state.speedKmh = 2.0f;
    car.SyncSceneNode(16);
    EXPECT_EQ(car.GetEffectSlot(4).amount, 0.0f);
    EXPECT_EQ(car.GetEffectSlot(4).instance, nullptr);
}

TEST_F(RaceCarEffectsTest, HeadlightsReflectOnlyOnTheWetRoadOfALitTrack)
{
    for (const auto& [lit, rain, reflections] :
         {std::tuple{false, false, 0u}, {false, true, 0u}, {true, false, 0u}, {true, true, 4u}})
    {
        m_scene.lit = lit;
        m_scene.rain = rain;
        // Light and rain are set before each build, and each case builds a new car, so no count is
        // carried over from the case before. Reflections need both: four with light and rain
        // together, none with only one of them.
        EXPECT_EQ(Build(1).GetHeadlightReflectionCount(), reflections) << lit << rain;
    }
}

TEST_F(RaceCarEffectsTest, ANameplateComesOffTheCarWhenDetached)
{
    RaceCar& car = Build(1);
    // The test holds its own reference to the plate, so the node survives being taken off the car
    // and can still be asked for its parent.
    const auto plate = makeCounted<scene::CEmptySceneNode>();
    car.SetNameplateNode(plate);
    car.AttachNameplate(true);
    car.SetNameplateVisible(true);
    EXPECT_EQ(plate->getParent(), car.GetRootNode());
    car.AttachNameplate(false);
    car.SetNameplateVisible(false);
    EXPECT_EQ(plate->getParent(), nullptr);
    EXPECT_FALSE(plate->isVisible());
}

TEST_F(RaceCarEffectsTest, AnAnimationSetsARacersDriftingSmoke)
{
    struct OneRacer : CameraServices
    {
        // While this object lives, animation commands look up racers through it. It knows only
        // racer 3 and returns null for any other index.
        explicit OneRacer(RaceCarBase& car) : car(car) { Install(this); }
        ~OneRacer() override { Install(nullptr); }
        RaceCarBase* GetRacer(int index) const override { return index == 3 ? &car : nullptr; }
        RaceCarBase& car;
    };
    RaceCar& car = Build(3);
    const OneRacer services(car);
    EXPECT_EQ(car.GetDriftingSmoke(), -1.0f);
    // Racer 2 does not exist here, so the command must pass without touching the car. -1 is the
    // value before any command has set one.
    RunAnimationEventCommand("enable_driftingSmoke(2,0.5)");
    EXPECT_EQ(car.GetDriftingSmoke(), -1.0f);
    // The racer number arrives as a decimal and is cut, not rounded: 3.9 means racer 3.
    RunAnimationEventCommand("enable_driftingSmoke(3.9,0.5)");
    EXPECT_EQ(car.GetDriftingSmoke(), 0.5f);
}

TEST_F(RaceCarEffectsTest, WallSparksStartAtTheCarsHeightOnRaisedRoad)
{
    constexpr float kRoadHeight = 40.0f;
    RaceCar& car = Build(2);
    // Height 40 exposes what a road at height 0 would hide: adding the car's world height twice,
    // or leaving it out, gives the right result only at 0.
    car.Teleport({0.0f, kRoadHeight, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
    CarState& state = car.GetState();
    state.speedKmh = 50.0f;
    state.contact.flags = ContactFlag::WallImpact;
    state.contact.point = {0.9f, kRoadHeight, 0.4f};
    state.contact.normal = {-1.0f, 0.0f, 0.0f};
    car.SyncSceneNode(16);

    // The height node lies a little above the car's origin, wherever the car is.
    const float height = car.GetEffectSlot(4).position.Y - kRoadHeight;
    EXPECT_GT(height, 0.0f);
    EXPECT_LT(height, 1.5f);
}

TEST_F(RaceCarEffectsTest, WallSparksFlyBackAndAwayFromTheWallAndAreSeen)
{
    // The wall stands at x = 0.9, facing the car, which drives up +z.
    RaceCar& car = Build(2);
    CarState& state = car.GetState();
    state.speedKmh = 80.0f;
    state.contact.flags = ContactFlag::WallImpact;
    state.contact.point = {0.9f, 0.0f, 0.4f};
    state.contact.normal = {-1.0f, 0.0f, 0.0f};
    // Draws the scene as it stands and returns the picture. It does not advance time, so two calls
    // in a row show the same moment.
    const auto drawn = [this] {
        m_device.BeginFrame(video::kBlack);
        m_sceneManager.drawAll();
        return m_device.Screenshot();
    };
    // Each of the eight frames places the sparks from the contact, then lets 33 ms pass for the
    // particles, then draws.
    for (int frame = 0; frame < 8; ++frame)
    {
        car.SyncSceneNode(33);
        m_sceneManager.animate(33.0f);
        drawn();
    }
    const CarEffectSlot& sparks = car.GetEffectSlot(4);
    ASSERT_NE(sparks.instance, nullptr);
    const spark::CEmitterInstance& emitter = *sparks.instance->GetEmitters().at(0);
    ASSERT_GT(emitter.getParticleCount(), 10u);
    int outside = 0, behind = 0;
    for (const spark::Particle& particle : emitter.GetParticles())
    {
        // Depending on the emitter, particles are stored in world space or relative to it. They
        // have to be in world space before they can be compared with the wall.
        const vector3df at = emitter.isWorldSpace() ? particle.position : emitter.ToWorld(particle.position);
        outside += at.X < 0.9f;
        behind += at.Z < 0.4f;
    }
    const int count = static_cast<int>(emitter.getParticleCount());
    // One particle in ten may stray. The limit is cut to a whole number: of 25 particles, 22 must
    // lie on the car's side of the wall.
    EXPECT_GE(outside, count * 9 / 10);
    EXPECT_GE(behind, count * 9 / 10);

    const video::ImagePtr withSparks = drawn();
    // Hiding the sparks is the only change between the two pictures, so each differing pixel
    // belongs to them.
    sparks.instance->SetVisible(false);
    EXPECT_GT(test::CountDifferentPixels(*withSparks, *drawn(), 16), 8);
}

TEST_F(RaceCarEffectsTest, ARewindPutsTheSparksBackWhereTheyWere)
{
    RaceCar& car = Build(2);
    CarState& state = car.GetState();
    state.speedKmh = 50.0f;
    state.contact.flags = ContactFlag::WallImpact;
    state.contact.normal = {-1.0f, 0.0f, 0.0f};
    car.SyncSceneNode(16);
    RaceCarKeyFrame key;
    car.SaveKeyFrame(key);
    EXPECT_EQ(key.effects[4].amount, car.GetEffectSlot(4).amount);

    // The contact ends and the slot empties first, so the values checked after the restore can
    // only come from the key frame. No further SyncSceneNode is needed for them.
    state.contact.flags = 0;
    car.SyncSceneNode(16);
    ASSERT_EQ(car.GetEffectSlot(4).amount, 0.0f);
    car.RestoreKeyFrame(key);
    EXPECT_EQ(car.GetEffectSlot(4).amount, key.effects[4].amount);
    EXPECT_TRUE(Near(car.GetEffectSlot(4).angles, key.effects[4].angles));
}

TEST_F(RaceCarEffectsTest, TheCockpitsWheelAndHandsTurnWithTheSteering)
{
    const test::TempDir saved;
    GameOptions options;
    AllowInteriorView(options, saved);
    RaceCar& player = Build(0);
    RaceCar& opponent = Build(1);
    ASSERT_TRUE(player.HasCockpitView());
    EXPECT_FALSE(opponent.HasCockpitView());
    // The interior camera sits at the driver's eyes, in the car's frame.
    EXPECT_GT(GetCameraView(ViewMode::Cockpit).positionOffset.Y, 0.8f);
    EXPECT_GT(GetCameraView(ViewMode::Cockpit).targetOffset.Z, 1.0f);

    scene::ISceneNode* wheel = player.GetCockpitNode(3);
    scene::ISceneNode* leftHand = player.GetCockpitNode(10);
    ASSERT_TRUE(wheel && leftHand);
    player.SetCockpitView(true);
    player.GetState().steerAngle = 0.2f;
    // 60 frames of 16 ms give the wheel almost a second to follow the steering, so the checks see
    // the settled angle.
    for (int frame = 0; frame < 60; ++frame)
        player.SyncSceneNode(16);
    // The wheel settles at twice the steering, the other way, and the hands stop at 15 degrees.
    EXPECT_NEAR(AboutZ(wheel->getRotation()), -0.4f, 1e-3f);
    EXPECT_NEAR(AboutZ(leftHand->getRotation()), 0.2617994f, 1e-3f);
    player.GetState().steerAngle = -0.6f;
    for (int frame = 0; frame < 60; ++frame)
        player.SyncSceneNode(16);
    // Twice the steering would be 1.2, so 0.5 shows that the wheel has a limit of its own. The
    // hands turn against the wheel's sign and stay at their 15 degrees.
    EXPECT_NEAR(AboutZ(wheel->getRotation()), 0.5f, 1e-3f);
    EXPECT_NEAR(AboutZ(leftHand->getRotation()), -0.2617994f, 1e-3f);

    // Out of the cockpit view the wheel stays where it was.
    player.SetCockpitView(false);
    player.GetState().steerAngle = 0.0f;
    player.SyncSceneNode(16);
    EXPECT_NEAR(AboutZ(wheel->getRotation()), 0.5f, 1e-3f);
    // The options are a local of this test and end with it, before the fixture does. Clearing the
    // cars here keeps the options alive longer than the cars that were built with them.
    m_cars.clear();
}

TEST_F(RaceCarEffectsTest, TheCockpitsSpeedometerAndItsDigitsShowTheSpeed)
{
    const test::TempDir saved;
    GameOptions options;
    AllowInteriorView(options, saved);
    RaceCar& player = Build(0);
    ASSERT_TRUE(player.HasCockpitView());
    constexpr int kNeedleRow = 16;
    constexpr int kDigitRows[] = {21, 20, 19};  // hundreds, tens, units
    scene::ISceneNode* needle = player.GetCockpitNode(kNeedleRow);
    ASSERT_NE(needle, nullptr);
    std::vector<scene::IMeshSceneNode*> digits;
    for (const int row : kDigitRows)
    {
        // The cockpit row names a node; the material that selects the digit sits on the first mesh
        // node found under it.
        digits.push_back(car_materials::FindFirstMeshNode(player.GetCockpitNode(row)));
        ASSERT_NE(digits.back(), nullptr) << row;
    }
    const auto step = [](const scene::IMeshSceneNode* display) {
        // -1 is no valid cell, so a display whose material lacks the parameter fails the
        // comparison instead of passing as digit 0.
        float value = -1.0f;
        car_materials::ForEachMaterial(display, [&](video::CMaterial& material) {
            material.getParameter(material.getParameterID("custom_U_step"), 0, value);
        });
        return value;
    };
    player.SetCockpitView(true);
    const float top = static_cast<float>(player.GetTopSpeedKmh());
    ASSERT_GT(top, 0.0f);

    // The needle sweeps 270 degrees clockwise as the driver sees it, which is about the car's forward axis: from
    // 135 degrees left of the top at rest, through the top at half the top speed, to 135 degrees right of it.
    for (const auto& [share, degrees] : {std::pair{0.0f, -135.0f}, std::pair{0.5f, 0.0f}, std::pair{1.0f, 135.0f}})
    {
        // The speed is passed in metres per second, hence the division by 3.6.
        player.ShowForwardSpeed(top * share / 3.6f);
        player.SyncSceneNode(16);
        EXPECT_NEAR(AboutZ(needle->getRotation()) / kDegToRad, degrees, 0.5f) << share;
    }

    // Each display shows its digit's cell of eleven; a leading zero shows the blank last cell.
    struct Case
    {
        float kmh;
        int cells[3];
    };
    // A digit's cell starts at its value divided by eleven: 7 gives 0.636 and the blank cell 10
    // gives 0.909. Only zeros in front are blanked, so 80 shows a blank, an 8 and a real 0.
    // Fractions of a km/h are not shown.
    for (const Case& c : {Case{123.4f, {1, 2, 3}}, Case{7.2f, {10, 10, 7}}, Case{80.0f, {10, 8, 0}}})
    {
        player.ShowForwardSpeed(c.kmh / 3.6f);
        player.SyncSceneNode(16);
        for (size_t i = 0; i < digits.size(); ++i)
            EXPECT_NEAR(step(digits[i]), static_cast<float>(c.cells[i]) / 11.0f, 1e-5f)
                << c.kmh << " km/h, place " << i;
    }
    m_cars.clear();
}

}  // namespace
