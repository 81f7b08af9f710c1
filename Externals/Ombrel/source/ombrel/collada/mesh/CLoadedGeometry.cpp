/*
 * Loads a geometry's blocks, creates its vertex and index buffers, and builds mesh buffers that
 * point into them. Loading goes from the geometry data to the one vertex buffer and then to an
 * index buffer for each primitive group, and stops at the first failure. Groups and index buffers
 * are matched by position. A geometry is shared through its resource file, and its mesh buffers
 * can be made anew for a caller or once for all.
 */
#include "ombrel/collada/mesh/CLoadedGeometry.h"

#include "ombrel/collada/resource/CDeferredBlockReader.h"
#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

// Indices count from the group's first vertex, so a group of 4 vertices accepts 0 to 3 and refuses
// 4. An empty group passes before the maximum is read, since an empty range has no element to look
// at.
template <class Index>
bool areIndicesInRange(const SPrimitiveGroup& group, const SBlockData& indices)
{
    const auto* first = reinterpret_cast<const Index*>(indices.bytes.get());
    return group.indexCount == 0 || *std::max_element(first, first + group.indexCount) < group.getVertexCount();
}

// A block that failed to load is handed on empty and is not tested; one with an index out of range
// is refused with a message.
SBlockData loadIndices(CDeferredBlockReader& reader, const SPrimitiveGroup& group)
{
    SBlockData indices = reader.load(group.indexBlock);
    const auto areValid =
        group.getIndexType() == video::E_INDEX_TYPE::U32 ? areIndicesInRange<uint32_t> : areIndicesInRange<uint16_t>;
    return !indices || areValid(group, indices) ? std::move(indices) : reader.refuse("an index names no vertex");
}

/// The buffer takes the block's bytes over.
boost::intrusive_ptr<video::IBuffer> createBuffer(video::IVideoDriver& driver, video::E_BUFFER_TYPE type,
                                                  SBlockData data, const SBufferSettings& settings)
{
    // Empty data means that loading failed before, and the null result carries that failure on to
    // `load`.
    if (!data)
        return nullptr;
    auto buffer = driver.createBuffer(
        {.type = type, .usage = settings.usage, .size = data.size, .ownedData = std::move(data.bytes)});
    if (buffer && settings.bindOnCreate)
        buffer->bind(settings.bindAccess);
    return buffer;
}

}  // namespace

std::shared_ptr<CLoadedGeometry> CLoadedGeometry::acquire(CResFile& file, video::IVideoDriver& driver,
                                                          const SGeometry& geometry,
                                                          const SBufferSettings& vertexSettings,
                                                          const SBufferSettings& indexSettings)
{
    // The record's address is the key, so the buffer settings play no part in finding an object
    // that is already shared.
    return file.share<CLoadedGeometry>(&geometry, [&] {
        const auto loaded = std::make_shared<CLoadedGeometry>();
        // A load that fails halfway gives null, and the partly filled object is dropped with
        // whatever buffers it had.
        return loaded->load(file, driver, *geometry.block, vertexSettings, indexSettings) ? loaded : nullptr;
    });
}

bool CLoadedGeometry::load(CResFile& file, video::IVideoDriver& driver, const SOnDemandBlock& block,
                           const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings)
{
    CDeferredBlockReader reader(file);
    // This must come first, because `getData` reads from `m_data` in all the steps below.
    m_data = reader.load<SGeometryData>(block);
    if (!m_data)
        return false;

    m_vertexBuffer =
        createBuffer(driver, video::E_BUFFER_TYPE::Vertex, reader.load(getData().vertexBlock), vertexSettings);
    if (!m_vertexBuffer)
        return false;

    // One entry is added for each group in order, which lets `createMeshBuffers` find a group's
    // indices by its position.
    for (const SPrimitiveGroup& group : getData().groups)
        if (!m_indexBuffers.emplace_back(
                createBuffer(driver, video::E_BUFFER_TYPE::Index, loadIndices(reader, group), indexSettings)))
            return false;
    return true;
}

// The streams cover the attributes that the group has a source for, together with the extra ones.
// A negative source marks an attribute that the group lacks.
boost::intrusive_ptr<video::CVertexStreams> CLoadedGeometry::createStreams(const SPrimitiveGroup& group,
                                                                           uint32_t extraAttributes) const
{
    const SGeometryData& data = getData();
    const auto sources = group.getSources();
    uint32_t mask = extraAttributes;
    for (unsigned attribute = 0; attribute < sources.size(); ++attribute)
        mask |= sources[attribute] >= 0 ? video::attributeMask(attribute) : 0;

    auto streams = video::CVertexStreams::allocateFromMask(mask);
    streams->setVertexCount(group.getVertexCount());
    for (video::SVertexStream& stream : streams->getStreams())
    {
        const int source = sources[stream.attribute];
        // An extra attribute without data gets here: it keeps its stream, but nothing is bound to
        // it.
        if (source < 0)
            continue;
        // The offset skips the vertices before the group. With an offset of 12, a stride of 32 and
        // a first vertex of 10 the stream starts at byte 332, and index 0 means that vertex.
        stream.bind(m_vertexBuffer, data.offsets[source] + data.strides[source] * group.firstVertex,
                    static_cast<video::E_VERTEX_COMPONENT_TYPE>(data.componentTypes[source]),
                    static_cast<uint16_t>(data.componentCounts[source]), static_cast<uint16_t>(data.strides[source]));

        // Only positions and texture coordinates take a quantization. Both the table and its entry
        // for a source may be null.
        const bool canBeQuantized = stream.attribute == video::EVA_POSITION || video::isTexCoord(stream.attribute);
        if (canBeQuantized && data.quantizations && data.quantizations[source])
            streams->setQuantization(stream.attribute, *data.quantizations[source]);
    }
    streams->updateFlags();
    return streams;
}

std::vector<scene::MeshBufferPtr> CLoadedGeometry::createMeshBuffers(uint32_t extraAttributes) const
{
    std::vector<scene::MeshBufferPtr> buffers;
    for (const SPrimitiveGroup& group : getData().groups)
    {
        // One buffer is added in each round, so the current size is the position of the group. The
        // vertex range ends at the group's own count because the streams already start at its
        // first vertex.
        const video::CPrimitiveStream primitives{.indexBuffer = m_indexBuffers[buffers.size()],
                                                 .indexCount = group.indexCount,
                                                 .vertexEnd = group.getVertexCount(),
                                                 .indexType = group.getIndexType(),
                                                 .primitiveType = group.getPrimitiveType()};
        buffers.push_back(makeCounted<scene::CMeshBuffer>(createStreams(group, extraAttributes), primitives));
    }
    return buffers;
}

const std::vector<scene::MeshBufferPtr>& CLoadedGeometry::getSharedMeshBuffers(uint32_t extraAttributes)
{
    // The first call decides the extra attributes for everyone; later calls get the same buffers
    // whatever they pass. Threads that call at the same time wait until the list is complete.
    std::call_once(m_sharedOnce, [&] { m_sharedMeshBuffers = createMeshBuffers(extraAttributes); });
    return m_sharedMeshBuffers;
}

}  // namespace ombrel::collada
