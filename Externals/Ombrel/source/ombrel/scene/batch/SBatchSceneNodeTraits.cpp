/*
 * Gathers the indices of chosen segments of one batch into a contiguous block, which needs room
 * for `countIndices` of them at two bytes each.
 */
#include "ombrel/scene/batch/SBatchSceneNodeTraits.h"

#include <cstring>

namespace ombrel::scene
{

std::byte* SBatchSceneNodeTraits::appendSegmentIndices(std::byte* destination, std::span<const uint32_t> segments,
                                                       uint32_t batch) const
{
    video::IBuffer* buffer = mesh->getBatch(batch).meshBuffer->getPrimitiveStream().indexBuffer.get();
    const video::MappedBufferRef indices(buffer, video::E_BUFFER_MAP_ACCESS::Read);
    for (const uint32_t id : segments)
    {
        const SSegmentRange& range = mesh->getSegment(id)->indices;
        const size_t size = range.getCount() * sizeof(uint16_t);
        // If the buffer cannot be mapped, zeros are written in place of the indices: the size
        // stays the same, and the triangles collapse to a point and draw nothing.
        if (indices)
            std::memcpy(destination, indices.data() + range.start * sizeof(uint16_t), size);
        else
            std::memset(destination, 0, size);
        destination += size;
    }
    return destination;
}

uint32_t SBatchSceneNodeTraits::countIndices(std::span<const uint32_t> segments) const
{
    uint32_t count = 0;
    for (const uint32_t id : segments)
        count += mesh->getSegment(id)->indices.getCount();
    return count;
}

}  // namespace ombrel::scene
