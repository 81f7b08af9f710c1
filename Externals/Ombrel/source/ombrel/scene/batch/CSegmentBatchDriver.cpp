/*
 * Turns draw calls into batches and reports them through callbacks. A draw is described as an
 * SCompileInfo and passed to append, which may cut an indexed triangle list into clusters, copy
 * every cluster into a small mesh buffer of its own and hand the pieces to appendSegment. All
 * geometry collects in the one m_geometry, which is reused from batch to batch. The flag
 * m_batchIsOpen ties appendSegment to flushImpl, so that the callbacks arrive as start, segments,
 * end. The caller flushes after the last draw to have the final batch reported.
 */
#include "ombrel/scene/batch/CSegmentBatchDriver.h"

#include "ombrel/Log.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/mesh/CAppendMeshBuffer.h"
#include "ombrel/video/batching/SInterleavedLayout.h"
#include "ombrel/video/buffer/CMappedStream.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace ombrel::scene
{
namespace
{

using video::E_BUFFER_MAP_ACCESS;
using video::E_BUFFER_USAGE;

/// The indices of a draw that can be cut up; none for any other.
std::vector<uint16_t> readTriangleList(const video::CVertexStreams& streams, const video::CPrimitiveStream& primitives)
{
    const video::SVertexStream& positions = streams.getStream(video::EVA_POSITION);
    const video::MappedBufferRef mapped(primitives.indexBuffer.get(), E_BUFFER_MAP_ACCESS::Read);
    // Cutting needs indices the CPU can read, and findClusters reads every position as three
    // floats. Whatever does not fit yields an empty list, which append takes as "leave it whole",
    // not as an error.
    if (!mapped || primitives.primitiveType != video::EPT_TRIANGLES ||
        primitives.indexType != video::E_INDEX_TYPE::U16 || positions.type != video::EVCT_FLOAT || positions.count < 3)
        return {};

    std::vector<uint16_t> indices(primitives.getPrimitiveCount() * 3);
    const size_t size = std::span(indices).size_bytes();
    // The empty case must leave here, because max_element below would otherwise return an end
    // iterator that is then dereferenced.
    if (size == 0 || primitives.indexOffset + size > primitives.indexBuffer->getSize())
        return {};
    std::memcpy(indices.data(), mapped.data() + primitives.indexOffset, size);
    // Later steps map only the vertices from 0 up to vertexEnd and index them with these values
    // unchecked, so one index out of range rejects the whole list.
    if (*std::max_element(indices.begin(), indices.end()) >= primitives.vertexEnd)
        return {};
    return indices;
}

/// The given vertices, in that order, interleaved in one client buffer. Null when they cannot be read.
boost::intrusive_ptr<video::CVertexStreams> packVertices(video::IVideoDriver& driver,
                                                         const video::CVertexStreams& source,
                                                         std::span<const uint16_t> vertices)
{
    // The clone keeps the source's set of attributes. All offsets are assigned in a first pass
    // because the stride is final only after the last attribute has been added. Streams without a
    // buffer take no room and stay as they were cloned.
    auto packed = source.clone();
    video::SInterleavedLayout layout;
    for (video::SVertexStream& stream : packed->getStreams())
        if (stream.buffer)
            stream.offset = layout.add(stream.type, stream.count);

    const auto count = static_cast<uint32_t>(vertices.size());
    const uint32_t size = count * layout.getStride();
    const auto buffer =
        driver.createBuffer({.usage = E_BUFFER_USAGE::None, .size = size, .ownedData = memory::allocateBlock(size)});
    // `vertices` must not be empty. The sum is unsigned 32-bit, so a highest index of 65535 gives
    // 65536 and does not wrap to 0.
    const uint32_t vertexEnd = *std::max_element(vertices.begin(), vertices.end()) + 1u;
    for (video::SVertexStream& stream : packed->getStreams())
    {
        if (!stream.buffer)
            continue;
        stream.buffer = buffer;
        stream.stride = layout.getStride();
        // Read through `source`, since the clone's stream has just been pointed at the new buffer.
        // The attribute links the two.
        const video::CMappedStream from(source.getStream(stream.attribute), 0, vertexEnd, E_BUFFER_MAP_ACCESS::Read);
        const video::CMappedStream to(stream, 0, count, E_BUFFER_MAP_ACCESS::Write);
        if (!from || !to)
            return nullptr;
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(to.at(i), from.at(vertices[i]), video::getComponentSize(stream.type) * stream.count);
    }
    packed->setVertexCount(count);
    packed->updateFlags();
    return packed;
}

/// Some triangles of a list, with just their own vertices, numbered in the order of first use.
MeshBufferPtr extractTriangles(video::IVideoDriver& driver, const video::CVertexStreams& streams,
                               std::span<const uint16_t> indices, std::span<const uint32_t> triangles)
{
    const auto indexCount = static_cast<uint32_t>(triangles.size() * 3);
    const uint32_t size = indexCount * sizeof(uint16_t);
    memory::Block block = memory::allocateBlock(size);
    auto* out = reinterpret_cast<uint16_t*>(block.get());

    // `vertices` maps new numbers to old ones, and newNumbers maps the other way. Triangles (5, 9,
    // 7) and (7, 9, 12) give the vertices 5, 9, 7, 12 and the indices 0, 1, 2, 2, 1, 3, so shared
    // corners stay shared within a piece.
    std::vector<uint16_t> vertices;
    std::unordered_map<uint16_t, uint16_t> newNumbers;
    for (const uint32_t triangle : triangles)
        for (const uint16_t index : indices.subspan(triangle * 3, 3))
        {
            // The size before the push is the number of the new vertex. Old indices are 16-bit, so
            // there are at most 65536 distinct ones and the highest new number, 65535, still fits.
            const auto [number, isNew] = newNumbers.try_emplace(index, static_cast<uint16_t>(vertices.size()));
            if (isNew)
                vertices.push_back(index);
            *out++ = number->second;
        }

    const auto packed = packVertices(driver, streams, vertices);
    if (!packed)
        return nullptr;
    const auto indexBuffer = driver.createBuffer({.type = video::E_BUFFER_TYPE::Index,
                                                  .usage = E_BUFFER_USAGE::None,
                                                  .size = size,
                                                  .ownedData = std::move(block)});
    return makeCounted<CMeshBuffer>(packed, video::CPrimitiveStream{.indexBuffer = indexBuffer,
                                                                    .indexCount = indexCount,
                                                                    .vertexEnd = packed->getVertexCount(),
                                                                    .indexType = video::E_INDEX_TYPE::U16});
}

void reportLoss(const SCompileInfo& geometry)
{
    logWithHint("Geometry cannot be batched: it is too large, or its buffers cannot be read",
                geometry.node ? geometry.node->getName() : "", ELL_ERROR);
}

}  // namespace

CSegmentBatchDriver::CSegmentBatchDriver(uint32_t vertexCapacity, uint32_t indexCapacity,
                                         video::IVideoDriver& realDriver, const CSceneManager& manager)
    : CNullDriver(realDriver.getDevice(), &realDriver), m_realDriver(realDriver), m_manager(manager),
      m_geometry(makeCounted<CAppendMeshBuffer>(vertexCapacity, indexCapacity, realDriver, E_BUFFER_USAGE::None,
                                                video::kAllAttributesMask, video::E_INDEX_TYPE::U16))
{
    // The two drivers share the scratch and batch materials, and the materials' change marks.
    realDriver.setMaterial(nullptr);
    setTechniqueMapIndex(realDriver.getTechniqueMapIndex());
    // m_geometry is both the record that batching fills and the buffer that flushImpl reports and
    // rewinds, so the two must remain the same object.
    setBatchRecords({m_geometry});
    setOption(video::EDO_BATCHING, true);
}

// Destruction does not report a batch that is still open; flush first.
CSegmentBatchDriver::~CSegmentBatchDriver() = default;

void CSegmentBatchDriver::setGridSegmentation(const core::vector3df& cellSize)
{
    // Each of the two setters resets the other's value, so the last one called decides. Zero for
    // either value switches cutting off altogether.
    m_cellSize = cellSize;
    m_maxSegmentBytes = 0;
}

void CSegmentBatchDriver::setClusterSegmentation(uint32_t maxSegmentBytes)
{
    m_cellSize = {};
    m_maxSegmentBytes = maxSegmentBytes;
}

boost::intrusive_ptr<video::IBuffer> CSegmentBatchDriver::createBuffer(video::SBufferDesc desc)
{
    return m_realDriver.createBuffer(std::move(desc));
}

SCompileInfo CSegmentBatchDriver::describeDraw(const video::CVertexStreams& streams,
                                               const video::CPrimitiveStream& primitives) const
{
    // Outside a render pass there is no current entry, so node and data come from an empty one.
    // The result only borrows the streams and primitives and must not outlive the call that passed
    // them.
    const auto entry =
        m_manager.getCurrentPass() == ERL_NONE ? CSceneManager::SRenderEntry() : m_manager.getCurrentRenderEntry();
    return {entry.node, entry.data, getSelectedMaterial(), &streams, &primitives};
}

void CSegmentBatchDriver::draw(const video::CVertexStreams& streams, const video::CPrimitiveStream& primitives,
                               video::CDriverBinding**)
{
    append(describeDraw(streams, primitives));
}

void CSegmentBatchDriver::drawMeshBuffer(const MeshBufferPtr& buffer)
{
    if (!buffer)
        return;
    SCompileInfo draw = describeDraw(*buffer->getVertexStreams(), buffer->getPrimitiveStream());
    draw.meshBuffer = buffer;
    append(draw);
}

void CSegmentBatchDriver::drawSegment(const SCompileInfo& draw)
{
    // The material must be selected before the append, because the batch is built from the
    // driver's current material and not from the one in `draw`.
    setMaterial(draw.material);
    append(draw);
}

void CSegmentBatchDriver::append(const SCompileInfo& draw)
{
    const video::CPrimitiveStream& primitives = *draw.primitives;
    // This relies on the order of the enumeration, where the types below the triangle strip are
    // the ones to leave out.
    if (!draw.material || primitives.primitiveType < video::EPT_TRIANGLE_STRIP || primitives.getPrimitiveCount() == 0)
        return;

    const bool hasGrid = m_cellSize.X != 0 && m_cellSize.Y != 0 && m_cellSize.Z != 0;
    // The filter decides only about cutting. A draw it refuses is still appended, in one piece.
    const bool mayCut = (!m_filter || (*m_filter)(draw)) && (hasGrid || m_maxSegmentBytes != 0);
    const auto indices = mayCut ? readTriangleList(*draw.streams, primitives) : std::vector<uint16_t>();
    const TriangleClusters clusters = findClusters(draw, indices);
    // With a single cluster a copy would gain nothing, so the original streams are used. Failed
    // reads also end up here, as empty results.
    if (clusters.size() < 2)
    {
        appendSegment(draw);
        return;
    }

    for (const auto& [key, triangles] : clusters)
    {
        // `piece` owns the streams and primitives that the segment points to, and lives just until
        // the end of this statement. A piece that fails is reported and the others still go in.
        if (const MeshBufferPtr piece = extractTriangles(*this, *draw.streams, indices, triangles))
            appendSegment({.node = draw.node,
                           .renderData = draw.renderData,
                           .material = draw.material,
                           .streams = piece->getVertexStreams().get(),
                           .primitives = &piece->getPrimitiveStream(),
                           .flags = draw.flags});
        else
            reportLoss(draw);
    }
}

TriangleClusters CSegmentBatchDriver::findClusters(const SCompileInfo& draw, std::span<const uint16_t> indices) const
{
    if (indices.empty())
        return {};
    const video::SVertexStream& stream = draw.streams->getStream(video::EVA_POSITION);
    const video::CMappedStream positions(stream, 0, draw.primitives->vertexEnd, E_BUFFER_MAP_ACCESS::Read);
    if (!positions)
        return {};

    std::vector<core::aabbox3df> boxes(indices.size() / 3);
    // Three successive indices make a triangle: i = 6, 7 and 8 all extend box 2.
    for (size_t i = 0; i < indices.size(); ++i)
        boxes[i / 3].addInternalPoint(positions.read<core::vector3df>(indices[i]));
    if (m_maxSegmentBytes == 0)
        return groupByGrid(boxes, m_cellSize);

    const uint32_t vertexCount = draw.primitives->getVertexCount();
    // For 3000 vertices with a stride of 32 and a limit of 32000 bytes this gives 96000 / 32000 =
    // 3 clusters, and 3000 / 3 = 1000 is passed on as their size. With 1900 vertices the quotient
    // is 1, and the draw stays whole. The limit cannot be 0 here, as the grid case has returned
    // above.
    const uint32_t clusterCount = vertexCount * stream.stride / m_maxSegmentBytes;
    return clusterCount < 2 ? TriangleClusters() : groupByNeighbourhood(boxes, vertexCount / clusterCount);
}

void CSegmentBatchDriver::appendSegment(SCompileInfo segment)
{
    // Append first, then look at m_batchIsOpen: if the append has to flush the previous batch,
    // flushImpl clears the flag, and this segment then correctly starts a new batch. A segment
    // that could not be appended gets no callback and opens nothing.
    if (!appendToBatch(*segment.streams, *segment.primitives))
    {
        reportLoss(segment);
        return;
    }
    // The batch material lacks the transformations that have gone into the vertices.
    if (!std::exchange(m_batchIsOpen, true) && m_onStartOfBatch)
        (*m_onStartOfBatch)(getBatchMaterial()->clone(segment.material->getName().c_str()));
    if (m_onSegment)
        (*m_onSegment)(segment);
}

bool CSegmentBatchDriver::flushImpl(uint32_t flags)
{
    if (!(flags & video::EFF_BATCH) || !m_batchIsOpen)
        return false;
    // Cleared before the callback, so that a flush from inside it returns false instead of
    // reporting the same batch twice.
    m_batchIsOpen = false;
    // The geometry is valid for the callback only during the call. The rewind that follows gives
    // its space to the next batch, so the callback must copy what it wants to keep.
    if (m_onEndOfBatch)
        (*m_onEndOfBatch)(*m_geometry, getBatchMaterial());
    m_geometry->rewind();
    return true;
}

}  // namespace ombrel::scene
