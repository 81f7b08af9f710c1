/*
 * Builds and edits sets of vertex streams. The mask fixes which attributes a set has, and the
 * streams lie in ascending attribute order, so counting the lower mask bits gives a stream's
 * index. Quantisation is split between a flag bit and a scale-offset record, and a record counts
 * only while its bit is set. The methods that replace streams refresh the shared-buffer flag
 * themselves, but the client-data flag needs a call to updateFlags.
 */
#include "ombrel/video/CVertexStreams.h"

#include "ombrel/video/batching/StreamBounds.h"

#include <algorithm>

namespace ombrel::video
{
namespace
{
/// The flags word has room for one texture-coordinate stream fewer than a set can have.
constexpr unsigned kQuantizableTexCoordCount = 13;

// Needs end to be at least 1, since end - 1 would wrap. Padding after the last vertex is not
// required: four vertices of three floats at stride 16 need 3 * 16 + 12 = 60 bytes, not 64. The
// sum is 64 bits wide so that large counts do not overflow.
bool holdsVertices(const SVertexStream& stream, uint32_t end)
{
    const uint64_t lastStart = stream.offset + uint64_t{end - 1} * stream.stride;
    return lastStart + std::min<unsigned>(stream.count, 3) * getComponentSize(stream.type) <= stream.buffer->getSize();
}
}  // namespace

// The attribute is carried over, because it ties the stream to its place in the set.
void SVertexStream::bind(boost::intrusive_ptr<IBuffer> newBuffer, uint32_t newOffset, E_VERTEX_COMPONENT_TYPE newType,
                         uint16_t newCount, uint16_t newStride)
{
    *this = {std::move(newBuffer), newOffset, attribute, newType, newCount, newStride};
}

void SVertexStream::unbind()
{
    bind(nullptr, 0, EVCT_NONE, 0, 0);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::create(uint32_t vertexCount, uint32_t mask, unsigned texCoordCount,
                                                            std::span<const SVertexStream> streams,
                                                            std::span<const SScaleOffset> records)
{
    boost::intrusive_ptr<CVertexStreams> set(new CVertexStreams);
    set->m_vertexCount = vertexCount;
    set->m_mask = mask & kAllAttributesMask;

    set->m_streams.reserve(std::popcount(set->m_mask));
    // Each step clears the lowest set bit, so a mask of binary 1011 yields attributes 0, 1 and 3
    // in that order.
    for (uint32_t rest = set->m_mask; rest; rest &= rest - 1)
    {
        const size_t index = set->m_streams.size();
        // Sources are matched by position, not by attribute; the next line overwrites whatever
        // attribute they carried.
        set->m_streams.push_back(index < streams.size() ? streams[index] : SVertexStream());
        set->m_streams.back().attribute = static_cast<E_VERTEX_ATTRIBUTE>(std::countr_zero(rest));
    }

    set->m_records.assign(records.begin(), records.end());
    // One record more than the texture coordinates, for the position. getTexCoordCount depends on
    // this size.
    set->m_records.resize(texCoordCount + 1);
    return set;
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocate(unsigned texCoordCount, uint32_t otherMask)
{
    texCoordCount = std::min(texCoordCount, kMaxTexCoordCount);
    // Two texture coordinates give (2 << 2) - 1 = 7, the position bit and the two bits above it.
    const uint32_t positionAndTexCoords = (2u << texCoordCount) - 1;
    return create(0, positionAndTexCoords | (otherMask & ~kTexCoordAttributesMask), texCoordCount);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocateFromMask(uint32_t mask)
{
    // Only the number of texture coordinates counts: a mask with coordinates 0 and 3 produces a
    // set with 0 and 1.
    return allocate(std::popcount(mask & kTexCoordAttributesMask), mask);
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::clone() const
{
    return new CVertexStreams(*this);
}

uint32_t CVertexStreams::getBoundMask() const
{
    uint32_t mask = 0;
    for (const SVertexStream& stream : m_streams)
        if (stream.buffer)
            mask |= attributeMask(stream.attribute);
    return mask;
}

unsigned CVertexStreams::getRecordIndex(E_VERTEX_ATTRIBUTE attribute) const
{
    // The attribute's own bit is included, so the position gets 0 and texture coordinates start at
    // 1. In a set with coordinates 0 and 2, coordinate 2 uses record 2.
    return std::popcount(m_mask & kTexCoordAttributesMask & ((2u << attribute) - 1));
}

uint16_t CVertexStreams::getQuantizationFlag(E_VERTEX_ATTRIBUTE attribute) const
{
    if (attribute > EVA_TEXCOORD13 || !hasStream(attribute))
        return 0;
    const unsigned record = getRecordIndex(attribute);
    // Record 13 lands on bit 15, the last one in the 16-bit word. A result of 0 makes the callers
    // do nothing or return null, so the record index is not used out of range.
    return record < m_records.size() && record <= kQuantizableTexCoordCount ? EF_QUANTIZED_POSITION << record : 0;
}

const SScaleOffset* CVertexStreams::getQuantization(E_VERTEX_ATTRIBUTE attribute) const
{
    return m_flags & getQuantizationFlag(attribute) ? &m_records[getRecordIndex(attribute)] : nullptr;
}

void CVertexStreams::setQuantization(E_VERTEX_ATTRIBUTE attribute, const SScaleOffset& record)
{
    if (const uint16_t flag = getQuantizationFlag(attribute))
    {
        m_records[getRecordIndex(attribute)] = record;
        setFlag(flag, true);
    }
}

void CVertexStreams::clearQuantization(E_VERTEX_ATTRIBUTE attribute)
{
    // The record itself stays in place and is ignored while its flag is off.
    setFlag(getQuantizationFlag(attribute), false);
}

uint32_t CVertexStreams::setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask, bool keepOthers,
                                    bool forceNotShared)
{
    // The stride must be complete before any stream is bound, hence two passes. Attributes of 12
    // and 8 bytes give stride 20 and offsets 0 and 12.
    uint16_t stride = 0;
    for (const SVertexStream& stream : m_streams)
        if (mask & attributeMask(stream.attribute))
            stride += getDefaultFormat(stream.attribute).getSize();

    uint32_t offset = 0;
    for (SVertexStream& stream : m_streams)
    {
        if (mask & attributeMask(stream.attribute))
        {
            const SVertexFormat format = getDefaultFormat(stream.attribute);
            stream.bind(buffer, offset, format.type, format.count, stride);
            offset += format.getSize();
        }
        else if (!keepOthers)
        {
            stream.unbind();
        }
    }

    updateSharedBufferFlag(keepOthers && forceNotShared);
    return stride;
}

uint32_t CVertexStreams::assignStreams(std::span<const SVertexStream> sources, uint32_t mask, bool forceNotShared)
{
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        // Entry i of the sources feeds stream i whatever attribute it names, so the caller must
        // supply them in this set's order.
        if (mask & attributeMask(m_streams[i].attribute))
            m_streams[i].bind(sources[i].buffer, sources[i].offset, sources[i].type, sources[i].count,
                              sources[i].stride);
        else
            m_streams[i].unbind();
    }
    updateSharedBufferFlag(forceNotShared);
    return mask & m_mask;
}

uint32_t CVertexStreams::setStreamsFrom(const CVertexStreams& source, uint32_t mask, int32_t offsetDelta,
                                        bool forceNotShared)
{
    // getStream is valid only for attributes a set has, so the mask is narrowed to those in both.
    // Streams outside it stay bound as they were, and quantisation is not copied.
    mask &= m_mask & source.m_mask;
    for (SVertexStream& stream : m_streams)
    {
        if (mask & attributeMask(stream.attribute))
        {
            stream = source.getStream(stream.attribute);
            stream.offset += offsetDelta;
        }
    }
    updateSharedBufferFlag(forceNotShared);
    return mask;
}

void CVertexStreams::setFlag(uint16_t flag, bool on)
{
    m_flags = on ? m_flags | flag : m_flags & ~flag;
}

void CVertexStreams::updateSharedBufferFlag(bool forceOff)
{
    const auto differ = [](const SVertexStream& a, const SVertexStream& b) {
        return a.buffer && b.buffer && a.buffer != b.buffer;
    };
    setFlag(EF_SHARED_BUFFER,
            !forceOff && std::adjacent_find(m_streams.begin(), m_streams.end(), differ) == m_streams.end());
}

void CVertexStreams::updateFlags(bool forceNotShared)
{
    // An unbound stream does not count against the set, so a set with nothing bound has the
    // client-data flag.
    const auto isReadable = [](const SVertexStream& stream) {
        return !stream.buffer || stream.buffer->getClientData();
    };
    setFlag(EF_CLIENT_DATA, std::all_of(m_streams.begin(), m_streams.end(), isReadable));
    updateSharedBufferFlag(forceNotShared);
}

void CVertexStreams::computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3df& box) const
{
    const SVertexStream* stream = findStream(EVA_POSITION);
    if (!stream || !stream->buffer || stream->type > EVCT_FLOAT)
        return;

    const uint32_t vertexCount = end > first ? end - first : 0;
    const MappedBufferRef mapping(stream->buffer.get(), E_BUFFER_MAP_ACCESS::Read);
    // An empty range skips the size check, which cannot handle an end of 0.
    if (!mapping || (vertexCount && !holdsVertices(*stream, end)))
        return;

    core::computeBoundingBoxFromStream(mapping.data() + stream->offset + size_t{first} * stream->stride, stream->type,
                                       stream->count, stream->stride, vertexCount, box);
    // The bounds come from stored values, so decoding two corners replaces decoding each vertex: 0
    // to 100 with scale 0.5 and offset 10 becomes 10 to 60.
    if (const SScaleOffset* decode = getQuantization(EVA_POSITION))
        box = {box.Min * decode->scale + decode->offset, box.Max * decode->scale + decode->offset};
}
}  // namespace ombrel::video
