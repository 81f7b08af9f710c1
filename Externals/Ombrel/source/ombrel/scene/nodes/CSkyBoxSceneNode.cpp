/*
 * Builds six textured faces in one vertex buffer and draws them around the active camera.
 * Registration adds a single entry without a material, and `renderInternal` then chooses between
 * two ways of drawing: the whole box for a perspective camera, or one face stretched over the
 * render target for an orthogonal one. The face order is shared by the vertex table, the materials
 * and the facing side, so a change to it must be made in all of them.
 */
#include "ombrel/scene/nodes/CSkyBoxSceneNode.h"

#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace ombrel::scene
{
namespace
{

// The constructor binds the streams by the offsets of these members: the texture coordinates start
// at byte 0, the position at byte 8, and a vertex takes 20 bytes.
struct SSkyVertex
{
    float u, v, x, y, z;
};

constexpr uint32_t kFaceVertexCount = 4;

/// One triangle fan for each face.
constexpr SSkyVertex kVertices[][kFaceVertexCount] = {
    {{1, 1, -10, -10, -10}, {0, 1, 10, -10, -10}, {0, 0, 10, 10, -10}, {1, 0, -10, 10, -10}},
    {{1, 1, 10, -10, -10}, {0, 1, 10, -10, 10}, {0, 0, 10, 10, 10}, {1, 0, 10, 10, -10}},
    {{1, 1, 10, -10, 10}, {0, 1, -10, -10, 10}, {0, 0, -10, 10, 10}, {1, 0, 10, 10, 10}},
    {{1, 1, -10, -10, 10}, {0, 1, -10, -10, -10}, {0, 0, -10, 10, -10}, {1, 0, -10, 10, 10}},
    {{1, 1, 10, 10, -10}, {0, 1, 10, 10, 10}, {0, 0, -10, 10, 10}, {1, 0, -10, 10, -10}},
    {{0, 0, 10, -10, 10}, {1, 0, 10, -10, -10}, {1, 1, -10, -10, -10}, {0, 1, -10, -10, 10}}};

/// The face that fills the view of an orthogonal camera.
uint32_t getFacingSide(const core::vector3df& direction)
{
    // The longest component decides. Ties go to X first and then to Y, so a zero vector ends in
    // the X branch and gives 2.
    const core::vector3df size(std::abs(direction.X), std::abs(direction.Y), std::abs(direction.Z));
    if (size.X >= size.Y && size.X >= size.Z)
        return direction.X > 0 ? 0 : 2;
    if (size.Y >= size.Z)
        return direction.Y > 0 ? 4 : 5;
    return direction.Z > 0 ? 1 : 3;
}

}  // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::IVideoDriver& driver, const STextures& textures, int32_t id)
    : ISceneNode(id), m_streams(video::CVertexStreams::allocate(1))
{
    using namespace video;
    // The order must be that of the rows in `kVertices`, as one index selects both the material
    // and the vertices.
    const TexturePtr faces[kFaceCount] = {textures.negativeZ, textures.positiveX, textures.positiveZ,
                                          textures.negativeX, textures.top,       textures.bottom};
    for (uint32_t face = 0; face < kFaceCount; ++face)
    {
        const auto material = driver.getMaterialRendererManager()->createBuiltInMaterial(EMT_UNLIT_TEXTURED_ON_FAR);
        material->setTexture(faces[face]);
        material->setParameterCvt(material->getRenderer()->getParameterIDByType(ESPT_DIFFUSE_COLOR), kWhite);
        m_materials[face] = material;
    }

    memory::Block block = memory::allocateBlock(sizeof(kVertices));
    std::memcpy(block.get(), kVertices, sizeof(kVertices));
    // The buffer takes over the block, which must therefore be filled before this call.
    const auto buffer = driver.createBuffer({.size = sizeof(kVertices), .ownedData = std::move(block)});
    buffer->bind();
    m_streams->getStream(EVA_POSITION).bind(buffer, offsetof(SSkyVertex, x), EVCT_FLOAT, 3, sizeof(SSkyVertex));
    m_streams->getStream(EVA_TEXCOORD0).bind(buffer, offsetof(SSkyVertex, u), EVCT_FLOAT, 2, sizeof(SSkyVertex));
    m_streams->setVertexCount(kFaceCount * kFaceVertexCount);
    m_streams->updateFlags();
    // One map serves all faces, because their materials are created from the same built-in type
    // and they share the streams.
    m_attributeMap = CMaterialVertexAttributeMap::allocate(m_materials[0]->getRenderer(), m_streams.get());
}

SceneNodePtr CSkyBoxSceneNode::clone() const
{
    // The driver comes from the buffer that the constructor bound, since `getVideoDriver` may give
    // null.
    video::IVideoDriver& driver = *m_streams->getStream(video::EVA_POSITION).buffer->getDriver();
    const auto copy = makeCounted<CSkyBoxSceneNode>(driver, STextures());
    copy->copyFrom(*this);
    // These replace the untextured materials that the constructor has just made. A texture set
    // through one node then shows in the other as well.
    copy->m_materials = m_materials;
    return copy;
}

bool CSkyBoxSceneNode::onRegisterSceneNodeInternal(uint32_t part)
{
    if (CSceneManager* manager = getSceneManager())
        manager->addToRenderList(*this, part, nullptr, 0, ERL_SKY_BOX);
    return true;
}

void CSkyBoxSceneNode::renderInternal(int32_t)
{
    video::IVideoDriver* driver = getVideoDriver();
    // The scene manager is asked only once there is a driver.
    const CCameraSceneNode* camera = driver ? getSceneManager()->getActiveCamera().get() : nullptr;
    if (!camera)
        return;
    if (camera->isOrthogonal())
        drawFacingSide(*driver, camera->getTarget() - camera->getWorldPosition());
    else
        drawBox(*driver, camera->getWorldPosition());
}

void CSkyBoxSceneNode::drawBox(video::IVideoDriver& driver, const core::vector3df& eye) const
{
    core::matrix4f world = getWorldTransform();
    // The node's own rotation and scale still count, but its position gives way to the camera's,
    // so the camera stays at the centre however far it moves.
    world.setTranslation(eye);
    driver.setTransform(video::ETS_WORLD, world);
    for (uint32_t face = 0; face < kFaceCount; ++face)
    {
        if (!m_materials[face]->getTexture())
            continue;
        driver.setMaterial(m_materials[face], m_attributeMap);
        // Face 2, for example, is the fan of vertices 8 up to but not including 12.
        driver.draw(*m_streams, video::CPrimitiveStream::ofVertices(video::EPT_TRIANGLE_FAN, face * kFaceVertexCount,
                                                                    (face + 1) * kFaceVertexCount));
    }
}

void CSkyBoxSceneNode::drawFacingSide(video::IVideoDriver& driver, const core::vector3df& direction) const
{
    const video::TexturePtr texture = m_materials[getFacingSide(direction)]->getTexture();
    if (!texture)
        return;
    const core::recti destination({-1, 0}, driver.getRenderTarget()->getSize());
    driver.beginScene2D();
    driver.draw2DImageRect(texture, destination, {{}, texture->getSize()}, nullptr, nullptr, false);
    driver.endScene2D();
}

}  // namespace ombrel::scene
