/*
 * Builds cube and sphere meshes. Each shape function first collects vertices and 16-bit indices in
 * an SShape on the CPU, then hands it to createMesh. That one gets zeroed GPU buffers of the right
 * size from createMeshBuffer, maps them, writes the attributes that the mask asked for, and
 * computes the bounding box from the result.
 */
#include "ombrel/scene/mesh/GeometryCreation.h"

#include "ombrel/scene/mesh/CMappedVertices.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace ombrel::scene
{
namespace
{

struct SShapeVertex
{
    core::vector3df position;
    core::vector3df normal;
    core::vector2df texCoord;
};

struct SShape
{
    // The index is cut to 16 bits without a check, so a shape must stay within 65536 vertices. The
    // cube has 24, and createSphereMesh limits its counts beforehand.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c)
    {
        for (const uint32_t index : {a, b, c})
            indices.push_back(static_cast<uint16_t>(index));
    }

    std::vector<SShapeVertex> vertices;
    std::vector<uint16_t> indices;
};

struct SCubeFace
{
    core::vector3df normal;
    core::vector3df corners[4];  ///< of the cube from -1 to 1
};

// The corners of each face run so that (corner 1 - corner 0) x (corner 2 - corner 0) points along
// the normal. Changing the order of one face would turn its winding against the others.
constexpr SCubeFace kCubeFaces[] = {{{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
                                    {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
                                    {{0, 0, 1}, {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}}},
                                    {{-1, 0, 0}, {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}},
                                    {{0, 1, 0}, {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}},
                                    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}};
// One entry per corner, in the order of SCubeFace::corners. On the four side faces corners 1 and 2
// are the upper ones, so v is 0 at the top.
constexpr core::vector2df kFaceTexCoords[] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

constexpr uint32_t kMaxSphereCells = 32767;

boost::intrusive_ptr<CMesh> createMesh(const SShape& shape, uint32_t attributeMask, video::IVideoDriver& driver,
                                       video::SColor color, video::E_BUFFER_USAGE usage)
{
    const MeshBufferPtr buffer = createMeshBuffer(attributeMask, driver, static_cast<uint32_t>(shape.vertices.size()),
                                                  static_cast<uint32_t>(shape.indices.size()), usage);
    {
        // The braces end both mappings before recalculateBoundingBox reads the positions back.
        const CMappedVertices vertices(*buffer->getVertexStreams(), video::E_BUFFER_MAP_ACCESS::Write);
        for (size_t i = 0; i < shape.vertices.size(); ++i)
        {
            vertices.write(video::EVA_POSITION, i, shape.vertices[i].position);
            vertices.write(video::EVA_TEXCOORD0, i, shape.vertices[i].texCoord);
            vertices.write(video::EVA_NORMAL, i, shape.vertices[i].normal);
            vertices.write(video::EVA_COLOR0, i, color);
        }
        const video::MappedBufferRef indices(buffer->getPrimitiveStream().indexBuffer.get(),
                                             video::E_BUFFER_MAP_ACCESS::Write);
        if (indices)
            std::memcpy(indices.data(), shape.indices.data(), std::span(shape.indices).size_bytes());
    }
    const auto mesh = makeCounted<CMesh>();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    return mesh;
}

/// Ring after ring from the top, each closed by a copy of its first vertex; then the two poles.
void addSphereVertices(SShape& shape, float radius, uint32_t segments, uint32_t rings, const core::vector3df& center)
{
    // The direction has length 1, so the offset has the length of the radius, and the normal
    // points from the centre to the vertex.
    const auto add = [&](const core::vector3df& direction, float u, float v) {
        const core::vector3df offset = direction * radius;
        shape.vertices.push_back({center + offset, offset.getNormalized(), {u, v}});
    };
    for (uint32_t ring = 0; ring < rings; ++ring)
    {
        const float v = static_cast<float>(ring + 1) / static_cast<float>(rings);
        // The angle is measured from the top pole. With 4 rings it is 45, 90, 135 and 180 degrees,
        // so ring 0 already lies one step below the top.
        const float latitude = v * core::kPi;
        for (uint32_t segment = 0; segment <= segments; ++segment)
        {
            const float u = static_cast<float>(segment) / static_cast<float>(segments);
            // The closing vertex takes longitude 0 instead of a full turn, so that rounding cannot
            // open a gap at the seam. Its u is still 1, so the texture does not run backwards
            // across the last segment.
            const float longitude = segment < segments ? u * core::kTwoPi : 0.0f;
            add({std::sin(latitude) * std::cos(longitude), std::cos(latitude),
                 std::sin(latitude) * std::sin(longitude)},
                u, v);
        }
    }
    // addSphereTriangles expects the poles behind all rings, the top one first.
    add({0, 1, 0}, 0.5f, 0.0f);
    add({0, -1, 0}, 0.5f, 1.0f);
}

void addSphereTriangles(SShape& shape, uint32_t segments, uint32_t rings)
{
    // Must match the layout of addSphereVertices. With 4 segments and 3 rings the pitch is 5, the
    // last ring starts at 10, and the poles are 15 and 16.
    const uint32_t pitch = segments + 1;
    const uint32_t lastRing = pitch * (rings - 1);
    const uint32_t topPole = pitch * rings;
    // Joins each ring to the one below it, two triangles per segment. In the example above the
    // first pair is 5, 0, 1 and 5, 1, 6. The closing copy only ever serves as the right-hand edge.
    for (uint32_t ring = 0; ring < lastRing; ring += pitch)
        for (uint32_t upper = ring; upper < ring + segments; ++upper)
        {
            shape.addTriangle(upper + pitch, upper, upper + 1);
            shape.addTriangle(upper + pitch, upper + 1, upper + pitch + 1);
        }
    for (uint32_t segment = 0; segment < segments; ++segment)
        shape.addTriangle(topPole, segment + 1, segment);
    // The order is the reverse of the top cap's, which keeps the winding the same when seen from
    // outside. The modulo leads the last triangle back to the first vertex of the ring, which has
    // the same position as the closing copy.
    for (uint32_t segment = 0; segment < segments; ++segment)
        shape.addTriangle(lastRing + segment, lastRing + (segment + 1) % segments, topPole + 1);
}

boost::intrusive_ptr<video::IBuffer> createZeroedBuffer(video::IVideoDriver& driver, video::E_BUFFER_TYPE type,
                                                        video::E_BUFFER_USAGE usage, uint32_t size)
{
    return driver.createBuffer({.type = type, .usage = usage, .size = size, .ownedData = memory::allocateBlock(size)});
}

}  // namespace

boost::intrusive_ptr<video::CVertexStreams> createVertexStreams(uint32_t attributeMask, video::IVideoDriver& driver,
                                                                uint32_t vertexCount, video::E_BUFFER_USAGE usage)
{
    auto streams = video::CVertexStreams::allocateFromMask(attributeMask);
    // The first call has no buffer to bind and is made for the stride it returns, which the size
    // of the buffer depends on. The second call binds the real buffer.
    const uint32_t stride = streams->setStreams(nullptr);
    streams->setStreams(createZeroedBuffer(driver, video::E_BUFFER_TYPE::Vertex, usage, vertexCount * stride));
    streams->setVertexCount(vertexCount);
    return streams;
}

MeshBufferPtr createMeshBuffer(uint32_t attributeMask, video::IVideoDriver& driver, uint32_t vertexCount,
                               uint32_t indexCount, video::E_BUFFER_USAGE usage)
{
    const auto streams = createVertexStreams(attributeMask, driver, vertexCount, usage);
    const auto indices = createZeroedBuffer(driver, video::E_BUFFER_TYPE::Index, usage, indexCount * sizeof(uint16_t));
    // The primitives cover the whole buffer from the start, so the caller has to fill in all the
    // indices before drawing.
    return makeCounted<CMeshBuffer>(streams, video::CPrimitiveStream{.indexBuffer = indices,
                                                                     .indexCount = indexCount,
                                                                     .vertexEnd = vertexCount,
                                                                     .indexType = video::E_INDEX_TYPE::U16});
}

boost::intrusive_ptr<CMesh> createCubeMesh(uint32_t attributeMask, video::IVideoDriver& driver,
                                           const core::vector3df& size, const core::vector3df& offset,
                                           video::SColor color, video::E_BUFFER_USAGE usage)
{
    SShape shape;
    for (const SCubeFace& face : kCubeFaces)
    {
        // Faces share no vertices, because each has its own normal. The second face starts at 4
        // and gets the triangles 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<uint32_t>(shape.vertices.size());
        for (size_t i = 0; i < std::size(face.corners); ++i)
            shape.vertices.push_back({size * face.corners[i] * 0.5f + offset, face.normal, kFaceTexCoords[i]});
        shape.addTriangle(first, first + 1, first + 2);
        shape.addTriangle(first, first + 2, first + 3);
    }
    return createMesh(shape, attributeMask, driver, color, usage);
}

boost::intrusive_ptr<CMesh> createSphereMesh(uint32_t attributeMask, video::IVideoDriver& driver, float radius,
                                             uint32_t segments, uint32_t rings, video::E_BUFFER_USAGE usage,
                                             const core::vector3df& center, video::SColor color)
{
    constexpr uint32_t kMaxShorterSide = kMaxSphereCells / 3;  // leaves the longer side at least 2
    segments = std::max(segments, 2u);
    rings = std::max(rings, 2u);
    // The vertex count is (segments + 1) * rings + 2. Both branches shorten the longer side until
    // (segments + 1) * rings is at most kMaxSphereCells: 200 by 200 becomes 200 segments and 32767
    // / 201 = 163 rings, which makes 32765 vertices. The product is taken in 64 bits because large
    // arguments would overflow 32.
    if (uint64_t{segments} * rings > kMaxSphereCells)
    {
        if (rings < segments)
        {
            rings = std::min(rings, kMaxShorterSide);
            segments = kMaxSphereCells / rings - 1;
        }
        else
        {
            segments = std::min(segments, kMaxShorterSide);
            rings = kMaxSphereCells / (segments + 1);
        }
    }

    SShape shape;
    addSphereVertices(shape, radius, segments, rings, center);
    addSphereTriangles(shape, segments, rings);
    return createMesh(shape, attributeMask, driver, color, usage);
}

}  // namespace ombrel::scene
