#pragma once

#include "ombrel/scene/mesh/CMesh.h"
#include "ombrel/video/SColor.h"

namespace ombrel::scene
{

/// Zeroed vertices, interleaved in one buffer in their default formats.
boost::intrusive_ptr<video::CVertexStreams> createVertexStreams(uint32_t attributeMask, video::IVideoDriver& driver,
                                                                uint32_t vertexCount, video::E_BUFFER_USAGE usage);
/// A triangle list of such vertices, with zeroed 16-bit indices.
MeshBufferPtr createMeshBuffer(uint32_t attributeMask, video::IVideoDriver& driver, uint32_t vertexCount,
                               uint32_t indexCount, video::E_BUFFER_USAGE usage);

// The shapes have one buffer and no material. Position, first texture coordinate, normal and first colour are filled
// in where the mask has them.

boost::intrusive_ptr<CMesh> createCubeMesh(uint32_t attributeMask, video::IVideoDriver& driver,
                                           const core::vector3df& size = core::vector3df(1.0f),
                                           const core::vector3df& offset = {}, video::SColor color = video::kWhite,
                                           video::E_BUFFER_USAGE usage = video::E_BUFFER_USAGE::None);

/// Segments and rings are at least 2, and are cut down to what 16-bit indices can address.
boost::intrusive_ptr<CMesh> createSphereMesh(uint32_t attributeMask, video::IVideoDriver& driver, float radius,
                                             uint32_t segments, uint32_t rings,
                                             video::E_BUFFER_USAGE usage = video::E_BUFFER_USAGE::None,
                                             const core::vector3df& center = {}, video::SColor color = video::kWhite);

}  // namespace ombrel::scene
