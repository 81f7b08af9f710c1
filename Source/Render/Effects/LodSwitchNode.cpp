/*
 * Chooses by camera distance which detail level of each scenery child is drawn, and lists the mesh
 * buffers itself. AddLodChild records a level for each child it adopts; on registering, the
 * children are walked beside those levels, tested against the view and the distance, and the
 * buffers that pass go to the scene manager. The low-end setting changes both steps: it decides
 * what is adopted and switches the distance test off.
 */
#include "Render/Effects/LodSwitchNode.h"

#include "GameOptions/GameOptions.h"
#include "Render/Nodes/MaterialUtils.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/collada/mesh/IMesh.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/culling/SViewFrustum.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/IMeshSceneNode.h"

#include <cstring>

using namespace ombrel;

namespace
{

bool NameHolds(const scene::ISceneNode& node, const char* text)
{
    const char* name = node.getName();
    return name && std::strstr(name, text);
}

}  // namespace

// The option is read once, so a later change of the setting does not reach a node that already
// exists.
LodSwitchNode::LodSwitchNode()
    : ISceneNode(-1), m_lowEndShaders(GameOptions::GetBoolValue("use_low_end_shaders", false))
{
}

LodSwitchNode::~LodSwitchNode() = default;

void LodSwitchNode::AddLodChild(const scene::SceneNodePtr& child)
{
    if (!child)
        return;
    // A name that holds both texts counts as "lod_0", which is tested first. On low-end settings a
    // "lod_1" child is stored as level 0, so a level here is not simply the number in the name.
    uint32_t level = 0;
    if (NameHolds(*child, "lod_0"))
    {
        if (m_lowEndShaders)
            return;
        level = 0;
    }
    else if (NameHolds(*child, "lod_1"))
        level = m_lowEndShaders ? 0 : 1;
    else
        return;
    // The level is pushed together with the child, since registering pairs the two lists by index.
    m_childLevels.push_back(level);
    addChild(child);
}

void LodSwitchNode::getCullingData(scene::ICullingDataConsumer& consumer)
{
    consumer.process(*this, 0);
}

bool LodSwitchNode::IsLevelDrawn(uint32_t level, float distance, bool lowEndShaders)
{
    if (lowEndShaders)
        return true;
    // At the switch distance itself neither level is drawn.
    return (level == 0 && distance < kSwitchDistance) || (level == 1 && distance > kSwitchDistance);
}

bool LodSwitchNode::IsInView(const core::aabbox3df& box, const scene::SViewFrustum& frustum)
{
    if (!box.intersects(frustum.boundingBox))
        return false;
    // The near, top and bottom planes are not tested, so a box beyond one of those alone still
    // counts as in view.
    for (const int index : {scene::SViewFrustum::EP_FAR, scene::SViewFrustum::EP_LEFT, scene::SViewFrustum::EP_RIGHT})
    {
        const core::plane3df& plane = frustum.planes[index];
        // The corner deepest on the inner side; the normals point out of the view.
        const core::vector3df corner(plane.Normal.X > 0.0f ? box.Min.X : box.Max.X,
                                     plane.Normal.Y > 0.0f ? box.Min.Y : box.Max.Y,
                                     plane.Normal.Z > 0.0f ? box.Min.Z : box.Max.Z);
        // Example: normal (1, 0, 0) and D = -10 keep what lies up to X = 10. A box from X = 12 to
        // 15 gives 12 - 10 = 2 and is out; one from 8 to 12 gives -2 and stays.
        if (plane.D + plane.Normal.dot(corner) > 0.0f)
            return false;
    }
    return true;
}

bool LodSwitchNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();
    const scene::CCameraSceneNode* camera = RenderServices::Get().GetCameraNode();
    video::IVideoDriver* driver = getVideoDriver();
    if (!manager || !camera || !driver)
        return false;
    const scene::SViewFrustum& frustum = camera->getViewFrustum();
    const core::vector3df eye = camera->getWorldPosition();

    size_t i = 0;
    for (scene::ISceneNode* child : getChildren())
    {
        // Counted before any skip, so that the index stays in step with the child.
        const size_t index = i++;
        if (index >= m_childLevels.size())
            break;
        if (!IsInView(child->getTransformedBoundingBox(), frustum))
            continue;
        m_currentLevel = static_cast<int32_t>(m_childLevels[index]);
        const float distance = child->getWorldPosition().getDistance(eye);
        if (!IsLevelDrawn(static_cast<uint32_t>(m_currentLevel), distance, m_lowEndShaders))
            continue;
        auto* meshNode = dynamic_cast<scene::IMeshSceneNode*>(FindFirstMeshNode(child));
        const auto mesh = meshNode ? meshNode->getMesh() : nullptr;
        if (!mesh)
            continue;
        // Collada meshes get their buffers ready before they are listed.
        const auto colladaMesh = boost::dynamic_pointer_cast<collada::IMesh>(mesh);
        if (colladaMesh)
            colladaMesh->preRegister();
        // Entries count from 1 and buffers from 0: a near child at full settings lists buffers 0
        // and 1 as entries 1 and 2, while any other child lists buffer 0 alone. A missing buffer
        // or material skips only its own entry.
        const int entries = m_currentLevel == 0 && !m_lowEndShaders ? 2 : 1;
        for (int entry = 1; entry <= entries; ++entry)
        {
            const uint32_t buffer = static_cast<uint32_t>(entry - 1);
            if (buffer >= mesh->getMeshBufferCount() || !mesh->getMeshBuffer(buffer))
                continue;
            const auto material = mesh->getMaterial(buffer);
            if (!material)
                continue;
            if (colladaMesh)
                colladaMesh->prepareBuffer(collada::E_PREPARE_STAGE::Register, *driver, buffer);
            manager->addToRenderList(*meshNode, part, material.get(), entry, kRenderList);
        }
    }
    return false;
}
