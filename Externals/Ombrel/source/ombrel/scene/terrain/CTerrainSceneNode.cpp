/*
 * Turns a height map image into a terrain and draws it with a level of detail that follows the
 * camera. Loading reads the heights, fills one untransformed vertex buffer for the mesh and
 * another for drawing, then sets up the patches and the index buffer. A change of position,
 * rotation or scale rewrites the drawn vertices in world coordinates and clears the stored
 * viewpoint. Registration selects levels and rewrites the indices when no viewpoint is stored or
 * the camera has left it, and renderInternal draws the result.
 */
#include "ombrel/scene/terrain/CTerrainSceneNode.h"

#include "ombrel/Log.h"
#include "ombrel/Timer.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/CMappedVertices.h"
#include "ombrel/scene/mesh/GeometryCreation.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/image/CImage.h"
#include "ombrel/video/texture/CTextureManager.h"

#include <algorithm>
#include <cmath>

namespace ombrel::scene
{
namespace
{

using video::E_BUFFER_MAP_ACCESS;

// How far the camera may move, turn (degrees) and zoom (radians) before the levels are selected again.
constexpr float kMovementDelta = 10.0f;
constexpr float kRotationDelta = 1.0f;
constexpr float kFieldOfViewDelta = 0.1f;

constexpr uint32_t kMaxSize = 4097;  ///< keeps the sizes of the buffers within 32 bits
constexpr int32_t kDrawData = 1;

// fmod keeps the sign of its argument, so a whole turn is added first: -90 becomes 270. The input
// must lie above -360 degrees, as angles from atan2 do.
float toPositiveDegrees(float radians)
{
    return std::fmod(radians * core::kRadiansToDegrees + 360.0f, 360.0f);
}

/// The image's columns become the rows, from the last to the first.
std::vector<float> readHeights(const video::CImage& image, int size)
{
    std::vector<float> heights;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
        {
            const video::SColor pixel = image.getPixel(size - 1 - row, column);
            heights.push_back(0.3f * pixel.R + 0.59f * pixel.G + 0.11f * pixel.B);
        }
    return heights;
}

// Replaces each inner height by the mean of its four neighbours, without its own share: in a 3 by
// 3 map of zeros around an 8, the 8 becomes 0. It works in place, so the neighbours in the
// previous row and column may already have their new values. The outermost rows and columns stay
// as they are, which keeps the lookups inside the array.
void smooth(std::vector<float>& heights, int size)
{
    for (int row = 1; row < size - 1; ++row)
        for (int i = row * size + 1; i < (row + 1) * size - 1; ++i)
            heights[i] = (heights[i - size] + heights[i + size] + heights[i - 1] + heights[i + 1]) * 0.25f;
}

float readTextureScale(const io::IAttributes& in, const char* name)
{
    const float scale = in.getFloat(name);
    return core::nearlyZero(scale) ? 1.0f : scale;
}

}  // namespace

CTerrainSceneNode::SViewpoint::SViewpoint(const CCameraSceneNode& camera)
    : position(camera.getWorldPosition()), fieldOfView(camera.getFOV())
{
    const core::vector3df sight = camera.getTarget() - position;
    yaw = toPositiveDegrees(std::atan2(sight.X, sight.Z));
    // Subtracting a quarter turn makes a level view 0; looking 45 degrees down gives 45, and 45
    // degrees up gives 315.
    pitch = toPositiveDegrees(std::atan2(std::hypot(sight.X, sight.Z), sight.Y) - core::kHalfPi);
}

bool CTerrainSceneNode::SViewpoint::isNear(const SViewpoint& other) const
{
    const core::vector3df move = position - other.position;
    // Registration passes the viewpoint of the last selection, not of the last frame, so slow
    // drift adds up until a limit is reached. Movement is taken per axis: a move of (9, 9, 9)
    // still counts as near.
    return std::abs(pitch - other.pitch) < kRotationDelta && std::abs(yaw - other.yaw) < kRotationDelta &&
           std::max({std::abs(move.X), std::abs(move.Y), std::abs(move.Z)}) < kMovementDelta &&
           std::abs(fieldOfView - other.fieldOfView) < kFieldOfViewDelta;
}

CTerrainSceneNode::CTerrainSceneNode(boost::intrusive_ptr<io::IFileSystem> fileSystem, int32_t id,
                                     uint32_t attributeMask, int maxLod, int patchSize, const core::vector3df& position,
                                     const core::quaternion& rotation, const core::vector3df& scale)
    : ISceneNode(id, position, rotation, scale), m_fileSystem(std::move(fileSystem)), m_maxLod(maxLod),
      m_patchSize(patchSize), m_terrainPosition(position), m_terrainRotation(rotation), m_terrainScale(scale),
      m_renderBuffer(
          makeCounted<CMeshBuffer>(video::CVertexStreams::allocateFromMask(attributeMask), video::CPrimitiveStream()))
{
    m_mesh->addMeshBuffer(m_renderBuffer->clone());
}

SceneNodePtr CTerrainSceneNode::clone() const
{
    const auto copy =
        makeCounted<CTerrainSceneNode>(m_fileSystem, getID(), m_renderBuffer->getVertexStreams()->getMask(), m_maxLod,
                                       m_patchSize, getPosition(), getRotation(), getScale());
    copy->copyFrom(*this);
    // The copy builds its own vertices from the file, using this node's driver. If load fails, it
    // stays without terrain.
    if (video::IVideoDriver* driver = getVideoDriver(); driver && !m_heightMapName.empty())
        copy->load(*driver, m_fileSystem->openFile(m_heightMapName), video::kWhite, 0);
    copy->scaleTexture(m_textureScale1, m_textureScale2);
    copy->m_mesh->setMaterial(0, m_mesh->getMaterial(0), m_mesh->getMaterialVertexAttributeMap(0));
    return copy;
}

bool CTerrainSceneNode::loadHeightMap(const boost::intrusive_ptr<io::IReadFile>& file, video::SColor color,
                                      int smoothingPasses)
{
    video::IVideoDriver* driver = getVideoDriver();
    return driver && load(*driver, file, color, smoothingPasses);
}

bool CTerrainSceneNode::load(video::IVideoDriver& driver, const boost::intrusive_ptr<io::IReadFile>& file,
                             video::SColor color, int smoothingPasses)
{
    if (!file)
        return false;
    const uint64_t startTime = timer::getRealTime();
    const video::ImagePtr image = driver.getTextureManager()->loadImageFromFile(*file);
    // A quad needs two vertices a side, and writeTexCoords divides by the size minus 1. No member
    // has changed up to here, so a failed load keeps the earlier terrain.
    if (!image || image->getWidth() < 2 || image->getWidth() > kMaxSize)
    {
        log("Unable to load heightmap.");
        return false;
    }

    m_heightMapName = file->getFileName();
    m_size = static_cast<int>(image->getWidth());
    m_heights = readHeights(*image, m_size);
    for (int pass = 0; pass < smoothingPasses; ++pass)
        smooth(m_heights, m_size);

    fillVertices(driver, *m_mesh->getMeshBuffer(0), color);
    fillVertices(driver, *m_renderBuffer, color);
    // The patches must be laid out before applyTransformation measures them and before
    // createIndexBuffer asks for their largest index count. The viewpoint cleared on the way makes
    // the next registration with a camera fill the new index buffer.
    m_patches = CTerrainPatches(m_size, m_patchSize, m_maxLod);
    applyTransformation();
    createIndexBuffer(driver);

    logInformation("Generated terrain data (%dx%d) in %.4f seconds", m_size, m_size,
                   static_cast<double>(timer::getRealTime() - startTime) / 1000.0);
    return true;
}

core::vector3df CTerrainSceneNode::getSourcePosition(int vertex) const
{
    // With 4 vertices a side, vertex 7 lies at X 1 and Z 3.
    return {static_cast<float>(vertex / m_size), m_heights[vertex], static_cast<float>(vertex % m_size)};
}

void CTerrainSceneNode::fillVertices(video::IVideoDriver& driver, CMeshBuffer& buffer, video::SColor color) const
{
    const auto count = static_cast<uint32_t>(m_heights.size());
    buffer.setVertexStreams(
        createVertexStreams(buffer.getVertexStreams()->getMask(), driver, count, video::E_BUFFER_USAGE::Static));
    buffer.getPrimitiveStream().vertexEnd = count;

    std::vector<core::vector3df> normals(count);
    // Adds the face's normal to its three corners. An inner vertex collects six faces, and the sum
    // is normalised when it is written.
    const auto addFace = [&](int a, int b, int c) {
        const auto plane = core::plane3df::fromPoints(getSourcePosition(a), getSourcePosition(b), getSourcePosition(c));
        for (const int vertex : {a, b, c})
            normals[vertex] += plane.Normal;
    };
    for (int row = 0; row < m_size - 1; ++row)
        for (int i = row * m_size; i < (row + 1) * m_size - 1; ++i)
        {
            // The diagonal and the order of corners match CTerrainPatches::generateIndices at its
            // finest level, so the normals belong to the faces drawn there. Reversing the order in
            // one place alone would set normals and faces at odds.
            addFace(i + m_size, i, i + m_size + 1);
            addFace(i + m_size + 1, i, i + 1);
        }

    const CMappedVertices vertices(*buffer.getVertexStreams(), E_BUFFER_MAP_ACCESS::Write);
    for (uint32_t i = 0; i < count; ++i)
    {
        vertices.write(video::EVA_POSITION, i, getSourcePosition(static_cast<int>(i)));
        vertices.write(video::EVA_NORMAL, i, normals[i].getNormalized());
        vertices.write(video::EVA_COLOR0, i, color);
    }
    writeTexCoords(buffer, 1.0f, 1.0f);
}

void CTerrainSceneNode::writeTexCoords(const CMeshBuffer& buffer, float scale1, float scale2) const
{
    const CMappedVertices vertices(*buffer.getVertexStreams(), E_BUFFER_MAP_ACCESS::Write);
    for (int i = 0; i < m_size * m_size; ++i)
    {
        const core::vector3df place = getSourcePosition(i) / static_cast<float>(m_size - 1);
        // U runs against X because readHeights takes the image's last column as row 0; at a scale
        // of 1 a texture thus lies on the terrain just as the height map does. At a scale of 2, U
        // goes from 1 to -1, two widths of the texture.
        vertices.write(video::EVA_TEXCOORD0, i, core::vector2df(1.0f - place.X * scale1, place.Z * scale1));
        vertices.write(video::EVA_TEXCOORD1, i, core::vector2df(1.0f - place.X * scale2, place.Z * scale2));
    }
}

void CTerrainSceneNode::scaleTexture(float scale1, float scale2)
{
    if (m_renderBuffer->getVertexStreams()->getTexCoordCount() == 0)
        return;
    m_textureScale1 = scale1;
    m_textureScale2 = scale2;
    // Only the drawn buffer is rescaled; the mesh's own keeps a scale of 1. A second scale of 0 is
    // stored as it is and replaced only here.
    writeTexCoords(*m_renderBuffer, scale1, scale2 == 0.0f ? scale1 : scale2);
}

void CTerrainSceneNode::createIndexBuffer(video::IVideoDriver& driver)
{
    video::CPrimitiveStream& primitives = m_renderBuffer->getPrimitiveStream();
    // 255 vertices a side make 65025 and get 16-bit indices; 256 make 65536 and get 32-bit ones.
    primitives.indexType = m_heights.size() < UINT16_MAX ? video::E_INDEX_TYPE::U16 : video::E_INDEX_TYPE::U32;
    // Room for every patch at level 0, so no selection outgrows the buffer. The count is
    // provisional until updateIndices stores the real one.
    primitives.indexCount = m_patches.getMaxIndexCount();
    const uint32_t size = primitives.indexCount * video::getIndexSize(primitives.indexType);
    primitives.indexBuffer = driver.createBuffer({.type = video::E_BUFFER_TYPE::Index,
                                                  .usage = video::E_BUFFER_USAGE::Dynamic,
                                                  .size = size,
                                                  .ownedData = memory::allocateBlock(size)});
}

void CTerrainSceneNode::setPosition(const core::vector3df& position)
{
    m_terrainPosition = position;
    applyTransformation();
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation)
{
    m_terrainRotation = rotation;
    applyTransformation();
}

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
    m_terrainScale = scale;
    applyTransformation();
}

void CTerrainSceneNode::applyTransformation()
{
    std::vector<core::vector3df> positions;
    for (int i = 0; i < m_size * m_size; ++i)
        positions.push_back(m_terrainScale * getSourcePosition(i) + m_terrainPosition);
    // The first measurement only serves to find the pivot, the centre of the scaled and moved
    // terrain before rotation. Without it the pivot would come from the previous placement. A
    // terrain from 100 to 120 along X turns about 110.
    m_patches.measure(positions, m_terrainScale);

    const core::vector3df pivot = m_patches.getBoundingBox().getCenter();
    const CMappedVertices vertices(*m_renderBuffer->getVertexStreams(), E_BUFFER_MAP_ACCESS::Write);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        positions[i] = pivot + m_terrainRotation * (positions[i] - pivot);
        vertices.write(video::EVA_POSITION, i, positions[i]);
    }
    // Rotation moves the vertices out of the first boxes, and selectLevels needs boxes that fit
    // the final positions.
    m_patches.measure(positions, m_terrainScale);
    // The chosen levels are stale now, even if the camera stands still.
    m_viewpoint.reset();
}

bool CTerrainSceneNode::onRegisterSceneNodeInternal(uint32_t)
{
    CSceneManager* manager = getSceneManager();
    const CCameraSceneNode* camera = manager ? manager->getActiveCamera().get() : nullptr;
    if (!camera)
        return true;
    manager->addToRenderList(*this, 0, getMaterial(0).get(), kDrawData, ERL_AUTOMATIC);

    if (const SViewpoint viewpoint(*camera); !m_viewpoint || !viewpoint.isNear(*m_viewpoint))
    {
        m_viewpoint = viewpoint;
        m_patches.selectLevels(viewpoint.position, camera->getViewFrustum().boundingBox);
        updateIndices();
    }
    if (auto* selector = dynamic_cast<ITerrainSelector*>(getAttachedObject().get()); selector && m_updatesSelector)
        selector->update(*this, ITerrainSelector::kCurrentLevels);
    return true;
}

void CTerrainSceneNode::updateIndices()
{
    m_patches.generateIndices(m_indices);
    video::CPrimitiveStream& primitives = m_renderBuffer->getPrimitiveStream();
    const video::MappedBufferRef mapped(m_indices.empty() ? nullptr : primitives.indexBuffer.get(),
                                        E_BUFFER_MAP_ACCESS::Write);
    // With no triangles, or when mapping fails, the count becomes 0: the copies below move
    // nothing, and no old indices are drawn.
    primitives.indexCount = mapped ? static_cast<uint32_t>(m_indices.size()) : 0;
    if (primitives.indexType == video::E_INDEX_TYPE::U16)
        std::copy_n(m_indices.begin(), primitives.indexCount, reinterpret_cast<uint16_t*>(mapped.data()));
    else
        std::copy_n(m_indices.begin(), primitives.indexCount, reinterpret_cast<uint32_t*>(mapped.data()));
}

void CTerrainSceneNode::renderInternal(int32_t data)
{
    video::IVideoDriver* driver = getVideoDriver();
    if (!driver || !isEffectivelyVisible() || !getSceneManager()->getActiveCamera())
        return;
    // The vertices are already in world coordinates; a further transformation would apply the
    // placement twice.
    driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    if (data == 0)
        return;
    // The material comes from the mesh but the geometry from the render buffer, so a material set
    // through getMesh applies to the drawn terrain.
    driver->setMaterial(m_mesh->getMaterial(0), m_mesh->getMaterialVertexAttributeMap(0));
    driver->drawMeshBuffer(m_renderBuffer);
}

void CTerrainSceneNode::writeAttributes(io::IAttributes* out, const io::SAttributeExchangeOptions* options) const
{
    if (!out)
        return;
    ISceneNode::writeAttributes(out, options);
    out->addString("Heightmap", m_heightMapName.c_str());
    out->addFloat("TextureScale1", m_textureScale1);
    out->addFloat("TextureScale2", m_textureScale2);
}

void CTerrainSceneNode::readAttributes(io::IAttributes* in, const io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    // An unchanged name skips the reload, and a file that cannot be opened leaves the present
    // terrain in place.
    if (const std::string name = in->getString("Heightmap"); !name.empty() && name != m_heightMapName)
    {
        if (const auto file = m_fileSystem->openFile(name))
            loadHeightMap(file);
        else
            logWithHint("could not open heightmap", name.c_str());
    }
    // Has to follow the load, which writes texture coordinates for a scale of 1.
    scaleTexture(readTextureScale(*in, "TextureScale1"), readTextureScale(*in, "TextureScale2"));
    ISceneNode::readAttributes(in, options);
}

}  // namespace ombrel::scene
