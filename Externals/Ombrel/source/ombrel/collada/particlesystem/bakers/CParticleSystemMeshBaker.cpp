/*
 * Writes a turned and scaled copy of a mesh's vertices for each particle that is not skipped, and
 * repeats the mesh's indices to match. The calls depend on their order: createIndexPattern() with
 * the mesh sets the counts and the pattern, bind() builds an index buffer from them for the
 * system's capacity, and bake() then fills the vertices. Baking must use the mesh the pattern came
 * from, because the stored vertex count spaces the copies. Without a usable mesh the counts stay
 * 0, and bind() and bake() return early.
 */
#include "ombrel/collada/particlesystem/bakers/CParticleSystemMeshBaker.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/bakers/CMappedStreams.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada::ps
{

using core::vector3df;

void CParticleSystemMeshBaker::createIndexPattern(const scene::MeshBufferPtr& meshBuffer)
{
    // Zeroed before the checks, so that a mesh that fails them leaves a baker that draws nothing
    // rather than the previous mesh.
    MeshVertexCount = 0;
    MeshIndexCount = 0;
    IndexPattern.reset();
    if (!meshBuffer)
        return;
    const video::CPrimitiveStream& primitives = meshBuffer->getPrimitiveStream();
    // The pattern is read on the CPU, so only 16-bit indices with client data are accepted.
    const auto* indices = primitives.indexBuffer && primitives.indexType == video::E_INDEX_TYPE::U16
                              ? static_cast<const uint16_t*>(primitives.indexBuffer->getClientData())
                              : nullptr;
    if (!indices || !meshBuffer->getVertexStreams())
        return;
    // The inner minimum keeps the unsigned subtraction from wrapping when the offset lies beyond
    // the end. A buffer of 100 bytes with offset 40 holds (100 - 40) / 2 = 30 indices, so an index
    // count of 36 is cut to 30.
    const uint32_t held =
        (primitives.indexBuffer->getSize() - std::min(primitives.indexOffset, primitives.indexBuffer->getSize())) / 2;
    MeshIndexCount = std::min(primitives.indexCount, held);
    MeshVertexCount = meshBuffer->getVertexStreams()->getVertexCount();
    IndexPattern = std::make_unique<uint16_t[]>(MeshIndexCount);
    std::copy_n(indices + primitives.indexOffset / 2, MeshIndexCount, IndexPattern.get());
    IndexPatternSize = MeshIndexCount;
}

void CParticleSystemMeshBaker::bind(CParticleSystem& system, const scene::MeshBufferPtr&,
                                    video::CPrimitiveStream& primitiveStream)
{
    primitiveStream.indexType = video::E_INDEX_TYPE::U16;
    primitiveStream.indexOffset = 0;
    primitiveStream.indexCount = 0;
    primitiveStream.vertexStart = 0;
    video::IVideoDriver* driver = system.getDriver();
    if (!driver || MeshIndexCount == 0)
        return;
    // The pattern depends on the mesh, so this baker has its own buffer instead of one shared by
    // kind.
    m_indexBuffer = driver->createBuffer({.type = video::E_BUFFER_TYPE::Index});
    writeIndices(*m_indexBuffer, system.getCapacity());
    primitiveStream.indexBuffer = m_indexBuffer;
}

uint32_t CParticleSystemMeshBaker::bake(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                                        video::CVertexStreams& vertexStreams, const scene::MaterialPtr*,
                                        uint32_t vertexStart, const SVertexWritePointers* writePointers)
{
    if (!particleMeshBuffer || MeshVertexCount == 0)
        return 0;
    // Has to come before bakeInto(), which applies the transform to each texture coordinate.
    setupTextureTransform(system);
    // `vertexStart` applies only to pointers given by the caller; the streams' own buffer is
    // filled from its first vertex.
    if (writePointers)
        return bakeInto(system, *particleMeshBuffer, writePointers->advancedBy(vertexStart));
    // Holds the mapping until the function returns, thus until bakeInto() has finished writing.
    const CMappedStreams mapped(vertexStreams);
    return mapped.get() ? bakeInto(system, *particleMeshBuffer, *mapped.get()) : 0;
}

uint32_t CParticleSystemMeshBaker::bakeInto(CParticleSystem& system, const scene::CMeshBuffer& mesh,
                                            const SVertexWritePointers& out)
{
    const video::CVertexStreams& source = *mesh.getVertexStreams();
    const video::SVertexStream* positions = source.findStream(video::EVA_POSITION);
    if (!positions || !positions->buffer || !positions->buffer->getClientData() || positions->type != video::EVCT_FLOAT)
        return 0;
    const auto* base = static_cast<const std::byte*>(positions->buffer->getClientData());
    const uint32_t available =
        positions->stride ? (positions->buffer->getSize() - positions->offset) / positions->stride : 0;
    // The vertex count may exceed what the position buffer holds; the smaller number keeps reads
    // inside it.
    const uint32_t vertices = std::min(MeshVertexCount, available);
    const auto readVector = [&](const video::SVertexStream* stream, uint32_t vertex) {
        vector3df value;
        // `base` belongs to the position buffer, so a stream in another buffer cannot be read
        // through it. Such a stream, or one without three floats, yields a default vector.
        if (stream && stream->buffer == positions->buffer && stream->type == video::EVCT_FLOAT && stream->count >= 3)
            std::memcpy(&value, base + stream->offset + static_cast<size_t>(vertex) * stream->stride, sizeof(value));
        return value;
    };
    const video::SVertexStream* normals = source.findStream(video::EVA_NORMAL);
    const video::SVertexStream* texCoords = source.findStream(video::EVA_TEXCOORD0);

    const core::matrix4f& world = system.Transform ? *system.Transform : core::kIdentityMatrix4;
    core::matrix4f unscaled = world;
    // The axes are brought to unit length because a quaternion can only be taken from a pure
    // rotation. The node's scale therefore does not reach the particles through this matrix.
    for (size_t axis = 0; axis < 3; ++axis)
        unscaled.setAxis(axis, unscaled.getAxis(axis).getNormalized());
    const core::matrix4f n = core::quaternion().setFromMatrix(unscaled).getMatrix();
    // A size component of 0 would make every vertex infinite: that axis is then taken as it stands.
    const vector3df& s = system.Size;
    const vector3df inverse(s.X != 0.0f ? 1 / s.X : 1.0f, s.Y != 0.0f ? 1 / s.Y : 1.0f, s.Z != 0.0f ? 1 / s.Z : 1.0f);

    uint32_t written = 0;
    // Skipped particles take no slot, so the copies lie without gaps and the first `written`
    // repeats of the index pattern draw them.
    for (const SParticle* particle : system.Particles)
    {
        if (system.skips(*particle))
            continue;
        core::matrix4f q;
        // The negated axis reverses the sense of the turn; the angle is in radians.
        if (particle->angle != 0.0f)
            q = core::quaternion::fromAxisAngle(-particle->axis, particle->angle).getMatrix();
        const core::matrix4f m = n * q;
        const uint32_t color = system.getFadedColor(*particle);
        // Spaced by the full mesh count, not by `vertices`, since the index buffer assumes that
        // spacing. With 24 vertices per mesh, the third particle written starts at vertex 48.
        const uint32_t first = written * MeshVertexCount;
        for (uint32_t v = 0; v < vertices; ++v)
        {
            // Particle size counts relative to the system's size: vertex x 4 with particle size 3
            // and system size 2 gives 6. The pivot is subtracted after scaling and before the
            // turn, so the copy turns about it; a pivot of 0.5 leaves 5.5.
            const vector3df local = readVector(positions, v) * particle->size * inverse - particle->pivot;
            out.position.write(first + v, particle->position + m.transformDirection(local));
            // The matrix only rotates, so normals keep their length and need no scaling here.
            out.normal.write(first + v, m.transformDirection(readVector(normals, v)));
            if (texCoords && texCoords->buffer == positions->buffer && texCoords->type == video::EVCT_FLOAT)
            {
                std::array<float, 2> uv{};
                std::memcpy(uv.data(), base + texCoords->offset + static_cast<size_t>(v) * texCoords->stride,
                            sizeof(uv));
                transformTexCoord(uv[0], uv[1]);
                out.texCoord.write(first + v, uv);
            }
            // Colour and custom attribute belong to the particle, so each vertex of its copy gets
            // the same values.
            out.color.write(first + v, color);
            out.custom.write(first + v, particle->customAttribute);
        }
        ++written;
    }
    return written;
}

}  // namespace ombrel::collada::ps
