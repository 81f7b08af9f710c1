/*
 * Joins the parts of a modular skinned mesh into one mesh buffer, so that they can be drawn
 * together. The streams and indices are first sized for all parts, then each part is copied behind
 * the one before, with its vertex and joint numbers shifted to match. Attributes that are skinned
 * on the CPU are not copied but left without storage, to be filled later. The buffers are uploaded
 * after the last copy.
 */
#include "ombrel/collada/skinning/PartMerging.h"

#include "ombrel/collada/skinning/DeformedOutput.h"
#include "ombrel/video/GraphicsThread.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/SInterleavedLayout.h"
#include "ombrel/video/batching/VertexBatching.h"
#include "ombrel/video/buffer/CMappedStream.h"

#include <algorithm>

namespace ombrel::collada::modularSkinnedMesh
{
namespace
{

using namespace video;

// Does one merge and is then discarded. It keeps references to the buffer description and the
// settings, so both must outlive it.
class CPartMerger
{
public:
    CPartMerger(IVideoDriver& driver, const SModularBuffer& buffer, const SBufferSettings& settings)
        : m_driver(driver), m_buffer(buffer), m_settings(settings), m_copied(buffer.attributes)
    {
        // Placeholders add no vertices, triangles or joints, so they are dropped before anything
        // is counted.
        std::ranges::copy_if(buffer.parts, std::back_inserter(m_parts),
                             [](const SPart& part) { return !part.placeholder; });
        // These come out of the CPU skinning already posed, so copies at rest would be wasted, and
        // no shader needs joint indices any more. The weights are still copied if the buffer has
        // them.
        if (buffer.merge == E_MERGE::Software)
            m_copied &= ~(kSkinnedAttributes | attributeMask(EVA_SKIN_INDICES));
    }

    scene::MeshBufferPtr run()
    {
        createStreams();
        createIndices();
        uint32_t vertex = 0;
        uint32_t triangle = 0;
        uint32_t joint = 0;
        // The three counters say where the next part begins, so they advance only after the
        // present part is copied. With 100 vertices in the first part, index 5 of the second
        // becomes 105.
        for (const SPart& part : m_parts)
        {
            const CPrimitiveStream& primitives = part.getSkinBuffer().source->getPrimitiveStream();
            core::batchIndices(primitives, 0, primitives.getPrimitiveCount(), m_primitives, triangle,
                               static_cast<int32_t>(vertex));
            copyVertices(part, vertex);
            copyInfluences(part, vertex, static_cast<uint8_t>(joint));
            vertex += part.getVertexCount();
            triangle += countTriangles(part);
            joint += part.mesh->getJointCount();
        }
        // Uploading has to wait until all parts are in, as it may drop the client copy that they
        // are written to.
        upload(m_vertices.get());
        upload(m_primitives.indexBuffer.get());
        m_streams->updateFlags();

        auto merged = makeCounted<scene::CMeshBuffer>(m_streams, m_primitives);
        // For a software merge this leaves the skinned attributes as three unquantised floats
        // without a buffer, the format in which `writeVectors` stores its results.
        detail::detachStreams(*merged, kSkinnedAttributes & ~m_copied);
        return merged;
    }

private:
    static const CVertexStreams& getStreams(const SPart& part)
    {
        return *part.getSkinBuffer().output->getVertexStreams();
    }

    static uint32_t countTriangles(const SPart& part)
    {
        return part.getSkinBuffer().source->getPrimitiveStream().getPrimitiveCount();
    }

    /// It starts zeroed, and with a client copy.
    boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t size) const
    {
        memory::Block data = memory::allocateBlock(size);
        // The zeros matter where a part has fewer weights than the merged format: the surplus
        // weights are not written, and so have no effect.
        std::fill_n(data.get(), size, uint8_t{0});
        const auto usage = m_settings.usage == E_BUFFER_USAGE::None ? E_BUFFER_USAGE::None : E_BUFFER_USAGE::Static;
        return m_driver.createBuffer({.type = type, .usage = usage, .size = size, .ownedData = std::move(data)});
    }

    void upload(IBuffer* buffer) const
    {
        // On any other thread nothing is bound here, and the buffer keeps its client copy.
        if (buffer && buffer->getSize() != 0 && isDrawingThread())
            buffer->bind(m_settings.bindAccess != 0 ? EBBF_DEFAULT : EBBF_DEFAULT | EBBF_DROP_CLIENT_DATA);
    }

    /// The default format; only the weights are as many as the part with the most has.
    SVertexFormat getFormat(E_VERTEX_ATTRIBUTE attribute) const
    {
        SVertexFormat format = getDefaultFormat(attribute);
        if (attribute != EVA_SKIN_WEIGHTS)
            return format;
        format.count = 1;
        // Parts with 2 and 4 weights give a merged format of 4. A smaller count would cut off
        // weights of the second part.
        for (const SPart& part : m_parts)
            format.count = std::max(format.count, static_cast<uint8_t>(getStreams(part).getStream(attribute).count));
        return format;
    }

    void createStreams()
    {
        uint32_t vertexCount = 0;
        for (const SPart& part : m_parts)
            vertexCount += part.getVertexCount();
        const auto texCoordCount = static_cast<unsigned>(std::popcount(m_buffer.attributes & kTexCoordAttributesMask));
        m_streams = CVertexStreams::create(vertexCount, m_buffer.attributes, texCoordCount);
        // With nothing to copy there is no vertex buffer at all, which is why `upload` accepts
        // null.
        if (m_copied == 0)
            return;

        SInterleavedLayout layout;
        for (SVertexStream& stream : m_streams->getStreams())
        {
            // Binding happens in two steps: the offset and format are set now, while the stride is
            // known only once the layout has taken in every copied stream. `assignStreamBuffer`
            // then supplies the buffer and the stride.
            if (const SVertexFormat format = getFormat(stream.attribute); m_copied & attributeMask(stream.attribute))
                stream.bind(nullptr, layout.add(format.type, format.count), format.type, format.count, 0);
        }
        m_vertices = createBuffer(E_BUFFER_TYPE::Vertex, vertexCount * layout.getStride());
        assignStreamBuffer(*m_streams, m_copied, m_vertices, layout.getStride());
    }

    void createIndices()
    {
        // Each triangle takes three indices of its own, so 10 triangles need 30.
        for (const SPart& part : m_parts)
            m_primitives.indexCount += getIndexCount(EPT_TRIANGLES, countTriangles(part));
        m_primitives.indexBuffer = createBuffer(E_BUFFER_TYPE::Index, m_primitives.indexCount * sizeof(uint16_t));
        // Indices are 16 bits wide, so the vertices of all parts together must be few enough to be
        // numbered that way.
        m_primitives.indexType = E_INDEX_TYPE::U16;
        m_primitives.vertexEnd = m_streams->getVertexCount();
    }

    void copyVertices(const SPart& part, uint32_t firstVertex) const
    {
        const CMaterial& material = *m_buffer.material;
        const core::SBatchItem item{.streams = &getStreams(part),
                                    .material = &material,
                                    .technique = material.getTechnique(),
                                    .endVertex = part.getVertexCount()};
        const core::SBatchDestination destination{
            .streams = m_streams.get(), .firstVertex = firstVertex, .attributeMask = m_copied & ~kInfluenceAttributes};
        // The identity matrix leaves the vertices in their pose at rest. Influences are kept out
        // of this copy because joint indices need an offset that differs from part to part.
        if (destination.attributeMask != 0)
            core::batchVertices(item, destination, core::kIdentityMatrix4, false, false, false);
    }

    void copyInfluences(const SPart& part, uint32_t firstVertex, uint8_t firstJoint) const
    {
        for (const E_VERTEX_ATTRIBUTE attribute : {EVA_SKIN_WEIGHTS, EVA_SKIN_INDICES})
        {
            if (!(m_copied & attributeMask(attribute)))
                continue;
            const SVertexStream& stream = getStreams(part).getStream(attribute);
            const CMappedStream from(stream, 0, part.getVertexCount(), E_BUFFER_MAP_ACCESS::Read);
            const CMappedStream to(m_streams->getStream(attribute), firstVertex, part.getVertexCount(),
                                   E_BUFFER_MAP_ACCESS::ReadWrite);
            // If the parts before have 20 joints, joint 3 of this one becomes 23. The sum is
            // stored in a byte, so the joints of all parts together must fit that range. Weights
            // are copied byte by byte with an offset of 0, which leaves them unchanged.
            const uint8_t offset = attribute == EVA_SKIN_INDICES ? firstJoint : 0;
            const auto addOffset = [offset](std::byte value) {
                return static_cast<std::byte>(static_cast<uint8_t>(value) + offset);
            };
            // Only the components that the part has are written; each vertex then advances by the
            // stride of its own stream.
            for (uint32_t vertex = 0; from && to && vertex < part.getVertexCount(); ++vertex)
                std::transform(from.at(vertex), from.at(vertex) + stream.count * getComponentSize(stream.type),
                               to.at(vertex), addOffset);
        }
    }

    IVideoDriver& m_driver;
    const SModularBuffer& m_buffer;
    const SBufferSettings& m_settings;
    uint32_t m_copied;  ///< the attributes that are filled here
    // Without the placeholders, and in the order in which vertices and joints are numbered.
    std::vector<SPart> m_parts;
    boost::intrusive_ptr<CVertexStreams> m_streams;
    boost::intrusive_ptr<IBuffer> m_vertices;
    CPrimitiveStream m_primitives;
};

}  // namespace

scene::MeshBufferPtr mergeParts(IVideoDriver& driver, const SModularBuffer& buffer, const SBufferSettings& settings)
{
    return CPartMerger(driver, buffer, settings).run();
}

}  // namespace ombrel::collada::modularSkinnedMesh
