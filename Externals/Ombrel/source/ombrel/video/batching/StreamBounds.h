#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/video/EVertexAttribute.h"

namespace ombrel::core
{

/// The bounds of the first three components of `count` vertices; missing components, and no vertices, count as 0.
void computeBoundingBoxFromStream(const void* data, video::E_VERTEX_COMPONENT_TYPE type, uint32_t componentCount,
                                  uint32_t stride, uint32_t count, aabbox3d<float>& box);

/// The same after transforming each position. Leaves `box` alone unless the components are floats.
void computeTransformedBoundingBox(const void* data, video::E_VERTEX_COMPONENT_TYPE type, uint32_t componentCount,
                                   uint32_t stride, uint32_t count, aabbox3d<float>& box,
                                   const CMatrix4<float>& matrix);

}  // namespace ombrel::core
