/*
 * Draws a system's particles as a single ribbon by writing two vertices for each particle, one on
 * either side of its position. bind sets up strip topology and the shared index buffer, bake maps
 * the vertex buffer, and bakeStrip walks the list while getSide gives the direction across the
 * ribbon. Vertices are written only when StripThroughParticles is set; otherwise bake reports once
 * and returns 0. The snapshot lists are set up only for that other case.
 */
#include "ombrel/collada/particlesystem/bakers/CParticleSystemStripBaker.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"

#include "dravo/core/Console.h"

#include <array>
#include <atomic>

namespace ombrel::collada::ps
{
namespace
{

using core::vector3df;

vector3df getSide(const CParticleSystem& system, const vector3df& path, const vector3df& view, const vector3df& axis)
{
    // Perpendicular to both the line of sight and the path, which turns the ribbon's flat side to
    // the camera in the modes without a case of their own.
    const vector3df facing = view.cross(path);
    switch (system.OrientationMode)
    {
    case 1:
    case 3: return system.OrientationLocal && system.Transform ? system.Transform->transformDirection(axis) : axis;
    case 5: {
        if (!system.OrientationLocal)
            return axis;
        // A vertical path has no horizontal part to divide by, so X is used instead. Otherwise a
        // path of (3, 5, 4) has a horizontal length of 5 and gives u = (0.8, 0, -0.6).
        const bool vertical = std::abs(path.X) < 0.0001f && std::abs(path.Z) < 0.0001f;
        const vector3df u = vertical ? vector3df(1, 0, 0)
                                     : vector3df(path.Z, 0, -path.X) / std::sqrt(path.X * path.X + path.Z * path.Z);
        return u * axis.X + path * axis.Y + u.cross(path) * axis.Z;
    }
    default: return facing.getNormalized();
    }
}

}  // namespace

CParticleSystemStripBaker::CParticleSystemStripBaker(CParticleSystem& system)
{
    if (system.StripThroughParticles)
        return;
    // One list for each possible particle, with room reserved so that a trail can grow to
    // StripTrailLength without reallocating.
    Snapshots.resize(system.MaxParticles);
    for (auto& list : Snapshots)
        list.reserve(system.StripTrailLength);
}

CParticleSystemStripBaker::~CParticleSystemStripBaker()
{
    if (System)
        unregisterSystem(E_BAKER_KIND::Strip, *System);
}

void CParticleSystemStripBaker::createIndexPattern()
{
    // Two indices are enough for a particle because a strip joins each pair of vertices to the
    // pair before it.
    IndexPattern = std::make_unique<uint16_t[]>(2);
    IndexPattern[0] = 0;
    IndexPattern[1] = 1;
    IndexPatternSize = 2;
}

uint16_t CParticleSystemStripBaker::findFreeSnapshotList() const
{
    // The search stops short of index 0xFFFF because that value means that no list is free.
    for (size_t i = 0; i < Snapshots.size() && i < 0xFFFF; ++i)
        if (Snapshots[i].empty())
            return static_cast<uint16_t>(i);
    return 0xFFFF;
}

void CParticleSystemStripBaker::bind(CParticleSystem& system, const scene::MeshBufferPtr&,
                                     video::CPrimitiveStream& primitiveStream)
{
    System = &system;
    primitiveStream.indexType = video::E_INDEX_TYPE::U16;
    primitiveStream.primitiveType = video::EPT_TRIANGLE_STRIP;
    primitiveStream.indexOffset = 0;
    primitiveStream.indexCount = 0;
    primitiveStream.vertexStart = 0;
    registerSystem(E_BAKER_KIND::Strip, system);
    primitiveStream.indexBuffer = getSharedIndexBuffer(E_BAKER_KIND::Strip);
}

uint32_t CParticleSystemStripBaker::bake(CParticleSystem& system, const scene::MeshBufferPtr&,
                                         video::CVertexStreams& vertexStreams, const scene::MaterialPtr*, uint32_t,
                                         const SVertexWritePointers*)
{
    setupTextureTransform(system);
    video::IBuffer* buffer = vertexStreams.getStream(video::EVA_POSITION).buffer.get();
    // The buffer of the position stream is the only one mapped, and pointers for all the streams
    // are built on that mapping.
    auto* mapped = buffer
                       ? static_cast<std::byte*>(buffer->map(video::E_BUFFER_MAP_ACCESS::Write, 0, buffer->getSize()))
                       : nullptr;
    if (!mapped)
        return 0;
    SVertexWritePointers out = SVertexWritePointers::fromStreams(vertexStreams, mapped);
    // Clears the custom pointer for systems that do not ask for the attribute.
    if (!(system.VertexAttributes & kParticleCustom))
        out.custom = {};

    uint32_t written = 0;
    if (!system.StripThroughParticles)
    {
        static std::atomic<bool> told{false};
        // exchange returns the old value, so just one caller prints even when several threads bake
        // at once.
        if (!told.exchange(true))
            dravo::Console::Println("%s(%d): %s - %s", __FILE__, __LINE__, "bake", "CParticleSystemStripBaker::bake");
    }
    else
        written = bakeStrip(system, out);
    buffer->unmap();
    return written;
}

uint32_t CParticleSystemStripBaker::bakeStrip(CParticleSystem& system, const SVertexWritePointers& out) const
{
    const ParticleList& particles = system.Particles;
    // A single particle has no neighbour to give the ribbon a direction.
    if (particles.size() < 2)
        return 0;
    const vector3df axis = system.OrientationAxis.getNormalized();
    const core::matrix4f& view = system.CameraView ? *system.CameraView : core::kIdentityMatrix4;
    const vector3df viewVector(view[2], view[6], view[10]);

    vector3df previous;
    uint32_t written = 0;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const SParticle& particle = *particles[i];
        if (system.skips(particle))
            continue;
        const vector3df next = i + 1 < particles.size() ? particles[i + 1]->position - particle.position : vector3df();
        // The sum of the steps into and out of a particle smooths the bend. For positions (0, 0,
        // 0), (1, 0, 0) and (1, 1, 0) the middle path is (1, 1, 0). The first particle has just
        // the step out, the last just the step in.
        const vector3df path = previous + next;
        const vector3df side = getSide(system, path, viewVector, axis) * (0.5f * particle.size.X);

        const auto& m = particle.textureTransform;
        const auto transform = [&](const std::array<float, 2>& uv) {
            std::array<float, 2> result{m[0] * uv[0] + m[1] * uv[1] + m[2], m[3] * uv[0] + m[4] * uv[1] + m[5]};
            transformTexCoord(result[0], result[1]);
            return result;
        };
        // Counting drawn particles keeps the pairs contiguous, so the strip runs on across a
        // skipped particle: the third one drawn gets vertices 4 and 5.
        const uint32_t vertex = 2 * written;
        out.position.write(vertex, particle.position + side);
        out.position.write(vertex + 1, particle.position - side);
        out.texCoord.write(vertex, transform(particle.firstTexCoord));
        out.texCoord.write(vertex + 1, transform(particle.secondTexCoord));
        out.color.write(vertex, system.getFadedColor(particle));
        out.color.write(vertex + 1, system.getFadedColor(particle));
        out.custom.write(vertex, particle.customAttribute);
        out.custom.write(vertex + 1, particle.customAttribute);
        previous = next;
        ++written;
    }
    return written;
}

}  // namespace ombrel::collada::ps
