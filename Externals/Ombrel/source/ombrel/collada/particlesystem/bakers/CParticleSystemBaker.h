#pragma once

#include "ombrel/collada/particlesystem/ParticleParameters.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/scene/mesh/IMesh.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"

#include <memory>
#include <span>

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::collada::ps
{

class CParticleSystem;

/// Where a bake writes: one pointer per vertex attribute, each advancing by its stride. Null for an attribute that
/// the layout lacks.
struct SVertexWritePointers
{
    struct SCursor
    {
        std::byte* data = nullptr;
        uint32_t stride = 0;

        template <class T>
        void write(uint32_t vertex, const T& value) const
        {
            if (data)
                std::memcpy(data + static_cast<size_t>(vertex) * stride, &value, sizeof(T));
        }
    };

    SCursor position;
    SCursor texCoord;
    SCursor color;
    SCursor normal;
    SCursor custom;

    /// The cursors of streams that lie in one mapped buffer.
    static SVertexWritePointers fromStreams(const video::CVertexStreams& streams, std::byte* mapped);
    /// Every cursor moved on by that many vertices.
    SVertexWritePointers advancedBy(uint32_t vertices) const;
};

/// Kinds that share one index buffer between all their systems.
enum class E_BAKER_KIND : uint32_t
{
    Quad = 0,
    QuadWithCentre = 1,
    Strip = 2,
};

/// Turns the live particles of one system into vertices, and keeps the index pattern that draws them.
class CParticleSystemBaker
{
public:
    /// Indices are 16-bit: no system draws more vertices than they can reach.
    static constexpr uint32_t kMaxVertices = 65536;

    virtual ~CParticleSystemBaker();

    virtual void bind(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                      video::CPrimitiveStream& primitiveStream) = 0;
    /// Writes at `vertexStart` of the pointers when they are given, else into the streams' own buffer. Returns the
    /// number of particles written.
    virtual uint32_t bake(CParticleSystem& system, const scene::MeshBufferPtr& particleMeshBuffer,
                          video::CVertexStreams& vertexStreams, const scene::MaterialPtr* material,
                          uint32_t vertexStart, const SVertexWritePointers* writePointers) = 0;
    virtual void createIndexPattern() = 0;
    virtual uint32_t getVertexCountPerParticle() const = 0;
    virtual uint32_t getIndexCountPerParticle() const = 0;
    virtual uint16_t findFreeSnapshotList() const = 0;

    /// The shared index buffer of a kind, grown for the system's capacity.
    void registerSystem(E_BAKER_KIND kind, CParticleSystem& system);
    void unregisterSystem(E_BAKER_KIND kind, const CParticleSystem& system);
    static boost::intrusive_ptr<video::IBuffer> getSharedIndexBuffer(E_BAKER_KIND kind);

    /// Indices of `count` particles from `baseVertex` on, at `firstIndex` of the mapped `indexData`.
    void fillBatchIndices(video::CPrimitiveStream& primitiveStream, uint32_t count, uint32_t verticesPerParticle,
                          uint32_t indicesPerParticle, uint32_t baseVertex, uint32_t firstIndex,
                          uint16_t* indexData) const;
    static void createVertexStreams(uint32_t vertexAttributeMask, boost::intrusive_ptr<video::CVertexStreams>& streams);

    /// Takes the texture scale and offset of the material's first texture.
    void setupTextureTransform(CParticleSystem& system);
    void transformTexCoord(float& u, float& v) const;
    void setBufferUsage(uint32_t usage) { BufferUsage = usage; }

protected:
    /// Fills a buffer with the pattern once per particle slot.
    void writeIndices(video::IBuffer& buffer, uint32_t particles) const;

    bool HasTextureTransform = false;
    core::vector3df TextureOffset;
    core::vector3df TextureScale{1.0f};
    uint32_t BufferUsage = 1;
    std::unique_ptr<uint16_t[]> IndexPattern;
    uint32_t IndexPatternSize = 0;
};

}  // namespace ombrel::collada::ps
