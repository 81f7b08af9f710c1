/*
 * Draws a scene in two steps: nodes first register in render lists, then the lists are drawn pass
 * by pass. For a frame, drawAll picks the driver, lets the camera register, runs the cullers over
 * the roots and draws the further views ahead of the main passes, which may show the views'
 * textures. drawIntoTarget sends nodes through the same scene passes into a receiver's driver,
 * with neither camera setup nor cullers. m_driver, m_cameraPosition and m_transparentAsSolid steer
 * registration, so they must be set before nodes register.
 */
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/IRenderReceiver.h"
#include "ombrel/scene/IRenderTargetView.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterial.h"

#include <algorithm>

namespace ombrel::scene
{
namespace
{

constexpr video::SColor kShadowColor(0, 0, 0, 150);
constexpr int kNodeDrawMark = 9999;

CSceneManager::ParticleBatchUpdate g_particleBatchUpdate = nullptr;

// Sorts in place and hands the same list back, so a call can stand as the argument of drawList.
// Entries that compare equal may change places, as std::sort is not stable.
template <class Entry>
std::vector<Entry>& sorted(std::vector<Entry>& list)
{
    std::sort(list.begin(), list.end());
    return list;
}

void setColorWrites(video::IVideoDriver& driver, bool enabled)
{
    auto& state = driver.editRenderState();
    state.redMask = state.greenMask = state.blueMask = state.alphaMask = enabled;
}

core::matrix4f mirroredInX(const core::matrix4f& projection)
{
    return core::matrix4f::fromScale({-1.0f, 1.0f, 1.0f}) * projection;
}

}  // namespace

void CSceneManager::drawAll(const SceneNodePtr& root, bool skipRegistration, bool clearLists)
{
    beginFrame(*m_ownerDriver);
    // Skipping registration draws what the lists already hold, for example from an earlier call
    // with clearLists false.
    if (!skipRegistration)
    {
        setupCamera();
        registerWithCullers(root);
    }
    drawRegistered(clearLists);
}

void CSceneManager::drawAll(std::span<const SceneNodePtr> roots, bool skipRegistration, bool clearLists)
{
    beginFrame(*m_driver);
    if (!skipRegistration)
    {
        setupCamera();
        registerListWithCullers(roots);
    }
    drawRegistered(clearLists);
}

void CSceneManager::drawRegistered(bool clearLists)
{
    drawRenderTargetViews();
    drawRenderLists(*m_driver, clearLists);
    m_currentPass = ERL_NONE;
}

void CSceneManager::drawIntoTarget(std::span<const SceneNodePtr> roots, IRenderReceiver& target)
{
    video::IVideoDriver& driver = target.getBatchDriver();
    driver.beginScene();
    beginFrame(driver);

    // The flag acts while the roots register, when addToRenderList picks the list, so the former
    // value can come back before the drawing starts.
    const bool wasAsSolid = std::exchange(m_transparentAsSolid, true);
    registerList(roots);
    m_transparentAsSolid = wasAsSolid;

    drawRenderListsUnmarked(driver);
    driver.flushOpenBatch();
    target.postProcess();
    driver.endScene();
    // Later frames must not go on drawing into the receiver, and the span overload of drawAll
    // begins with whatever m_driver points to.
    m_driver = m_ownerDriver.get();
    m_currentPass = ERL_NONE;
}

void CSceneManager::drawSubtreeIntoTarget(const SceneNodePtr& root, IRenderReceiver& target)
{
    target.getBatchDriver().setOption(video::EDO_BATCHING, true);
    drawIntoTarget({&root, 1}, target);
}

// Must run before registration, because updateParticleBatches reads the frame rate from m_driver
// and countCulling adds to the statistics cleared here.
void CSceneManager::beginFrame(video::IVideoDriver& driver)
{
    m_driver = &driver;
    m_statistics = {};
}

void CSceneManager::setupCamera()
{
    // Transparent entries and lights are built with this position, so it has to be settled before
    // nodes register. Without a camera it is the origin.
    m_cameraPosition = {};
    if (!m_camera)
        return;
    m_camera->getRenderDelegate().onRegisterSceneNodeInternal(0);
    m_cameraPosition = m_camera->getWorldPosition();
}

void CSceneManager::registerWithCullers(const SceneNodePtr& root)
{
    if (!m_camera)
        return;
    for (const auto& culler : m_cullers)
    {
        culler->start(*this, root);
        countCulling(*culler);
    }
    updateParticleBatches();
}

void CSceneManager::registerListWithCullers(std::span<const SceneNodePtr> roots)
{
    if (!m_camera)
        return;
    for (const auto& culler : m_cullers)
    {
        culler->start(*this, roots);
        countCulling(*culler);
    }
    updateParticleBatches();
}

void CSceneManager::countCulling(const ICuller& culler)
{
    m_statistics.visited += culler.getVisitedCount();
    m_statistics.tested += culler.getTestedCount();
    m_statistics.culled += culler.getCulledCount();
}

void CSceneManager::registerNodes(const SceneNodePtr& root)
{
    // An invisible node is not asked to register, and a node that answers false keeps its whole
    // subtree out of the lists as well.
    orRoot(root.get()).walk([](ISceneNode& node) {
        return node.isEffectivelyVisible() && node.onRegisterSceneNode(0) ? E_WALK::Enter : E_WALK::Skip;
    });
}

void CSceneManager::registerSubtree(const SceneNodePtr& root)
{
    registerNodes(root);
    updateParticleBatches();
}

void CSceneManager::registerList(std::span<const SceneNodePtr> roots)
{
    // The particle batches are resized once a frame, after every root has told its need.
    for (const SceneNodePtr& root : roots)
        registerNodes(root);
    updateParticleBatches();
}

void CSceneManager::setParticleBatchUpdate(ParticleBatchUpdate update)
{
    g_particleBatchUpdate = update;
}

void CSceneManager::updateParticleBatches() const
{
    // The hook gets the length of a frame in milliseconds: 50 frames a second give 1000 / 50 = 20.
    // A rate of zero skips the update, as it would divide by zero.
    if (const uint32_t frameRate = m_driver->getFrameRate(); g_particleBatchUpdate && frameRate != 0)
        g_particleBatchUpdate(1000.0f / static_cast<float>(frameRate));
}

// Blending outweighs discard: a blended material is transparent even if its shader discards. While
// m_transparentAsSolid is set, the same material goes to the second solid list if its shader
// discards and to the solid list otherwise.
E_RENDER_LIST CSceneManager::chooseList(const video::CMaterial* material) const
{
    if (!material)
        return ERL_SOLID;
    const video::SRenderPass& pass = material->getPass();
    if (pass.renderState.blend && !m_transparentAsSolid)
        return ERL_TRANSPARENT;
    return pass.shader->hasFlag(video::IShader::EF_HAS_DISCARD) ? ERL_SECOND_SOLID : ERL_SOLID;
}

// Settles the list first, then files the entry. A caller that names ERL_TRANSPARENT outright gets
// the solid list while m_transparentAsSolid is set, without the look at the shader that
// ERL_AUTOMATIC brings. False means a camera already listed or a value with no list here, such as
// ERL_NONE.
bool CSceneManager::addToRenderList(ISceneNode& node, uint32_t, const video::CMaterial* material, int32_t data,
                                    E_RENDER_LIST list, const core::vector3df* point, int32_t layer)
{
    if (list == ERL_AUTOMATIC)
        list = chooseList(material);
    else if (list == ERL_TRANSPARENT && m_transparentAsSolid)
        list = ERL_SOLID;

    const SUnsortedNodeEntry entry{&node, data};
    switch (list)
    {
    case ERL_CAMERA:
        if (std::any_of(m_lists.cameras.begin(), m_lists.cameras.end(),
                        [&node](const SUnsortedNodeEntry& listed) { return listed.node == &node; }))
            return false;
        m_lists.cameras.push_back(entry);
        return true;
    case ERL_TRANSPARENT:
        // A layer from the caller wins over the node's own: 3 is used as it stands, while
        // kNodeLayer asks the node. The solid lists ignore the argument and take the node's layer.
        m_lists.transparent.emplace_back(
            SDefaultNodeEntry{entry, material, layer == kNodeLayer ? node.getRenderingLayer() : layer},
            m_cameraPosition, point);
        return true;
    case ERL_LIGHT: m_lists.lights.emplace_back(node, data, m_cameraPosition); return true;
    case ERL_SOLID: m_lists.solid.push_back({entry, material, node.getRenderingLayer()}); return true;
    case ERL_SECOND_SOLID: m_lists.secondSolid.push_back({entry, material, node.getRenderingLayer()}); return true;
    case ERL_SKY_BOX: m_lists.skyBoxes.push_back(entry); return true;
    case ERL_SHADOW_VOLUME: m_lists.shadowVolumes.push_back({entry}); return true;
    case ERL_AFTER_SHADOWS: m_lists.afterShadows.push_back({entry}); return true;
    case ERL_RENDER_TARGET_VIEW: m_lists.renderTargetViews.push_back(entry); return true;
    case ERL_BEFORE_CAMERA: m_lists.beforeCamera.push_back(entry); return true;
    default: return false;
    }
}

void CSceneManager::drawRenderLists(video::IVideoDriver& driver, bool clearLists)
{
    const E_DRAW_MODE mode = clearLists ? E_DRAW_MODE::Clear : E_DRAW_MODE::Keep;
    // Drawn here rather than in drawScenePasses, so drawing into a receiver leaves this list out.
    drawList(ERL_BEFORE_CAMERA, m_lists.beforeCamera, mode);
    drawScenePasses(driver, mode);
}

void CSceneManager::drawRenderListsUnmarked(video::IVideoDriver& driver)
{
    drawScenePasses(driver, E_DRAW_MODE::Unmarked);
}

// The order counts. Transparent nodes come last because blending mixes with the colours already
// there, which must by then include the solid nodes, the sky boxes and the shadows.
void CSceneManager::drawScenePasses(video::IVideoDriver& driver, E_DRAW_MODE mode)
{
    drawList(ERL_CAMERA, m_lists.cameras, mode);
    drawLights(driver, mode);
    drawList(ERL_SOLID, sorted(m_lists.solid), mode);
    drawList(ERL_SECOND_SOLID, sorted(m_lists.secondSolid), mode);
    drawList(ERL_SKY_BOX, m_lists.skyBoxes, mode);
    drawShadows(driver, mode);
    drawList(ERL_AFTER_SHADOWS, sorted(m_lists.afterShadows), mode);

    sorted(m_lists.transparent);
    if (mode != E_DRAW_MODE::Unmarked)
        markParticleBatches(m_lists.transparent);
    drawList(ERL_TRANSPARENT, m_lists.transparent, mode);

    // Without a view nobody has drawn these, and they must not outlast their nodes.
    if (mode != E_DRAW_MODE::Keep)
        m_lists.renderTargetViews.clear();
    drainDeletionQueue();
}

// Draws the entry in m_currentEntry, which must be set first. The marks name the node itself, even
// where its delegate does the drawing. In Unmarked mode the delegate gets render instead of
// renderInternal, and m_driver gets no marks.
void CSceneManager::drawCurrentEntry(E_DRAW_MODE mode)
{
    ISceneNode& delegate = m_currentEntry.node->getRenderDelegate();
    if (mode == E_DRAW_MODE::Unmarked)
    {
        delegate.render(m_currentEntry.data);
        return;
    }
    m_driver->markNodeDrawBegin(m_currentEntry.node);
    delegate.renderInternal(m_currentEntry.data);
    m_driver->markDrawEnd(kNodeDrawMark);
}

void CSceneManager::drawLights(video::IVideoDriver& driver, E_DRAW_MODE mode)
{
    driver.resetDynamicLights();
    driver.getGlobalParameterManager()->setParameterCvt(driver.getSceneAmbientLightId(), m_ambientLight);

    auto& lights = sorted(m_lists.lights);
    // Cut after sorting, so the lights that sort first remain: with 11 lights and a limit of 8 the
    // last three go. They leave the list itself, so they are also missing when the lists are kept
    // for another draw.
    if (const uint16_t limit = driver.getCapabilities().maxDynamicLights; lights.size() > limit)
        lights.erase(lights.begin() + limit, lights.end());
    drawList(ERL_LIGHT, lights, mode);
}

void CSceneManager::drawShadows(video::IVideoDriver& driver, E_DRAW_MODE mode)
{
    // Without volumes the quad must not be drawn either, since it is what darkens the picture. The
    // volumes themselves are drawn with colour writes off and leave the colours as they are.
    if (m_lists.shadowVolumes.empty())
        return;
    setColorWrites(driver, false);
    drawList(ERL_SHADOW_VOLUME, sorted(m_lists.shadowVolumes), mode);
    setColorWrites(driver, true);

    if (!m_shadowQuadMaterial)
        return;
    constexpr video::SColor kCornerColors[] = {kShadowColor, kShadowColor, kShadowColor, kShadowColor};
    driver.setMaterial(m_shadowQuadMaterial);
    driver.drawScreenQuad(kCornerColors, true);
}

// Tells a particle system that a batch ends with it, unless the next entry is a particle system
// that joins. If the second of three systems joins and the third does not, the answers are false,
// true, true. The list must be in its final order, as neighbours decide.
void CSceneManager::markParticleBatches(std::span<const STransparentNodeEntry> list)
{
    const auto isParticleSystem = [list](size_t i) {
        return i < list.size() && list[i].node->getType() == ESNT_PARTICLE_SYSTEM;
    };

    for (size_t i = 0; i < list.size(); ++i)
        if (isParticleSystem(i))
            list[i].node->setEndsParticleBatch(list[i].data,
                                               !(isParticleSystem(i + 1) && list[i + 1].node->joinsParticleBatch()));
}

void CSceneManager::drawRenderTargetViews()
{
    if (m_views.empty() || m_lists.renderTargetViews.empty())
        return;
    // The views put their own cameras and clear colours in place, so the current ones are held
    // here and put back for the main passes.
    const boost::intrusive_ptr<CCameraSceneNode> camera = m_camera;
    const video::SColor clearColor = m_driver->getRenderState().clearColor;

    for (const auto& view : m_views)
    {
        m_driver->setClearColor(view->getClearColor());
        const IRenderTargetView::E_KIND kind = view->getKind();
        if (kind == IRenderTargetView::E_KIND::Mirror || kind == IRenderTargetView::E_KIND::CubeMap)
            drawMirroredView(*view);
        else
            drawPlainView(*view);
    }

    m_lists.renderTargetViews.clear();
    m_driver->setClearColor(clearColor);
    setCurrentCamera(camera);
}

void CSceneManager::drawMirroredView(IRenderTargetView& view)
{
    const boost::intrusive_ptr<CCameraSceneNode> camera = view.getCamera();
    setCurrentCamera(camera);
    view.prepare(*m_driver);
    for (uint32_t face = 0; face < view.getFaceCount(); ++face)
    {
        view.select(face);
        camera->updateWorldTransform();
        camera->updateViewMatrix();

        const core::matrix4f projection = camera->getProjectionMatrix();
        // The mirrored projection is in place just while the camera renders. Left in, it would be
        // mirrored again for the next face, and the two flips would cancel out.
        camera->setProjectionMatrix(mirroredInX(projection), camera->isOrthogonal());
        camera->render(0);
        camera->setProjectionMatrix(projection, camera->isOrthogonal());

        view.beginFace(*m_driver);
        m_driver->clearBuffers(video::ECF_COLOR | video::ECF_DEPTH);
        drawList(ERL_RENDER_TARGET_VIEW, m_lists.renderTargetViews, E_DRAW_MODE::Keep);
        view.endFace(*m_driver);
    }
}

void CSceneManager::drawPlainView(IRenderTargetView& view)
{
    const video::IRenderTarget* target = m_driver->getRenderTarget();
    const uint32_t faceCount = view.getKind() == IRenderTargetView::E_KIND::Single ? 1 : view.getFaceCount();
    for (uint32_t face = 0; face < faceCount; ++face)
    {
        view.select(face);
        setCurrentCamera(view.getCamera());
        m_camera->render(0);
        drawList(ERL_RENDER_TARGET_VIEW, m_lists.renderTargetViews, E_DRAW_MODE::Keep);
    }
    view.endFace(*m_driver);
    // select may have pushed a target for each face, so one pop might not be enough: four pushed
    // targets take four pops. Reaching the screen also ends the loop, in case the former target is
    // not on the stack.
    while (m_driver->getRenderTarget() != target && !m_driver->isDrawingToScreen())
        m_driver->popRenderTarget();
}

}  // namespace ombrel::scene
