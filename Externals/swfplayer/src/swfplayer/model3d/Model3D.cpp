/*
 * Shows 3D scenes inside a movie. Each model owns a scene manager, a camera and a scene root,
 * which setupScene creates and unload drops. Models can be nested: a child's scene root then hangs
 * under its parent's, and the topmost model draws the whole family with its own camera. Each tick
 * advances the animators, animates the scene and then sends the collected timeline ends to
 * scripts. Without a renderer there is no scene manager, and the methods that need one return
 * early.
 */
#include "swfplayer/model3d/Model3D.h"

#include "ombrel/IDevice.h"
#include "ombrel/collada/BuildFlags.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/collada/nodes/NodeTypes.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/scene/culling/CSceneGraphCuller.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/scene/nodes/CEmptySceneNode.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

#include <numbers>

namespace swfplayer
{

namespace
{

using namespace ombrel::collada;
using namespace ombrel::scene;
using ombrel::makeCounted;
using ombrel::core::matrix4f;

// Bounds how many animators a script can ask for through animatorCount.
constexpr int kMaxAnimators = 256;
constexpr float kFarDistance = 200000.0f;

matrix4f toEngineMatrix(const Matrix4& matrix)
{
    matrix4f converted;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            converted(row, column) = matrix.at(row, column);
    return converted;
}

/// For a camera in front of the movie's centre. The viewport shows the visible frame, which is not the movie's own
/// when the two differ in shape. The view looks along z, which mirrors x, and the movie's y points down.
matrix4f makeProjection(const Root& root)
{
    const float distance = root.getPerspectiveDistance();
    // The near plane moves closer as the view widens: about 0.87 at 60 degrees and 0.71 at 90.
    const float nearDistance = std::cos(root.getFieldOfView() * std::numbers::pi_v<float> * 0.5f / 180.0f);
    const float depthRange = nearDistance - kFarDistance;
    const Rect visible = root.getVisibleFrame();

    matrix4f projection = matrix4f::fromScale({-2.0f * distance / visible.width(), -2.0f * distance / visible.height(),
                                               (nearDistance + kFarDistance) / depthRange});
    // Shifts the picture when the visible frame is not centred on the movie. For a frame from 0 to
    // 500 and a movie 400 wide this is 0.2, and the movie's centre at 200 lands 0.2 left of the
    // middle.
    projection(0, 2) = (visible.xMin + visible.xMax - float(root.getMovieWidth())) / visible.width();
    projection(1, 2) = (float(root.getMovieHeight()) - visible.yMin - visible.yMax) / visible.height();
    // Together with the z scale this maps the near distance to depth -1 and the far one to 1.
    projection(2, 3) = 2.0f * nearDistance * kFarDistance / depthRange;
    projection(3, 2) = -1.0f;
    projection(3, 3) = 0.0f;
    return projection;
}

template <class Pointer>
auto* findAt(const std::vector<Pointer>& list, int index)
{
    // The signed size lets a negative index be compared correctly.
    return index >= 0 && index < std::ssize(list) ? list[index].get() : nullptr;
}

}  // namespace

Model3D::Model3D(Player* player) : Typed(player, nullptr, kNoId)
{
    setupScene();
}

Model3D::~Model3D()
{
    Model3D::unload();
}

void Model3D::setupScene()
{
    RenderHandler* renderer = getRenderHandler();
    // Leaves both the manager and the camera null. They are set and cleared together, so testing
    // the manager covers the camera.
    if (!renderer)
        return;
    ombrel::video::IVideoDriver& driver = renderer->getDriver();
    m_sceneManager =
        makeCounted<CSceneManager>(&driver, driver.getDevice()->getFileSystem(), makeCounted<CSceneGraphCuller>());
    // An empty root gives lights and child models something to hang on before a scene is loaded.
    // The manager must exist by now, as hangSceneRoot asks it for its root node.
    setSceneRoot(makeCounted<CEmptySceneNode>());

    m_camera = makeCounted<CCameraSceneNode>();
    m_camera->setTarget({0.0f, 0.0f, 0.0f});
    m_sceneManager->getRootSceneNode()->addChild(m_camera);
    m_sceneManager->setCurrentCamera(m_camera);
    if (const Root* root = getRoot())
        aimCamera(*root);
}

void Model3D::setSceneRoot(SceneNodePtr node)
{
    if (m_sceneRoot)
        m_sceneRoot->remove();
    m_sceneRoot = std::move(node);
    hangSceneRoot();
}

// Puts the scene root under the parent model's, or under the manager's own root when there is no
// parent. It can be called at any time, as a root that already hangs in the right place is left
// alone.
void Model3D::hangSceneRoot()
{
    if (!m_sceneRoot)
        return;
    const Model3D* parent = m_parentNode.get();
    const SceneNodePtr& holder = parent ? parent->m_sceneRoot : m_sceneManager->getRootSceneNode();
    // The parent has no scene at present, so this one must not stay under an old node.
    if (!holder)
        m_sceneRoot->remove();
    else if (m_sceneRoot->getParent() != holder)
        holder->addChild(m_sceneRoot);
}

void Model3D::loadScene(const String& path, const ASArray* animationFiles)
{
    // This also detaches the model from its parent model.
    unload();
    setupScene();
    if (!m_sceneManager)
        return;
    const SceneNodePtr scene =
        CColladaDatabase(path.c_str()).constructScene(*m_sceneManager->getVideoDriver(), EBUILD_ANIMATOR);
    // A failed load leaves the empty scene that setupScene made.
    if (!scene)
        return;
    scene->setScale({1.0f, -1.0f, 1.0f});
    setSceneRoot(scene);

    if (animationFiles)
        return loadAnimations(*animationFiles);
    // An animator's number is its position in the list, which is the index scripts use.
    for (const auto& animator : scene->getAnimators())
        m_animators.push_back(std::make_unique<Model3DAnimator>(getAnimatorCount(), animator, m_timelineEnds));
}

void Model3D::loadAnimations(const ASArray& files)
{
    m_animationSet = makeCounted<CAnimationSet>();
    for (const ASValue& file : files.getElements())
        m_animationSet->addAnimationLibrary(makeFullPath(getPlayer()->getWorkDir(), file.toCString()).c_str());
    // Needs all libraries added, and comes before any animator is given the set.
    m_animationSet->compile();

    m_blender = makeCounted<CSceneNodeAnimatorBlender>();
    addAnimator();
    m_sceneRoot->addAnimator(m_blender);
}

void Model3D::addAnimator()
{
    m_animators.push_back(
        std::make_unique<Model3DAnimator>(getAnimatorCount(), m_blender, m_animationSet, m_timelineEnds));
}

void Model3D::unload()
{
    // Must come first: removeChildNode hangs the scene root under this model's own manager, which
    // is dropped below. This model's children stay listed, and placeScene hangs them up again.
    if (Model3D* parent = m_parentNode.get())
        parent->removeChildNode(*this);
    m_lights.clear();
    m_animators.clear();
    m_timelineEnds.clear();
    m_blender = nullptr;
    m_animationSet = nullptr;
    setSceneRoot(nullptr);
    m_camera = nullptr;
    m_sceneManager = nullptr;
}

void Model3D::addChildNode(Model3D& child)
{
    // Refuses the model itself and its ancestors. A cycle would keep collectFamily from ever
    // ending.
    for (const Model3D* ancestor = this; ancestor; ancestor = ancestor->m_parentNode.get())
        if (ancestor == &child)
            return;
    // A model has one parent at most. This also keeps a child that is added twice from being
    // listed twice.
    if (Model3D* previous = child.m_parentNode.get())
        previous->removeChildNode(child);
    m_childNodes.emplace_back(&child);
    child.m_parentNode = this;
    child.hangSceneRoot();
}

void Model3D::removeChildNode(Model3D& child)
{
    if (child.m_parentNode.get() != this)
        return;
    // Entries of models that have died are dropped along the way.
    std::erase_if(m_childNodes,
                  [&child](const WeakPtr<Model3D>& entry) { return !entry.get() || entry.get() == &child; });
    // The parent has to be cleared before hanging, or the scene root would go back under this
    // model.
    child.m_parentNode.reset();
    child.hangSceneRoot();
}

// Lists parents before their children. The strong pointers keep the models alive while listeners
// run scripts that might release them.
std::vector<Ptr<Model3D>> Model3D::collectFamily()
{
    std::vector<Ptr<Model3D>> family = {this};
    for (size_t index = 0; index < family.size(); ++index)
        for (const WeakPtr<Model3D>& child : family[index]->m_childNodes)
            if (child.get())
                family.emplace_back(child.get());
    return family;
}

void Model3D::setTechnique(const String& name)
{
    // An empty scene root is not a Collada one and has no materials to change.
    if (!m_sceneRoot || m_sceneRoot->getType() != ESNT_COLLADA_ROOT)
        return;
    for (uint32_t index = 0; const auto material = m_sceneRoot->getMaterial(index); ++index)
        material->setTechnique(name.view());
}

void Model3D::addLight()
{
    if (!m_sceneRoot)
        return;
    // The position in this list is the light's index for scripts.
    const auto& node = m_lights.emplace_back(makeCounted<CLightSceneNode>());
    node->getLight()->ambientColor = node->getLight()->specularColor = {1.0f, 1.0f, 1.0f, 1.0f};
    node->setAutomaticCulling(ECT_OFF);
    m_sceneRoot->addChild(node);
}

Model3DAnimator* Model3D::getAnimator(int index) const
{
    return findAt(m_animators, index);
}

CLightSceneNode* Model3D::getLight(int index) const
{
    return findAt(m_lights, index);
}

bool Model3D::setMember(const String& name, const ASValue& value)
{
    if (name.equalsNoCase("scale"))
    {
        m_scale = static_cast<float>(value.toNumber());
        return true;
    }
    if (!name.equalsNoCase("animatorCount"))
        return Typed::setMember(name, value);
    // The count can only grow: with 1 animator, setting 3 adds 2 and setting 0 does nothing.
    // Without a blender, which exists only when animation files were loaded, nothing is added.
    for (const int count = std::min(value.toInt(), kMaxAnimators); m_blender && getAnimatorCount() < count;)
        addAnimator();
    return true;
}

void Model3D::doActions(float seconds)
{
    Typed::doActions(seconds);
    for (const auto& animator : m_animators)
        animator->advance(seconds);
    if (!m_sceneManager)
        return;
    m_sceneManager->animate(CSceneManager::kTimerTime);
    for (const Ptr<Model3D>& model : collectFamily())
        model->raiseTimelineEnds();
}

void Model3D::raiseTimelineEnds()
{
    // The list is emptied before any listener runs, so a listener may load or unload the model
    // without disturbing the loop, and no end is sent twice.
    for (const TimelineEnd& end : std::exchange(m_timelineEnds, {}))
    {
        ASEvent& event = getPlayer()->getClassManager().getSharedModel3DEvent(ASModel3DEvent::kTimelineEnd);
        // One event object serves for all ends, so it is filled anew before each sending.
        static_cast<ASModel3DEvent&>(event).end = end;
        invokeListeners(event);
    }
}

void Model3D::display()
{
    // The topmost model draws its children's scenes.
    if (m_parentNode.get())
        return;
    drawContainer();

    RenderHandler* renderer = getRenderHandler();
    const Root* root = getRoot();
    if (!m_sceneManager || !renderer || !root)
        return;
    renderer->beginDisplayCallback();

    Matrix4 fromCentre;
    // The engine's origin is the movie's centre, so a 400 by 300 movie is moved by -200 and -150.
    fromCentre.translate(-0.5f * float(root->getMovieWidth()), -0.5f * float(root->getMovieHeight()), 0.0f);
    fromCentre.multiply(getWorldMatrix3D());
    // Children get their local matrix only, since their nodes inherit the parent's transform.
    // Parents come first, so each holder is in place before its children are hung on it.
    for (const Ptr<Model3D>& model : collectFamily())
        model->placeScene(model == this ? fromCentre : model->getLocalMatrix3D());
    // Repeated for every drawing, as the viewport or the field of view may have changed.
    aimCamera(*root);
    m_sceneManager->getRootSceneNode()->updateWorldTransform(true);

    m_sceneManager->drawAll();
    renderer->endDisplayCallback();
}

void Model3D::placeScene(const Matrix4& matrix)
{
    // The model that this one is attached to may have died, or loaded another scene.
    hangSceneRoot();
    if (m_sceneRoot)
        m_sceneRoot->setTransformFromMatrix(toEngineMatrix(matrix) * matrix4f::fromScale({m_scale, m_scale, m_scale}));
}

// Needs the camera, so callers make sure that the scene is set up.
void Model3D::aimCamera(const Root& root)
{
    m_camera->setPosition(0.0f, 0.0f, -root.getPerspectiveDistance());
    m_camera->setProjectionMatrix(makeProjection(root));
}

}  // namespace swfplayer
