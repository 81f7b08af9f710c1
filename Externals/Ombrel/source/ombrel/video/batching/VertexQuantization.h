#pragma once

#include "ombrel/core/vector3d.h"
#include "ombrel/video/EVertexAttribute.h"

#include <boost/intrusive_ptr.hpp>

#include <array>

namespace ombrel::scene
{
class CMeshBuffer;
}

namespace ombrel::video
{
class IVideoDriver;
}

namespace ombrel::core
{

/// The component type that each attribute is to get. Normals may become bytes or shorts; positions and texture
/// coordinates become shorts.
struct SQuantizeInfo
{
    SQuantizeInfo() { types.fill(video::EVCT_NONE); }

    std::array<video::E_VERTEX_COMPONENT_TYPE, video::EVA_COUNT> types;  ///< EVCT_NONE keeps the present type.
};

/// A copy of the mesh buffer with its vertices re-encoded into new buffers; null when they cannot be read.
/// A stream that the shaders could not restore keeps its type.
boost::intrusive_ptr<scene::CMeshBuffer> quantizeBatchComponents(const scene::CMeshBuffer& source,
                                                                 const SQuantizeInfo& info,
                                                                 video::IVideoDriver& driver);

/// Spreads float vectors over the range of shorts, so that `stored * scale + offset` restores them.
/// `Out` and `In` are vector3d or vector2d of int16_t and float; the strides are bytes.
template <class Out, class In>
void quantizeScaleOffset(void* out, uint32_t outStride, const void* in, uint32_t inStride, uint32_t count,
                         vector3d<float>& scale, vector3d<float>& offset);

}  // namespace ombrel::core
