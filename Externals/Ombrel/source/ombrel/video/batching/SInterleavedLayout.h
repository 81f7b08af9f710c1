#pragma once

#include "ombrel/video/EVertexAttribute.h"

namespace ombrel::video
{

/// Places attributes one after another in a vertex, each on the four-byte boundary that GPUs fetch fastest.
struct SInterleavedLayout
{
    static constexpr uint32_t kAlignment = 4;

    /// Returns the attribute's offset.
    uint32_t add(E_VERTEX_COMPONENT_TYPE type, uint32_t count)
    {
        const uint32_t offset = getStride();
        size = offset + getComponentSize(type) * count;
        return offset;
    }

    uint16_t getStride() const { return static_cast<uint16_t>((size + kAlignment - 1) / kAlignment * kAlignment); }

    uint32_t size = 0;  ///< bytes
};

}  // namespace ombrel::video
