/*
 * Sorts the parts of the loaded track by name and compiles the still scenery into batch meshes.
 * PrepareDynamicObjects loads the optional object file and moves some children into shared
 * reflection, sprite and LOD nodes. SortModelParts distributes the children of the track model
 * over three groups, records the sun and flare positions and sets the scene bounds; CompileBatch
 * then turns one group a call into a batch node and drops the group, so it needs the sorting
 * first. SortModelParts also updates the reflection and sprite batches last, which covers the
 * dynamic objects only if they were moved there before.
 */
#include "Scenes/TrackScene.h"

#include "App/Core/Log.h"
#include "GameOptions/GameOptions.h"
#include "Render/Animation/AnimationEvents.h"
#include "Render/Batch/BillboardBatchNode.h"
#include "Render/Batch/CustomBatchSceneNode.h"
#include "Render/Batch/MaterialOverrideBatchSceneNode.h"
#include "Render/Batch/SpriteBatchNode.h"
#include "Render/Effects/LodSwitchNode.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Targets/RenderTargetSet.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneGlobals.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/nodes/IParticleSystemSceneNode.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/ISceneNodeAnimator.h"
#include "ombrel/scene/batch/CBatchMesh.h"
#include "ombrel/scene/batch/CSegmentedMeshSceneNode.h"
#include "ombrel/scene/batch/SBatchMeshCompiler.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <array>
#include <cfloat>
#include <string_view>

using namespace ombrel;

namespace
{

/// Node flag that lets the per-frame transform update visit the node; static parts have it cleared.
constexpr uint32_t kUpdateEveryFrame = 0x1000;
// Stands in for the sun and the lens flare alike when the model has no node that marks their
// place.
constexpr core::vector3df kFarAwaySun{80000.0f, 5000.0f, 80000.0f};
// Share of the box size added on each side, so every axis grows by a tenth in all.
constexpr float kBoundsMargin = 0.05f;
/// A batch node's second list when its mesh has no lone segments.
constexpr int32_t kNoRenderList = -1;
/// Its first effect draws the scenery into the paraboloid reflection.
constexpr char kReflectionMaterialFile[] = "ParaboloidMaterial.bdae";

/// How one of the three groups of static scenery is compiled.
struct BatchSettings
{
    uint32_t vertexCapacity = 0;  ///< bytes
    uint32_t indexCapacity = 0;   ///< bytes
    float segmentSide = 0.0f;     ///< on the ground plane; unbounded upwards
};

constexpr BatchSettings kRoadBatch{1945600, 209920, 320.0f};
constexpr BatchSettings kMainBatch{6553600, 788480, 380.0f};
constexpr BatchSettings kLowDetailBatch{1413120, 276480, 300.0f};

// Matches anywhere in the name and minds the case, so "explode" counts as containing "lod". The
// name must not be null, since a string_view is built from it.
bool Contains(const char* name, std::string_view text)
{
    return std::string_view(name).find(text) != std::string_view::npos;
}

void MergeBox(scene::ISceneNode& node, core::aabbox3df& box)
{
    // The node has usually just changed its parent, so its world transform is brought up to date
    // before the box is read.
    node.updateWorldTransform(true);
    box.addInternalBox(node.getTransformedBoundingBox());
}

/// Moves a node under another, keeping its place in the world.
void MoveInto(scene::ISceneNode& node, scene::ISceneNode& group)
{
    // Keeps the node alive between leaving the old parent and joining the new one. The relative
    // transform is not touched here, so both parents need the same world transform for the node to
    // stay in place.
    const scene::SceneNodePtr held(&node);
    node.remove();
    group.addChild(held);
}

// Returns a copy of the child list, because the callers move and remove children while they loop.
// The owning pointers also keep a removed child valid until the loop is done with it.
std::vector<scene::SceneNodePtr> ChildrenOf(const scene::ISceneNode& node)
{
    std::vector<scene::SceneNodePtr> children;
    for (scene::ISceneNode* child : node.getChildren())
        children.emplace_back(child);
    return children;
}

// Covers the whole subtree. A part that is moved afterwards needs its world transform refreshed by
// hand.
void ClearUpdateFlag(scene::ISceneNode& node)
{
    SetSubtreeUpdateEnabled(false, &node);
}

/// Emitters are drawn and updated every frame: the batch of the still scenery cannot take them.
bool HoldsParticleSystem(scene::ISceneNode& node)
{
    bool found = false;
    // The walk stops at the first emitter; going on would overwrite the result with that of a
    // later node.
    node.walk([&found](scene::ISceneNode& each) {
        found = dynamic_cast<collada::IParticleSystemSceneNode*>(&each) != nullptr;
        return found ? scene::E_WALK::Stop : scene::E_WALK::Enter;
    });
    return found;
}

}  // namespace

void TrackScene::PrepareDynamicObjects()
{
    const std::string fileName = TrackKey() + "_dynamic.bdae";
    // The dynamic objects are optional; without the file the track simply has none.
    io::IFileSystem* files = Files();
    dynamicRoot = files && files->fileExists(fileName) ? BuildScene(fileName) : nullptr;
    // Covers both a missing file and a scene that could not be built.
    if (!dynamicRoot)
        return;
    RemoveLightNodes(dynamicRoot.get());
    GameSceneManager* scenes = Scenes();
    if (!scenes)
        return;
    const bool roadReflection = GameOptions::GetBoolValue("use_road_reflection_rtt", true);
    for (const scene::SceneNodePtr& child : ChildrenOf(*dynamicRoot))
    {
        ClearUpdateFlag(*child);
        // The first matching name decides: a part named with both "_reflection" and "lod" goes to
        // the reflection batch.
        if (Contains(child->getName(), "_reflection"))
        {
            if (!roadReflection)
            {
                child->remove();
                continue;
            }
            // Created at the first matching part, so a track without such parts keeps a null
            // pointer, which SortModelParts allows for.
            if (!m_reflectionBatchNode)
            {
                m_reflectionBatchNode = new BillboardBatchNode();
                scenes->GetUnculledLayer().addChild(m_reflectionBatchNode);
            }
            MoveInto(*child, *m_reflectionBatchNode);
            child->updateWorldTransform(true);
        }
        else if (Contains(child->getName(), "lod"))
        {
            if (!lodSwitchNode)
            {
                lodSwitchNode = new LodSwitchNode();
                scenes->GetObjectLayer().addChild(lodSwitchNode);
            }
            // A node that the switch does not take stays where it is.
            static_cast<LodSwitchNode&>(*lodSwitchNode).AddLodChild(child);
        }
        else if (Contains(child->getName(), "_billboard"))
        {
            if (!spriteBatchNode)
            {
                spriteBatchNode = new SpriteBatchNode();
                scenes->GetObjectLayer().addChild(spriteBatchNode);
            }
            MoveInto(*child, *spriteBatchNode);
            child->updateWorldTransform(true);
        }
    }
    scenes->GetGridLayer().addChild(dynamicRoot);
    // Cleared before the call below is given the member, so that a non-null value afterwards
    // belongs to this file's objects and there is something to play.
    m_sceneAnimator = nullptr;
    AttachAnimationEventCallback(m_sceneAnimator, *dynamicRoot, fileName.c_str());
    if (m_sceneAnimator)
        PlayNodeAnimationByIndex(m_sceneAnimator.get(), 0, true);
    // Turns the updates back on for whatever is still under the dynamic root. Parts moved to the
    // reflection and sprite batches are no longer below it and keep the flag cleared.
    SetSubtreeUpdateEnabled(true, dynamicRoot.get());
}

// Looks at the direct children only, and the first name test that matches decides, so "a_road_low"
// lands in the road group. The model root is gone at the end, which makes a second call return at
// once.
void TrackScene::SortModelParts()
{
    GameSceneManager* scenes = Scenes();
    if (!scenes || !m_sceneRoot)
        return;
    for (scene::SceneNodePtr* group : {&mainGroup, &roadGroup, &lowDetailGroup})
    {
        *group = new scene::CEmptySceneNode();
        scenes->getRootSceneNode()->addChild(*group);
    }
    m_lensFlarePosition = m_sunPosition = kFarAwaySun;

    const bool nightDevice = TrackKey() == "nighttrack" && m_deviceType == kNightAlphaDeviceType;
    const bool roadReflection = GameOptions::GetBoolValue("use_road_reflection_rtt", true);
    core::aabbox3df box;
    for (const scene::SceneNodePtr& child : ChildrenOf(*m_sceneRoot))
    {
        const char* name = child->getName();
        if (nightDevice ? std::string_view(name) == "alphas" : Contains(name, "alphas_ip4"))
        {
            child->remove();
            continue;
        }
        // Stands before ClearUpdateFlag, so emitters keep their per-frame update, and before the
        // group names, so that an emitter with "_road" in its name still cannot end up in a batch.
        if (HoldsParticleSystem(*child))
        {
            MoveInto(*child, scenes->GetObjectLayer());
            child->updateWorldTransform(true);
            continue;
        }
        ClearUpdateFlag(*child);

        if (Contains(name, "_road"))
        {
            MoveInto(*child, *roadGroup);
            if (roadReflection)
                BindRoadReflection(*child);
            MergeBox(*child, box);
        }
        else if (Contains(name, "_sun"))
        {
            // The node is only a marker: its position is read and the node dropped. With several
            // of them the last one counts.
            m_sunPosition = child->getPosition();
            child->remove();
        }
        else if (Contains(name, "_lensflare"))
        {
            m_lensFlarePosition = child->getPosition();
            child->remove();
        }
        else if (Contains(name, "_low"))
        {
            MoveInto(*child, *lowDetailGroup);
            MergeBox(*child, box);
        }
        else if (Contains(name, "_water"))
        {
            if (lowEndShaders)
                SetLowEndWater(*child);
            MoveInto(*child, *mainGroup);
            MergeBox(*child, box);
        }
        else if (Contains(name, "godrays"))
        {
            if (lowEndShaders)
                child->remove();
        }
        else if (Contains(name, "forwardsign") || Contains(name, "reversesign"))
        {
            // Keeps the signs of the driving direction. Not reversed, "forwardsign" gives true !=
            // false and stays, while "reversesign" gives false != false and goes; reversed, the
            // two results swap.
            const bool keep = Contains(name, "forwardsign") != reversed;
            if (!keep)
            {
                child->remove();
                continue;
            }
            // Signs do not widen the scene bounds. Their transform is therefore refreshed here,
            // which MergeBox does for the other parts.
            MoveInto(*child, *mainGroup);
            child->updateWorldTransform(true);
        }
        else
        {
            MoveInto(*child, *mainGroup);
            MergeBox(*child, box);
        }
    }

    if (!box.isEmpty())
    {
        // Taken before either corner moves, so both sides get the same margin: a box 2000 long
        // gains 100 at each end and becomes 2200.
        const core::vector3df margin = box.getSize() * kBoundsMargin;
        box.Min -= margin;
        box.Max += margin;
    }
    g_sceneBounds = box;

    // Parts that were moved are held by their new parents and outlive the model root.
    m_sceneRoot->remove();
    m_sceneRoot = nullptr;

    if (auto* reflection = dynamic_cast<BillboardBatchNode*>(m_reflectionBatchNode.get()))
        reflection->UpdateChildren();
    if (auto* sprites = dynamic_cast<SpriteBatchNode*>(spriteBatchNode.get()))
        sprites->UpdateChildren();
}

// Only the first mesh node of the subtree is considered, and of its materials only those whose
// renderer has the road material's name.
void TrackScene::BindRoadReflection(scene::ISceneNode& node)
{
    scene::ISceneNode* meshNode = FindFirstMeshNode(&node);
    if (!meshNode)
        return;
    video::TexturePtr reflection;
    RenderTargetSet::GetInstance().GetReflectionMapTarget().GetTexture(reflection);
    for (uint32_t i = 0; i < meshNode->getMaterialCount(); ++i)
    {
        const boost::intrusive_ptr<video::CMaterial> material = meshNode->getMaterial(i);
        if (material && material->getRenderer() &&
            Contains(material->getRenderer()->getName().c_str(), "sph2_roadmaterial"))
            SetMaterialParameterTexture(material.get(), reflection, "ReflectionRTT");
    }
}

void TrackScene::SetLowEndWater(scene::ISceneNode& node)
{
    scene::ISceneNode* meshNode = FindFirstMeshNode(&node);
    video::IVideoDriver* driver = Driver();
    if (!meshNode || !driver)
        return;
    const video::TexturePtr water = driver->getTextureManager()->getTexture("cote_low_water.tga");
    for (uint32_t i = 0; i < meshNode->getMaterialCount(); ++i)
        if (const boost::intrusive_ptr<video::CMaterial> material = meshNode->getMaterial(i))
            SetMaterialParameterTexture(material.get(), water, "DiffuseMapSampler");
}

// The group is dropped in every case, even when it was empty or the null driver is in use and no
// batch was made. Calling again for the same group then does nothing more to it.
void TrackScene::CompileBatch(BatchGroup which)
{
    scene::SceneNodePtr& group = which == BatchGroup::Road   ? roadGroup
                                 : which == BatchGroup::Main ? mainGroup
                                                             : lowDetailGroup;
    const BatchSettings& settings = which == BatchGroup::Road   ? kRoadBatch
                                    : which == BatchGroup::Main ? kMainBatch
                                                                : kLowDetailBatch;
    GameSceneManager* scenes = Scenes();
    video::IVideoDriver* driver = Driver();
    if (which == BatchGroup::Main)
        CheckMaliVertexBufferMode(driver);

    const bool hasParts = group && group->getChildren().begin() != group->getChildren().end();
    if (hasParts && scenes && driver && driver->getDriverType() != video::EDT_NULL)
    {
        const boost::intrusive_ptr<scene::CBatchMesh> mesh(new scene::CBatchMesh());
        // The node is built around the mesh while that is still empty; initBatches has to wait
        // until the compiler has filled it.
        const scene::SceneNodePtr node = MakeBatchNode(which, *driver, mesh);
        {
            // The inner braces destroy the compiler before the node sets up its batches.
            scene::SBatchMeshCompiler compiler(*driver, *scenes, *mesh, settings.vertexCapacity,
                                               settings.indexCapacity);
            compiler.getBatchDriver().setGridSegmentation({settings.segmentSide, FLT_MAX, settings.segmentSide});
            scenes->RenderSubtreeShared(group, compiler);
        }
        // The unchecked cast relies on MakeBatchNode returning nothing but segmented mesh nodes; a
        // new kind of batch must derive from the same base.
        static_cast<scene::CSegmentedMeshSceneNodeBase&>(*node).initBatches();
        (which == BatchGroup::LowDetail ? scenes->GetReflectionGridLayer() : scenes->GetGridLayer()).addChild(node);
        RebindVertexBuffers(*mesh);
    }
    // The variable is a reference to the member, so this clears the scene's own pointer.
    if (group)
        group->remove();
    group = nullptr;
}

scene::SceneNodePtr TrackScene::MakeBatchNode(BatchGroup which, video::IVideoDriver& driver,
                                              const boost::intrusive_ptr<scene::CBatchMesh>& mesh)
{
    const video::E_BUFFER_USAGE usage = GetBatchIndexUsage();
    switch (which)
    {
    case BatchGroup::Road:
        return new CustomBatchSceneNode<scene::SBatchSceneNodeTraits>(-1, driver, mesh, usage, kBatchIndexBytes, false,
                                                                      true, GameRenderList::NearSolid,
                                                                      GameRenderList::CarSolid);
    case BatchGroup::Main:
        return new scene::CSegmentedMeshSceneNode<>(-1, driver, mesh, usage, kBatchIndexBytes, true, true);
    case BatchGroup::LowDetail: break;
    }
    // Low detail scenery needs the overriding node only when the reflection is drawn; otherwise a
    // plain batch in the same render list does.
    if (!RenderTargetSet::IsReflectionEnabled())
        return new CustomBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>(
            -1, driver, mesh, usage, kBatchIndexBytes, false, true, GameRenderList::FarSolid, kNoRenderList);
    auto* node = new MaterialOverrideBatchSceneNode<DiffuseMaterialOverrideBatchNodeTraits>(
        -1, driver, mesh, usage, kBatchIndexBytes, false, true, GameRenderList::FarSolid, kNoRenderList);
    node->getTraits().overrideRenderer = collada::CColladaDatabase(kReflectionMaterialFile).constructEffect(driver, 0);
    return node;
}
