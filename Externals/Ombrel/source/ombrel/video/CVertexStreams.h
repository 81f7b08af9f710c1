#pragma once

#include "ombrel/core/ISharedMemoryBlockHeader.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/core/vector3d.h"
#include "ombrel/video/EVertexAttribute.h"
#include "ombrel/video/buffer/IBuffer.h"

#include <bit>
#include <span>
#include <vector>

namespace ombrel::video
{
/// Where the values of one vertex attribute lie. A stream without a buffer is unbound.
struct SVertexStream
{
    boost::intrusive_ptr<IBuffer> buffer;
    uint32_t offset = 0;  ///< bytes from the start of the buffer to the first vertex's value
    E_VERTEX_ATTRIBUTE attribute = EVA_NONE;
    E_VERTEX_COMPONENT_TYPE type = EVCT_NONE;
    uint16_t count = 0;   ///< components per vertex
    uint16_t stride = 0;  ///< bytes from one vertex to the next

    void bind(boost::intrusive_ptr<IBuffer> newBuffer, uint32_t newOffset, E_VERTEX_COMPONENT_TYPE newType,
              uint16_t newCount, uint16_t newStride);
    void unbind();
};

/// Restores a quantised value: `stored * scale + offset`. Texture coordinates use the first two components.
struct SScaleOffset
{
    core::vector3d<float> scale;
    core::vector3d<float> offset;
};

/// The vertices of a mesh: one stream for each attribute of a fixed mask, in increasing attribute order.
/// It belongs to its owner until it is shared as const.
class CVertexStreams final : public ISharedMemoryBlockHeader<CVertexStreams>
{
public:
    enum E_FLAG : uint16_t
    {
        EF_SHARED_BUFFER = 1 << 0,        ///< all bound streams use one buffer
        EF_CLIENT_DATA = 1 << 1,          ///< every bound buffer keeps a copy in main memory
        EF_QUANTIZED_POSITION = 1 << 2,   ///< scale-offset record 0 applies
        EF_QUANTIZED_TEXCOORD0 = 1 << 3,  ///< shifted left by i: record i + 1 applies to texture coordinate i
    };

    /// A set for exactly `mask`. Without source streams all are unbound; without records all are zero.
    static boost::intrusive_ptr<CVertexStreams> create(uint32_t vertexCount, uint32_t mask, unsigned texCoordCount,
                                                       std::span<const SVertexStream> streams = {},
                                                       std::span<const SScaleOffset> records = {});
    /// Position, the first `texCoordCount` texture coordinates, and what `otherMask` names from the normal on.
    static boost::intrusive_ptr<CVertexStreams> allocate(unsigned texCoordCount, uint32_t otherMask = 0);
    /// As `allocate`: the mask's texture coordinates are renumbered from 0 and the position is always present.
    static boost::intrusive_ptr<CVertexStreams> allocateFromMask(uint32_t mask);
    /// A new set over the same buffers.
    boost::intrusive_ptr<CVertexStreams> clone() const;

    uint32_t getMask() const { return m_mask; }
    uint32_t getBoundMask() const;
    unsigned getTexCoordCount() const { return static_cast<unsigned>(m_records.size()) - 1; }
    uint32_t getVertexCount() const { return m_vertexCount; }
    void setVertexCount(uint32_t count) { m_vertexCount = count; }
    uint16_t getFlags() const { return m_flags; }
    void setFlags(uint16_t flags) { m_flags = flags; }

    std::span<SVertexStream> getStreams() { return m_streams; }
    std::span<const SVertexStream> getStreams() const { return m_streams; }

    bool hasStream(E_VERTEX_ATTRIBUTE attribute) const { return attribute < EVA_COUNT && (m_mask >> attribute & 1); }
    /// The stream of an attribute that the set has.
    SVertexStream& getStream(E_VERTEX_ATTRIBUTE attribute) { return m_streams[getStreamIndex(attribute)]; }
    const SVertexStream& getStream(E_VERTEX_ATTRIBUTE attribute) const { return m_streams[getStreamIndex(attribute)]; }
    /// The stream of an attribute, or null.
    SVertexStream* findStream(E_VERTEX_ATTRIBUTE attribute)
    {
        return hasStream(attribute) ? &getStream(attribute) : nullptr;
    }
    const SVertexStream* findStream(E_VERTEX_ATTRIBUTE attribute) const
    {
        return hasStream(attribute) ? &getStream(attribute) : nullptr;
    }
    /// The place in `getStreams()` of an attribute that the set has.
    unsigned getStreamIndex(E_VERTEX_ATTRIBUTE attribute) const
    {
        return static_cast<unsigned>(std::popcount(m_mask & (attributeMask(attribute) - 1)));
    }

    /// The record of a position or texture-coordinate stream that is stored quantised, else null.
    const SScaleOffset* getQuantization(E_VERTEX_ATTRIBUTE attribute) const;
    /// Marks a position or texture-coordinate stream as quantised with `record`.
    void setQuantization(E_VERTEX_ATTRIBUTE attribute, const SScaleOffset& record);
    void clearQuantization(E_VERTEX_ATTRIBUTE attribute);

    /// Interleaves the attributes of `mask` in one buffer in their default formats, and returns the stride.
    /// The other streams are unbound unless `keepOthers`.
    uint32_t setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask = kAllAttributesMask,
                        bool keepOthers = false, bool forceNotShared = false);
    /// Takes the streams of `mask` from `sources` (one entry for each stream of this set) and unbinds the rest.
    /// Returns the mask of the streams taken.
    uint32_t assignStreams(std::span<const SVertexStream> sources, uint32_t mask = kAllAttributesMask,
                           bool forceNotShared = false);
    /// Copies the streams of `mask` that both sets have, moved by `offsetDelta` bytes. Returns the mask copied.
    uint32_t setStreamsFrom(const CVertexStreams& source, uint32_t mask = kAllAttributesMask, int32_t offsetDelta = 0,
                            bool forceNotShared = false);

    /// Call these two after changing streams directly.
    void updateSharedBufferFlag(bool forceOff = false);
    void updateFlags(bool forceNotShared = false);

    /// Sets `box` to the bounds of the positions `first` to `end - 1`; leaves it alone when they cannot be read.
    void computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3d<float>& box) const;

private:
    CVertexStreams() = default;
    CVertexStreams(const CVertexStreams&) = default;

    void setFlag(uint16_t flag, bool on);
    /// The flag that marks the attribute's stream as quantised; 0 when it cannot be.
    uint16_t getQuantizationFlag(E_VERTEX_ATTRIBUTE attribute) const;
    unsigned getRecordIndex(E_VERTEX_ATTRIBUTE attribute) const;

    uint32_t m_mask = 0;
    uint32_t m_vertexCount = 0;
    uint16_t m_flags = EF_SHARED_BUFFER | EF_CLIENT_DATA;
    std::vector<SVertexStream> m_streams;
    std::vector<SScaleOffset> m_records;  ///< 0 for the position, i + 1 for the i-th texture-coordinate stream
};
}  // namespace ombrel::video
