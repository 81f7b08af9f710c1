/*
 * Turns the particles of a system into quads of four or five vertices, written straight into
 * vertex streams. bind attaches the system and the shared index buffer; bake then picks the
 * destination, either the caller's write pointers or streams it maps itself, and bakeInto fills
 * it. Orientation modes 0 to 3 share one pair of half-length axes for the whole bake, while modes
 * 4 and 5 derive a pair from each particle's velocity. Skipped particles leave no gap, and the
 * returned number counts drawn particles, not vertices.
 */
#include "ombrel/collada/particlesystem/bakers/CParticleSystemQuadBaker.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/bakers/CMappedStreams.h"
#include "ombrel/core/quaternion.h"
#include "ombrel/video/IVideoDriver.h"

#include <array>

namespace ombrel::collada::ps
{
namespace
{

using core::vector3df;

constexpr std::array<uint16_t, 6> kQuadPattern{0, 1, 2, 0, 2, 3};
// Vertex 0 is the centre and the corners follow as 1 to 4, so the four triangles fan around it and
// the last one closes back to corner 1.
constexpr std::array<uint16_t, 12> kCentrePattern{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};

vector3df normalized(const vector3df& v)
{
    return v.getNormalized();
}

vector3df rotateAbout(const vector3df& v, const vector3df& axis, float angle)
{
    return core::quaternion::fromAxisAngle(axis, angle).getMatrix().transformDirection(v);
}

}  // namespace

CParticleSystemQuadBaker::~CParticleSystemQuadBaker()
{
    if (System)
        unregisterSystem(IndexKind, *System);
}

void CParticleSystemQuadBaker::createIndexPattern()
{
    const std::span<const uint16_t> pattern = CentreVertex ? std::span<const uint16_t>(kCentrePattern) : kQuadPattern;
    IndexPattern = std::make_unique<uint16_t[]>(pattern.size());
    std::ranges::copy(pattern, IndexPattern.get());
    IndexPatternSize = static_cast<uint32_t>(pattern.size());
}

void CParticleSystemQuadBaker::bind(CParticleSystem& system, const scene::MeshBufferPtr&,
                                    video::CPrimitiveStream& primitiveStream)
{
    System = &system;
    primitiveStream.indexType = video::E_INDEX_TYPE::U16;
    primitiveStream.indexOffset = 0;
    primitiveStream.indexCount = 0;
    primitiveStream.vertexStart = 0;
    registerSystem(IndexKind, system);
    primitiveStream.indexBuffer = getSharedIndexBuffer(IndexKind);
}

uint32_t CParticleSystemQuadBaker::bake(CParticleSystem& system, const scene::MeshBufferPtr&,
                                        video::CVertexStreams& vertexStreams, const scene::MaterialPtr*,
                                        uint32_t vertexStart, const SVertexWritePointers* writePointers)
{
    setupTextureTransform(system);
    // The caller's pointers are moved on by vertexStart, which plays no part when the streams are
    // mapped here. A failed mapping gives 0 particles.
    if (writePointers)
        return bakeInto(system, writePointers->advancedBy(vertexStart));
    const CMappedStreams mapped(vertexStreams);
    return mapped.get() ? bakeInto(system, *mapped.get()) : 0;
}

uint32_t CParticleSystemQuadBaker::bakeInto(CParticleSystem& system, const SVertexWritePointers& out)
{
    const core::matrix4f& view = system.CameraView ? *system.CameraView : core::kIdentityMatrix4;
    const core::matrix4f& world = system.Transform ? *system.Transform : core::kIdentityMatrix4;
    // The camera's axes in world space; without a camera the identity makes them X, Y and Z.
    const vector3df r0 = normalized({view[0], view[4], view[8]});
    const vector3df r1 = normalized({view[1], view[5], view[9]});
    const vector3df w = normalized({view[2], view[6], view[10]});
    vector3df a = system.OrientationAxis;
    vector3df b = system.OrientationUp;
    if (system.OrientationLocal)
    {
        a = world.transformDirection(a);
        b = world.transformDirection(b);
    }

    vector3df right;
    vector3df up;
    const uint32_t mode = system.OrientationMode;
    switch (mode)
    {
    case 0: right = r0, up = r1; break;
    // Mode 1 keeps the given right axis and turns the quad about it to face the camera; mode 2
    // does the same with up. For w = (0, 0, 1) and right = (1, 0, 0), the cross product gives up =
    // (0, 1, 0).
    case 1: right = normalized(a), up = normalized(w.cross(right)); break;
    case 2: up = normalized(b), right = normalized(up.cross(w)); break;
    case 3: right = normalized(a), up = normalized(b); break;
    default: break;
    }
    // With half axes, the centre plus and minus axis times size spans the full size: a width of 2
    // puts the edges 1 to either side.
    right *= 0.5f;
    up *= 0.5f;
    const bool perParticleAxes = mode == 4 || mode == 5;
    // The order is that of the vertices: the centre's normal is perpendicular to the quad, those
    // of corners 0 to 3 point outwards in its plane.
    const auto cornerNormals = [](const vector3df& r, const vector3df& u) {
        return std::array{normalized(r.cross(u)), normalized(u - r), normalized(-r - u), normalized(r - u),
                          normalized(r + u)};
    };
    const std::array<vector3df, 5> fixedNormals = cornerNormals(right, up);
    const bool localSpace = system.LocalSpace != 0;
    const bool inWorld = system.DirectionInWorldSpace != 0;
    const uint32_t perParticle = getVertexCountPerParticle();

    uint32_t written = 0;
    for (const SParticle* particle : system.Particles)
    {
        if (system.skips(*particle))
            continue;
        vector3df r = right;
        vector3df u = up;
        if (perParticleAxes)
        {
            vector3df d = particle->velocity;
            if (localSpace && !inWorld)
                d = world.transformDirection(d);
            d = d.getLengthSquared() == 0.0f ? vector3df(0, 1, 0) : d.getNormalized();
            u = d / 2.0f;
            if (mode == 4)
                r = normalized(d.cross(w)) / 2.0f;
            else if (!system.OrientationLocal)
                r = normalized(system.OrientationAxis) / 2.0f;
            else
            {
                // A direction along Y has no horizontal part to divide by, so X then serves as the
                // side vector h. The orientation axis is read in the frame of h, d and their cross
                // product.
                const bool vertical = std::abs(d.X) < 0.0001f && std::abs(d.Z) < 0.0001f;
                const vector3df h =
                    vertical ? vector3df(1, 0, 0) : vector3df(-d.Z, 0, d.X) / std::sqrt(d.X * d.X + d.Z * d.Z);
                const vector3df& axis = system.OrientationAxis;
                r = normalized(h * axis.X + d * axis.Y + h.cross(d) * axis.Z) / 2.0f;
            }
        }
        // r and u are half units, so the doubling makes the pivot an offset in whole units that
        // does not scale with the particle's size.
        vector3df pivot = (r * particle->pivot.X + u * particle->pivot.Y) * 2.0f;
        if (particle->angle != 0.0f)
        {
            // The pivot turns along with the axes, so the quad swings about the particle's
            // position and not about its own centre.
            const vector3df normal = normalized(r.cross(u));
            const float angle = particle->axis.X <= 0.0f ? -particle->angle : particle->angle;
            r = rotateAbout(r, normal, angle);
            u = rotateAbout(u, normal, angle);
            pivot = rotateAbout(pivot, normal, angle);
        }

        vector3df centre = particle->position;
        if (localSpace)
            centre = inWorld ? particle->position + world.getTranslation() : world.transformPoint(particle->position);
        centre += pivot;
        const vector3df sx = r * particle->size.X;
        const vector3df sy = u * particle->size.Y;
        const std::array<vector3df, 4> corners{centre - sx + sy, centre - sx - sy, centre + sx - sy, centre + sx + sy};

        const auto& m = particle->textureTransform;
        const auto transform = [&](const std::array<float, 2>& uv) {
            std::array<float, 2> result{m[0] * uv[0] + m[1] * uv[1] + m[2], m[3] * uv[0] + m[4] * uv[1] + m[5]};
            transformTexCoord(result[0], result[1]);
            return result;
        };
        const std::array<float, 2> first = transform(particle->firstTexCoord);
        const std::array<float, 2> second = transform(particle->secondTexCoord);
        // Two opposite corners are transformed and the other two mix their components. A result of
        // (0, 0) and (1, 1) gives (0, 0), (0, 1), (1, 1), (1, 0), in the order of `corners`.
        const std::array<std::array<float, 2>, 4> uvs{
            {{first[0], first[1]}, {first[0], second[1]}, {second[0], second[1]}, {second[0], first[1]}}};

        // The third drawn particle with a centre vertex starts at vertex 10, however many were
        // skipped before it.
        const uint32_t base = written * perParticle;
        uint32_t vertex = base;
        if (CentreVertex)
        {
            out.position.write(vertex, centre);
            out.texCoord.write(vertex, std::array{(first[0] + second[0]) / 2, (first[1] + second[1]) / 2});
            ++vertex;
        }
        for (size_t i = 0; i < 4; ++i, ++vertex)
        {
            out.position.write(vertex, corners[i]);
            out.texCoord.write(vertex, uvs[i]);
        }
        for (vertex = base; vertex < base + perParticle; ++vertex)
        {
            out.color.write(vertex, system.getFadedColor(*particle));
            out.custom.write(vertex, particle->customAttribute);
        }
        if (CentreVertex)
        {
            const std::array<vector3df, 5> normals = perParticleAxes ? cornerNormals(sx, sy) : fixedNormals;
            for (uint32_t i = 0; i < 5; ++i)
                out.normal.write(base + i, normals[i]);
        }
        ++written;
    }
    return written;
}

}  // namespace ombrel::collada::ps
