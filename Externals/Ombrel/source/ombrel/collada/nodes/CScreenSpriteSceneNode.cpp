/*
 * Draws a quad that faces the camera at a node's projected position, whatever lies in front of it.
 * Registration puts the node on the render list if it has a material and is not occluded;
 * rendering then recomputes the four vertices in world space from the driver's current view and
 * projection, and draws them. The vertex array is shared by these steps, so its positions and
 * normals hold only for the camera of the last placement.
 */
#include "ombrel/collada/nodes/CScreenSpriteSceneNode.h"

#include "ombrel/collada/nodes/CRootSceneNode.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada
{
namespace
{

constexpr int32_t kDrawEntry = 1;
constexpr float kSpinDistance = 50.0f;

core::matrix4f inverseOrIdentity(const core::matrix4f& matrix)
{
    core::matrix4f inverse;
    matrix.getInverse(inverse);
    return inverse;
}

}  // namespace

CScreenSpriteSceneNode::CScreenSpriteSceneNode(video::IVideoDriver& driver, const SScreenSprite& record)
    : m_spinRate(record.spinRate), m_spinOffset(record.spinOffset), m_size(record.width, record.height),
      m_streams(video::CVertexStreams::allocate(1, video::attributeMask(video::EVA_NORMAL, video::EVA_COLOR0)))
{
    setName(record.name.view());
    m_streams->setStreams(
        driver.createBuffer({.usage = video::E_BUFFER_USAGE::None, .size = sizeof(m_vertices), .data = &m_vertices}));
    m_streams->setVertexCount(static_cast<uint32_t>(m_vertices.size()));
}

CScreenSpriteSceneNode::~CScreenSpriteSceneNode() = default;

void CScreenSpriteSceneNode::bindMaterial(CRootSceneNode& root, const SMaterial& record, video::IVideoDriver& driver)
{
    // A null result leaves the former material in place. Without any material the sprite is never
    // put on the render list.
    if (auto material = root.getMaterial(record, &driver))
        m_material = std::move(material);
}

void CScreenSpriteSceneNode::setSize(const core::dimension2d<float>& size)
{
    // Each side is tested by itself: {0, 3} becomes {1, 3}.
    m_size = {size.Width == 0.0f ? 1.0f : size.Width, size.Height == 0.0f ? 1.0f : size.Height};
}

const core::aabbox3df& CScreenSpriteSceneNode::getBoundingBox() const
{
    // One box serves all sprites, because the size is meant for the screen and says nothing about
    // the extent in the world.
    static constexpr core::aabbox3df kEmptyBox;
    return kEmptyBox;
}

bool CScreenSpriteSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();
    if (!manager || !m_material)
        return true;
    const auto& camera = manager->getActiveCamera();
    // The test is asked only if one is set and a camera is active; otherwise the sprite counts as
    // visible.
    if (!(m_isOccluded && camera && m_isOccluded(getWorldPosition(), camera->getWorldPosition())))
        manager->addToRenderList(*this, part, m_material.get(), kDrawEntry, scene::ERL_AUTOMATIC);
    return true;
}

void CScreenSpriteSceneNode::placeVertices(const video::IVideoDriver& driver, const scene::CCameraSceneNode& camera)
{
    const core::matrix4f& projection = driver.getTransform(video::ETS_PROJECTION);
    const core::matrix4f& view = driver.getTransform(video::ETS_VIEW);
    const core::matrix4f inverseProjection = inverseOrIdentity(projection);
    const core::matrix4f inverseView = inverseOrIdentity(view);
    // Takes an axis of projected space back to a world direction. Normalizing removes the scale of
    // the projection, so that the size alone decides the length of the sides.
    const auto toWorldAxis = [&](const core::vector3df& axis) {
        return inverseView.transformDirection(inverseProjection.transformDirection(axis)).getNormalized();
    };

    const core::vector3df position = getWorldPosition();
    const core::vector3df eye = camera.getWorldPosition();
    const core::vector3df normal = (eye - camera.getTarget()).getNormalized();
    const core::vector3df projected = projection.transformPoint(view.transformPoint(position));
    const core::vector3df onScreen(2.0f * projected.X / projected.Z, 2.0f * projected.Y / projected.Z, 0.0f);
    const core::vector3df center = inverseView.transformPoint(inverseProjection.transformPoint(onScreen)) - normal;

    // At distance 100 with a rate of 0.5 and no offset, this is 100 / 50 * pi * 0.5 = pi, half a
    // turn. Only the magnitude is used below, so -1 and 1 radian turn the same way.
    const float angle = position.getDistance(eye) / kSpinDistance * core::kPi * m_spinRate + m_spinOffset;
    const auto spin = core::quaternion::fromAxisAngle(normal, std::abs(angle));
    const core::vector3df across = spin * (toWorldAxis({1.0f, 0.0f, 0.0f}) * (2.0f * m_size.Width));
    const core::vector3df down = spin * (toWorldAxis({0.0f, 1.0f, 0.0f}) * (-2.0f * m_size.Height));

    for (SVertex& vertex : m_vertices)
    {
        // The corner signs are -1 or 1, so a width of 1 puts the corners 2 units to either side of
        // the center. The second axis is negated, which makes the texture's Y run downwards.
        vertex.position = center + across * vertex.getCornerSigns().X + down * vertex.getCornerSigns().Y;
        vertex.normal = normal;
    }
}

void CScreenSpriteSceneNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver || !getSceneManager()->getActiveCamera())
        return;
    placeVertices(*driver, *getSceneManager()->getActiveCamera());
    if (data == 0)
        return;

    // The vertices are already in world space; the node's own transformation would be applied
    // twice otherwise.
    driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver->setMaterial(m_material);
    // Kept to be put back after the draw, since the pass state outlives this node's turn and later
    // draws would ignore depth too.
    const video::E_COMPARE_FUNC depthFunc = driver->getPassRenderState().depthFunc;
    driver->editPassRenderState().depthFunc = video::ECF_ALWAYS;
    driver->draw(*m_streams,
                 video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0, m_streams->getVertexCount()));
    driver->editPassRenderState().depthFunc = depthFunc;
}

void CScreenSpriteSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions*) const
{
    out->addFloat("Width", m_size.Width);
    out->addFloat("Height", m_size.Height);
    out->addColor("VColor", m_vertices[0].color);
}

void CScreenSpriteSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions*)
{
    m_vertices[0].color = in->getColor("VColor");
    // Going through setSize turns a stored side of 0 into 1.
    setSize({in->getFloat("Width"), in->getFloat("Height")});
}

}  // namespace ombrel::collada
