/*
 * Keeps a quad of four vertices in one GPU buffer and turns it towards the active camera each time
 * it is rendered. Registration puts the node on the render list; renderInternal then computes the
 * corners in world space, writeCorners uploads them, and drawQuad draws them as a strip. Colours
 * are uploaded only after a change, which m_colorsDirty records, and texture coordinates only by
 * the constructor.
 */
#include "ombrel/scene/nodes/CBillboardSceneNode.h"

#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"

#include <cstddef>
#include <cstring>

namespace ombrel::scene
{
namespace
{

/// The vertex buffer, with what changes most often in front.
struct SQuadVertices
{
    struct SCorner
    {
        core::vector3df position;
        core::vector3df normal;
    };

    // Follows the strip order of the corners, in which bottom and top alternate.
    void setColors(video::SColor top, video::SColor bottom) { colors = {bottom, top, bottom, top}; }

    std::array<SCorner, 4> corners;
    std::array<video::SColor, 4> colors;
    std::array<core::vector2df, 4> texCoords{{{1, 1}, {1, 0}, {0, 1}, {0, 0}}};
};
// Corners take 96 bytes, colours 16 and texture coordinates 32. Padding would break the stream
// strides and the upload lengths that rely on this layout.
static_assert(sizeof(SQuadVertices) == 144);

// Tells a render call that draws from one with data 0, which only updates the vertices.
constexpr int32_t kDrawData = 1;

}  // namespace

CBillboardSceneNode::CBillboardSceneNode(video::IVideoDriver& driver, int32_t id, const core::vector3df& position,
                                         const core::dimension2df& size, video::SColor top, video::SColor bottom,
                                         video::E_BUFFER_USAGE usage, uint8_t hostBufferCount, bool keepClientData)
    : ISceneNode(id, position), m_topColor(top), m_bottomColor(bottom),
      m_streams(video::CVertexStreams::allocate(1, attributeMask(video::EVA_NORMAL, video::EVA_COLOR0)))
{
    using namespace video;
    // The qualified name makes plain that no override of a derived class runs during construction.
    CBillboardSceneNode::setSize(size);

    SQuadVertices vertices;
    vertices.setColors(top, bottom);
    memory::Block block = memory::allocateBlock(sizeof(vertices));
    std::memcpy(block.get(), &vertices, sizeof(vertices));
    const auto buffer =
        driver.createBuffer({.usage = usage,
                             .size = sizeof(vertices),
                             .ownedData = std::move(block),
                             .hostBufferCount = usage == E_BUFFER_USAGE::None ? uint8_t{1} : hostBufferCount});
    buffer->bind(keepClientData ? 0u : EBBF_DROP_CLIENT_DATA);

    using SCorner = SQuadVertices::SCorner;
    // Offsets within SCorner serve as offsets within the buffer only because the corners come
    // first in SQuadVertices.
    m_streams->getStream(EVA_POSITION).bind(buffer, offsetof(SCorner, position), EVCT_FLOAT, 3, sizeof(SCorner));
    m_streams->getStream(EVA_NORMAL).bind(buffer, offsetof(SCorner, normal), EVCT_FLOAT, 3, sizeof(SCorner));
    m_streams->getStream(EVA_COLOR0)
        .bind(buffer, offsetof(SQuadVertices, colors), EVCT_UNSIGNED_BYTE, 4, sizeof(SColor));
    m_streams->getStream(EVA_TEXCOORD0)
        .bind(buffer, offsetof(SQuadVertices, texCoords), EVCT_FLOAT, 2, sizeof(core::vector2df));
    m_streams->setVertexCount(kCornerCount);
    m_streams->updateFlags();
}

SceneNodePtr CBillboardSceneNode::clone() const
{
    // Taken from the vertex buffer, because getVideoDriver may give null. The copy gets a vertex
    // buffer of its own, with the default usage.
    video::IVideoDriver& driver = *m_streams->getStream(video::EVA_POSITION).buffer->getDriver();
    const auto copy = makeCounted<CBillboardSceneNode>(driver, getID(), getPosition(), m_size);
    copy->copyFrom(*this);
    copy->m_material = m_material;
    return copy;
}

void CBillboardSceneNode::setSize(const core::dimension2df& size)
{
    m_size = {size.Width == 0 ? 1.0f : size.Width, size.Height == 0 ? 1.0f : size.Height};
    const core::vector3df reach((size.Width + size.Height) / 6.0f);
    m_box = {-reach, reach};
    // The world box derives from m_box, which has just changed.
    setFlags(ESNF_WORLD_BOX_DIRTY);
}

void CBillboardSceneNode::getColor(video::SColor& top, video::SColor& bottom) const
{
    top = m_topColor;
    bottom = m_bottomColor;
}

void CBillboardSceneNode::setColor(video::SColor top, video::SColor bottom)
{
    m_topColor = top;
    m_bottomColor = bottom;
    // The vertex buffer is left alone here; the next writeCorners uploads the colours.
    m_colorsDirty = true;
}

bool CBillboardSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    if (CSceneManager* manager = getSceneManager())
        manager->addToRenderList(*this, part, m_material.get(), kDrawData, ERL_AUTOMATIC);
    return true;
}

void CBillboardSceneNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    const CCameraSceneNode* camera = driver ? getSceneManager()->getActiveCamera().get() : nullptr;
    if (!camera)
        return;

    // Points from the target to the camera, so all billboards in a view share one orientation,
    // wherever they stand.
    const core::vector3df back = (camera->getWorldPosition() - camera->getTarget()).getNormalized();
    const core::vector3df& up = camera->getUpVector();
    core::vector3df right = up.cross(back);
    // The up vector lies along the line of sight and the cross product vanishes. Swapping X and Y
    // gives a usable side: (0, 1, 0) becomes (1, 0, 0).
    if (right.getLengthSquared() == 0)
        right = {up.Y, up.X, up.Z};
    // Only the offsets are rotated, so the centre stays in place. For a 4 by 2 quad without
    // rotation, seen along -Z with Y up, across is (2, 0, 0) and down is (0, -1, 0).
    const core::vector3df across = getRotation() * (right.getNormalized() * (m_size.Width * 0.5f));
    const core::vector3df down = getRotation() * (right.cross(back).getNormalized() * (m_size.Height * 0.5f));

    const core::vector3df center = getWorldPosition();
    writeCorners({center + across + down, center + across - down, center - across + down, center - across - down},
                 -back);
    if (data != 0)
        drawQuad(*driver);
}

void CBillboardSceneNode::writeCorners(const Corners& corners, const core::vector3df& normal)
{
    SQuadVertices vertices;
    for (size_t i = 0; i < corners.size(); ++i)
        vertices.corners[i] = {corners[i], normal};
    vertices.setColors(m_topColor, m_bottomColor);

    // Uploads 112 bytes with the colours or 96 without. The texture coordinates lie behind both
    // ranges and are never rewritten.
    const uint32_t length = m_colorsDirty ? offsetof(SQuadVertices, texCoords) : offsetof(SQuadVertices, colors);
    video::IBuffer& buffer = *m_streams->getStream(video::EVA_POSITION).buffer;
    if (void* mapped = buffer.map(video::E_BUFFER_MAP_ACCESS::Write, 0, length, video::EBMF_DISCARD))
    {
        std::memcpy(mapped, &vertices, length);
        buffer.unmap();
        // Cleared only after a successful map, so that colours which could not be uploaded go out
        // with the next write.
        m_colorsDirty = false;
    }
}

void CBillboardSceneNode::drawQuad(video::IVideoDriver& driver) const
{
    // The corners are in world space already; the node's own transform would move them twice.
    driver.setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver.setMaterial(m_material);
    driver.draw(*m_streams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_STRIP, 0, kCornerCount));
}

void CBillboardSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    if (!out)
        return;
    ISceneNode::writeAttributes(out, options);
    out->addFloat("Width", m_size.Width);
    out->addFloat("Height", m_size.Height);
    out->addColor("Shade_Top", m_topColor);
    out->addColor("Shade_Down", m_bottomColor);
}

void CBillboardSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    ISceneNode::readAttributes(in, options);
    // The setters also mark the colours for upload, rebuild the box and turn a stored side of 0
    // into 1.
    setColor(in->getColor("Shade_Top"), in->getColor("Shade_Down"));
    setSize({in->getFloat("Width"), in->getFloat("Height")});
}

}  // namespace ombrel::scene
