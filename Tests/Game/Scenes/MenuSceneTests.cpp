#include "App/Core/Angles.h"
#include "App/Text/StringManager.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/CCustomColladaFactory.h"
#include "Data/MenuSceneList.h"
#include "Data/Objects/GameObjectManager.h"
#include "Game/Support/GameDataOwners.h"
#include "GameOptions/GameOptions.h"
#include "Ombrel/Support/TestDevice.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraServices.h"
#include "Render/Camera/CameraView.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/RenderServices.h"
#include "Render/Sky/LensEffectsNode.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Scenes/GameEngineFactory.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MenuScene.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Support/TestFiles.h"
#include "dravo/task/TaskManager.h"
#include "host/Log.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <numbers>
#include <optional>
#include <set>
#include <thread>

using namespace ombrel;

namespace
{

constexpr int kMostLoadingCalls = 2000;
constexpr int kWidth = 480;
constexpr int kHeight = 270;
/// The camera preset row of the garage.
constexpr int kGaragePreset = 2;

/// Menu cars get their models through the game's scene manager, under its cars' gate.
class MenuCarGame : public RaceCarGame
{
public:
    scene::CSceneManager* GetSceneManager() const override { return GameSceneManager::GetInstance(); }
    scene::ISceneNode* GetCarParentNode(bool /*player*/) const override
    {
        return &GameSceneManager::GetInstance()->GetCarGateNode();
    }
};

/// The heap that the process holds in use, in kB: unlike the resident size it leaves out what the allocator keeps
/// free for later and the driver's own mappings.
long HeapInUseKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

class MenuSceneLoading : public testing::Test
{
protected:
    MenuSceneLoading() : m_previousFolder(std::filesystem::current_path())
    {
        RaceCarGame::Install(&carGame);
        manager = GameSceneManager::GetInstance();
    }
    ~MenuSceneLoading() override
    {
        std::filesystem::current_path(m_previousFolder);
        TriggerManager::DestroyInstance();
        NavLineManager::DestroyInstance();
        GameObjectManager::DestroyInstance();
        StringManager::Destroy();
        RaceCarGame::Install(nullptr);
    }

    void UseGeneratedData()
    {
        std::filesystem::current_path(test::DataRoot());
        auto& files = dynamic_cast<CCustomFileSystem&>(*device.Device().getFileSystem());
        for (const char* archive :
             {"data/other.cvk", "data/objects.cvk", "data/cars.cvk", "data/car_meshes.cvk", "data/materials.cvk",
              "tex_pvx/car_tex.cvk", "tex_pvx/other_tex.cvk", "tex_pvx/common_textures_tex.cvk"})
            EXPECT_TRUE(files.addArchive(archive)) << archive;
        EXPECT_TRUE(GameObjectManager::GetInstance().Load(files));
        EXPECT_TRUE(data.data.Create(files));
        data.cars.Finalize();
        StringManager::Create(files);
    }

    /// The fixtures' menu scenes, of which only `name` is kept, as the first template.
    void UseBrokenMenu(const std::string& name)
    {
        std::filesystem::current_path(test::Fixture());
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        EXPECT_TRUE(data.data.Create(*device.Device().getFileSystem()));
        MenuSceneList& scenes = GetMenuSceneList();
        std::erase_if(scenes, [&](const CTemplateMenuScene& scene) { return scene.m_name != name; });
        ASSERT_EQ(scenes.size(), 1u);
    }

    /// Runs the loading to its end, or until it fails.
    bool Load(MenuScene& scene)
    {
        scene.Load();
        int step = 0;
        for (int calls = 0; calls < kMostLoadingCalls; ++calls)
        {
            if (scene.Setup(&step))
                return true;
            if (scene.HasLoadFailed())
                return false;
        }
        ADD_FAILURE() << "the loading stopped at step " << step;
        return false;
    }

    /// A camera of the test's own where the hall's named one stands, looking at its target.
    boost::intrusive_ptr<scene::CCameraSceneNode> LookThrough(const char* holder)
    {
        const scene::SceneNodePtr holderNode = manager->getRootSceneNode()->findChildByName(holder);
        EXPECT_TRUE(holderNode) << holder;
        auto* hallCamera = holderNode ? dynamic_cast<scene::CCameraSceneNode*>(
                                            holderNode->findChildByType(collada::ESNT_COLLADA_CAMERA).get())
                                      : nullptr;
        EXPECT_NE(hallCamera, nullptr) << holder;
        const boost::intrusive_ptr<scene::CCameraSceneNode> camera = new scene::CCameraSceneNode();
        manager->getRootSceneNode()->addChild(camera);
        if (hallCamera && hallCamera->getTargetNode())
        {
            camera->setPosition(hallCamera->getWorldPosition());
            camera->setTarget(GetCameraNodePosition(*hallCamera->getTargetNode()));
            camera->setFOV(hallCamera->getFOV());
        }
        camera->setAspectRatio(static_cast<float>(kWidth) / kHeight);
        manager->setCurrentCamera(camera);
        return camera;
    }

    /// Draws a frame and keeps it; false when it is nearly one colour.
    bool Draw(const std::string& name)
    {
        manager->animate(0.0f);
        device.BeginFrame();
        manager->DrawScene();
        test::SavePng(*device.Screenshot(), std::filesystem::temp_directory_path() / ("menuscene_" + name + ".png"));
        std::set<uint32_t> colours;
        for (int y = 0; y < kHeight; y += 9)
            for (int x = 0; x < kWidth; x += 9)
            {
                const video::SColor c = device.PixelAt(x, y);
                colours.insert(c.R << 16 | c.G << 8 | c.B);
            }
        return colours.size() > 40;
    }

    GameEngineFactory& factory = g_gameEngineFactory;
    test::TestDevice device{kWidth, kHeight};
    MenuCarGame carGame;
    GameDataOwners data;
    GameSceneManager* manager = nullptr;

private:
    std::filesystem::path m_previousFolder;
};

/// The software rasteriser keeps each frame that its threads have drawn, with references to the textures, programs and
/// vertices that the frame used, until it needs that frame's slot again; so a heap count taken after a scene has gone
/// would still hold a varying share of it. On the calling thread a frame lets go of all that as soon as the next one
/// begins. The rasteriser reads its thread count once, when the process opens its first window.
class RasteriserOnCallingThread
{
public:
    RasteriserOnCallingThread()
    {
        if (const char* value = std::getenv(kVariable))
            m_previous = value;
        setenv(kVariable, "0", 1);
    }
    ~RasteriserOnCallingThread()
    {
        if (m_previous)
            setenv(kVariable, m_previous->c_str(), 1);
        else
            unsetenv(kVariable);
    }

    /// Whether the rasteriser draws on the calling thread, as it does unless a window opened before this.
    static bool Applies()
    {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            if (name.starts_with("llvmpipe-"))
                return false;
        }
        return true;
    }

private:
    static constexpr const char* kVariable = "LP_NUM_THREADS";
    std::optional<std::string> m_previous;
};

/// Loads menu scenes over and over, counting what each leaves behind.
class MenuSceneReloading : protected RasteriserOnCallingThread, public MenuSceneLoading
{
protected:
    /// The heap once the frames that drew the last scene have let it go.
    long HeapAfterScene()
    {
        for (int frame = 0; frame < 2; ++frame)
        {
            device.BeginFrame();
            device.Screenshot();
        }
        return HeapInUseKilobytes();
    }
};

TEST_F(MenuSceneLoading, LoadsBothHallsAndShowsEachWithItsCar)
{
    ASSERT_NE(manager, nullptr);
    UseGeneratedData();
    SceneEnvironment::GetInstance().SetWeather(SceneEnvironment::Weather::Rain);
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    EXPECT_EQ(SceneEnvironment::GetInstance().GetWeather(), SceneEnvironment::Weather::Dry)
        << "the halls are dry after a race in the rain";
    ASSERT_EQ(scene.GetSubSceneCount(), 2);
    for (ombrel::scene::ISceneNode* node :
         {scene.GetCarStartNode(), scene.GetCarStopNode(), scene.GetCarEndNode(), scene.GetCarStoreNode()})
        EXPECT_NE(node, nullptr);
    ASSERT_EQ(scene.GetBracketSlots().size(), 4u);
    for (const BracketSlot& slot : scene.GetBracketSlots())
        EXPECT_TRUE(slot.node && slot.carId == -1);
    EXPECT_TRUE(NavLineManager::GetInstance().HasLines());
    EXPECT_NE(g_trackCollision, nullptr);
    EXPECT_FALSE(g_sceneBounds.isEmpty());
    EXPECT_EQ(g_sceneTemplateIndex, -1) << "nothing is shown before a menu asks";

    // The garage with the car on its turntable, from the main menu's camera.
    scene.ShowSubScene(0);
    EXPECT_EQ(g_sceneTemplateIndex, 0);
    EXPECT_EQ(scene.GetCurrentSubScene(), scene.GetSubScene(0));
    scene.ShowDealerCarNow(0, false);
    ASSERT_NE(scene.GetShowroomCar(), nullptr);
    EXPECT_EQ(scene.GetRacer(0), scene.GetShowroomCar());
    EXPECT_EQ(scene.GetRacer(1), nullptr);
    const core::vector3df stop = scene.GetCarStopNode()->getWorldPosition();
    EXPECT_LT((scene.GetShowroomCar()->GetPosition() - stop).getLength(), 1.0f);
    auto camera = LookThrough("main_camera_node");
    scene.UpdateShowroomCars(33);
    EXPECT_TRUE(Draw("garage"));
    camera->remove();

    // The dealer's hall, with a car on its turntable.
    scene.ShowSubScene(1);
    EXPECT_EQ(g_sceneTemplateIndex, 1);
    EXPECT_FALSE(scene.GetSubScene(0)->GetSceneRoot()->isVisible());
    EXPECT_TRUE(scene.GetSubScene(1)->GetSceneRoot()->isVisible());
    scene.GetShowroomCar()->PlaceAtNode(*scene.GetCarStoreNode());
    camera = LookThrough("showroom_camera_node");
    scene.UpdateShowroomCars(33);
    EXPECT_TRUE(Draw("dealer"));
    camera->remove();
    manager->setCurrentCamera(nullptr);

    // Asking again for the shown hall, for none, or for one that does not exist changes nothing.
    for (const int index : {1, -1, 2})
    {
        scene.ShowSubScene(index);
        EXPECT_EQ(g_sceneTemplateIndex, 1) << index;
    }
}

TEST_F(MenuSceneReloading, LoadsAndGoesTwentyTimesOverWithoutGrowing)
{
    UseGeneratedData();
    long afterFirst = 0;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE(cycle);
        {
            MenuScene scene;
            ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
            scene.ShowSubScene(cycle % 2);
            // A frame a cycle, as the game draws: the graphics driver lets go of deleted textures only then.
            const auto camera = LookThrough(cycle % 2 ? "showroom_camera_node" : "main_camera_node");
            EXPECT_TRUE(Draw("cycle"));
            camera->remove();
            manager->setCurrentCamera(nullptr);
            // Once, the scene goes while a car is still being built on a worker.
            if (cycle == 7)
            {
                scene.ShowCarFromList(1);
                EXPECT_TRUE(scene.IsCarLoadPending());
            }
        }
        // What the game does once a scene has gone.
        manager->ClearRenderLists();
        device.Driver().releaseResources();
        EXPECT_EQ(g_trackCollision, nullptr);
        EXPECT_FALSE(dravo::TaskManager::GetInstance<dravo::CPU_TASK>().HasPendingTasks());
        if (cycle == 1)
            afterFirst = HeapAfterScene();
    }
    // Caches fill in the first cycles; after that a cycle leaves nothing behind. The sanitizers' allocators keep their
    // own books, and the address sanitizer finds leaks itself.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    if (Applies())
        EXPECT_LT(HeapAfterScene() - afterFirst, 256) << "kB grown over 18 cycles";
    else
        std::cout << "The heap goes uncounted: the rasteriser's threads were started before this test\n";
#else
    (void)afterFirst;
#endif
}

TEST_F(MenuSceneLoading, TheDealersMirrorImageIsDrawnWhereTheCarStands)
{
    UseGeneratedData();
    RenderServices::SetDevice(&device.Device());  // the target takes the window's size
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    scene.ShowSubScene(1);
    ASSERT_TRUE(RenderTargetSet::GetInstance().GetCarMirrorTarget().IsCreated());
    const auto camera = LookThrough("showroom_camera_node");

    // As the menu scene keeps it: a model built hidden under the object layer, then moved as a whole onto the
    // turntable, far from where it was built, and turned upside down. Its parts must follow it into the picture.
    video::IVideoDriver& driver = *manager->getVideoDriver();
    const scene::SceneNodePtr mirror =
        collada::CColladaDatabase::constructScene(driver, "pellin_zest_hires.bdae", 0, &g_customColladaFactory);
    ASSERT_TRUE(mirror);
    manager->GetObjectLayer().addChild(mirror);
    mirror->setVisible(false);
    mirror->setScale({1.0f, -1.0f, 1.0f});
    const core::vector3df turntable = scene.GetCarStoreNode()->getWorldPosition();
    mirror->setPosition(turntable);
    manager->animate(0.0f);
    device.BeginFrame();
    manager->SetupPassCamera(camera->getPosition(), camera->getTarget(), camera->getFOV(), camera->getUpVector());
    manager->DrawCarMirrorPass(*mirror);

    int parts = 0;
    for (scene::ISceneNode* part : mirror->getChildren())
    {
        const core::vector3df expected = mirror->getWorldTransform().transformPoint(part->getPosition());
        EXPECT_LT(part->getWorldPosition().getDistance(expected), 1e-3f) << part->getName();
        ++parts;
    }
    EXPECT_GT(parts, 3);
    EXPECT_FALSE(mirror->isVisible());
    mirror->remove();
    camera->remove();
    RenderTargetSet::GetInstance().ReleaseCarMirrorTarget();
    RenderServices::SetDevice(nullptr);
}

TEST_F(MenuSceneLoading, HandsOverACarBuiltOnAWorker)
{
    UseGeneratedData();
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    scene.ShowSubScene(0);
    scene.ShowCarFromList(-1);
    EXPECT_TRUE(scene.IsCarLoadPending());
    // A request while a build runs is dropped.
    scene.ShowDealerCar(0, false);
    for (int frame = 0; frame < 3000 && scene.IsCarLoadPending(); ++frame)
    {
        dravo::TaskManager::GetInstance<dravo::CPU_TASK>().RunNext();
        scene.UpdateShowroomCars(33);
    }
    EXPECT_FALSE(scene.IsCarLoadPending());
    // The dropped request still asked for the car being built to be shown: the last car of the list.
    ASSERT_NE(scene.GetShowroomCar(), nullptr);
    EXPECT_EQ(scene.GetShowroomCar()->GetCarIndex(), data.cars.GetCarCount() - 1);
}

TEST_F(MenuSceneLoading, NamesTheMissingOrDamagedFileOfAMenuScene)
{
    host::LogCapture log;
    const std::pair<const char*, const char*> cases[] = {
        {"nomenu", "nomenu.bdae"},
        {"damagedmenu", "damagedmenu.bdae"},
        {"noobjectsmenu", "noobjectsmenu.lvc"},
        {"nolinesmenu", "nolinesmenuNav.NVL"},
    };
    for (const auto& [name, file] : cases)
    {
        SCOPED_TRACE(name);
        UseBrokenMenu(name);
        MenuScene scene;
        EXPECT_FALSE(Load(scene));
        EXPECT_THAT(scene.GetLoadError(), testing::HasSubstr(file));
        EXPECT_TRUE(log.Contains(file));
        // The loading stands still once it has failed.
        int step = 1;
        EXPECT_FALSE(scene.Setup(&step));
        EXPECT_EQ(step, 1);
    }
}

/// The scene's cameras, found in the scene manager that the menu scene loads into.
class MenuCameraServices : public CameraServices
{
public:
    scene::CSceneManager* GetSceneManager() const override { return GameSceneManager::GetInstance(); }
};

TEST_F(MenuSceneLoading, OrbitsTheGarageCameraAboutItsTargetWithinTheGaragesLimits)
{
    UseGeneratedData();
    MenuCameraServices cameras;
    CameraServices::Install(&cameras);
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    scene.ShowSubScene(0);
    ASSERT_TRUE(scene.GetCamera());
    scene.GetCamera()->ApplyPreset(&GetCameraPreset(kGaragePreset));
    const auto node = scene.GetCamera()->GetCameraSceneNode();
    ASSERT_TRUE(node && node->getTargetNode());
    const core::vector3df target = GetCameraNodePosition(*node->getTargetNode());
    const float distance = (node->getWorldPosition() - target).getLength();

    scene.SyncOrbitFromCamera(true);
    const float yaw = scene.GetOrbitYaw();
    const float pitch = scene.GetOrbitPitch();
    EXPECT_NEAR(std::cos(pitch) * distance, node->getWorldPosition().Y - target.Y, 1e-3f);

    // A quarter turn, eased all the way in two frames: the camera keeps its distance and height.
    scene.RotateCameraOrbit(std::numbers::pi_v<float> / 2, 0.0f);
    scene.UpdateOrbitCamera(1.0f);
    scene.UpdateOrbitCamera(1.0f);
    const float turned = yaw + std::numbers::pi_v<float> / 2;
    const core::vector3df expected = target + core::vector3df(std::cos(turned) * std::sin(pitch), std::cos(pitch),
                                                              std::sin(turned) * std::sin(pitch)) *
                                                  distance;
    EXPECT_LT((node->getWorldPosition() - expected).getLength(), 1e-2f);
    EXPECT_NEAR((node->getWorldPosition() - target).getLength(), distance, 1e-2f);

    // The garage keeps the camera between 1.3 and 1.61 rad from straight above.
    scene.RotateCameraOrbit(0.0f, -5.0f);
    EXPECT_FLOAT_EQ(scene.GetOrbitPitchTarget(), 1.3f);
    scene.RotateCameraOrbit(0.0f, 5.0f);
    EXPECT_FLOAT_EQ(scene.GetOrbitPitchTarget(), 1.61f);

    // Zoom: nearer by steps of 0.05 down to 0.65; the wheel needs a whole step; the dealer's stops at 0.6.
    for (int i = 0; i < 20; ++i)
        scene.StepGarageZoom(1);
    EXPECT_FLOAT_EQ(scene.GetZoomTarget(), 0.65f);
    scene.StepGarageZoom(-1);
    EXPECT_FLOAT_EQ(scene.GetZoomTarget(), 0.7f);
    scene.OnMouseWheel(0.4f);
    EXPECT_FLOAT_EQ(scene.GetZoomTarget(), 0.7f);
    for (int i = 0; i < 20; ++i)
        scene.StepZoom(-0.02f);
    EXPECT_FLOAT_EQ(scene.GetZoomTarget(), 0.6f);
    EXPECT_FLOAT_EQ(scene.GetZoom(), 0.6f);

    // With the view mode 0 the camera stays where it is.
    const core::vector3df before = node->getWorldPosition();
    scene.SetViewMode(0);
    scene.RotateCameraOrbit(1.0f, 0.0f);
    scene.UpdateOrbitCamera(1.0f);
    EXPECT_EQ(node->getWorldPosition(), before);
    CameraServices::Install(nullptr);
}

TEST_F(MenuSceneLoading, LinesUpAtMostFourBracketCarsAndStepsBetweenThem)
{
    UseGeneratedData();
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();

    scene.SetBracketLineup({1101});
    EXPECT_EQ(scene.GetBracketSlotCount(), 1);
    EXPECT_EQ(scene.GetBracketSlotIndex(), 1);

    // More cars than places: those beyond the four stop nodes are left out.
    scene.SetBracketLineup({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(scene.GetBracketSlotCount(), 4);
    EXPECT_EQ(scene.GetBracketSlots()[3].carId, 4);
    EXPECT_EQ(scene.GetBracketSlotIndex(), 2);
    scene.NextBracketCar();
    scene.NextBracketCar();
    EXPECT_EQ(scene.GetBracketSlotIndex(), 0) << "wraps after the fourth";
    scene.PreviousBracketCar();
    EXPECT_EQ(scene.GetBracketSlotIndex(), 3);

    // Selecting steps without wrapping.
    scene.StepBracketCarSelect(1);
    EXPECT_EQ(scene.GetBracketSlotIndex(), 2);
    for (int i = 0; i < 4; ++i)
        scene.StepBracketCarSelect(1);
    EXPECT_EQ(scene.GetBracketSlotIndex(), 0);

    // An empty line-up has nothing to step to.
    scene.SetBracketLineup({});
    scene.NextBracketCar();
    scene.PreviousBracketCar();
    EXPECT_EQ(scene.GetBracketSlotCount(), 0);
}

TEST_F(MenuSceneLoading, PutsTheLensFlareWhereTheShownHallHasItAndNotOnTheCar)
{
    const test::TempDir saved;
    GameOptions options;
    options.init({"options", saved.Path(),
                  [](const std::string&) {
                      return std::string(R"({"header": {"library_version": 1}, "profiles": {"GPU": {"defaults":
                          {"scene": [["use_lens_flare", true]]}}}})");
                  }},
                 {});
    UseGeneratedData();
    MenuScene scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    const auto* lens = dynamic_cast<const LensEffectsNode*>(scene.GetLensEffectsNode());
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->GetSunPosition(), core::vector3df()) << "built at the origin";
    for (const int index : {0, 1, 0})
    {
        scene.ShowSubScene(index);
        EXPECT_EQ(lens->GetSunPosition(), scene.GetSubScene(index)->GetLensFlarePosition()) << index;
    }
    // Neither hall names a flare, so it stays high above the garage, far from the car that turns at the origin.
    EXPECT_EQ(lens->GetSunPosition(), core::vector3df(0.0f, 500.0f, 0.0f));
}

TEST(MenuSceneNames, CutsTheCarsNameAtItsFirstDotForTheMirrorImage)
{
    EXPECT_EQ(MenuScene::MirrorModelFileName("orimoto_kaze"), "orimoto_kaze_hires.bdae");
    EXPECT_EQ(MenuScene::MirrorModelFileName("orimoto_kaze.bdae"), "orimoto_kaze_hires.bdae");
    EXPECT_EQ(MenuScene::MirrorModelFileName("a.b.c"), "a_hires.bdae");
}

}  // namespace
