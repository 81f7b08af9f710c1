/*
 * Computes axis-aligned bounds straight from raw vertex memory, with one template instance for
 * each component type; the plain entry picks the instance from a table, while the transformed one
 * takes only floats.
 */
#include "ombrel/video/batching/StreamBounds.h"

#include <cstring>

namespace ombrel::core
{
namespace
{

template <class Component>
aabbox3d<float> computeBounds(const void* data, uint32_t componentCount, uint32_t stride, uint32_t count,
                              const CMatrix4<float>* matrix)
{
    aabbox3d<float> box;
    for (uint32_t v = 0; v < count; ++v)
    {
        vector3d<Component> stored;
        // Copying bytes avoids reading a misaligned component, and the cap of three keeps a fourth
        // component from overrunning the vector; with two, Z stays at its initial value.
        std::memcpy(static_cast<void*>(&stored), static_cast<const std::byte*>(data) + size_t{v} * stride,
                    std::min(componentCount, 3u) * sizeof(Component));
        const vector3d<float> position(stored);
        box.addInternalPoint(matrix ? matrix->transformPoint(position) : position);
    }
    return count != 0 ? box : aabbox3d<float>(vector3d<float>());
}

}  // namespace

void computeBoundingBoxFromStream(const void* data, video::E_VERTEX_COMPONENT_TYPE type, uint32_t componentCount,
                                  uint32_t stride, uint32_t count, aabbox3d<float>& box)
{
    // The type's numeric value is the index, so the entries must follow the enumeration's order; a
    // type past the end leaves `box` unchanged.
    constexpr std::array kByType{computeBounds<int8_t>,   computeBounds<uint8_t>, computeBounds<int16_t>,
                                 computeBounds<uint16_t>, computeBounds<int32_t>, computeBounds<uint32_t>,
                                 computeBounds<float>};
    if (type < kByType.size())
        box = kByType[type](data, componentCount, stride, count, nullptr);
}

void computeTransformedBoundingBox(const void* data, video::E_VERTEX_COMPONENT_TYPE type, uint32_t componentCount,
                                   uint32_t stride, uint32_t count, aabbox3d<float>& box, const CMatrix4<float>& matrix)
{
    if (type == video::EVCT_FLOAT)
        box = computeBounds<float>(data, componentCount, stride, count, &matrix);
}

}  // namespace ombrel::core
