/*
 * Draws a frame of the 3D world as a series of passes. A pass sets up the active camera and lets
 * cullers walk the layer nodes; the draw requests arrive in `addToRenderList`, which files them in
 * the engine's lists or the game's, and the pass then draws the lists in a fixed order. The
 * camera, its near and far values and the lists are shared by the passes, so lists are emptied and
 * depth ranges set before a pass registers anything. Passes that need another view come first, and
 * the main pass runs last with the camera put back.
 */
#include "Scenes/GameSceneManager.h"

#include "Data/Components/EnvironmentComponents.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Race/Cars/RacerBase.h"
#include "Render/Culling/CPlanarGridCuller.h"
#include "Render/Culling/SegmentSceneGraphCuller.h"
#include "Render/Nodes/RenderLayers.h"
#include "Render/PostEffects/PostEffects.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Render/Trails/TrailGroup.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/BaseScene.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/core/Math.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/IRenderReceiver.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cmath>

using namespace ombrel;
using scene::SDefaultNodeEntry;
using scene::STransparentNodeEntry;
using scene::SUnsortedNodeEntry;

namespace
{

/// The far distance and the depth split without a track.
constexpr float kDefaultFarDistance = 10000.0f;
// At 100 the split falls on the far distance itself: the near part covers everything from 0.2 to
// 10000, and the far part is only the last 15 units of overlap.
constexpr float kDefaultSplitPercent = 100.0f;
// The near plane of 0.2 plus 250 units. What is drawn with the car projection is clipped beyond
// this distance.
constexpr float kCarFarPlane = 250.2f;
constexpr float kRange3Far = 200.0f;
constexpr char kDefaultReflectionBackground[] = "paraboloid_base.tga";
/// The culling grids: cells along each side of the scene's ground plane, and the axis that stands on it.
constexpr int32_t kGridCells = 10;
/// The reflections look from this far above the player's car.
constexpr float kReflectionEyeHeight = 1.5f;
/// The paraboloid view looks down at a point this far below its eye, over 150 degrees.
constexpr float kParaboloidDrop = 10.0f;
constexpr float kParaboloidFov = 2.6179938f;
/// It culls from this far above its eye.
constexpr float kParaboloidCullLift = 100.0f;
/// The car materials' sampler of the paraboloid reflection's texture.
constexpr std::string_view kReflectionSampler = "SemiSphereRTTSampler1";
// Index 1 is y in x, y, z order, the axis along which the reflection eye and the culling lift are
// raised as well.
constexpr uint8_t kGridNormalAxis = 1;

/// The cars' gate: a group that is never culled as a whole.
class CarGateNode : public scene::CEmptySceneNode
{
public:
    CarGateNode() { setSubtreeCulling(scene::ECT_OFF); }
};

core::matrix4f Perspective(float fov, float aspect, float nearPlane, float farPlane)
{
    core::matrix4f m = core::matrix4f::makeZero();
    const float cot = 1.0f / std::tan(fov * 0.5f);
    m[0] = cot / aspect;
    m[5] = cot;
    // With an infinite far plane the general formulas would give infinity over infinity, which is
    // NaN. These two values are their limits as the far distance grows.
    if (std::isinf(farPlane))
    {
        m[10] = -1.0f;
        m[14] = -2.0f * nearPlane;
    }
    else
    {
        m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    }
    m[11] = -1.0f;
    return m;
}

template <class Entry>
void SortEntries(std::vector<Entry>& list)
{
    // std::sort is not stable, so entries that compare equal may come out in any order.
    if (list.size() >= 2)
        std::sort(list.begin(), list.end());
}

}  // namespace

/// The game's registration types 11 to 20 and the headlight list.
struct GameSceneManager::GameLists
{
    // Clearing a vector keeps its storage, so lists that are refilled in every pass need not
    // allocate again.
    void Clear()
    {
        for (auto& list : solid)
            list.clear();
        for (auto& list : transparent)
            list.clear();
        unsorted.clear();
        headlight.clear();
    }

    // These arrays are indexed by slot, not by type number; `addToRenderList` holds the mapping.
    // Type 14 is solid[3], for example, and type 17 is solid[5], because 16 is a transparent type.
    std::array<std::vector<SDefaultNodeEntry>, 6> solid;            ///< types 11, 12, 13, 14, 15 and 17
    std::array<std::vector<STransparentNodeEntry>, 3> transparent;  ///< types 16, 18 and 19
    std::vector<SDefaultNodeEntry> unsorted;                        ///< type 20
    std::vector<SDefaultNodeEntry> headlight;
};

// `culler` is copied rather than moved, because both the base and `m_defaultCuller` take it; the
// latter serves layers without a grid and is what `ResetSceneGraph` goes back to. The layer nodes
// are created only here, and later resets just empty them.
GameSceneManager::GameSceneManager(boost::intrusive_ptr<video::IVideoDriver> driver,
                                   boost::intrusive_ptr<io::IFileSystem> fileSystem,
                                   boost::intrusive_ptr<scene::CSceneGraphCuller> culler)
    : CSceneManager(std::move(driver), std::move(fileSystem), culler), m_defaultCuller(culler),
      m_gameLists(std::make_unique<GameLists>()), m_trailGroup(std::make_unique<TrailGroup>())
{
    for (scene::SceneNodePtr* layer :
         {&m_gridLayer, &m_reflectionGridLayer, &m_objectLayer, &m_nearLayer, &m_unculledLayer, &m_reflectedLayer})
    {
        *layer = new scene::CEmptySceneNode();
        getRootSceneNode()->addChild(*layer);
    }
    m_carGateNode = new CarGateNode();
    m_carGateNode->setName("CarGate");
    m_objectLayer->addChild(m_carGateNode);
    // Set last, so that `GetInstance` gives out a manager whose layers already exist.
    s_instance = this;
}

// Defined here, where `GameLists` and `TrailGroup` are complete types, because their unique_ptrs
// need that to destroy them. The instance pointer is cleared only if it still names this object,
// so a manager created later stays registered.
GameSceneManager::~GameSceneManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    ClearRenderLists();
    if (m_carGateNode)
        m_carGateNode->remove();
}

bool GameSceneManager::addToRenderList(scene::ISceneNode& node, uint32_t part, const video::CMaterial* material,
                                       int32_t data, scene::E_RENDER_LIST list, const core::vector3df* point,
                                       int32_t layer)
{
    // `kNodeLayer` stands for "use the node's own layer"; another value overrides it as the sort
    // key.
    const int32_t sortKey = layer == scene::kNodeLayer ? node.getRenderingLayer() : layer;
    const SDefaultNodeEntry entry{{&node, data}, material, sortKey};
    // The entry is built from the camera position at this moment, so a pass has to set
    // `m_cameraPosition` before it registers nodes.
    const auto transparent = [&](std::vector<STransparentNodeEntry>& target) {
        target.emplace_back(entry, getCameraPosition(), point);
    };

    // Tested before the list type, so a headlight node is diverted whichever list it asked for.
    // The test reads the node's own layer, not the `layer` argument. With the reflections off, the
    // node goes on to its ordinary list.
    if (m_headlightReflections && node.getRenderingLayer() == GameRenderList::kHeadlightSortKey)
    {
        m_gameLists->headlight.push_back(entry);
        return true;
    }
    // The game's types are plain int constants, hence the cast. Whatever is not among them falls
    // through to the engine's own handling.
    switch (static_cast<int>(list))
    {
    case GameRenderList::NearSolid: m_gameLists->solid[0].push_back(entry); return true;
    case GameRenderList::CarSolid: m_gameLists->solid[1].push_back(entry); return true;
    case GameRenderList::RoadObjects: m_gameLists->solid[2].push_back(entry); return true;
    case GameRenderList::FarSolid: m_gameLists->solid[3].push_back(entry); return true;
    case GameRenderList::UnusedSolid: m_gameLists->solid[4].push_back(entry); return true;
    case GameRenderList::Transparent:
        if (isTransparentAsSolid())
            m_gameLists->solid[4].push_back(entry);
        else
            transparent(m_gameLists->transparent[0]);
        return true;
    case GameRenderList::InfiniteSolid: m_gameLists->solid[5].push_back(entry); return true;
    case GameRenderList::InfiniteTransparent: transparent(m_gameLists->transparent[1]); return true;
    case GameRenderList::LastTransparent: transparent(m_gameLists->transparent[2]); return true;
    case GameRenderList::Unsorted: m_gameLists->unsorted.push_back(entry); return true;
    default: return CSceneManager::addToRenderList(node, part, material, data, list, point, layer);
    }
}

void GameSceneManager::drawAll(const scene::SceneNodePtr& root, bool skipRegistration, bool clearLists)
{
    // Without a root both flags are ignored, since `DrawScene` clears and registers for each of
    // its passes itself.
    if (root)
        CSceneManager::drawAll(root, skipRegistration, clearLists);
    else
        DrawScene();
}

void GameSceneManager::animate(float stepMs, bool timed)
{
    // Emptied once per animation step, not once per pass.
    m_statistics = {};
    CSceneManager::animate(stepMs, timed);
    // Comes after the base call, so it works on the scene as this step has left it.
    m_trailGroup->UpdateNodes();
}

void GameSceneManager::ReadDeviceOptions()
{
    // Low-end shaders switch off the paraboloid pass in `DrawScene`. The road reflection decides
    // whether the road objects go into the reflection texture or straight into the main pass.
    m_lowEndShaders = GameOptions::GetBoolValue("use_low_end_shaders", false);
    m_roadReflection = GameOptions::GetBoolValue("use_road_reflection_rtt", true);
}

// Depth ranges

void GameSceneManager::UpdateDepthRanges()
{
    float farDistance = kDefaultFarDistance;
    float splitPercent = kDefaultSplitPercent;
    if (BaseScene::s_currentKind == static_cast<int>(SceneKind::Track) && GetTrackCount(GetTrackList()) > 0)
    {
        const CTemplateTrack& track = FindTrack(GetTrackList(), GetTrackIdAt(GetTrackList(), g_sceneTemplateIndex));
        const CComponentTrackInfo& info = track;
        // A track without a far distance of its own keeps the default, so that no range is empty.
        if (info.m_farDistance > 0)
        {
            farDistance = static_cast<float>(info.m_farDistance);
            splitPercent = static_cast<float>(std::clamp(info.m_depthSplitPercent, 0, 100));
        }
    }

    // With a far distance of 1000 and a split of 30 percent, the split lies at 0.2 + 999.8 * 0.3 =
    // 300.14. The far part then starts 15 before it, at 285.14, while the near part runs from 0.2
    // to 300.14. Both draw the strip in between, so no gap opens at the seam.
    const float farPartNear = kNearPlane + (farDistance - kNearPlane) * splitPercent / 100.0f - kDepthOverlap;
    m_depthRanges[0] = {farPartNear, farDistance};
    m_depthRanges[1] = {kNearPlane, farPartNear + kDepthOverlap};
    m_depthRanges[2] = {kNearPlane, farDistance};
    m_depthRanges[3] = {kNearPlane, kRange3Far};

    // Without a camera the ranges above are still set, but the projections and frusta keep their
    // former values.
    scene::CCameraSceneNode* camera = getActiveCamera().get();
    if (!camera)
        return;
    const float fov = camera->getFOV();
    const float aspect = camera->getAspectRatio();
    m_farProjection = Perspective(fov, aspect, m_depthRanges[0].first, m_depthRanges[0].second);
    m_nearProjection = Perspective(fov, aspect, m_depthRanges[1].first, m_depthRanges[1].second);
    m_carProjection = Perspective(fov, aspect, kNearPlane, kCarFarPlane);

    // The camera works out each frustum itself, so its near and far values are switched in turn.
    // It is left on range 1, the near part; a caller that needs another range must take it again
    // afterwards, as `DrawMirrorPass` does.
    TakeDepthRange(0);
    m_farFrustum = camera->getViewFrustum();
    TakeDepthRange(1);
    m_nearFrustum = camera->getViewFrustum();
}

void GameSceneManager::TakeDepthRange(int rangeIndex)
{
    scene::CCameraSceneNode* camera = getActiveCamera().get();
    if (!camera)
        return;
    // The index is not checked and must be 0 to 3. The view matrix is updated at once, so that a
    // culler or `getViewFrustum` coming next works with the new range.
    camera->setNearValue(m_depthRanges[rangeIndex].first);
    camera->setFarValue(m_depthRanges[rangeIndex].second);
    camera->updateViewMatrix();
}

// Registration

void GameSceneManager::RunCullers(const boost::intrusive_ptr<scene::ICuller>& first, scene::ISceneNode& layer)
{
    // Only the first slot is swapped; cullers in later slots stay and run over the same layer
    // after it. The slot goes on holding its culler after the call.
    if (m_cullers.empty())
        m_cullers.push_back(first);
    else
        m_cullers.front() = first;
    const scene::SceneNodePtr root(&layer);
    for (const auto& culler : m_cullers)
    {
        culler->start(*this, root);
        countCulling(*culler);
    }
}

void GameSceneManager::RegisterLayerChildren(scene::ISceneNode& layer, uint32_t part)
{
    // Only direct children are visited, and without a culling test; the visibility flags still
    // count. `part` goes to each child unchanged: `DrawMirrorPass` gives 1 for the paraboloid view
    // and 0 for the mirror.
    for (scene::ISceneNode* child : layer.getChildren())
        if (child->isVisible() && child->isEffectivelyVisible())
            child->onRegisterSceneNode(part);
}

// Fills the lists for the near part of the depth range and draws nothing. New entries are added to
// whatever the lists already hold, so the caller decides when to empty them.
void GameSceneManager::CullAndRegister()
{
    if (!getActiveCamera())
        return;
    TakeDepthRange(1);
    if (m_grid)
        RunCullers(m_grid, *m_gridLayer);
    else
        RunCullers(m_defaultCuller, *m_gridLayer);
    RunCullers(m_objectCuller ? m_objectCuller : boost::intrusive_ptr<scene::ICuller>(m_defaultCuller), *m_objectLayer);

    // The near layer is culled against a view of its own, from 0.2 to 500. The near part is taken
    // again afterwards, so that the shorter or longer far value does not leak into later steps.
    getActiveCamera()->setFarValue(kNearLayerDistance);
    getActiveCamera()->updateViewMatrix();
    RunCullers(m_objectCuller ? m_objectCuller : boost::intrusive_ptr<scene::ICuller>(m_defaultCuller), *m_nearLayer);
    TakeDepthRange(1);

    RegisterLayerChildren(*m_unculledLayer, 0);
    RegisterLayerChildren(*m_reflectedLayer, 0);
    updateParticleBatches();
}

void GameSceneManager::CullReflectionGrid(int rangeIndex)
{
    TakeDepthRange(rangeIndex);
    // Unlike `CullAndRegister`, this has no fall-back to the default culler: without a grid,
    // nothing of this layer is registered. The camera stays on the given range.
    if (m_reflectionGrid)
        RunCullers(m_reflectionGrid, *m_reflectionGridLayer);
}

void GameSceneManager::SetCullingGrids(boost::intrusive_ptr<scene::ICuller> grid,
                                       boost::intrusive_ptr<scene::ICuller> reflectionGrid,
                                       boost::intrusive_ptr<scene::ICuller> objectCuller)
{
    m_grid = std::move(grid);
    m_reflectionGrid = std::move(reflectionGrid);
    m_objectCuller = std::move(objectCuller);
}

void GameSceneManager::CreateCullingGrids()
{
    // Empty bounds give nothing to divide into cells. The cullers then stay as they are, and where
    // they are null `CullAndRegister` uses the default one.
    if (g_sceneBounds.isEmpty())
        return;
    const auto makeGrid = [](const scene::SceneNodePtr& layer) {
        const boost::intrusive_ptr<scene::CPlanarGridCuller> grid =
            new scene::CPlanarGridCuller(g_sceneBounds, kGridCells, kGridCells, kGridNormalAxis);
        grid->build(layer);
        return grid;
    };
    m_grid = makeGrid(m_gridLayer);
    m_reflectionGrid = makeGrid(m_reflectionGridLayer);
    m_objectCuller = new SegmentSceneGraphCuller();
}

// Each grid is let go before its layer is emptied, so no grid built over the old nodes outlives
// them here.
void GameSceneManager::ResetSceneGraph()
{
    if (m_grid)
        m_grid = nullptr;
    m_gridLayer->removeAll();
    if (m_reflectionGrid)
        m_reflectionGrid = nullptr;
    m_reflectionGridLayer->removeAll();
    m_objectCuller = nullptr;
    // The first slot still holds the culler that ran last, so clearing the members alone would
    // keep that object alive.
    if (m_cullers.empty())
        m_cullers.push_back(m_defaultCuller);
    else
        m_cullers.front() = m_defaultCuller;
    m_reflectedLayer->removeAll();
    m_unculledLayer->removeAll();
    m_objectLayer->removeAll();
    // `removeAll` has taken the gate out with everything else, and `m_carGateNode` keeps it alive.
    // It has to hang here again, or the next scene's cars under it would not be reached by the
    // object layer's culling.
    m_objectLayer->addChild(m_carGateNode);
    m_nearLayer->removeAll();
}

void GameSceneManager::ClearRenderLists()
{
    m_lists.clear();
    m_gameLists->Clear();
}

// `DrawSolidInFront` depends on the engine's solid list being sorted here. Far solids, road
// objects and the infinite lists are left in registration order, and type 16 is sorted only where
// it is drawn.
void GameSceneManager::SortRenderLists()
{
    SortEntries(m_gameLists->solid[0]);
    SortEntries(m_gameLists->solid[1]);
    SortEntries(m_lists.solid);
    SortEntries(m_lists.transparent);
    if (m_headlightReflections)
        SortEntries(m_gameLists->headlight);
}

void GameSceneManager::RenderSubtree(std::span<const scene::SceneNodePtr> nodes, scene::IRenderReceiver& receiver)
{
    // The sky entries are moved out and put back around the clear, so that they survive it.
    const auto keep = std::move(m_lists.skyBoxes);
    ClearRenderLists();
    m_lists.skyBoxes = keep;
    drawIntoTarget(nodes, receiver);
}

void GameSceneManager::RenderSubtreeShared(const scene::SceneNodePtr& node, scene::IRenderReceiver& receiver)
{
    const auto keep = std::move(m_lists.skyBoxes);
    ClearRenderLists();
    m_lists.skyBoxes = keep;
    drawSubtreeIntoTarget(node ? node : getRootSceneNode(), receiver);
}

// The frame

core::vector3df GameSceneManager::CameraSortPosition() const
{
    const scene::CCameraSceneNode& camera = *getActiveCamera();
    return camera.getWorldPosition();
}

void GameSceneManager::SetProjection(const core::matrix4f& projection)
{
    getVideoDriver()->setTransform(video::ETS_PROJECTION, projection);
}

// Starts a pass with empty lists and a moved camera; `fov` is in radians. The order matters: the
// world transform follows the new position, the view matrix follows the transform, and
// `UpdateDepthRanges` comes last because it builds the projections from the angle just set. The
// camera ends on the near part.
void GameSceneManager::SetupPassCamera(const core::vector3df& eye, const core::vector3df& target, float fov,
                                       const core::vector3df& up)
{
    scene::CCameraSceneNode* camera = getActiveCamera().get();
    if (!camera)
        return;
    ClearRenderLists();
    camera->setTarget(target);
    camera->setFOV(fov);
    camera->setUpVector(up);
    camera->setPosition(eye);
    camera->updateWorldTransform();
    camera->updateViewMatrix();
    m_cameraPosition = eye;
    UpdateDepthRanges();
}

void GameSceneManager::DrawScene()
{
    video::IVideoDriver* driver = getVideoDriver();
    scene::CCameraSceneNode* camera = getActiveCamera().get();
    if (!driver || !camera)
        return;
    beginFrame(*driver);

    // `IsReflectionSampled` stands last because it may have to go through the renderers, which the
    // cheaper tests can spare.
    const bool paraboloid =
        m_planarReflection && RenderTargetSet::IsReflectionEnabled() && !m_lowEndShaders && IsReflectionSampled();
    const bool mirror = m_cockpitView;
    const bool carMirror = m_menuCarMirror && IsSecondShowroomShown();
    const bool specular = m_specularGlow;
    const PostEffects* effects = SceneServices::Get().GetPostEffects();
    const bool postEffects = effects && effects->IsActive();
    // With no extra pass the camera is never moved, so there is nothing to save or restore.
    if (!paraboloid && !mirror && !carMirror && !specular)
    {
        DrawMainPass(postEffects);
        return;
    }

    // Kept because each extra pass overwrites them; the `SetupPassCamera` call before the main
    // pass puts them back.
    const core::vector3df eye = camera->getPosition();
    const core::vector3df target = camera->getTarget();
    const core::vector3df up = camera->getUpVector();
    const float fov = camera->getFOV();
    core::vector3df reflectionEye = eye;
    if (const RacerBase* player = SceneServices::Get().GetRacer(-1))
        reflectionEye = player->GetNodePosition() + core::vector3df(0.0f, kReflectionEyeHeight, 0.0f);
    // Reverses the viewing direction from the new eye. With the camera at (0, 5, 0) looking at (0,
    // 5, 10) and the reflection eye at (0, 1.5, 4), the target becomes (0, 1.5, -6), which is
    // straight behind.
    const core::vector3df backwards = reflectionEye - (target - eye);

    RenderTargetSet& targets = RenderTargetSet::GetInstance();
    if (paraboloid)
    {
        m_currentPass = static_cast<int>(ScenePass::Paraboloid);
        // The view looks straight down the y axis, so the usual up vector would be parallel to it
        // and give no valid orientation. The z axis is used as up instead.
        SetupPassCamera(reflectionEye, reflectionEye - core::vector3df(0.0f, kParaboloidDrop, 0.0f), kParaboloidFov,
                        {0.0f, 0.0f, 1.0f});
        DrawMirrorPass(targets.GetReflectionTarget(), false, false);
    }
    if (mirror)
    {
        m_currentPass = static_cast<int>(ScenePass::RenderTexture);
        SetupPassCamera(reflectionEye, backwards, RenderTargetSet::GetMirrorFov() * core::kDegreesToRadians, up);
        DrawMirrorPass(targets.GetMirrorReflectionTarget(), true, true);
        // `DrawMirrorPass` leaves the player's car hidden. Without this the car would be missing
        // from the main pass as well.
        if (BaseScene* scene = SceneServices::Get().GetCurrentScene())
            scene->SetPlayerCarHidden(false);
    }
    DrawShowroomPasses(carMirror, specular, eye, target, fov, up);
    SetupPassCamera(eye, target, fov, up);
    m_currentPass = static_cast<int>(ScenePass::Main);
    DrawMainPass(postEffects);
}

bool GameSceneManager::IsReflectionSampled()
{
    const video::CMaterialRendererManager* renderers = getVideoDriver()->getMaterialRendererManager();
    if (!renderers)
        return true;
    // Renderers come with the scene's models, the cars' on a loading thread among them; a change in their number asks
    // again.
    const size_t count = renderers->getRendererCount();
    if (count == m_reflectionRenderersSeen)
        return m_reflectionSampled;
    m_reflectionRenderersSeen = count;
    m_reflectionSampled = false;
    size_t seen = 0;
    // Ids may have gaps, so the loop counts the renderers it finds rather than the ids. With three
    // renderers at ids 0, 2 and 5 it stops after id 5. The first renderer with the parameter ends
    // the search.
    for (uint16_t id = 0; seen < count && id < core::kInvalidId && !m_reflectionSampled; ++id)
        if (const boost::intrusive_ptr<video::CMaterialRenderer>& renderer = renderers->getRenderer(id))
        {
            ++seen;
            m_reflectionSampled = renderer->getParameterID(kReflectionSampler) != core::kInvalidId;
        }
    return m_reflectionSampled;
}

void GameSceneManager::ClearTarget(TextureRenderTarget& target)
{
    video::IVideoDriver& driver = *getVideoDriver();
    if (!target.IsCreated())
        return;
    target.Begin(driver);
    ClearToTransparent(driver, video::ECF_COLOR);
    target.End(driver);
}

// Expects `SetupPassCamera` to have run, with an active camera present. The camera is placed, the
// scene registered and the lists drawn between the target's Begin and End.
void GameSceneManager::DrawMirrorPass(TextureRenderTarget& target, bool mirror, bool withCars)
{
    video::IVideoDriver& driver = *getVideoDriver();
    scene::CCameraSceneNode& camera = *getActiveCamera();
    if (!target.IsCreated())
        return;
    const bool paraboloid = !mirror;
    target.Begin(driver);
    driver.clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);

    // The paraboloid view culls from above, so that everything around the car is kept.
    const core::vector3df lift(0.0f, kParaboloidCullLift, 0.0f);
    if (paraboloid)
    {
        // The target point stays where it is, so the raised camera still looks straight down, now
        // from 110 above that point instead of 10. The frusta must be rebuilt for the culling
        // here, and again once the camera is back down.
        camera.setPosition(camera.getPosition() + lift);
        camera.updateWorldTransform();
        UpdateDepthRanges();
    }
    drawList(scene::ERL_BEFORE_CAMERA, m_lists.beforeCamera, E_DRAW_MODE::Clear);
    CullReflectionGrid(2);
    RegisterLayerChildren(*m_reflectedLayer, paraboloid ? 1 : 0);
    if (withCars)
    {
        TakeDepthRange(1);
        // The mirror's eye sits 1.5 above the player's car, so the car itself would stand in the
        // view. It must be hidden before the object layer is walked.
        if (BaseScene* scene = SceneServices::Get().GetCurrentScene())
            scene->SetPlayerCarHidden(true);
        RunCullers(m_objectCuller ? m_objectCuller : boost::intrusive_ptr<scene::ICuller>(m_defaultCuller),
                   *m_objectLayer);
    }
    if (paraboloid)
    {
        camera.setPosition(camera.getPosition() - lift);
        camera.updateWorldTransform();
        UpdateDepthRanges();
    }
    // The steps above leave the camera on the near part, but this pass draws near and far land
    // together, so it needs the whole range.
    TakeDepthRange(2);
    camera.renderInternal(0);
    // Drawn before the land and the sky, so that they cover it.
    if (paraboloid)
        DrawReflectionBackground();
    // The sky comes last, as in the main pass: the same picture, with only the pixels that the land leaves open.
    DrawGameSolid(m_gameLists->solid[3], scene::ERL_SOLID, true);
    if (withCars)
    {
        SortEntries(m_lists.solid);
        drawList(scene::ERL_SOLID, m_lists.solid, E_DRAW_MODE::Clear);
    }
    DrawSky();
    // Only the far solids, the engine's solids when cars are wanted, and the sky are drawn from
    // this walk. Whatever else it gathered is dropped here, before another pass registers.
    ClearRenderLists();
    target.End(driver);
}

void GameSceneManager::DrawGameSolid(std::vector<SDefaultNodeEntry>& list, scene::E_RENDER_LIST pass, bool emptyAfter)
{
    if (list.empty())
        return;
    drawList(pass, list, emptyAfter ? E_DRAW_MODE::Clear : E_DRAW_MODE::Keep);
}

void GameSceneManager::DrawGameTransparent(std::vector<STransparentNodeEntry>& list, scene::E_RENDER_LIST pass,
                                           bool emptyAfter)
{
    if (list.empty())
        return;
    // The marks are set on the list as it will be drawn, so any sorting has to be done before this
    // call.
    markParticleBatches(list);
    drawList(pass, list, emptyAfter ? E_DRAW_MODE::Clear : E_DRAW_MODE::Keep);
}

void GameSceneManager::DrawMainPass(bool postEffects)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver || !getActiveCamera())
        return;

    ClearRenderLists();
    m_cameraPosition = CameraSortPosition();
    UpdateDepthRanges();
    getActiveCamera()->renderInternal(0);
    drawList(scene::ERL_BEFORE_CAMERA, m_lists.beforeCamera, E_DRAW_MODE::Clear);
    // Must come before the registration walk, because a hidden gate keeps the cars out of the
    // lists.
    HideCarsForWeather();

    CullAndRegister();
    SortRenderLists();
    // Needs the road objects that the walk has just registered. It has a target of its own, so it
    // is finished before the post effects begin theirs.
    DrawReflectionMapPass();

    // Off-screen targets are drawn upside down by the driver itself, which also turns the winding.
    PostEffects* effects = postEffects ? SceneServices::Get().GetPostEffects() : nullptr;
    if (effects)
        effects->BeginScene();
    SetProjection(m_nearProjection);
    DrawOpaqueLists();
    markParticleBatches(m_lists.transparent);
    drawList(scene::ERL_TRANSPARENT, m_lists.transparent, E_DRAW_MODE::Clear);
    DrawWeather();
    if (effects)
        effects->EndScene();
    m_trailGroup->DrawTrails(1);

    const scene::CCameraSceneNode& camera = *getActiveCamera();
    // The infinite far plane keeps the track's far distance from cutting these lists off. They are
    // drawn after `EndScene`, and so outside the post effects' scene.
    SetProjection(Perspective(camera.getFOV(), camera.getAspectRatio(), camera.getNearValue(), INFINITY));
    DrawGameSolid(m_gameLists->solid[5], scene::ERL_TRANSPARENT, true);
    DrawGameTransparent(m_gameLists->transparent[1], scene::ERL_TRANSPARENT, true);
    DrawGameTransparent(m_gameLists->transparent[2], scene::ERL_TRANSPARENT, true);

    // Waits until the pass has made its last draw.
    drainDeletionQueue();
    m_currentPass = static_cast<int>(ScenePass::Main);
    // The base class has a member of the same name, which holds a render list type. The qualifier
    // is needed, because plain `m_currentPass` is this class's `ScenePass` number.
    CSceneManager::m_currentPass = scene::ERL_NONE;
}

void GameSceneManager::DrawOpaqueLists()
{
    // The sky lies at the very end of the depth range and writes no depth, so it shows only where nothing has been
    // drawn since the depth was cleared. Drawn after the opaque scenery rather than before it, it gives the same
    // picture but shades only the pixels that the scenery leaves open: after the far list, or else after the
    // engine's solid lists, which hold the land, the trees, the buildings and the cars. What is blended in between
    // lies on the road, which is drawn first; only the weather's splashes are blended where the sky may show, so
    // with them the sky comes before them, as it did before the rest of the scenery.
    if (!m_gameLists->solid[3].empty())
    {
        SetProjection(m_farProjection);
        DrawGameSolid(m_gameLists->solid[3], scene::ERL_SOLID, true);
        DrawSky();
        // Depths from the two projections cannot be compared. With a split at 300.14 of 1000, a
        // point 300 away has depth of about -0.86 in the far projection but almost +1 in the near
        // one, so without the clear the far scenery would hide nearer things.
        getVideoDriver()->clearBuffers(video::ECF_DEPTH);
        SetProjection(m_nearProjection);
    }
    // The weather's splashes and drops are blended between the scenery and the cars, so with weather what stands in
    // front keeps its place among the rest of the solid list.
    if (!WeatherEffects::GetInstance().IsEnabled())
        DrawSolidInFront();
    DrawGameSolid(m_gameLists->solid[0], scene::ERL_SOLID, true);
    if (HasWeatherSplashes())
        DrawSky();
    DrawWeatherSplashes();
    // With the road reflection on, this list belongs to `DrawReflectionMapPass`, which runs
    // earlier in the frame.
    if (!m_roadReflection && !m_gameLists->solid[2].empty())
    {
        SetProjection(m_carProjection);
        DrawGameSolid(m_gameLists->solid[2], scene::ERL_SOLID, true);
        SetProjection(m_nearProjection);
    }
    // The cars get the shorter range, 0.2 to 250.2. The near projection has to be set again
    // afterwards, since the lists that follow rely on it.
    SetProjection(m_carProjection);
    DrawGameSolid(m_gameLists->solid[1], scene::ERL_TRANSPARENT, true);
    SetProjection(m_nearProjection);
    if (!m_gameLists->transparent[0].empty())
    {
        SortEntries(m_gameLists->transparent[0]);
        DrawGameTransparent(m_gameLists->transparent[0], scene::ERL_TRANSPARENT, true);
    }
    m_trailGroup->DrawTrails(0);
    drawList(scene::ERL_SOLID, m_lists.solid, E_DRAW_MODE::Clear);
    drawList(scene::ERL_SECOND_SOLID, m_lists.secondSolid, E_DRAW_MODE::Clear);
    DrawSky();
}

void GameSceneManager::DrawSolidInFront()
{
    // The solid list is sorted from the higher layer down. Nothing is blended before the road, so drawing these first
    // gives the same picture, without shading the road and the scenery where they would cover them.
    const auto behind = std::ranges::find_if(
        m_lists.solid, [](const scene::SDefaultNodeEntry& entry) { return entry.layer < GameRenderLayer::InFront; });
    // The search stops at the first entry below the in-front layer, which is right only for a list
    // sorted from high to low. Layers of InFront + 1, InFront and InFront - 1 would move the first
    // two entries. They are copied before the erase, which invalidates `behind`.
    m_solidInFront.assign(m_lists.solid.begin(), behind);
    m_lists.solid.erase(m_lists.solid.begin(), behind);
    drawList(scene::ERL_SOLID, m_solidInFront, E_DRAW_MODE::Clear);
}

void GameSceneManager::DrawSky()
{
    // The list empties as it is drawn, so that a second call in the same pass draws nothing.
    drawList(scene::ERL_SKY_BOX, m_lists.skyBoxes, E_DRAW_MODE::Clear);
}

void GameSceneManager::DrawReflectionMapPass()
{
    // The headlight reflections are drawn in this pass too, so without road objects they are not
    // drawn either.
    if (!m_roadReflection || m_gameLists->solid[2].empty())
        return;
    TextureRenderTarget& target = RenderTargetSet::GetInstance().GetReflectionMapTarget();
    if (!target.IsCreated())
        return;
    video::IVideoDriver& driver = *getVideoDriver();
    target.Begin(driver);
    driver.clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);
    SetProjection(m_nearProjection);
    DrawGameSolid(m_gameLists->solid[2], scene::ERL_SOLID, true);
    if (m_headlightReflections)
        DrawHeadlightReflections();
    target.End(driver);
}

void GameSceneManager::DrawHeadlightReflections()
{
    // The frame's one registration walk has gathered the reflections already. A second walk with the cars' parts
    // hidden would gather the same reflections, and every other visible node a second time, to be drawn twice.
    SortEntries(m_gameLists->headlight);
    DrawGameSolid(m_gameLists->headlight, scene::ERL_TRANSPARENT, true);
}

void GameSceneManager::DrawCarsAfterWeather()
{
    // The gate must be visible before the walk, since the first walk passed the cars over. The
    // lists are sorted again because this walk has refilled them.
    m_carGateNode->setVisible(true);
    CullAndRegister();
    SortEntries(m_lists.solid);
    drawList(scene::ERL_SOLID, m_lists.solid, E_DRAW_MODE::Clear);
    SortEntries(m_lists.transparent);
    markParticleBatches(m_lists.transparent);
    drawList(scene::ERL_TRANSPARENT, m_lists.transparent, E_DRAW_MODE::Clear);
}

void GameSceneManager::SetReflectionBackground(const std::string& textureFile)
{
    // Without a driver or a texture manager the former background stays.
    video::CTextureManager* textures = getVideoDriver() ? getVideoDriver()->getTextureManager() : nullptr;
    if (!textures)
        return;
    m_reflectionBackground = textures->getTexture(textureFile);
    if (!m_reflectionBackground)
        m_reflectionBackground = textures->getTexture(kDefaultReflectionBackground);
    // If the default fails as well, the background is null and `DrawReflectionBackground` draws
    // nothing.
    if (!m_reflectionBackground)
        return;
    const core::dimension2di size = m_reflectionBackground->getSize();
    m_reflectionSource = core::recti(0, 0, size.Width, size.Height);
}

void GameSceneManager::DrawReflectionBackground()
{
    ombrel::CDravoDevice* device = SceneServices::Get().GetDevice();
    if (!m_reflectionBackground || !device)
        return;
    if (video::C2DDriver* flat = device->get2DDriver())
    {
        // The size comes from the paraboloid target, so this is meant to run while that target is
        // being drawn. The whole picture is stretched over it: a 256 x 256 texture would fill a
        // 512 x 512 target.
        const TextureRenderTarget& target = RenderTargetSet::GetInstance().GetReflectionTarget();
        const core::dimension2di size = target.GetSize();
        flat->draw2DImageRect(m_reflectionBackground, core::recti(0, 0, size.Width, size.Height), m_reflectionSource);
    }
}

scene::SceneNodePtr LoadSceneObject(GameSceneManager& manager, scene::ISceneNode* parent, const std::string& fileName,
                                    uint32_t loadingFlags, const core::vector3df* position,
                                    const core::quaternion* rotation, const core::vector3df* scale, bool removeLights,
                                    bool attachToRoot)
{
    video::IVideoDriver* driver = manager.getVideoDriver();
    if (!driver)
        return nullptr;
    scene::SceneNodePtr root = collada::CColladaDatabase::constructScene(*driver, fileName, loadingFlags);
    if (!root)
        return nullptr;
    if (removeLights)
    {
        // The lights are gathered first and removed afterwards, so that the tree does not change
        // while it is being searched.
        std::vector<scene::SceneNodePtr> lights;
        manager.getSceneNodesFromType(scene::ESNT_LIGHT, lights, root.get());
        for (const scene::SceneNodePtr& light : lights)
            light->remove();
    }
    // A parent wins over `attachToRoot`. With neither, the node hangs nowhere and the returned
    // pointer is what keeps it alive.
    if (parent)
        parent->addChild(root);
    else if (attachToRoot)
        manager.getRootSceneNode()->addChild(root);
    // A null pointer leaves that part of the transform as the file gave it.
    if (position)
        root->setPosition(*position);
    if (rotation)
        root->setRotation(*rotation);
    if (scale)
        root->setScale(*scale);
    return root;
}
