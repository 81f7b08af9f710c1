/*
 * Builds 16-bit index buffers that repeat one particle's index pattern, and gives bakers their
 * vertex cursors and texture transform. Systems of one kind share a single index buffer held in
 * static state: registering a system records its capacity and enlarges the buffer when needed,
 * while unregistering may shrink or release it. A concrete baker has to fill IndexPattern before
 * indices are written, since the pattern is read without a check. Batches take a separate path,
 * where indices are shifted by a base vertex and go to the given primitive stream's buffer or to
 * memory the caller has mapped.
 */
#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRenderer.h"
#include "ombrel/video/texture/ITexture.h"

#include <array>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

namespace ombrel::collada::ps
{
namespace
{

namespace bmi = boost::multi_index;

struct SRegistration
{
    // Serves only as a key and is not dereferenced through the registry. The entry stays until
    // unregisterSystem() removes it.
    const CParticleSystem* system = nullptr;
    uint32_t capacity = 0;  ///< particles
};

// Empty tags that name the two indices in get<>(); they hold no data.
struct BySystem
{
};
struct ByCapacity
{
};

/// One entry per system, and the largest capacity at the end of the second index.
using Registry = bmi::multi_index_container<
    SRegistration,
    bmi::indexed_by<
        bmi::ordered_unique<bmi::tag<BySystem>,
                            bmi::member<SRegistration, const CParticleSystem*, &SRegistration::system>>,
        bmi::ordered_non_unique<bmi::tag<ByCapacity>, bmi::member<SRegistration, uint32_t, &SRegistration::capacity>>>>;

struct SBakerKind
{
    // Created by the first registration that finds a driver; null before that and after a release.
    boost::intrusive_ptr<video::IBuffer> indexBuffer;
    Registry registry;
};

std::array<SBakerKind, 3>& getKinds()
{
    // Built on the first call and shared by every baker; the position in the array is the value of
    // E_BAKER_KIND.
    static std::array<SBakerKind, 3> kinds;
    return kinds;
}

uint32_t getLargestCapacity(const Registry& registry)
{
    // This index sorts capacities upwards, so the last entry is the largest and no scan is needed.
    const auto& byCapacity = registry.get<ByCapacity>();
    return byCapacity.empty() ? 0 : byCapacity.rbegin()->capacity;
}

SVertexWritePointers::SCursor cursorOf(const video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute,
                                       std::byte* mapped)
{
    const video::SVertexStream* stream = streams.findStream(attribute);
    if (!stream || !stream->buffer || !mapped)
        return {};
    // The offset counts from the start of the buffer, so `mapped` has to be the address of byte 0
    // of the buffer that holds this stream.
    return {mapped + stream->offset, stream->stride};
}

}  // namespace

SVertexWritePointers SVertexWritePointers::fromStreams(const video::CVertexStreams& streams, std::byte* mapped)
{
    using namespace video;
    return {cursorOf(streams, EVA_POSITION, mapped), cursorOf(streams, EVA_TEXCOORD0, mapped),
            cursorOf(streams, EVA_COLOR0, mapped), cursorOf(streams, EVA_NORMAL, mapped),
            cursorOf(streams, EVA_CUSTOM, mapped)};
}

SVertexWritePointers SVertexWritePointers::advancedBy(uint32_t vertices) const
{
    SVertexWritePointers moved = *this;
    // A null cursor has to stay null: with an offset added it would pass the check in write() and
    // be written through.
    for (SCursor* cursor : {&moved.position, &moved.texCoord, &moved.color, &moved.normal, &moved.custom})
        if (cursor->data)
            cursor->data += static_cast<size_t>(vertices) * cursor->stride;
    return moved;
}

CParticleSystemBaker::~CParticleSystemBaker() = default;

void CParticleSystemBaker::writeIndices(video::IBuffer& buffer, uint32_t particles) const
{
    const uint32_t perParticle = getIndexCountPerParticle();
    const uint32_t vertices = getVertexCountPerParticle();
    const size_t bytes = static_cast<size_t>(particles) * perParticle * sizeof(uint16_t);
    // Storage is replaced inside the same buffer object, so those who already hold a pointer to it
    // see the new indices.
    buffer.reset(static_cast<uint32_t>(bytes), memory::allocateBlock(bytes));
    auto* index =
        static_cast<uint16_t*>(buffer.map(video::E_BUFFER_MAP_ACCESS::Write, 0, buffer.getSize(), BufferUsage));
    if (!index)
        return;
    // With 4 vertices per particle, pattern entry 3 of slot 2 becomes 4 * 2 + 3 = 11. The cast
    // keeps the low 16 bits, so particles times vertices must stay within kMaxVertices or indices
    // wrap to the first particles.
    for (uint32_t p = 0; p < particles; ++p)
        for (uint32_t j = 0; j < perParticle; ++j)
            *index++ = static_cast<uint16_t>(vertices * p + IndexPattern[j]);
    buffer.unmap();
}

void CParticleSystemBaker::registerSystem(E_BAKER_KIND kind, CParticleSystem& system)
{
    SBakerKind& shared = getKinds()[static_cast<size_t>(kind)];
    const uint32_t capacity = system.getCapacity();
    auto& bySystem = shared.registry.get<BySystem>();
    // Capacity is a sort key, so it changes through modify(), which also moves the entry within
    // the second index. Registering a system again updates its entry instead of adding another.
    if (const auto found = bySystem.find(&system); found != bySystem.end())
        bySystem.modify(found, [capacity](SRegistration& entry) { entry.capacity = capacity; });
    else
        bySystem.insert({&system, capacity});

    video::IVideoDriver* driver = system.getDriver();
    if (!shared.indexBuffer && driver)
        shared.indexBuffer = driver->createBuffer({.type = video::E_BUFFER_TYPE::Index});
    // Without a driver the capacity is still recorded, and a later registration that creates the
    // buffer sizes it for the largest system known by then.
    if (!shared.indexBuffer)
        return;
    const uint32_t largest = getLargestCapacity(shared.registry);
    if (shared.indexBuffer->getSize() < largest * getIndexCountPerParticle() * sizeof(uint16_t))
        writeIndices(*shared.indexBuffer, largest);
}

void CParticleSystemBaker::unregisterSystem(E_BAKER_KIND kind, const CParticleSystem& system)
{
    SBakerKind& shared = getKinds()[static_cast<size_t>(kind)];
    auto& bySystem = shared.registry.get<BySystem>();
    const auto found = bySystem.find(&system);
    if (found == bySystem.end())
        return;
    // Copied first, because the erase invalidates the iterator.
    const uint32_t removed = found->capacity;
    bySystem.erase(found);

    // The static entry accounts for one reference itself. The buffer is kept while other systems
    // are registered and the count is not 2; otherwise this reference is dropped below.
    if (shared.indexBuffer && shared.indexBuffer->getReferenceCount() != 2 && !shared.registry.empty())
    {
        // Rewritten only when the sole largest system has left. With capacities 500 and 200,
        // removing 500 shrinks the buffer to 200 slots, while removing 200 changes nothing.
        const uint32_t largest = getLargestCapacity(shared.registry);
        if (largest != 0 && largest < removed)
            writeIndices(*shared.indexBuffer, largest);
        return;
    }
    shared.indexBuffer = nullptr;
}

boost::intrusive_ptr<video::IBuffer> CParticleSystemBaker::getSharedIndexBuffer(E_BAKER_KIND kind)
{
    return getKinds()[static_cast<size_t>(kind)].indexBuffer;
}

void CParticleSystemBaker::fillBatchIndices(video::CPrimitiveStream& primitiveStream, uint32_t count,
                                            uint32_t verticesPerParticle, uint32_t indicesPerParticle,
                                            uint32_t baseVertex, uint32_t firstIndex, uint16_t* indexData) const
{
    if (count == 0)
        return;
    video::IBuffer* buffer = primitiveStream.indexBuffer.get();
    // A buffer that the caller has already mapped is written through `indexData` and left mapped;
    // only a mapping made here is undone here.
    const bool mapsHere = buffer && !buffer->isMapped();
    uint16_t* out = indexData ? indexData + firstIndex : nullptr;
    // The mapped range already begins at `firstIndex`, counted as 2 bytes per index, so the result
    // needs no further shift, unlike `indexData` above.
    if (mapsHere)
        out = static_cast<uint16_t*>(buffer->map(video::E_BUFFER_MAP_ACCESS::Write, firstIndex * 2,
                                                 count * indicesPerParticle * 2, BufferUsage));
    if (out)
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t j = 0; j < indicesPerParticle; ++j)
                *out++ = static_cast<uint16_t>(baseVertex + verticesPerParticle * i + IndexPattern[j]);
    if (mapsHere && out)
        buffer->unmap();
}

void CParticleSystemBaker::createVertexStreams(uint32_t vertexAttributeMask,
                                               boost::intrusive_ptr<video::CVertexStreams>& streams)
{
    streams = video::CVertexStreams::allocateFromMask(vertexAttributeMask);
    streams->setStreams(nullptr, vertexAttributeMask);
}

void CParticleSystemBaker::setupTextureTransform(CParticleSystem& system)
{
    // Cleared first, so that each early return leaves texture coordinates unchanged instead of
    // using the previous material's values.
    HasTextureTransform = false;
    const scene::MaterialPtr& material = system.Material;
    if (!material)
        return;
    const uint16_t id = material->getRenderer()->getParameterIDByType(video::ESPT_TEXTURE);
    video::ITexture* texture = nullptr;
    if (id == video::IVideoDriver::kNoParameter || !material->getParameter(id, 0, texture) || !texture)
        return;
    texture->getScaleAndOffset(TextureScale, TextureOffset);
    // The scale and offset take effect only for a texture that has a parent.
    HasTextureTransform = texture->getParent() != nullptr;
}

void CParticleSystemBaker::transformTexCoord(float& u, float& v) const
{
    if (!HasTextureTransform)
        return;
    // With scale 0.5 and offset 0.25, a coordinate of 1 becomes 0.75 and 0 becomes 0.25.
    u = TextureScale.X * u + TextureOffset.X;
    v = TextureScale.Y * v + TextureOffset.Y;
}

}  // namespace ombrel::collada::ps
