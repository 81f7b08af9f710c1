/*
 * Keeps a small cube for each child and, on request, passes the visible ones near the camera to
 * the scene's first culler. UpdateChildren must have built the tree before that; without a tree,
 * scene, camera or culler nothing is handed over. The result is false either way.
 */
#include "Render/Batch/SpriteBatchNode.h"

#include "Render/Nodes/RenderServices.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

using namespace ombrel;

namespace
{

constexpr float kHalfSide = 1.0f;

}  // namespace

SpriteBatchNode::SpriteBatchNode() = default;

void SpriteBatchNode::UpdateChildren()
{
    for (scene::ISceneNode* child : getChildren())
    {
        child->updateWorldTransform(true);
        const core::vector3df position = child->getWorldPosition();
        // The cube depends on the position alone: a child at x = 10 gets a box from 9 to 11.
        AddLeaf(*child, {position - core::vector3df(kHalfSide), position + core::vector3df(kHalfSide)}, false);
    }
}

bool SpriteBatchNode::drawNearChildren()
{
    const RenderServices& services = RenderServices::Get();
    scene::CSceneManager* scene = getSceneManager();
    const scene::CCameraSceneNode* camera = services.GetCameraNode();
    if (!GetRoot() || !scene || !camera || scene->getCullers().empty())
        return false;
    const core::vector3df eye = camera->getWorldPosition();
    const boost::intrusive_ptr<scene::ICuller> culler = scene->getCullers().front();
    WalkVisible([&services](const core::aabbox3df& box) { return services.IsBoxVisible(box); },
                [&](Record& leaf) {
                    const core::vector3df delta = leaf.object->getWorldPosition() - eye;
                    // Squared lengths avoid a square root: the limit is 40000, and an object
                    // exactly 200 units away is left out.
                    if (delta.dot(delta) >= kNearDistance * kNearDistance)
                        return;
                    // Done after the distance test, so that far objects cost no transform update.
                    leaf.object->updateWorldTransform(true);
                    culler->start(*scene, scene::SceneNodePtr(leaf.object));
                });
    return false;
}
