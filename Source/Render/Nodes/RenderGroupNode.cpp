#include "Render/Nodes/RenderGroupNode.h"

RenderGroupNode::RenderGroupNode() : ISceneNode(-1)
{
    setAutomaticCulling(ombrel::scene::ECT_OFF);
}
