/*
 * Builds cars from a small archive of test data on a test device and checks their models, levels
 * of detail, damage, lights, sounds, shadows and rewind. The RaceCarTest fixture sets up the
 * device, the game, the car tables and a scene with a camera, and Build makes an undriven car from
 * them. A test then sets state on the car, the clock or the camera, calls the update under test,
 * and reads back nodes, materials, vertices or a drawn picture. The installed game and the time of
 * the last window crack are shared beyond a single car, so the order of calls and the clock values
 * matter.
 */
#include "Data/CCustomColladaFactory.h"
#include "Game/Support/GameDataOwners.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Control/CarController.h"
#include "Render/Car/CarLoadingThread.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Effects/CarSpotlights.h"
#include "Render/Nodes/RenderServices.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/IBuffer.h"
#include "ombrel/video/image/CImage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace ombrel;

namespace
{

constexpr int kWidth = 256;
constexpr int kHeight = 160;
constexpr int kKitCar = 1106;  ///< Of loose parts and single windows.

/// The game as far as the cars ask: the test device, and nothing of a race.
class TestCarGame : public RaceCarGame
{
public:
    // Installs itself on construction and installs null on destruction, so the object has to exist
    // before a car is built that asks for the game.
    explicit TestCarGame(IDevice& device) : m_device(device) { Install(this); }
    ~TestCarGame() override { Install(nullptr); }

    IDevice* GetDevice() const override { return &m_device; }
    uint64_t GetMilliseconds() const override { return nowMs; }

    // Time stands still unless a test writes this field, which makes the time limits on damage
    // repeatable.
    uint64_t nowMs = 10000;

private:
    IDevice& m_device;
};

/// A race scene whose camera the test moves, and a sun that it places.
class TestCarScene : public RaceCarScene
{
public:
    const scene::ISceneNode* GetCameraNode() const override { return camera.get(); }
    // Empty until a test sets it, which stands for a scene without a sun.
    std::optional<vector3df> GetSunPosition() const override { return sun; }

    boost::intrusive_ptr<scene::CCameraSceneNode> camera;
    std::optional<vector3df> sun;
};

// The fixture's state is made afresh for each test. The base class is constructed before the
// members and destroyed after them.
class RaceCarTest : public testing::Test, protected GameDataOwners
{
protected:
    RaceCarTest()
    {
        // The archive has to be in the file system first, because the data is created from files
        // looked up there.
        m_files.addUnzipArchive(test::Fixture());
        EXPECT_TRUE(data.Create(m_files));
        cars.Finalize();
        m_scene.camera = makeCounted<scene::CCameraSceneNode>(-1, vector3df(3.5f, 1.6f, 5.5f), vector3df(0, 0.5f, 0));
        // The cast keeps the fraction: 256 / 160 is 1.6, where integer division would give 1. The
        // ratio follows the size of the test device, so pictures are not stretched.
        m_scene.camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
        m_sceneManager.getRootSceneNode()->addChild(m_scene.camera);
        // The scene manager draws through the same node that m_scene reports to the cars, so
        // moving it changes the picture and the measured distance together.
        m_sceneManager.setCurrentCamera(m_scene.camera);
        InitCarRenderSettings();
    }

    /// An opponent's car, or racer 0's, the player's, at the origin, facing +z, which nobody drives.
    std::unique_ptr<RaceCar> Build(int carId, CarSetup setup = {}, RaceCarScene* scene = nullptr, int racerId = 1)
    {
        // The identity carries both the table entry and its index, and the id serves just for this
        // lookup.
        const int index = cars.GetCarIndex(carId);
        const RacerIdentity identity{cars.GetCarAt(index), index, racerId, eControlType::None};
        // Overrides whatever the caller put in the setup, so a test cannot get the simple view
        // through Build.
        setup.simpleView = false;
        // A null scene means the fixture's own. The scene is passed as a plain pointer, so a test
        // with its own scene declares it before the car.
        return std::make_unique<RaceCar>(identity, setup, 0, scene ? scene : &m_scene,
                                         std::make_unique<CarController>());
    }

    void MoveCamera(float distance)
    {
        m_scene.camera->setPosition(vector3df(0.0f, 1.0f, distance));
        // Refreshed by hand, because the tests that call this go on to question the car or its
        // beams without an animate pass in between.
        m_scene.camera->updateWorldTransform();
    }

    video::ImagePtr Draw(RaceCar& car)
    {
        // The car picks its detail and places its nodes before the scene is animated and drawn.
        // Both time steps are 0, so two pictures of an unchanged car can be compared pixel by
        // pixel.
        car.SyncSceneNode(0);
        m_sceneManager.animate(0.0f);
        // CountCarPixels compares against this same colour, so the two must be changed together.
        m_device.BeginFrame(video::SColor(70, 90, 120, 255));
        m_sceneManager.drawAll();
        return m_device.Screenshot();
    }

    // Declared first because the references and the game below are taken from it. Members are
    // destroyed in reverse order, so the device outlives them.
    test::TestDevice m_device{kWidth, kHeight};
    scene::CSceneManager& m_sceneManager = *m_device.Device().getSceneManager();
    io::IFileSystem& m_files = *m_device.Device().getFileSystem();
    TestCarGame m_game{m_device.Device()};
    TestCarScene m_scene;
    host::LogCapture m_log;
};

/// Pixels that differ from the background.
int CountCarPixels(const video::CImage& image)
{
    // Adds 1 for each pixel where the comparison is true. A car pixel of exactly the background
    // colour is not counted, so callers compare with generous lower limits.
    int count = 0;
    for (int y = 0; y < image.getSize().Height; ++y)
        for (int x = 0; x < image.getSize().Width; ++x)
            count += image.getPixel(x, y) != video::SColor(70, 90, 120, 255);
    return count;
}

void SaveWhenAsked(const video::CImage& image, const char* name)
{
    // Without the variable nothing is written, and the tests check the same things either way.
    if (const char* folder = std::getenv("SPEEDHALL_TEST_PICTURES"))
        test::SavePng(image, std::filesystem::path(folder) / name);
}

TEST_F(RaceCarTest, FindsItsPartsInTheBundledModels)
{
    const auto car = Build(1101);
    ASSERT_TRUE(car->HasModels());
    for (const CarPart part : {CarPart::Body, CarPart::MidRes, CarPart::LowRes, CarPart::BoxRes, CarPart::DriverSeat,
                               CarPart::Windows, CarPart::RimFL, CarPart::WheelFL, CarPart::RimFLMid,
                               CarPart::WheelFLMid, CarPart::BacklightL, CarPart::GlowBacklightL})
        EXPECT_NE(car->GetPartNode(PartRow(part)), nullptr) << PartRow(part);
    // A part whose node holds a mesh is that mesh, moved into the node's place.
    EXPECT_EQ(car->GetPartNode(PartRow(CarPart::RimFL) + 3).get(),
              static_cast<scene::ISceneNode*>(car->GetPartMesh(PartRow(CarPart::RimFL) + 3)));
    // The car faces +z, so the fourth rim belongs at the rear on the -x side. A mesh left at the
    // origin would fail both comparisons.
    EXPECT_LT(car->GetPartNode(PartRow(CarPart::RimFL) + 3)->getPosition().X, 0.0f);
    EXPECT_LT(car->GetPartNode(PartRow(CarPart::RimFL) + 3)->getPosition().Z, 0.0f);
    // Without headlights an opponent has no head glows, and it never has the player's jump dummy.
    EXPECT_EQ(car->GetPartNode(PartRow(CarPart::GlowHeadlightL)), nullptr);
    EXPECT_EQ(car->GetPartNode(PartRow(CarPart::JumpDamage)), nullptr);
    EXPECT_NE(car->GetDriverFigureNode(), nullptr);
    // The count is one past the last row, and must give null instead of a read beyond the table.
    EXPECT_EQ(car->GetPartNode(kCarPartCount), nullptr);
}

TEST_F(RaceCarTest, ChangesDetailWithTheCameraDistance)
{
    const auto car = Build(1101);
    struct Case
    {
        float distance;
        int lod;
        CarPart shown;
    };
    // The distances are measured from the body, which stands 1 m below the camera's height.
    for (const auto [distance, lod, shown] :
         {Case{15.0f, 3, CarPart::Body}, Case{39.0f, 3, CarPart::Body}, Case{45.0f, 2, CarPart::MidRes},
          Case{75.0f, 1, CarPart::LowRes}, Case{150.0f, 0, CarPart::BoxRes}})
    {
        // The camera's height hardly matters here: at 39 m along z the distance is the root of 39²
        // + 1², about 39.01 m.
        MoveCamera(distance);
        car->SyncSceneNode(0);
        EXPECT_EQ(car->GetLodLevel(), lod) << distance;
        for (const CarPart body : {CarPart::Body, CarPart::MidRes, CarPart::LowRes, CarPart::BoxRes})
            EXPECT_EQ(car->GetPartNode(PartRow(body))->isEffectivelyVisible(), body == shown) << distance;
        // Wheels go sooner than the detailed body. At 15 m both are shown, while at 39 m the car
        // is still at level 3 but its wheels are hidden.
        EXPECT_EQ(car->GetPartNode(PartRow(CarPart::WheelFL))->isEffectivelyVisible(), distance < 20.0f) << distance;
    }
    MoveCamera(250.0f);
    car->SyncSceneNode(0);
    // Past the last boundary the level is -1, and hiding the root takes the parts under it along.
    EXPECT_EQ(car->GetLodLevel(), -1);
    EXPECT_FALSE(car->GetRootNode()->isVisible());
}

TEST_F(RaceCarTest, DrawsTheCarFromNearAndFar)
{
    const auto car = Build(1101);
    m_scene.camera->setPosition(vector3df(2.2f, 1.1f, 3.4f));
    const video::ImagePtr near = Draw(*car);
    SaveWhenAsked(*near, "car-near.png");
    const int nearPixels = CountCarPixels(*near);
    // A sixteenth of the 40960 pixels is 2560.
    EXPECT_GT(nearPixels, kWidth * kHeight / 16);
    EXPECT_EQ(car->GetLodLevel(), 3);

    m_scene.camera->setPosition(vector3df(0.0f, 1.5f, 120.0f));
    // The narrow view magnifies the distant car: 0.03 radians at 120 m spans about 3.6 m. The
    // level still follows the distance and not the size on screen, so the coarsest body fills
    // enough of the picture to be counted.
    m_scene.camera->setFOV(0.03f);
    const video::ImagePtr far = Draw(*car);
    SaveWhenAsked(*far, "car-far.png");
    EXPECT_EQ(car->GetLodLevel(), 0);
    EXPECT_GT(CountCarPixels(*far), kWidth * kHeight / 20);
}

TEST_F(RaceCarTest, MissingOrDamagedModelsLeaveACarWithoutLooks)
{
    for (const int id : {1102, 1103})
    {
        const auto car = Build(id);
        EXPECT_FALSE(car->HasModels()) << id;
        // These calls have no result to compare. They show that a car without models can still be
        // updated and painted without a crash.
        car->SyncSceneNode(33);
        car->UpdateVisuals(33);
        car->SetPaintColour(1);
    }
    EXPECT_TRUE(m_log.Contains("absent.bdae"));
    EXPECT_TRUE(m_log.Contains("broken"));
}

TEST_F(RaceCarTest, AMissingOrDamagedEffectFileIsNamedAndTheCarRacesOn)
{
    for (const auto& [id, file] : {std::pair{1107, "noeffect_effects.bdae"}, std::pair{1108, "badeffect_effects.bdae"}})
    {
        const auto car = Build(id);
        car->SyncSceneNode(33);
        car->UpdateVisuals(33);
        // Building the materials once more and drawing must also work when the effects did not
        // load.
        car->BuildMaterials();
        Draw(*car);
        EXPECT_TRUE(m_log.Contains(file)) << file;
    }
}

TEST_F(RaceCarTest, PaintOutsideTheListTakesTheFirst)
{
    CarSetup setup;
    setup.colourIndex = 2;
    const auto car = Build(1101, setup);
    EXPECT_EQ(car->GetColourIndex(), 2);
    // Red sits in the lowest byte, then green, then blue. The shifts bind tighter than the ors, so
    // this is 0xC83C14.
    EXPECT_EQ(car->GetPaintRgb(), 20u | 60u << 8 | 200u << 16);
    // Index 2 was accepted above, so 3 is the first one past the end. 200 is far outside and -1
    // lies below the list.
    for (const int index : {3, 200, -1})
    {
        car->SetPaintColour(index);
        EXPECT_EQ(car->GetColourIndex(), 0) << index;
        EXPECT_EQ(car->GetPaintRgb(), 200u | 20u << 8 | 24u << 16) << index;
    }
    // Asking for an entry outside the list gives 0 here, unlike SetPaintColour, which falls back
    // to the first paint.
    EXPECT_EQ(car->GetPaintEntryColour(7), 0u);
}

TEST_F(RaceCarTest, LevelOfDetailBoundariesAndTheMaterialLevel)
{
    const auto car = Build(1101);
    const CarRenderSettings& settings = GetCarRenderSettings();
    // Exactly at a boundary a car keeps the nearer level.
    for (const auto& [distanceSq, lod] : {std::pair{settings.boxDistanceSq, 1},
                                          {settings.lowDistanceSq, 2},
                                          {settings.midDistanceSq, 3},
                                          {settings.noneDistanceSq, 0}})
    {
        MoveCamera(0.0f);
        // The settings hold squared distances, hence the root. With x and height at 0, the
        // distance from the origin is z alone.
        m_scene.camera->setPosition(vector3df(0.0f, 0.0f, std::sqrt(distanceSq)));
        car->ChooseLevelOfDetail();
        EXPECT_EQ(car->GetLodLevel(), lod) << distanceSq;
    }
    // Opponents are drawn at level 14 near and 16 far, and a level beyond the table is refused.
    EXPECT_EQ(car->GetMaterialLevel(), 16);
    car->SetMaterialLevel(20);
    // The refused call leaves the former level in place; it is not clamped to the highest one.
    EXPECT_EQ(car->GetMaterialLevel(), 16);
}

TEST_F(RaceCarTest, TheSunsStepStaysWithinTheShadowTable)
{
    const auto car = Build(1101);
    car->SyncSceneNode(0);
    m_sceneManager.animate(0.0f);
    struct Case
    {
        vector3df sun;
        int step;
        int next;
    };
    // A turn has 64 steps of 5.625 degrees, so +x, a quarter turn, is step 16. At x = -1 the angle
    // is about 0.6 degrees short of a full turn, giving step 63 with 0 as its neighbour. At x =
    // -1e-6 adding a full turn rounds in float to exactly a full turn, which would be step 64, one
    // past the table, and must come out as 0.
    for (const auto [sun, step, next] :
         {Case{{0, 10, 100}, 0, 1}, Case{{100, 10, 0}, 16, 17}, Case{{-100, 10, 0}, 47, 48},
          Case{{0, 10, -100}, 32, 33}, Case{{-1e-6f, 10, 100}, 0, 1}, Case{{-1.0f, 10, 100}, 63, 0}})
    {
        m_scene.sun = sun;
        // The starting values lie outside the accepted ranges, so a call that writes nothing fails
        // the checks.
        int s = -1, n = -1;
        float fraction = -1.0f;
        car->GetInteriorShadowSlots(s, n, fraction);
        EXPECT_EQ(s, step) << sun.X << " " << sun.Z;
        EXPECT_EQ(n, next) << sun.X << " " << sun.Z;
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LT(fraction, 1.0f);
    }
}

TEST_F(RaceCarTest, WindowsCrackOneStepAtATimeAndAtMostOnceASecond)
{
    const auto car = Build(kKitCar);
    const auto hit = [&](RaceCar& target, int side, int stage, uint64_t atMs) {
        // The time of the last crack outlives the car, so another test that cracks windows needs
        // clock values later than those used here.
        m_game.nowMs = atMs;
        target.SetWindowDamage(side, stage);
        return target.GetWindowDamage(side);
    };
    // Stage 3 is asked for, but a whole window, which reads as -1, goes no further than stage 1 at
    // once.
    EXPECT_EQ(hit(*car, 1, 3, 20000), 1);
    EXPECT_EQ(hit(*car, 1, 3, 20500), 1);  // within the second, for all cars
    // Exactly 1000 ms after the first crack is enough. The refused call at 20500 did not restart
    // the wait, or this one would come only 500 ms after it.
    EXPECT_EQ(hit(*car, 1, 3, 21000), 2);
    EXPECT_EQ(hit(*car, 1, 3, 22000), 3);
    EXPECT_EQ(hit(*car, 1, 3, 23000), 3);
    EXPECT_EQ(hit(*car, 0, 0, 23100), -1);  // a reset always passes, and leaves the stage
    // 1500 ms have passed since the last new crack at 22000, but only 400 ms since the reset.
    EXPECT_EQ(hit(*car, 2, 1, 23500), -1);  // but restarts the gate
    // Sides that do not exist crack nothing.
    EXPECT_EQ(hit(*car, 4, 4, 40000), -1);
    // Both of these calls come more than a second after the one before, so it is the side that
    // turns them away and not the wait.
    EXPECT_EQ(hit(*car, -1, 4, 50000), -1);
}

/// Takes the car a worker built.
struct Receiver : CarLoadingThread::Receiver
{
    void ReceiveCar(std::shared_ptr<RaceCar> received) override
    {
        car = std::move(received);
        // Stored after the car has been moved in. A thread that reads true from the atomic
        // therefore also sees the finished pointer, which is not atomic itself.
        arrived = true;
    }
    std::shared_ptr<RaceCar> car;
    std::atomic<bool> arrived = false;  ///< Set once `car` is there, for a thread that waits for it.
};

TEST_F(RaceCarTest, BuildsMenuCarsOnAWorker)
{
    Receiver receiver;
    const CarLoadingThread job =
        CarLoadingThread::Create(cars.GetCarIndex(1101), receiver, CarLoadingThread::kGameView, false);
    std::atomic<bool> done = false;
    std::thread worker([&] {
        job();
        // Set after the job has returned, so the car has been handed over by the time the loop
        // below ends.
        done = true;
    });
    // The worker hands its drawing work to the device's frames.
    while (!done)
        m_device.Device().run();
    // Joining before the loop would block this thread while the worker still waits for frames that
    // this thread has to run.
    worker.join();
    ASSERT_NE(receiver.car, nullptr);
    EXPECT_TRUE(receiver.car->IsMenuCar());
    // The worker leaves the car outside the scene graph. FinishLoadOnMainThread attaches it, so
    // that the graph changes on the thread that draws it.
    EXPECT_EQ(receiver.car->GetRootNode()->getParent(), nullptr);
    receiver.car->FinishLoadOnMainThread();
    EXPECT_EQ(receiver.car->GetRootNode()->getParent(), m_sceneManager.getRootSceneNode().get());
    // A menu car in the game's simple view has the detailed model only.
    EXPECT_NE(receiver.car->GetPartNode(PartRow(CarPart::Body)), nullptr);
    EXPECT_EQ(receiver.car->GetPartNode(PartRow(CarPart::MidRes)), nullptr);
    // The factory is global, so a load must not leave its car's colour behind in it.
    EXPECT_EQ(g_customColladaFactory.carColor.get(), CCustomColladaFactory::kNoCarColor);
}

TEST_F(RaceCarTest, ARaceCarBuiltDuringAMenuLoadWaitsForItsTurn)
{
    Receiver receiver;
    const CarLoadingThread job =
        CarLoadingThread::Create(cars.GetCarIndex(1101), receiver, CarLoadingThread::kDetailedView, true);
    std::atomic<bool> started = false;
    std::thread worker([&] {
        started = true;
        job();
    });
    // This shows that the worker runs, not that its load has begun. Either side may reach the
    // models first, and the checks below do not depend on which.
    while (!started)
        std::this_thread::yield();
    const auto car = Build(1101);
    // The worker may still need frames after the race car is built, so they are run until it has
    // delivered.
    while (!receiver.arrived)
        m_device.Device().run();
    worker.join();
    EXPECT_TRUE(car->HasModels());
    EXPECT_TRUE(receiver.car->HasModels());
    EXPECT_EQ(receiver.car->GetColourIndex(), 0);
}

testing::AssertionResult SameRotation(const core::quaternion& a, const core::quaternion& b)
{
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped.
    // For unit quaternions the product is the cosine of half the angle between them, and 1e-5
    // allows about half a degree.
    if (std::abs(std::abs(a.dot(b)) - 1.0f) < 1e-5f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ", " << a.Z << ", " << a.W << ") against ("
                                       << b.X << ", " << b.Y << ", " << b.Z << ", " << b.W << ")";
}

core::quaternion Turn(float x, float y, float z)
{
    const auto axis = [](float angle, int which) {
        // Quaternions hold half angles: a turn of 0.08 about y has Y = sin(0.04) and W =
        // cos(0.04).
        core::quaternion q(0, 0, 0, std::cos(angle / 2));
        (which == 0 ? q.X : which == 1 ? q.Y : q.Z) = std::sin(angle / 2);
        return q;
    };
    // The order of the factors matters once two angles are not 0, as with the bumpers, which turn
    // about y and z together.
    return axis(y, 1) * axis(z, 2) * axis(x, 0);
}

TEST_F(RaceCarTest, AGroupedPartIsItsMeshAtThePivot)
{
    const auto car = Build(kKitCar);
    const auto hood = car->GetPartNode(PartRow(CarPart::Hood));
    ASSERT_NE(hood, nullptr);
    EXPECT_EQ(hood.get(), static_cast<scene::ISceneNode*>(car->GetPartMesh(PartRow(CarPart::Hood))));
    EXPECT_TRUE(core::nearlyEqual(hood->getPosition(), vector3df(0.0f, 0.9f, 1.2f)));
    EXPECT_TRUE(core::nearlyEqual(car->GetHoodNodePosition(), vector3df(0.0f, 0.9f, 1.2f)));
}

/// The damage byte of each vertex of the body's first buffer, and where the vertex is.
std::vector<std::pair<vector3df, int>> ReadDamage(const RaceCar& car)
{
    // Stays empty when the mesh or a stream is missing, when the two streams lie in different
    // buffers, or when mapping fails. Callers must check for that, or their loops over the
    // vertices pass without testing anything.
    std::vector<std::pair<vector3df, int>> vertices;
    const scene::IMeshSceneNode* body = car.GetPartMesh(PartRow(CarPart::Body));
    if (!body || !body->getMesh())
        return vertices;
    const auto& streams = body->getMesh()->getMeshBuffer(0)->getVertexStreams();
    const video::SVertexStream* colours = streams->findStream(video::EVA_COLOR0);
    const video::SVertexStream* positions = streams->findStream(video::EVA_POSITION);
    if (!colours || !positions || colours->buffer != positions->buffer)
        return vertices;
    const video::MappedBufferRef map(colours->buffer.get(), video::E_BUFFER_MAP_ACCESS::Read);
    for (uint32_t vertex = 0; map && vertex < streams->getVertexCount(); ++vertex)
    {
        vector3df position;
        // Vertices are interleaved, so each one starts a stride after the last. Copying the bytes
        // avoids reading floats through a pointer that may not be aligned for them.
        std::memcpy(&position, map.data() + positions->offset + vertex * positions->stride, sizeof position);
        vertices.emplace_back(position, static_cast<int>(map.data()[colours->offset + vertex * colours->stride + 2]));
    }
    return vertices;
}

TEST_F(RaceCarTest, AKnockScratchesThePaintWithinItsReach)
{
    const auto car = Build(kKitCar);
    // 20 m/s is past the strongest knock, whose reach is 1.8 m from a point below the middle of the front.
    car->GetBody().velocity = {0.0f, 0.0f, 20.0f};
    car->GetState().contact.flags = ContactFlag::Front;
    const auto& extents = car->GetBox().GetExtents();
    const vector3df impact(0.0f, -0.5f, (extents.front + extents.rear) / 2.0f - 0.2f);
    // Each knock adds 25.5 and drops the fraction: 25, 50, 75 ... 250, then no more than 255.
    int knocks = 0;
    for (const auto& [after, paint] : {std::pair(1, 25), std::pair(2, 50), std::pair(11, 255), std::pair(12, 255)})
    {
        // The count carries over between rows, so the rows must be in rising order: they add 1, 1,
        // 9 and 1 knocks.
        for (; knocks < after; ++knocks)
            car->ApplyDamage(false);
        const auto vertices = ReadDamage(*car);
        ASSERT_FALSE(vertices.empty());
        int reached = 0;
        for (const auto& [position, damage] : vertices)
        {
            // Compares squares, 3.24 m² here, and so needs no root.
            const bool within = position.getDistanceSquared(impact) < 1.8f * 1.8f;
            reached += within;
            // The paint does not fade with distance: each vertex within the reach has the full
            // amount, and those outside stay at 0.
            EXPECT_EQ(damage, within ? paint : 0) << after << " knocks, at " << position.X << " " << position.Z;
        }
        // Some vertices must lie inside the reach and some outside, or one half of the check above
        // would never be tried.
        EXPECT_GT(reached, 0);
        EXPECT_LT(reached, static_cast<int>(vertices.size()));
    }
}

TEST_F(RaceCarTest, AKnockShowsOnTheBundledCarsPaint)
{
    const auto car = Build(1101);
    // Low at the front corner, where a knock on the nose paints.
    m_scene.camera->setPosition(vector3df(1.6f, 0.7f, 4.2f));
    const video::ImagePtr before = Draw(*car);
    car->GetBody().velocity = {0.0f, 0.0f, 20.0f};
    car->GetState().contact.flags = ContactFlag::Front;
    car->ApplyDamage(false);
    const video::ImagePtr after = Draw(*car);
    SaveWhenAsked(*before, "car-before-knock.png");
    SaveWhenAsked(*after, "car-after-knock.png");

    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += before->getPixel(x, y) != after->getPixel(x, y);
    // One knock bares a fifth of the nose or more; the camera sees the nose on about half of the car's pixels.
    EXPECT_GT(changed, CountCarPixels(*before) / 10);
}

TEST_F(RaceCarTest, ACrackedWindowShowsOnTheBundledCar)
{
    const auto car = Build(1101);
    // Level with the side glass of the car's +x side.
    m_scene.camera->setPosition(vector3df(4.5f, 1.2f, 0.0f));
    m_scene.camera->setTarget(vector3df(0.0f, 1.0f, 0.0f));
    const video::ImagePtr intact = Draw(*car);
    EXPECT_TRUE(car->GetPartNode(PartRow(CarPart::Windows))->isVisible());

    // Later than any other test's knock, since window damage is shown at most once a second over all cars.
    for (uint64_t second = 1000; second < 1003; ++second)
    {
        // The three calls come at 1000000, 1001000 and 1002000 ms, just far enough apart for each
        // to count. They take the window from whole to stages 1, 2 and 3, although 4 is asked for.
        m_game.nowMs = second * 1000;
        car->SetWindowDamage(3, 4);
    }
    EXPECT_EQ(car->GetWindowDamage(3), 3);
    const video::ImagePtr cracked = Draw(*car);
    SaveWhenAsked(*intact, "car-window-intact.png");
    SaveWhenAsked(*cracked, "car-window-cracked.png");
    // The four windows of their own stand in for the one glass, and the cracked one shows it.
    EXPECT_FALSE(car->GetPartNode(PartRow(CarPart::Windows))->isVisible());
    for (const CarPart window : {CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft, CarPart::WindowRight})
        EXPECT_TRUE(car->GetPartNode(PartRow(window))->isVisible()) << PartRow(window);
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += intact->getPixel(x, y) != cracked->getPixel(x, y);
    EXPECT_GT(changed, CountCarPixels(*intact) / 40);
}

TEST_F(RaceCarTest, OnlyThePlayersOwnWindowsShowBothFaces)
{
    const auto culls = [](const RaceCar& car, CarPart part) {
        bool any = false;
        car_materials::ForEachMaterial(car.GetPartMesh(PartRow(part)), [&any](const video::CMaterial& material) {
            // One culling material is enough to count. A part without materials gives false, so
            // the loop below first checks that the player's windows have a mesh.
            any = any || material.getPass().renderState.cull;
        });
        return any;
    };
    const auto opponent = Build(kKitCar);
    const auto player = Build(kKitCar, {}, nullptr, 0);
    for (const CarPart window : {CarPart::WindowFront, CarPart::WindowRear, CarPart::WindowLeft, CarPart::WindowRight})
    {
        ASSERT_NE(player->GetPartMesh(PartRow(window)), nullptr);
        EXPECT_FALSE(culls(*player, window)) << PartRow(window);
        EXPECT_TRUE(culls(*opponent, window)) << PartRow(window);
    }
    // The body of the same car still culls, so showing both faces is limited to the windows.
    EXPECT_TRUE(culls(*player, CarPart::Body));

    // The windows keep their technique and values, and building the materials again changes nothing more.
    const auto* window = player->GetPartMesh(PartRow(CarPart::WindowLeft));
    const auto before = window->getMesh()->getMaterial(0);
    const auto* opponentWindow = opponent->GetPartMesh(PartRow(CarPart::WindowLeft));
    EXPECT_EQ(before->getTechnique(), opponentWindow->getMesh()->getMaterial(0)->getTechnique());
    // The technique is shared but the renderer is not, so turning culling off for the player
    // leaves the opponent's glass alone.
    EXPECT_NE(before->getRenderer(), opponentWindow->getMesh()->getMaterial(0)->getRenderer());
    player->BuildMaterials();
    // The very same material object is expected, so a second build must not make another copy.
    EXPECT_EQ(window->getMesh()->getMaterial(0), before);
    EXPECT_TRUE(car_materials::IsReflective(*before));
}

TEST_F(RaceCarTest, KnocksSetTheHoodAndBumpersSwinging)
{
    const auto car = Build(kKitCar);
    const auto hood = car->GetPartNode(PartRow(CarPart::Hood));
    const auto front = car->GetPartNode(PartRow(CarPart::FrontBumper));
    ASSERT_TRUE(hood && front);
    struct Case
    {
        float impact;
        float hoodAmplitude;
        float bumperAmplitude;
    };
    // With the springs at rest, the parts stand at their amplitude.
    for (const auto [impact, hoodAmplitude, bumperAmplitude] :
         {Case{1.5f, 0.0f, 0.04f}, Case{2.5f, 0.07853982f, 0.08f}})
    {
        // Adds just the difference, so the total becomes the value in the table whatever was there
        // before.
        car->AddSideImpact(0, impact - car->GetSideImpact(0));
        car->UpdateBodySprings(0);
        if (hoodAmplitude > 0.0f)
        {
            // The hood turns about x alone by 0.07853982, which is 4.5 degrees. The weaker impact
            // has no hood amplitude, and the hood is not compared then.
            EXPECT_TRUE(SameRotation(hood->getRotation(), Turn(-hoodAmplitude, 0, 0))) << impact;
        }
        EXPECT_TRUE(SameRotation(front->getRotation(), Turn(0, bumperAmplitude, bumperAmplitude))) << impact;
    }
}

TEST_F(RaceCarTest, BrakeLightsFollowTheBrakeUnlessItIsSilent)
{
    const auto car = Build(1101);
    // Closer than the 15 m that still gives the nearest level of detail.
    MoveCamera(10.0f);
    const auto glow = car->GetPartNode(PartRow(CarPart::GlowBacklightL));
    ASSERT_NE(glow, nullptr);
    for (const auto& [inputs, lit] :
         {std::pair{0u, false}, {CarInput::Brake, true}, {CarInput::Brake | CarInput::SilentBrake, false}})
    {
        // The inputs reach the node in two steps: first the light flags, then the visibility of
        // the parts. Without either step the glow would keep the state of the case before.
        car->GetState().inputFlags = inputs;
        car->UpdateLightFlags();
        car->UpdatePartsVisibility();
        EXPECT_EQ(glow->isVisible(), lit) << inputs;
    }
}

TEST_F(RaceCarTest, LampGlowsStayOnTheirLampsUnderTheLampDummies)
{
    const auto car = Build(1101);
    // No frame is drawn here, so the world positions and boxes compared below have to be brought
    // up to date by hand.
    car->GetRootNode()->updateWorldTransform(true);
    for (const auto& [glow, lamp] : {std::pair{CarPart::GlowBacklightL, CarPart::BacklightL},
                                     std::pair{CarPart::GlowBacklightR, CarPart::BacklightR}})
    {
        const auto glowNode = car->GetPartNode(PartRow(glow));
        const auto lampNode = car->GetPartNode(PartRow(lamp));
        ASSERT_TRUE(glowNode && lampNode) << PartRow(glow);
        EXPECT_EQ(glowNode->getParent(), lampNode.get());
        // The glow covers the lamp, whose dummy stands in the middle of it.
        const vector3df centre = glowNode->getTransformedBoundingBox().getCenter();
        EXPECT_LT(centre.getDistance(lampNode->getWorldPosition()), 0.3f) << PartRow(glow);
    }
}

TEST_F(RaceCarTest, RewindShowsTheCarBetweenTwoFrames)
{
    const auto car = Build(1101);
    RaceCarFrame a, b;
    // Fills the fields that the test does not set, and b then starts as a copy, so the two frames
    // differ just where the test says.
    car->SaveFrame(a);
    a.timeMs = 1000;
    a.gear = 2;
    a.engineRpm = 3000.0f;
    a.nodePosition = vector3df(0, 0, 0);
    b = a;
    b.timeMs = 1100;
    b.gear = 3;
    b.engineRpm = 5000.0f;
    b.nodePosition = vector3df(10, 0, 20);
    // 2.5 m in the 100 ms between the frames, 90 km/h, wherever the body stood before.
    b.position = a.position + car->GetForward() * 2.5f;
    // A body left 50 m behind would give a far higher speed if the car measured from there instead
    // of between the frames.
    car->GetBody().previousPosition = a.position - car->GetForward() * 50.0f;
    // 1025 is a quarter of the way from 1000 to 1100: the node moves to (2.5, 0, 5) and the engine
    // to 3000 + 0.25 * 2000 = 3500. The gear is not blended but taken from the earlier frame.
    car->ShowRewindFrame(a, b, 1025, 33);
    EXPECT_EQ(car->GetNodePosition(), vector3df(2.5f, 0.0f, 5.0f));
    EXPECT_EQ(car->GetGear(), 2);
    EXPECT_FLOAT_EQ(car->GetState().engine.rpm, 3500.0f);
    EXPECT_NEAR(car->GetForwardSpeedKmh(), 90.0f, 0.01f);
    car->ShowRewindFrame(a, b, 1050, 33, 0.0f);
    // Halfway would be 4000 rpm, but the last argument of 0 brings it to 0.
    EXPECT_EQ(car->GetState().engine.rpm, 0.0f);

    RaceCarKeyFrame key;
    car->SetSpeedCap(55.7f);
    car->SaveKeyFrame(key);
    // The key frame points to the frame, so b has to live until the restore is done.
    key.frame = &b;
    car->SetSpeedCap(10.0f);
    car->RestoreKeyFrame(key);
    // The key frame keeps whole numbers, so 55.7 comes back as 55. The cap of 10 set in between
    // shows that the value really is restored.
    EXPECT_EQ(car->GetSpeedCap(), 55.0f);
    EXPECT_EQ(car->GetPosition(), b.position);
    EXPECT_EQ(car->GetGear(), 3);
}

TEST_F(RaceCarTest, TheGroundTintApproachesTheGroundHalfwayAFrame)
{
    const auto car = Build(1101);
    MoveCamera(10.0f);
    car->SyncSceneNode(0);
    car->GetBox().wheelColour.fill({0.5f, 0.25f, 1.0f, 1.0f});
    for (int frame = 1; frame <= 3; ++frame)
    {
        car->UpdateGroundTint();
        // The tint starts at 1, and half of the gap closes each frame. The first channel goes
        // 0.75, 0.625, 0.5625 towards 0.5, while the third starts at its goal and stays there.
        const float kept = std::pow(0.5f, static_cast<float>(frame));
        EXPECT_FLOAT_EQ(car->GetGroundTint()[0], 0.5f + 0.5f * kept) << frame;
        EXPECT_FLOAT_EQ(car->GetGroundTint()[1], 0.25f + 0.75f * kept) << frame;
        EXPECT_FLOAT_EQ(car->GetGroundTint()[2], 1.0f) << frame;
    }
}

TEST_F(RaceCarTest, AnEliminatedOpponentBlinksOutOfTheRace)
{
    const auto car = Build(1101);
    car->Eliminate();
    car->Eliminate();
    EXPECT_TRUE(car->IsEliminated());
    // The blink hides the car for 250 ms in a running race, then shows it.
    struct RunningRace : TestCarGame
    {
        using TestCarGame::TestCarGame;
        // The fixture's game reports no running race, so a second one that does is installed over
        // it for the rest of the test.
        int GetCurrentStateId() const override { return kRaceRunningState; }
    } race(m_device.Device());
    MoveCamera(10.0f);
    car->SyncSceneNode(0);
    EXPECT_FALSE(car->IsVisible());
    // The full 250 ms pass in one step, so the car must be back exactly when the time is up and
    // not a frame later.
    car->SyncSceneNode(250);
    EXPECT_TRUE(car->IsVisible());
}

TEST_F(RaceCarTest, ChoosesTheEngineAndTyreBanksOfItsTemplate)
{
    struct Case
    {
        int carId;
        const char* engine;
        const char* tyres;
    };
    for (const auto [carId, engine, tyres] :
         {Case{1101, "4CYL_NA.tnvs", "sfx_tires_small.tnvs"}, Case{1104, "V8_Z06.tnvs", "sfx_tires_large.tnvs"},
          Case{1105, "Audi_R8_V10.tnvs", "sfx_tires_small.tnvs"}})
    {
        const auto car = Build(carId);
        // Both calls write their answers here, and the second overwrites the first, so each pair
        // is checked before the next call.
        std::string bank, configuration;
        car->GetEngineSoundBank(bank, configuration);
        EXPECT_EQ(bank, engine);
        EXPECT_EQ(configuration, "normal");
        car->GetTyreSoundBank(bank, configuration);
        EXPECT_EQ(bank, tyres);
        EXPECT_EQ(configuration, "Configuration0");
    }
}

TEST_F(RaceCarTest, CastsAShadowFromItsOwnModelOrTheSharedOne)
{
    for (const int id : {1101, kKitCar})
    {
        const auto car = Build(id);
        ASSERT_NE(car->GetShadowNode(), nullptr) << id;
        EXPECT_TRUE(car->GetShadowNode()->HasModel()) << id;
        EXPECT_EQ(car->GetShadowNode()->getParent(), car->GetRootNode()) << id;
    }
    struct Case
    {
        int step;
        core::vector2df uv;
        int channel;
    };
    // The second half of the turn mirrors the first: step 126 is frame 0 again.
    for (const auto [step, uv, channel] :
         {Case{3, {0, 0}, 3}, Case{4, {0.25f, 0}, 0}, Case{63, {0.75f, 0.75f}, 3}, Case{64, {1.0f, 0.75f}, 2},
          Case{125, {0.25f, 0}, 1}, Case{126, {0.25f, 0}, 0}})
    {
        // Four frames share a cell, one per colour channel, in a grid of 4 by 4 cells. Step 63 is
        // cell 15, at (0.75, 0.75), channel 3. Step 64 mirrors frame 126 - 64 = 62, the same cell
        // with channel 2, and a mirrored frame starts from the cell's right edge, so u is 0.75 +
        // 0.25 = 1.
        const CarShadow::Frame frame = CarShadow::GetFrame(step);
        EXPECT_EQ(frame.uv, uv) << step;
        EXPECT_EQ(frame.channel, channel) << step;
        EXPECT_EQ(frame.asItIs, step <= 63) << step;
    }
}

}  // namespace

/// A race scene that lights its cars.
class LitCarScene : public TestCarScene
{
public:
    bool UsesCarLights() const override { return true; }
};

/// The rendering layer loads its models through the test device.
struct PlainRenderDevice
{
    // Create this before the car, so that the device is set while models load and is cleared after
    // the car has gone.
    explicit PlainRenderDevice(IDevice& device) { RenderServices::SetDevice(&device); }
    ~PlainRenderDevice() { RenderServices::SetDevice(nullptr); }
};

TEST_F(RaceCarTest, CarsOfALitSceneHaveBeamsThatLeanWithThemAndShowNearTheCamera)
{
    const PlainRenderDevice renderDevice(m_device.Device());
    EXPECT_EQ(Build(1101)->GetSpotlights(), nullptr) << "a scene without lights gives no beams";
    LitCarScene lit;
    // Shares the fixture's camera, so MoveCamera also moves what this scene reports to the car.
    lit.camera = m_scene.camera;
    const auto car = Build(1101, {}, &lit);
    CarSpotlights* beams = car->GetSpotlights();
    ASSERT_NE(beams, nullptr);
    EXPECT_TRUE(beams->HasModel());
    EXPECT_NE(beams->GetSpotMaterial(), nullptr);
    EXPECT_EQ(beams->getParent(), car->GetRootNode());

    // Pitched by 10 degrees, the tilt closes 5 % of the gap to 1 - cos(10°) each update, and the beams turn by
    // -5 times the tilt about their x axis.
    const float pitch = 10.0f * core::kDegreesToRadians;
    car->GetRootNode()->setRotation(core::quaternion(std::sin(pitch / 2), 0.0f, 0.0f, std::cos(pitch / 2)));
    // The rotation was set by hand with no animate pass to follow, so the world transform is
    // refreshed before the beams are updated.
    car->GetRootNode()->updateWorldTransform();
    const float lean = 1.0f - std::cos(pitch);
    float expected = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        beams->Update();
        // Repeats the beams' own easing step by step. After 200 updates 0.95^200, about 0.00004,
        // of the gap is left, so the tilt is practically 1 - cos(10°), or 0.0152.
        expected += (lean - expected) * 0.05f;
    }
    EXPECT_NEAR(beams->GetTilt(), expected, 1e-5f);
    EXPECT_NEAR(beams->GetTilt(), 0.0152f, 1e-4f);
    const core::quaternion turn = beams->getRotation();
    // Twice the arc tangent of X over W gives back the angle about x: -5 * 0.0152 is -0.076
    // radians, a little over 4 degrees.
    EXPECT_NEAR(2.0f * std::atan2(turn.X, turn.W), -5.0f * expected, 1e-4f);
    EXPECT_NEAR(turn.Y, 0.0f, 1e-6f);
    EXPECT_TRUE(beams->isVisible());

    MoveCamera(250.0f);
    beams->Update();
    EXPECT_FALSE(beams->isVisible()) << "200 m or more from the camera";
    MoveCamera(30.0f);
    beams->Update();
    EXPECT_TRUE(beams->isVisible());
    car->MarkFinished();
    beams->Update();
    EXPECT_FALSE(beams->isVisible()) << "an opponent's beams go out at the finish";
    car->SetPartsVisibility(RaceCar::PartsMode::LightsOnly);
    // The pass takes effect at once, without an Update, although the last Update had put the beams
    // out.
    EXPECT_TRUE(beams->isVisible()) << "the light-only pass shows them";
    car->SetPartsVisibility(RaceCar::PartsMode::Hidden);
    EXPECT_FALSE(beams->isVisible());
}

/// Render services whose data lacks every model that they are asked for.
class ModellessRenderServices : public RenderServices
{
public:
    explicit ModellessRenderServices(IDevice& device) : m_device(device) { Install(this); }
    ~ModellessRenderServices() override { Install(nullptr); }
    IDevice* GetDevice() const override { return &m_device; }
    boost::intrusive_ptr<scene::ISceneNode> LoadSceneObject(scene::ISceneNode&, const std::string&) const override
    {
        // Null for whatever name is asked, which the beams have to take as a missing model.
        return nullptr;
    }

private:
    IDevice& m_device;
};

TEST_F(RaceCarTest, CarsWithoutTheirBeamsModelNameItAndRaceOn)
{
    const ModellessRenderServices services(m_device.Device());
    LitCarScene lit;
    lit.camera = m_scene.camera;
    const auto car = Build(1101, {}, &lit);
    // The beams object exists even without its model, so a non-null pointer does not mean there is
    // something to draw; HasModel tells that.
    ASSERT_NE(car->GetSpotlights(), nullptr);
    EXPECT_FALSE(car->GetSpotlights()->HasModel());
    EXPECT_TRUE(m_log.Contains("Car_spotlights.bdae"));
    car->SyncSceneNode(33);
    car->UpdateVisuals(33);
    // Without a model the beams decline to be registered for drawing.
    EXPECT_FALSE(car->GetSpotlights()->onRegisterSceneNodeInternal(0));
}
