/*
 * Merges several ribbons into one mesh that goes out in a single draw call. Each node writes
 * straight into its slice of one vertex array and keeps a triangle list of its own; Draw gathers
 * the visible quads of those lists into the shared index array, marks both buffers dirty and
 * submits them. Trail and nodes point at each other without owning, so the destructor of either
 * side detaches the other. Adding a node normally rebuilds the arrays and hands out new slices,
 * which restarts the ribbons.
 */
#include "Render/Trails/Trail.h"

#include "App/Core/Log.h"
#include "Render/Nodes/RenderServices.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <algorithm>

using namespace ombrel;

namespace
{

constexpr const char* kCustomEffectFile = "CustomEffects.bdae";
constexpr const char* kCustomEffect = "Unlit Textured Additive Alpha Blend No Depth No Culling";
constexpr int kQuadIndices = 6;
/// Vertices and indices are addressed with 16 bits.
constexpr size_t kMaxVertices = 0xFFFF;

// Modes other than kCustom get the built-in blended material. A custom effect that is null or
// comes back as the pink wireframe renderer counts as missing; the result is then null, with no
// fall-back to the built-in material.
boost::intrusive_ptr<video::CMaterial> MakeMaterial(video::IVideoDriver& driver, int mode)
{
    if (mode == Trail::kCustom)
    {
        collada::CColladaDatabase database(kCustomEffectFile);
        const auto renderer = database.constructEffect(driver, kCustomEffect);
        if (renderer && renderer != driver.getMaterialRendererManager()->getPinkWireframeRenderer())
            return video::CMaterial::allocate(renderer);
        LogError("%s: the effect %s is missing", kCustomEffectFile, kCustomEffect);
        return nullptr;
    }
    return driver.getMaterialRendererManager()->createBuiltInMaterial(video::EMT_UNLIT_TEXTURED_BLEND);
}

}  // namespace

// A negative segment count becomes 0, which leaves the nodes no vertices to write. An early return
// leaves the material null: nodes can still be added and updated, but Draw submits nothing.
Trail::Trail(int segments, const video::TexturePtr& texture, float width, float minimumDistance, int mode)
    : m_segments(std::max(segments, 0)), m_width(width), m_minimumDistance(minimumDistance)
{
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (!driver)
        return;
    m_material = MakeMaterial(*driver, mode);
    if (!m_material)
        return;
    if (texture)
        m_material->setTexture(texture);
    // A ribbon is seen from above whichever way it was laid.
    m_material->getRenderer()->editRenderState(m_material->getTechnique(), 0, [](auto& state) { state.cull = false; });
}

Trail::~Trail()
{
    m_streams = nullptr;
    m_material = nullptr;
    // The nodes may outlive the trail. If m_trail stayed set, their destructors would call
    // RemoveNode on a dead object; with no vertices and no capacity, their updates return early.
    for (TrailSceneNode* node : m_nodes)
    {
        node->m_indices.clear();
        node->m_vertices = nullptr;
        node->m_vertexCapacity = 0;
        node->m_trail = nullptr;
    }
    m_nodes.clear();
    m_vertexBuffer = nullptr;
    m_indexBuffer = nullptr;
}

void Trail::AddNode(TrailSceneNode& node)
{
    node.m_restart = true;
    node.m_lastPoint = {};
    node.m_width = m_width;
    node.m_minimumDistance = m_minimumDistance;
    node.m_indexCapacity = static_cast<uint16_t>(kQuadIndices * m_segments);
    node.m_indexCount = 0;
    // Entries not yet written stay 0, so a quad made of them is two triangles without area and
    // covers no pixels.
    node.m_indices.assign(node.m_indexCapacity, 0);
    node.m_trail = this;
    m_nodes.push_back(&node);
    // Must follow the push_back, since the rebuild walks m_nodes and gives this node its slice
    // there.
    RebuildBuffers();
}

void Trail::RemoveNode(TrailSceneNode& node)
{
    const auto found = std::find(m_nodes.begin(), m_nodes.end(), &node);
    if (found == m_nodes.end())
    {
        RebuildBuffers();
        return;
    }
    // The other ribbons keep their slices and carry on undisturbed; the freed slice lies unused
    // until the next rebuild.
    node.m_indices.clear();
    node.m_indexCount = 0;
    node.m_vertices = nullptr;
    node.m_vertexCapacity = 0;
    node.m_trail = nullptr;
    m_nodes.erase(found);
}

void Trail::RebuildBuffers()
{
    const size_t ribbons = m_nodes.size();
    const size_t vertexCount = 2 * static_cast<size_t>(m_segments) * ribbons;
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    if (vertexCount == 0 || !driver)
        return;
    // With 100 segments a ribbon takes 200 vertices, so 327 ribbons (65400) fit and 328 do not.
    // Leaving before the arrays change keeps the slices of the older ribbons valid.
    if (vertexCount > kMaxVertices)
    {
        LogError("trail: %zu ribbons of %d segments exceed the 16-bit indices", ribbons, m_segments);
        return;
    }
    // Assigning clears the arrays and may move them, so each slice pointer has to be renewed below
    // and each ribbon has to start again.
    m_vertices.assign(vertexCount, TrailVertex{});
    m_indices.assign(3 * vertexCount, 0);
    const auto vertexBytes = static_cast<uint32_t>(m_vertices.size() * sizeof(TrailVertex));
    const auto indexBytes = static_cast<uint32_t>(m_indices.size() * sizeof(uint16_t));
    if (!m_streams)
    {
        m_streams = video::CVertexStreams::allocate(1, video::attributeMask(video::EVA_NORMAL) |
                                                           video::attributeMask(video::EVA_COLOR0));
        m_vertexBuffer = driver->createBuffer({.type = video::E_BUFFER_TYPE::Vertex,
                                               .usage = video::E_BUFFER_USAGE::None,
                                               .size = vertexBytes,
                                               .data = m_vertices.data()});
        m_indexBuffer = driver->createBuffer({.type = video::E_BUFFER_TYPE::Index,
                                              .usage = video::E_BUFFER_USAGE::None,
                                              .size = indexBytes,
                                              .data = m_indices.data()});
    }
    else
    {
        // Draw marks the buffers dirty but passes no pointer, so the new addresses and sizes of
        // the arrays have to be handed over here.
        m_vertexBuffer->reset(vertexBytes, m_vertices.data());
        m_indexBuffer->reset(indexBytes, m_indices.data());
    }
    const auto bind = [this](video::E_VERTEX_ATTRIBUTE attribute, uint32_t offset, video::E_VERTEX_COMPONENT_TYPE type,
                             uint16_t count) {
        m_streams->getStream(attribute).bind(m_vertexBuffer, offset, type, count, sizeof(TrailVertex));
    };
    bind(video::EVA_POSITION, offsetof(TrailVertex, position), video::EVCT_FLOAT, 3);
    bind(video::EVA_TEXCOORD0, offsetof(TrailVertex, u), video::EVCT_FLOAT, 2);
    bind(video::EVA_NORMAL, offsetof(TrailVertex, above), video::EVCT_FLOAT, 3);
    bind(video::EVA_COLOR0, offsetof(TrailVertex, colour), video::EVCT_UNSIGNED_BYTE, 4);
    m_streams->updateSharedBufferFlag();
    m_streams->setVertexCount(static_cast<uint32_t>(vertexCount));

    // Fits 16 bits because the total was checked above. With 100 segments the third ribbon starts
    // at vertex 400.
    const auto slice = static_cast<uint16_t>(2 * m_segments);
    for (size_t i = 0; i < ribbons; ++i)
    {
        TrailSceneNode& node = *m_nodes[i];
        node.m_vertices = m_vertices.data() + i * slice;
        node.m_firstVertex = static_cast<uint16_t>(i * slice);
        node.m_vertexCount = 0;
        node.m_indexCount = 0;
        node.m_indexWrite = 0;
        node.m_vertexCapacity = slice;
        node.m_restart = true;
    }
}

void Trail::Draw()
{
    // A quad that is clear at all four corners adds nothing to the picture, whether blended or added: a wheel that
    // does not slide lays such quads all the time.
    const auto isClear = [this](const uint16_t* quad) {
        return std::none_of(quad, quad + kQuadIndices,
                            [this](uint16_t index) { return m_vertices[index].colour.A > 0; });
    };
    m_drawnIndexCount = 0;
    // The lists hold absolute vertex indices, so quads are copied without an offset. The size test
    // leaves out a ribbon whose whole list might not fit behind what is already gathered.
    for (const TrailSceneNode* node : m_nodes)
        if (node->isEffectivelyVisible() && m_drawnIndexCount + node->m_indexCount <= m_indices.size())
            for (int first = 0; first + kQuadIndices <= node->m_indexCount; first += kQuadIndices)
                if (const uint16_t* quad = node->m_indices.data() + first; !isClear(quad))
                {
                    std::copy_n(quad, kQuadIndices, m_indices.begin() + m_drawnIndexCount);
                    m_drawnIndexCount += kQuadIndices;
                }
    const scene::CSceneManager* scene = RenderServices::Get().GetSceneManager();
    video::IVideoDriver* driver = RenderServices::Get().GetVideoDriver();
    // The count is settled before this test, so GetDrawnIndexCount can be above zero although
    // nothing reached the driver.
    if (m_drawnIndexCount == 0 || !scene || !scene->getActiveCamera() || !driver || !m_material)
        return;

    m_vertexBuffer->markDirty();
    m_indexBuffer->markDirty();
    driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver->setMaterial(m_material);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = m_indexBuffer;
    primitives.indexCount = m_drawnIndexCount;
    primitives.vertexStart = 0;
    primitives.vertexEnd = static_cast<uint32_t>(m_vertices.size());
    primitives.indexType = video::E_INDEX_TYPE::U16;
    primitives.primitiveType = video::EPT_TRIANGLES;
    driver->draw(*m_streams, primitives);
}

void Trail::UpdateNodes()
{
    // The loop walks m_nodes itself, so an Update must not add a node to this trail or remove one
    // from it.
    for (TrailSceneNode* node : m_nodes)
        node->Update();
}

void Trail::ResetNodes()
{
    for (TrailSceneNode* node : m_nodes)
        node->Reset();
}
