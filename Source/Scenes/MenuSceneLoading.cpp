/*
 * Loads the menu in small pieces, so that the caller gets control back between them. The caller
 * keeps a step number and calls Setup with it until it returns true; step 1 has its own inner
 * counters and takes the sub-scenes one after another through archives, textures, model, objects,
 * batches and animations. While the batches are built, g_sceneBounds grows to hold the placed
 * parts, and step 9 makes the culling grids from it, so the order of steps matters. A set
 * m_loadError stops all further progress. The archive paths in the members name the pair mounted
 * last, and the last step removes it.
 */
#include "Scenes/MenuScene.h"

#include "App/Core/Log.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/CarManager.h"
#include "Data/MenuSceneList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Navigation/NavLineManager.h"
#include "Render/Batch/BillboardBatchNode.h"
#include "Render/Batch/CustomBatchSceneNode.h"
#include "Render/Batch/SpriteBatchNode.h"
#include "Render/Car/RaceCar.h"
#include "Render/Effects/LodSwitchNode.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "Sound/MusicManager.h"
#include "States/LoadingProgress.h"
#include "States/StateTables.h"
#include "States/eMenus.h"
#include "ombrel/Timer.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/batch/CBatchMesh.h"
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"
#include "ombrel/scene/batch/SBatchMeshCompiler.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/IVideoDriver.h"

#include <array>
#include <cfloat>
#include <string_view>

using namespace ombrel;

namespace
{

/// Percent reached at the end of each loading step 0 to 11.
constexpr std::array<int, MenuScene::kLastLoadingStep + 1> kLoadingProgress = {2,  60, 65, 70, 80, 82,
                                                                               90, 95, 96, 98, 99, 100};
constexpr int kTexturesPerStep = 5;
/// Node flag that lets the per-frame transform update visit the node; static parts have it cleared.
constexpr uint32_t kUpdateEveryFrame = 0x1000;
// Share of the box's size added on each side, so the box grows by a tenth along each axis: an
// extent of 0 to 200 becomes -10 to 210.
constexpr float kBoundsMargin = 0.05f;
/// Where the sun and the flare stand when the model has no "_sun" or "_lensflare" node.
constexpr core::vector3df kDefaultSun{0.0f, 500.0f, 0.0f};
/// The state before the first menu load: the menu music starts only then.
constexpr int kInitStateId = 1;
constexpr int kMenuMovieSet = 3;

// The position in this list is the slot's index in m_bracketSlots. The first name is also the stop
// place that SetupShowroom looks up.
constexpr std::array<const char*, MenuScene::kBracketSlotCount> kBracketNodeNames = {
    "Car_MainMenuStop_node", "Car2_MainMenuStop_node", "Car3_MainMenuStop_node", "Car4_MainMenuStop_node"};

/// How one of the two batches of a sub-scene's static parts is compiled.
struct BatchSettings
{
    uint32_t vertexCapacity = 0;  ///< bytes
    uint32_t indexCapacity = 0;   ///< bytes
};

// Room for 2 MiB of vertices and 1 MiB of indices. The road batch and the static batch each get a
// compiler with these capacities.
constexpr BatchSettings kMenuBatch{0x200000, 0x100000};

// The match is case-sensitive and may lie anywhere in the name, so the spelling of node names in
// the models decides how they are sorted.
bool Contains(std::string_view name, std::string_view text)
{
    return name.find(text) != std::string_view::npos;
}

// Turns a position in the menu scene list into the scene's name, the stem from which the model,
// object and archive file names are made.
std::string TemplateName(int index)
{
    const MenuSceneList& scenes = GetMenuSceneList();
    return GetMenuSceneName(scenes, GetMenuSceneIdAt(scenes, index));
}

// Does nothing for an empty path or when the file system is not a CCustomFileSystem, so it can be
// called before anything was mounted.
void RemoveArchive(io::IFileSystem* fileSystem, const std::string& path)
{
    if (auto* files = dynamic_cast<CCustomFileSystem*>(fileSystem); files && !path.empty())
        files->removeArchive(path);
}

// Returns a copy of the child list that holds a reference to each child. Loops that remove or move
// children walk this copy, because changing the live list while iterating over it would upset the
// iteration.
std::vector<scene::SceneNodePtr> ChildrenOf(const scene::ISceneNode& node)
{
    std::vector<scene::SceneNodePtr> children;
    for (scene::ISceneNode* child : node.getChildren())
        children.emplace_back(child);
    return children;
}

/// Moves a node under another, keeping its place in the world.
void MoveInto(scene::ISceneNode& node, scene::ISceneNode& group)
{
    // Holds a reference across the move: the old parent may own the last one, and remove() would
    // then destroy the node before it is added again.
    const scene::SceneNodePtr held(&node);
    node.remove();
    group.addChild(held);
}

void AddToBounds(scene::ISceneNode& node)
{
    // The box is read in world space, so the transform has to be brought up to date first, above
    // all after a move to another parent.
    node.updateWorldTransform(true);
    g_sceneBounds.addInternalBox(node.getTransformedBoundingBox());
}

}  // namespace

int MenuScene::GetLoadingProgress(int step) const
{
    if (step < 0)
        return 0;
    if (step > kLastLoadingStep)
        return kLoadingProgress.back();
    // Step 1 spreads its share over the sub-scenes. With four of them and the second one loading
    // (index 1), the result is 2 + 58 * 1 / 4 = 16. Multiplying before the integer division keeps
    // the value from staying at 2 until the end.
    if (step == 1 && !m_subScenes.empty())
        return kLoadingProgress[0] +
               (kLoadingProgress[1] - kLoadingProgress[0]) * m_loadSceneIndex / static_cast<int>(m_subScenes.size());
    return kLoadingProgress[static_cast<size_t>(step)];
}

// Runs one piece of the loading and returns true only when step 11 is done. False means either
// "call again" or "failed", so the caller has to look at the load error to tell them apart. Cases
// that return early leave the step number as it is and are entered again on the next call.
bool MenuScene::Setup(int* step)
{
    if (!m_loadError.empty() || *step < 0 || *step > kLastLoadingStep)
        return false;

    switch (*step)
    {
    case 0: PrepareLoading(); break;
    case 1:
        if (!LoadSubScenesStep())
            return false;
        break;
    case 2:
        if (!LoadNavigationLines(TemplateName(0), false))
            return false;
        break;
    case 3:
        // Collision that is already loaded is kept, and the step passes at once.
        if (!g_trackCollision && !LoadCollision(TemplateName(0)))
            return false;
        break;
    case 4:
        if (!BuildCollisionSelectors())
            return false;
        *step = 5;
        return false;
    case 5: CreateLensEffects(); break;
    case 6:
        if (!NavLineManager::GetInstance().BuildLinesStep())
            return false;
        break;
    case 7:
        BuildBracketSlots();
        SetupShowroom();
        break;
    case 8: CreateCamera(); break;
    // Must come after step 1 has taken in every sub-scene, since the grids depend on the finished
    // g_sceneBounds.
    case 9: CreateCullingGrids(); break;
    case 10:
        if (MenuManager* menus = MenuManager::Instance())
            menus->PreloadMovieSet(kMenuMovieSet);
        break;
    case 11: return CompleteLoading();
    }
    ++*step;
    return false;
}

void MenuScene::PrepareLoading()
{
    WeatherEffects::GetInstance().Setup(-1);
    SceneEnvironment::GetInstance().SetWeather(SceneEnvironment::Weather::Dry);
    SceneServices::Get().SetLoadStartTime(timer::getRealTime());
    OpenOptionScreensOver(kMenuMainStateConfig);
    if (SceneServices::Get().GetPreviousStateId() == kInitStateId)
        MusicManager::GetInstance().PlayMenuTrack(true, 0.0f);
    m_showroomCar.reset();
    m_secondCar.reset();
    MenuFreemium::SetDisabledShopButton(false);
    // The box is a global that only grows during loading, so a box left from an earlier load would
    // be carried into this one's grids.
    g_sceneBounds = core::aabbox3df();
    // Later steps take their file names from scene 0, so a list without scenes ends the loading
    // here.
    if (m_subScenes.empty())
        FailLoading("gamedata.lvc", "the game data has no menu scene");
}

// Does one sub-step of the current sub-scene per call. When LoadSceneFiles reports a scene
// finished, the sub-step goes back to 0 and the index moves on; the call that finishes the last
// scene also finishes the step.
bool MenuScene::LoadSubScenesStep()
{
    if (m_loadSceneIndex < GetSubSceneCount() && LoadSceneFiles(&m_loadSubStep))
    {
        m_loadSubStep = 0;
        ++m_loadSceneIndex;
    }
    if (!m_loadError.empty() || m_loadSceneIndex < GetSubSceneCount())
        return false;
    // Scene 0's archives were removed when its own loading ended. They are mounted again because
    // the navigation lines and the collision are loaded under its name; CompleteLoading removes
    // them.
    MountArchives(0);
    return true;
}

// Returns true once the current sub-scene is complete. False covers both "more to do" and a
// failure, which LoadSubScenesStep separates by m_loadError.
bool MenuScene::LoadSceneFiles(int* subStep)
{
    const int index = m_loadSceneIndex;
    const std::string name = TemplateName(index);
    // A reference to the slot itself: sub-step 0 fills it, and the later sub-steps work on the
    // object created there.
    std::unique_ptr<BaseScene>& sub = m_subScenes[static_cast<size_t>(index)];
    switch (*subStep)
    {
    case 0:
        sub = std::make_unique<BaseScene>(static_cast<int>(SceneKind::Menu));
        MountArchives(index);
        break;
    case 1: {
        // Loads at most five textures per call and stays in this sub-step until the names run out.
        // With 12 names from index 0, the calls load 0 to 4, then 5 to 9, then 10 and 11, and the
        // third call goes on to the model.
        const int pending = static_cast<int>(m_pendingNames.size());
        for (int i = 0; m_pendingIndex + i < pending; ++i)
        {
            PreloadTexture(m_pendingIndex + i);
            if (i == kTexturesPerStep - 1)
            {
                m_pendingIndex += kTexturesPerStep;
                return false;
            }
        }
        sub->LoadSceneModel(name + ".bdae");
        if (!sub->GetSceneRoot())
        {
            FailLoading(name + ".bdae", "the menu scene model is missing or damaged");
            return false;
        }
        break;
    }
    // Has to precede sub-step 4, which would otherwise sort the sun and flare nodes as if they
    // were parts of the scenery.
    case 2: ExtractSunAndLensFlare(*sub); break;
    case 3: {
        const std::string objects = name + ".lvc";
        if (io::IFileSystem* files = Files(); !files || !files->fileExists(objects))
        {
            FailLoading(objects, "the menu scene's objects are missing");
            return false;
        }
        // A true result means that objects are still left to load, so the sub-step is repeated,
        // including the check for the file.
        if (sub->LoadGameObjects(objects))
            return false;
        break;
    }
    case 4:
        if (GameSceneManager* scenes = Scenes())
        {
            const scene::SceneNodePtr root(sub->GetSceneRoot());
            RemoveLightNodes(root.get());
            scenes->GetGridLayer().addChild(root);
            // The compiled batches are added beneath this root, so they are hidden and shown
            // together with it.
            root->setVisible(false);
            BuildSceneBatches(root);
        }
        break;
    case 5: sub->LoadSceneAnimations(name + ".bdae"); break;
    case 6:
        // The paths are those MountArchives stored in sub-step 0. They must be used before the
        // next scene's mount overwrites them.
        RemoveArchive(Files(), m_sceneArchivePath);
        RemoveArchive(Files(), m_sceneTexArchivePath);
        sub->SetVisible(false);
        return true;
    default: return true;
    }
    ++*subStep;
    return false;
}

// Reads the two positions from marker nodes in the model and takes the nodes out of the tree. The
// defaults are set first, so a model lacking either marker still has a usable position.
void MenuScene::ExtractSunAndLensFlare(BaseScene& sub)
{
    sub.SetLensFlarePosition(kDefaultSun);
    sub.SetSunPosition(kDefaultSun);
    scene::ISceneNode* root = sub.GetSceneRoot();
    if (!root)
        return;
    for (const scene::SceneNodePtr& child : ChildrenOf(*root))
    {
        const std::string_view name = child->getName();
        if (Contains(name, "_lensflare"))
        {
            sub.SetLensFlarePosition(child->getPosition());
            child->remove();
        }
        else if (Contains(name, "_sun"))
        {
            sub.SetSunPosition(child->getPosition());
            child->remove();
            // The search ends at the first sun node, so a flare node counts only if it comes
            // before it among the children.
            break;
        }
    }
}

void MenuScene::MountArchives(int templateIndex)
{
    const std::string name = TemplateName(templateIndex);
    m_sceneArchivePath = "data/MenuScene/" + name + ".cvk";
    m_sceneTexArchivePath = SceneServices::Get().GetTextureFolder() + "/" + name + "_tex.cvk";
    auto* files = dynamic_cast<CCustomFileSystem*>(Files());
    if (!files)
        return;
    // A failed mount is logged and loading goes on; a model or object file that cannot be found is
    // then reported by its own sub-step.
    for (const std::string* path : {&m_sceneArchivePath, &m_sceneTexArchivePath})
        if (!files->addArchive(*path, true, true))
            LogError("menu scene: %s could not be mounted", path->c_str());
}

// Sorts the root's direct children by name, and the first matching test wins: a name with both
// "_road" and "_node" is road. Road and unmatched parts are gathered in two temporary groups and
// compiled into batches, while billboards, reflections and LOD parts go to nodes shared by all
// sub-scenes. Placement nodes stay where they are, so that the showroom setup can find them by
// name.
void MenuScene::BuildSceneBatches(const scene::SceneNodePtr& root)
{
    GameSceneManager* scenes = Scenes();
    if (!scenes || !root)
        return;
    const scene::SceneNodePtr roadGroup = new scene::CEmptySceneNode();
    const scene::SceneNodePtr staticGroup = new scene::CEmptySceneNode();
    scenes->getRootSceneNode()->addChild(roadGroup);
    scenes->getRootSceneNode()->addChild(staticGroup);

    for (const scene::SceneNodePtr& child : ChildrenOf(*root))
    {
        const std::string_view name = child->getName();
        if (Contains(name, "_road"))
        {
            SetSubtreeUpdateEnabled(false, child.get());
            MoveInto(*child, *roadGroup);
            AddToBounds(*child);
        }
        else if (Contains(name, "_billboard"))
        {
            if (!m_billboardBatch)
            {
                m_billboardBatch = new SpriteBatchNode();
                scenes->GetUnculledLayer().addChild(m_billboardBatch);
            }
            SetSubtreeUpdateEnabled(false, child.get());
            MoveInto(*child, *m_billboardBatch);
            // Billboards get an up-to-date transform but, unlike the other moved parts, do not
            // widen the scene bounds.
            child->updateWorldTransform(true);
        }
        else if (Contains(name, "lod"))
        {
            // The test has no underscore, so any name with "lod" inside it lands here unless an
            // earlier test took it.
            if (!m_lodSwitch)
            {
                m_lodSwitch = new LodSwitchNode();
                scenes->GetObjectLayer().addChild(m_lodSwitch);
            }
            static_cast<LodSwitchNode&>(*m_lodSwitch).AddLodChild(child);
            AddToBounds(*child);
        }
        else if (Contains(name, "_reflection"))
        {
            if (!m_reflectionBatch)
            {
                m_reflectionBatch = new BillboardBatchNode();
                scenes->GetUnculledLayer().addChild(m_reflectionBatch);
            }
            SetSubtreeUpdateEnabled(false, child.get());
            MoveInto(*child, *m_reflectionBatch);
            AddToBounds(*child);
        }
        else if (Contains(name, "_node"))
        {
            // Placement nodes: cameras, car places, their targets.
            if (!Contains(name, "_sun") && !Contains(name, "_lensflare"))
                AddToBounds(*child);
        }
        else
        {
            SetSubtreeUpdateEnabled(false, child.get());
            MoveInto(*child, *staticGroup);
            AddToBounds(*child);
        }
    }

    CheckMaliVertexBufferMode(Driver());
    CompileBatch(*staticGroup, *root, false);
    CompileBatch(*roadGroup, *root, true);
    // The groups served only as input for the compiler. Leaving them in the scene would keep the
    // single parts there beside the batches made from them.
    staticGroup->remove();
    roadGroup->remove();
}

// Compiles the parts under the group into one mesh and hangs a node that draws it under the
// parent. Nothing is created for an empty group, without a driver, or with the null driver.
void MenuScene::CompileBatch(scene::ISceneNode& group, scene::ISceneNode& parent, bool road)
{
    GameSceneManager* scenes = Scenes();
    video::IVideoDriver* driver = Driver();
    const bool hasParts = group.getChildren().begin() != group.getChildren().end();
    if (!hasParts || !scenes || !driver || driver->getDriverType() == video::EDT_NULL)
        return;
    const boost::intrusive_ptr<scene::CBatchMesh> mesh(new scene::CBatchMesh());
    const video::E_BUFFER_USAGE usage = GetBatchIndexUsage();
    scene::SceneNodePtr node;
    if (road)
        node = new CustomBatchSceneNode<scene::SBatchSceneNodeTraits>(-1, *driver, mesh, usage, kBatchIndexBytes, false,
                                                                      true, GameRenderList::NearSolid,
                                                                      GameRenderList::CarSolid);
    else
        node = new scene::CSegmentedMeshSceneNode<>(-1, *driver, mesh, usage, kBatchIndexBytes, true, true);
    {
        // The inner braces end the compiler's life before initBatches runs, so anything its
        // destructor still does to the mesh is finished by then.
        scene::SBatchMeshCompiler compiler(*driver, *scenes, *mesh, kMenuBatch.vertexCapacity,
                                           kMenuBatch.indexCapacity);
        scenes->RenderSubtreeShared(scene::SceneNodePtr(&group), compiler);
    }
    static_cast<scene::CSegmentedMeshSceneNodeBase&>(*node).initBatches();
    parent.addChild(node);
    RebindVertexBuffers(*mesh);
}

bool MenuScene::BuildCollisionSelectors()
{
    // A menu without collision passes; only collision that exists and cannot build its selectors
    // fails the load.
    if (m_collision && !m_collision->BuildSelectors())
    {
        FailLoading(TemplateName(0) + ".cln", "the collision is damaged");
        return false;
    }
    return true;
}

void MenuScene::CreateLensEffects()
{
    if (GameOptions::GetBoolValue("use_lens_flare", false) && Scenes() && Driver())
        CreateLensEffectsNode(core::vector3df(), false);
}

void MenuScene::CreateCullingGrids()
{
    if (!g_sceneBounds.isEmpty())
    {
        // Computed once before either corner moves. Taking the size again after moving Min would
        // make the second side's margin larger.
        const core::vector3df margin = g_sceneBounds.getSize() * kBoundsMargin;
        g_sceneBounds.Min -= margin;
        g_sceneBounds.Max += margin;
    }
    if (GameSceneManager* scenes = Scenes())
        scenes->CreateCullingGrids();
    // The cast gives null when no sub-scene had reflections, as with the billboards below. Both
    // updates wait until now because each sub-scene may have added children.
    if (auto* reflection = dynamic_cast<BillboardBatchNode*>(m_reflectionBatch.get()))
        reflection->UpdateChildren();
    if (auto* sprites = dynamic_cast<SpriteBatchNode*>(m_billboardBatch.get()))
        sprites->UpdateChildren();
}

bool MenuScene::CompleteLoading()
{
    MenuFreemium::SetFreemiumBarVisible(true);
    COnlineManager::GetInstance().setLoginAllowed(true);
    if (GameSceneManager* scenes = Scenes())
        scenes->SetPlanarReflection(false);
    LoadingProgress::GetInstance().End();
    RemoveArchive(Files(), m_sceneArchivePath);
    RemoveArchive(Files(), m_sceneTexArchivePath);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackTimedActionEnd();
    SceneServices::Get().SetLoadStartTime(0);
    return true;
}

// Makes one slot per name even when the node is missing, leaving its node null, so slot numbers
// always agree with the name list. Clearing first keeps a repeated load from adding a second set.
void MenuScene::BuildBracketSlots()
{
    m_bracketSlots.clear();
    m_bracketSlotIndex = 0;
    GameSceneManager* scenes = Scenes();
    for (const char* name : kBracketNodeNames)
    {
        BracketSlot slot;
        if (scenes)
            slot.node = scenes->getRootSceneNode()->findChildByName(name);
        m_bracketSlots.push_back(std::move(slot));
    }
    m_bracketSlotCount = static_cast<int>(m_bracketSlots.size());
}

void MenuScene::SetupShowroom()
{
    if (GameSceneManager* scenes = Scenes())
    {
        scene::ISceneNode& root = *scenes->getRootSceneNode();
        m_carStartNode = root.findChildByName("Car_MainMenuStart_node").get();
        m_carStopNode = root.findChildByName("Car_MainMenuStop_node").get();
        m_carEndNode = root.findChildByName("Car_MainMenuEnd_node").get();
        m_carStoreNode = root.findChildByName("Car_Store_node").get();
    }
    // A missing place is only worth a warning; loading continues, and the field for it may be
    // null.
    for (const auto& [node, name] :
         {std::pair{m_carStartNode, "Car_MainMenuStart_node"}, std::pair{m_carStopNode, "Car_MainMenuStop_node"},
          std::pair{m_carEndNode, "Car_MainMenuEnd_node"}, std::pair{m_carStoreNode, "Car_Store_node"}})
        if (!node)
            LogWarning("menu scene: no node %s", name);

    LoadProfileCar();
    m_loadForSecondCar = 0;
}

void MenuScene::LoadProfileCar()
{
    PlayerProfile& profile = ProfileSaveManager::GetInstance().GetProfile(-1);
    const int carIndex = profile.GetCurrentCarIndex();
    // An index of -1 means that the profile has no current car, and the stored settings are then
    // left alone.
    if (carIndex == -1)
        return;
    CarSettings settings;
    bool racemod = false;
    if (const PlayerProfile::CarsData* data = profile.GetCurrentCarData())
    {
        data->ToCarSettings(settings);
        racemod = data->IsRacemodEnabled();
    }
    // Stored before the load is requested, so the settings are in place when it starts. Without
    // car data, default settings are stored.
    SceneServices::Get().SetCarSettings(0, settings);
    // Asks for the car only when no load is under way and the index lies in the car list: with 50
    // cars, 0 to 49.
    if (!m_carLoadingTask && carIndex >= 0 && carIndex < CarManager::GetInstance().GetCarCount())
        RequestCarLoad(carIndex, true, CarLoadingThread::kGameView, racemod);
    if (m_showroomCar)
        m_showroomCar->StopWheelSpin();
}
