/*
 * Builds the box tree from the node's children and, for a view, puts the drawables of the visible
 * ones straight into the RoadObjects render list. UpdateChildren has to run first, since an empty
 * tree registers nothing. Registration returns false on both of its paths, as the walk has already
 * dealt with the children.
 */
#include "Render/Batch/BillboardBatchNode.h"

#include "Render/Nodes/RenderServices.h"
#include "Scenes/GameSceneManager.h"
#include "ombrel/collada/nodes/NodeTypes.h"

#include <algorithm>

using namespace ombrel;

namespace
{

constexpr int32_t kDrawValue = 1;

bool IsBillboard(const scene::ISceneNode* node)
{
    return node && (node->getType() == scene::ESNT_BILLBOARD || node->getType() == collada::ESNT_COLLADA_BILLBOARD);
}

/// The cube round the box's centre whose half side is the box's largest half extent.
core::aabbox3df TurningBox(const core::aabbox3df& box)
{
    const core::vector3df half = box.getSize() * 0.5f;
    const float radius = std::max({half.X, half.Y, half.Z});
    const core::vector3df centre = box.getCenter();
    return {centre - core::vector3df(radius), centre + core::vector3df(radius)};
}

}  // namespace

BillboardBatchNode::BillboardBatchNode() = default;

void BillboardBatchNode::UpdateChildren()
{
    for (scene::ISceneNode* child : getChildren())
    {
        // Refreshed first, so that the box read below reflects the child's present place rather
        // than an older transform.
        child->updateWorldTransform(true);
        // The type is tested on the first child, because the child itself is only the holder of
        // what is drawn.
        const bool billboard = IsBillboard(child->getFirstChild());
        const core::aabbox3df& box = child->getTransformedBoundingBox();
        AddLeaf(*child, billboard ? TurningBox(box) : box, billboard);
    }
}

bool BillboardBatchNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* scene = getSceneManager();
    if (!scene)
        return false;
    const RenderServices& services = RenderServices::Get();
    WalkVisible([&services](const core::aabbox3df& box) { return services.IsBoxVisible(box); },
                [scene, part](Record& leaf) {
                    scene::ISceneNode* drawable = leaf.object->getFirstChild();
                    if (!drawable)
                        return;
                    // Under a billboard object the first child is the billboard node itself, so
                    // the drawable sits one level deeper. The transform is refreshed at each
                    // registration, as a billboard's orientation changes with the camera; other
                    // objects skip that cost.
                    if (leaf.billboard)
                    {
                        leaf.object->updateWorldTransform(true);
                        drawable = drawable->getFirstChild();
                        if (!drawable)
                            return;
                    }
                    scene->addToRenderList(*drawable, part, nullptr, kDrawValue,
                                           static_cast<scene::E_RENDER_LIST>(GameRenderList::RoadObjects));
                });
    return false;
}
