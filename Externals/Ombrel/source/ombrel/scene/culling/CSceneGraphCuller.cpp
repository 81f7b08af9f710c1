/*
 * Registers for rendering those parts below a root that the active camera's frustum does not rule
 * out. CTestingProcess decides at each node whether to drop the subtree, to test the parts one by
 * one or to hand the whole subtree to CAcceptingProcess, which looks at visibility alone. Both
 * offer themselves to the node's getCullingData as the consumer of its parts. The counters
 * gathered on the testing walk replace m_counts when it ends.
 */
#include "ombrel/scene/culling/CSceneGraphCuller.h"

#include "ombrel/scene/CSceneManager.h"

namespace ombrel::scene
{
namespace
{

/// Registers every visible part.
class CAcceptingProcess final : public ICullingDataConsumer
{
public:
    void process(ISceneNode& node, uint32_t part) override
    {
        if (node.isEffectivelyVisible(part))
            node.getRenderDelegate().onRegisterSceneNodeInternal(part);
    }

    void acceptSubtree(ISceneNode& root)
    {
        root.walk([this](ISceneNode& node) {
            if (!node.isEffectivelyVisible())
                return E_WALK::Skip;
            node.getCullingData(*this);
            return E_WALK::Enter;
        });
    }
};

/// Registers the visible parts that pass their own test.
class CTestingProcess final : public ICullingDataConsumer
{
public:
    explicit CTestingProcess(const SViewFrustum& frustum) : m_frustum(frustum) {}

    void process(ISceneNode& node, uint32_t part) override
    {
        if (node.isEffectivelyVisible(part) && passes(node, part))
            node.getRenderDelegate().onRegisterSceneNodeInternal(part);
    }

    E_WALK visit(ISceneNode& node)
    {
        const E_CULLING_TYPE type = node.getSubtreeCulling();
        if (!node.isEffectivelyVisible() || type == ECT_ALWAYS_CULLED)
            return E_WALK::Skip;

        // ECT_OFF takes no box test and is treated as Intersecting, so the node adds nothing to
        // the tested count while its parts and children still get their own decisions.
        const E_BOX_RELATION relation =
            type == ECT_OFF ? E_BOX_RELATION::Intersecting : test(type, node.getTransformedBoundingBox());
        // The accepting walk covers the children too, so the Skip that follows keeps them from
        // being registered a second time. Its result is dropped, so its nodes do not add to the
        // visited count.
        if (relation == E_BOX_RELATION::Inside)
            CAcceptingProcess().acceptSubtree(node);
        if (relation != E_BOX_RELATION::Intersecting)
            return E_WALK::Skip;
        node.getCullingData(*this);
        return E_WALK::Enter;
    }

    int getTestedCount() const { return m_tested; }
    int getCulledCount() const { return m_culled; }

private:
    bool passes(const ISceneNode& node, uint32_t part)
    {
        const E_CULLING_TYPE type = node.getAutomaticCulling(part);
        // These two types are settled without a box and stay out of the counts.
        if (type == ECT_OFF || type == ECT_ALWAYS_CULLED)
            return type == ECT_OFF;
        core::aabbox3df box;
        node.getTransformedBoundingBox(part, box);
        return test(type, box) != E_BOX_RELATION::Outside;
    }

    // Serves subtrees and parts alike: a node that intersects and has three parts to test, one of
    // them outside, adds 4 to the tested count and 1 to the culled count.
    E_BOX_RELATION test(E_CULLING_TYPE type, const core::aabbox3df& box)
    {
        const E_BOX_RELATION relation = m_frustum.testBox(type, box);
        ++m_tested;
        m_culled += relation == E_BOX_RELATION::Outside;
        return relation;
    }

    const SViewFrustum& m_frustum;
    int m_tested = 0;
    int m_culled = 0;
};

}  // namespace

void CSceneGraphCuller::start(CSceneManager& manager, const SceneNodePtr& root)
{
    const SceneNodePtr first = root ? root : manager.getRootSceneNode();
    // Held for the whole walk, because the process keeps only a reference to the frustum.
    const boost::intrusive_ptr<CCameraSceneNode> camera = manager.getActiveCamera();
    CTestingProcess process(camera->getViewFrustum());
    const int visited = first->walk([&process](ISceneNode& node) { return process.visit(node); });
    m_counts = {visited, process.getTestedCount(), process.getCulledCount()};
}

void CSceneGraphCuller::start(CSceneManager& manager, std::span<const SceneNodePtr> roots)
{
    SCounts total;
    for (const SceneNodePtr& root : roots)
    {
        // Each run overwrites m_counts, hence the separate total. An empty span leaves all counts
        // at 0.
        start(manager, root);
        total.visited += m_counts.visited;
        total.tested += m_counts.tested;
        total.culled += m_counts.culled;
    }
    m_counts = total;
}

}  // namespace ombrel::scene
