/*
 * Walks a scene subtree and registers for drawing the parts that may be visible to the active
 * camera. Each visible node is first tested as a whole, which can drop its entire subtree, and
 * then hands its parts to a consumer that tests and registers them one by one. The answer of the
 * last registration decides whether the walk goes on to the children.
 */
#include "Render/Culling/SegmentSceneGraphCuller.h"

#include "Render/Culling/CullingTests.h"
#include "ombrel/scene/CSceneManager.h"

using namespace ombrel;
using namespace ombrel::scene;

namespace
{

/// Tests each part by its own culling type and registers those that pass.
class CSegmentConsumer final : public ICullingDataConsumer
{
public:
    CSegmentConsumer(const SViewFrustum& frustum, int& tested, int& culled)
        : m_frustum(frustum), m_tested(tested), m_culled(culled)
    {
    }

    // A culled part returns before m_lastResult is touched, so a node whose parts are all culled
    // still lets the walk enter its children.
    void process(ISceneNode& node, uint32_t part) override
    {
        const E_CULLING_TYPE type = node.getAutomaticCulling(part);
        if (type != ECT_OFF)
        {
            ++m_tested;
            core::aabbox3df box;
            node.getTransformedBoundingBox(part, box);
            if (!isBoxInFrustum(m_frustum, type, box))
            {
                ++m_culled;
                return;
            }
        }
        m_lastResult = node.getRenderDelegate().onRegisterSceneNodeInternal(part);
    }

    /// The answer of the last registration; true when none was made.
    bool m_lastResult = true;

private:
    const SViewFrustum& m_frustum;
    int& m_tested;
    int& m_culled;
};

}  // namespace

// Unlike `IsBoxCulled`, this does not consult the culling settings.
bool isBoxInFrustum(const SViewFrustum& frustum, E_CULLING_TYPE type, const core::aabbox3df& box)
{
    switch (type)
    {
    case ECT_BOX:
    case ECT_FRUSTUM_BOX:
    case ECT_FRUSTUM_BOX_3: return ClassifyBoxAgainstFrustum(frustum, type, box) != FrustumClass::Outside;
    case ECT_ALWAYS_CULLED: return false;
    default: return true;
    }
}

void SegmentSceneGraphCuller::start(CSceneManager& manager, const SceneNodePtr& root)
{
    // Cleared before the early return, so a start that finds nothing to walk leaves zero counts.
    m_counts = {};
    const boost::intrusive_ptr<CCameraSceneNode>& camera = manager.getActiveCamera();
    ISceneNode* first = root ? root.get() : manager.getRootSceneNode().get();
    if (!camera || !first || !first->isEffectivelyVisible())
        return;
    const SViewFrustum& frustum = camera->getViewFrustum();

    first->walk([&](ISceneNode& node) {
        if (!node.isEffectivelyVisible())
            return E_WALK::Skip;
        ++m_counts.visited;
        const E_CULLING_TYPE type = node.getSubtreeCulling();
        if (type != ECT_OFF)
        {
            ++m_counts.tested;
            // A failure here drops the children along with the node and shows up in the tested
            // count, not the culled one.
            if (!isBoxInFrustum(frustum, type, node.getTransformedBoundingBox()))
                return E_WALK::Skip;
        }
        // A new consumer for each node, so that one node's refusal does not stop the walk at the
        // next; the counts are shared by reference.
        CSegmentConsumer consumer(frustum, m_counts.tested, m_counts.culled);
        node.getCullingData(consumer);
        return consumer.m_lastResult ? E_WALK::Enter : E_WALK::Skip;
    });
}
