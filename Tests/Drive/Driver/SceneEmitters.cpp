#include "Drive/Driver/SceneEmitters.h"

#include "ombrel/collada/nodes/CParticleSystemSceneNode.h"

namespace
{

using ombrel::scene::ISceneNode;

int ShowBelow(ISceneNode& node, bool shown)
{
    int switched = 0;
    for (ISceneNode* child : node.getChildren())
    {
        // The game's own particle nodes report the same type code; only the class tells them apart.
        if (dynamic_cast<ombrel::collada::CParticleSystemSceneNode*>(child))
        {
            // Hidden, it is left out of the animation walk as well as of drawing.
            child->setFlags(ombrel::scene::ESNF_SKIP_WHEN_HIDDEN);
            child->setVisible(shown);
            ++switched;
        }
        switched += ShowBelow(*child, shown);
    }
    return switched;
}

}  // namespace

int ShowSceneEmitters(ISceneNode& root, bool shown)
{
    return ShowBelow(root, shown);
}
