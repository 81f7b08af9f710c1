/*
 * Sets up and tears down a scene, finds and creates its nodes, exchanges its settings as
 * attributes and advances its animation. Searches start at the given node or the root, and
 * creation goes through a list of factories that starts with the default one. Each animation call
 * first moves the scene time and then offers the work to the cullers; the manager walks the graph
 * itself only if none of them takes it. Nodes may outlive the manager, so they refer to it through
 * a shared cell that the destructor empties.
 */
#include "ombrel/scene/CSceneManager.h"

#include "dravo/task/TaskManager.h"
#include "ombrel/Timer.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/CDefaultSceneNodeFactory.h"
#include "ombrel/scene/IRenderTargetView.h"
#include "ombrel/scene/collision/CSceneCollisionManager.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"

#include <algorithm>

namespace ombrel::scene
{
namespace
{

/// The middle of the range, so that shadow volumes can count up and down from it.
constexpr uint8_t kClearStencil = 127;
// Limits the frame delta only when time follows the clock; an explicit step is used as given.
constexpr float kLongestFrameMs = 5000.0f;

/// In a scene file the root stands for the manager.
class CSceneManagerRootNode final : public CEmptySceneNode
{
public:
    SceneNodeType getType() const override { return ESNT_SCENE_MANAGER; }

    void writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const override
    {
        // The root is handed out as a counted pointer and may outlive its manager, in which case
        // there is nothing to write.
        if (const CSceneManager* manager = getSceneManager())
            manager->writeAttributes(out, options);
    }

    void readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options) override
    {
        if (CSceneManager* manager = getSceneManager())
            manager->readAttributes(in, options);
    }
};

}  // namespace

// Members are initialised in the order of their declaration: m_driver needs m_ownerDriver, and the
// collision manager and the factory need the driver, the file system or both. These two also
// receive the manager while it is still being built, so their constructors must not use members
// that come later. Starting the scene time at the clock keeps the first frame delta from covering
// all the time before the scene existed.
CSceneManager::CSceneManager(boost::intrusive_ptr<video::IVideoDriver> driver,
                             boost::intrusive_ptr<io::IFileSystem> fileSystem, boost::intrusive_ptr<ICuller> culler)
    : m_cullers{std::move(culler)}, m_ownerDriver(std::move(driver)), m_driver(m_ownerDriver.get()),
      m_fileSystem(std::move(fileSystem)), m_cell(std::make_shared<CSceneManager*>(this)),
      m_root(makeCounted<CSceneManagerRootNode>()),
      m_collisionManager(makeCounted<CSceneCollisionManager>(*this, m_ownerDriver)),
      m_factories{makeCounted<CDefaultSceneNodeFactory>(*this, m_fileSystem)},
      m_sceneTime(static_cast<float>(timer::getVirtualTime()))
{
    onObjectConstructed(this);
    m_driver->editRenderState().clearStencil = kClearStencil;
    m_root->setName("Scene Manager Root");
    m_root->setSceneManager(this);
}

CSceneManager::~CSceneManager()
{
    // Runs before the cell is emptied, so that queued nodes can still reach the manager while they
    // are removed.
    drainDeletionQueue();
    *m_cell = nullptr;
    // The cullers are declared ahead of the driver, and members are destroyed in reverse order, so
    // without this they would go after it.
    m_cullers.clear();  // they may hold nodes, which must go before the driver
    onObjectDestroyed(this);
}

void CSceneManager::setCurrentCamera(boost::intrusive_ptr<CCameraSceneNode> camera)
{
    // Setting the active camera again does not notify the cullers. Null is accepted and leaves the
    // scene without a camera.
    if (camera == m_camera)
        return;
    // Stored before the loop, so that a culler that asks for the active camera gets the new one.
    m_camera = std::move(camera);
    for (const auto& culler : m_cullers)
        culler->onCameraChanged(*this);
}

void CSceneManager::clear()
{
    m_root->removeAllSync();
    m_views.clear();
    // Drawing with E_DRAW_MODE::Keep leaves entries in the lists, and these would still refer to
    // the nodes removed above. The active camera is not reset here.
    m_lists.clear();
}

SceneNodePtr CSceneManager::getSceneNodeFromName(std::string_view name, ISceneNode* start) const
{
    return orRoot(start).findChildByName(name);
}

SceneNodePtr CSceneManager::getSceneNodeFromUID(std::string_view uid, ISceneNode* start) const
{
    return orRoot(start).findChildByUID(uid);
}

SceneNodePtr CSceneManager::getSceneNodeFromId(int32_t id, ISceneNode* start) const
{
    return orRoot(start).findChildByID(id);
}

SceneNodePtr CSceneManager::getSceneNodeFromType(SceneNodeType type, ISceneNode* start) const
{
    return orRoot(start).findChildByType(type);
}

void CSceneManager::getSceneNodesFromType(SceneNodeType type, std::vector<SceneNodePtr>& out, ISceneNode* start) const
{
    orRoot(start).collectChildrenByType(type, out);
}

SceneNodePtr CSceneManager::addSceneNode(std::string_view typeName, ISceneNode* parent)
{
    // Going from the newest to the oldest lets an added factory replace a type of the default one.
    // A factory that returns null passes the request on.
    for (auto factory = m_factories.rbegin(); factory != m_factories.rend(); ++factory)
        if (SceneNodePtr node = (*factory)->addSceneNode(typeName, &orRoot(parent)))
            return node;
    return nullptr;
}

const char* CSceneManager::getSceneNodeTypeName(SceneNodeType type) const
{
    for (auto factory = m_factories.rbegin(); factory != m_factories.rend(); ++factory)
        if (const char* name = (*factory)->getCreateableSceneNodeTypeName(type))
            return name;
    return "";
}

void CSceneManager::addSceneNodeFactory(boost::intrusive_ptr<ISceneNodeFactory> factory)
{
    m_factories.push_back(std::move(factory));
}

void CSceneManager::addRenderTargetView(boost::intrusive_ptr<IRenderTargetView> view)
{
    m_views.push_back(std::move(view));
}

void CSceneManager::setShadowQuadMaterial(boost::intrusive_ptr<video::CMaterial> material)
{
    m_shadowQuadMaterial = std::move(material);
}

void CSceneManager::drainDeletionQueue()
{
    // The queue is swapped for an empty one first, so a node queued during a removal cannot
    // disturb this loop; it waits for the next call.
    for (const SceneNodePtr& node : std::exchange(m_deletionQueue, {}))
        node->remove();
}

void CSceneManager::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions*) const
{
    if (!out)
        return;
    // These keys must match those in readAttributes.
    out->addString("Name", m_root->getName());
    out->addInt("Id", m_root->getID());
    out->addColorf("AmbientLight", m_ambientLight);
}

void CSceneManager::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions*)
{
    if (!in)
        return;
    m_root->setName(in->getString("Name"));
    m_root->setID(in->getInt("Id"));
    m_ambientLight = in->getColorf("AmbientLight");

    // The root's other settings are not read but put back to fixed values, so a loaded scene
    // starts from an untransformed, visible root. The world transform comes last because it is
    // computed from the transform set here.
    m_root->setTransformFromMatrix(core::kIdentityMatrix4);
    m_root->setVisible(true);
    m_root->setSubtreeCulling(ECT_OFF);
    m_root->setDebugObject(false);
    m_root->updateWorldTransform();
}

void CSceneManager::animate(float stepMs, bool timed)
{
    ++m_animateCount;
    // Comes first because the cullers and the walks below use the new scene time and frame delta.
    advanceTime(stepMs);

    if (!animateByCullers(timed))
    {
        // Timed animation stays on the calling thread even when threading is on. The threaded
        // branch starts one task for each child of the root; it does not animate the root itself
        // and adds nothing to the statistics.
        if (timed)
            m_statistics.animatedAtTime += m_root->visitVisibleSubtree(m_sceneTime);
        else if (!m_threadedAnimation)
            m_statistics.animatedByStep += m_root->animateSubtree(m_frameDelta);
        else
            for (ISceneNode* child : m_root->getChildren())
                dravo::PushTask<dravo::CPU_TASK>([child, step = m_frameDelta] { child->animateSubtree(step); });
    }
    // The tasks hold plain child pointers, so they have to end before the caller can change the
    // graph. This also runs when the cullers did the animating.
    if (m_threadedAnimation)
        dravo::TaskManager::GetInstance<dravo::CPU_TASK>().Finish();
}

void CSceneManager::advanceTime(float stepMs)
{
    // Comparing floats exactly works because callers pass the constant itself; any other value,
    // even a negative one, is a step.
    if (stepMs == kTimerTime)
    {
        const auto now = static_cast<float>(timer::getVirtualTime());
        // A clock that is behind the scene time gives 0, and a long pause is cut. With the scene
        // at 1000 and the clock at 9000, the delta is 5000, while the scene time still jumps to
        // 9000. The delta must be taken before the scene time is overwritten.
        m_frameDelta = std::clamp(now - m_sceneTime, 0.0f, kLongestFrameMs);
        m_sceneTime = now;
    }
    else
    {
        // Steps move the scene away from the clock. From 1000, a step of 500 gives 1500; if the
        // clock then reads 1016, the next timer call has a delta of 0 and sets the scene back to
        // 1016.
        m_frameDelta = stepMs;
        m_sceneTime += stepMs;
    }
}

bool CSceneManager::animateByCullers(bool timed)
{
    bool animated = false;
    for (const auto& culler : m_cullers)
    {
        // All cullers are asked, even after one has animated, and a single success is enough to
        // skip the manager's own walk. A culler that declines adds nothing to the statistics.
        if (!culler->animate(*this, timed))
            continue;
        (timed ? m_statistics.animatedAtTime : m_statistics.animatedByStep) += culler->getAnimatedCount();
        animated = true;
    }
    return animated;
}

}  // namespace ombrel::scene
