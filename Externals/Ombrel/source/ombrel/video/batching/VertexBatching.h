#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"

#include <array>
#include <vector>

namespace ombrel::video
{
class CMaterial;
class CVertexAttributeMap;
}  // namespace ombrel::video

namespace ombrel::core
{

/// Geometry that is to be copied into a batch.
struct SBatchItem
{
    const video::CVertexStreams* streams = nullptr;       ///< Null: copy no vertices.
    const video::CPrimitiveStream* primitives = nullptr;  ///< Null: copy no indices.
    const video::CMaterial* material = nullptr;
    uint8_t technique = 0;
    const video::CVertexAttributeMap* attributeMap = nullptr;  ///< Null: each stream feeds its own attribute.
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint32_t firstPrimitive = 0;
    uint32_t endPrimitive = 0;
    uint8_t instanceId = 0;  ///< Fills the batch's instance stream when the item has none.
};

/// The place in a batch that an item is copied to.
struct SBatchDestination
{
    const video::CVertexStreams* streams = nullptr;
    const video::CPrimitiveStream* primitives = nullptr;
    const video::CVertexAttributeMap* attributeMap = nullptr;  ///< Null: each stream feeds its own attribute.
    uint32_t firstVertex = 0;
    uint32_t firstTriangle = 0;
    uint32_t attributeMask = video::kAllAttributesMask;  ///< The shader inputs to write.
};

/// How the attributes of a batch are spread over vertex buffers.
struct SBatchBufferConfig
{
    std::array<uint8_t, video::EVA_COUNT> bufferOfAttribute{};
    std::vector<video::E_BUFFER_USAGE> bufferUsages{video::E_BUFFER_USAGE::Static};  ///< One for each buffer.
    uint8_t hostBufferCount = 1;
};

/// Streams with the formats of `layout` over new, zeroed buffers.
boost::intrusive_ptr<video::CVertexStreams> buildBatchVertexStreams(const SBatchBufferConfig& config,
                                                                    const video::CVertexStreams& layout,
                                                                    video::IVideoDriver& driver, uint32_t vertexCount);

/// Copies the attributes that the item's shader reads, as floats and with quantisation undone. Logs and returns false
/// for an attribute that cannot be batched or a buffer that cannot be mapped.
bool batchVertices(const SBatchItem& item, const SBatchDestination& batch, const CMatrix4<float>& transformation,
                   bool transformPositions, bool transformNormals, bool applyTextureMatrices);

/// Whether batchVertices can copy that stream for that shader input without losing anything.
bool canBatchStream(video::E_VERTEX_ATTRIBUTE input, const video::SVertexStream* stream);

/// Writes the primitives from `first` to `end` as triangles, from `firstTriangle` of the batch on, with `baseVertex`
/// added to each index. Returns the bytes written; 0 on failure.
uint32_t batchIndices(const video::CPrimitiveStream& item, uint32_t first, uint32_t end,
                      const video::CPrimitiveStream& batch, uint32_t firstTriangle, int32_t baseVertex);

/// The bound stream that feeds a shader input, or null.
const video::SVertexStream* findInputStream(const video::CVertexStreams& streams, const video::CVertexAttributeMap* map,
                                            video::E_VERTEX_ATTRIBUTE input);

/// The attributes of the streams that the map refers to.
uint32_t getAttributeMask(const video::CVertexAttributeMap& map, const video::CVertexStreams& streams);

/// The smallest array size among the instanced parameters of the technique's first pass, which is the number of
/// items that one draw can tell apart; 0 when there is none.
uint16_t getLowestFlaggedBindingIndex(const video::CMaterial& material, uint8_t technique);

}  // namespace ombrel::core
