/*
 * Copies the geometry of single items into the shared vertex and index buffers of a batch. For
 * vertices, the item's shader decides which inputs are copied; each one is looked up in the item
 * and in the batch, mapped, decoded, transformed and written in a loop over the vertices, or
 * filled with a default when the item lacks it. Indices are unpacked to a triangle list and
 * shifted by a base vertex. The batch's streams must exist before anything is copied, and a
 * failure part-way leaves the inputs already copied in place.
 */
#include "ombrel/video/batching/VertexBatching.h"

#include "ombrel/Log.h"
#include "ombrel/video/CVertexAttributeMap.h"
#include "ombrel/video/EnumNames.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/SInterleavedLayout.h"
#include "ombrel/video/batching/TriangleUnpacking.h"
#include "ombrel/video/buffer/CMappedStream.h"
#include "ombrel/video/material/CGlobalMaterialParameterManager.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/texture/ITexture.h"

#include <utility>

namespace ombrel::core
{
namespace
{

using namespace video;

using Matrix = CMatrix4<float>;
using Vector2 = vector2d<float>;
using Vector3 = vector3d<float>;

enum class EInputKind
{
    Position,
    TexCoord,
    Direction,
    Color,
    InstanceId,
    Unsupported
};

EInputKind classify(E_VERTEX_ATTRIBUTE input)
{
    if (input == EVA_POSITION)
        return EInputKind::Position;
    // Position has already been handled, so what is left of the range up to `EVA_TEXCOORD7` counts
    // as texture coordinates.
    if (input <= EVA_TEXCOORD7)
        return EInputKind::TexCoord;
    if (input == EVA_NORMAL || (input >= EVA_TANGENT0 && input <= EVA_BINORMAL3))
        return EInputKind::Direction;
    if (input == EVA_COLOR0)
        return EInputKind::Color;
    return input == EVA_INSTANCE_ID ? EInputKind::InstanceId : EInputKind::Unsupported;
}

bool fail(const char* format, E_VERTEX_ATTRIBUTE input)
{
    logf(ELL_WARNING, format, getEnumName(getVertexAttributeNames(), input));
    return false;
}

/// Texture matrices act on (u, v, 1), so the third column is the offset.
Matrix makeTextureMatrix(float scaleU, float scaleV, float offsetU, float offsetV)
{
    return Matrix::fromAxes({scaleU, 0, 0}, {0, scaleV, 0}, {offsetU, offsetV, 1});
}

/// The transform that one parameter of a material, or one global parameter, stands for.
template <class Parameters>
Matrix readTextureTransform(const Parameters& source, uint16_t id, E_SHADER_PARAMETER_TYPE type)
{
    // A pair may be stored with two or three components: the two-component value wins, then X and
    // Y of the wider one, then the neutral value.
    const auto readPair = [&](float neutral) {
        const Vector3 wide = source.getParameterOr(id, Vector3(neutral));
        return source.getParameterOr(id, Vector2(wide.X, wide.Y));
    };

    switch (type)
    {
    case ESPT_TEXCOORD_SCALE_OFFSET: {
        const auto value = source.getParameterOr(id, vector4d<float>(1, 1, 0, 0));
        return makeTextureMatrix(value.X, value.Y, value.Z, value.W);
    }
    case ESPT_TEXCOORD_SCALE: return makeTextureMatrix(readPair(1).X, readPair(1).Y, 0, 0);
    case ESPT_TEXCOORD_OFFSET: return makeTextureMatrix(1, 1, readPair(0).X, readPair(0).Y);
    case ESPT_TEXTURE_MATRIX: {
        const auto m = source.getParameterOr(id, CMatrix3<float>()).M;
        return source.getParameterOr(id, Matrix::fromAxes({m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}));
    }
    case ESPT_TEXTURE: {
        ITexture* texture = nullptr;
        Vector3 scale(1);
        Vector3 offset;
        if (source.getParameter(id, 0, texture) && texture)
            texture->getScaleAndOffset(scale, offset);
        return makeTextureMatrix(scale.X, scale.Y, offset.X, offset.Y);
    }
    default: return {};
    }
}

/// Copies the vertices of one item, input by input.
class CVertexCopy
{
public:
    // Keeps references to both arguments, so it must not outlive them. `endVertex` must not lie
    // below `firstVertex`, or the unsigned count wraps.
    CVertexCopy(const SBatchItem& item, const SBatchDestination& batch)
        : m_item(item), m_batch(batch), m_pass(item.material->getRenderer()->getPass(item.technique)),
          m_count(item.endVertex - item.firstVertex)
    {
    }

    bool run(const Matrix& positionMatrix, const Matrix& normalMatrix, bool applyTextureMatrices) const
    {
        const auto inputs = m_pass.shader->getVertexAttributes();
        for (size_t i = 0; i < inputs.size() && m_count != 0; ++i)
        {
            const E_VERTEX_ATTRIBUTE input = inputs[i].attribute;
            const SVertexStream* to = findInputStream(*m_batch.streams, m_batch.attributeMap, input);
            // An input that the batch does not store, or that the caller masked out, is skipped
            // and does not count as a failure.
            if (!to || !(m_batch.attributeMask & attributeMask(input)))
                continue;

            // Texture coordinates never receive the spatial matrix: without texture transforms
            // they get a default one. Colours and instance ids ignore the matrix they are given.
            const bool textured = applyTextureMatrices && isTexCoord(input);
            const Matrix& spatial = input == EVA_POSITION ? positionMatrix : normalMatrix;
            if (!copyInput(input, *to, textured ? composeTextureMatrix(i) : isTexCoord(input) ? Matrix() : spatial))
                return false;
        }
        return true;
    }

private:
    // Checks the item's format before mapping anything, so an unsuitable stream leaves the batch's
    // buffer untouched. The batch's own component type is not examined: its stream must have room
    // for the float vector, colour or byte that is written.
    bool copyInput(E_VERTEX_ATTRIBUTE input, const SVertexStream& to, const Matrix& matrix) const
    {
        const SVertexStream* from = findInputStream(*m_item.streams, m_item.attributeMap, input);
        if (from && !isConvertible(input, *from))
            return fail("Cannot batch an item with stream %s", input);

        const CMappedStream out(to, m_batch.firstVertex, m_count, E_BUFFER_MAP_ACCESS::Write);
        if (!out)
            return fail("Cannot map output buffer for batching stream %s.", input);
        if (!from)
        {
            fillDefault(input, out);
            return true;
        }

        const CMappedStream in(*from, m_item.firstVertex, m_count, E_BUFFER_MAP_ACCESS::Read);
        if (!in)
            return fail("Cannot map input buffer for batching stream %s.", input);
        convert(input, *from, in, out, matrix);
        return true;
    }

    /// Surplus components are dropped.
    static bool isConvertible(E_VERTEX_ATTRIBUTE input, SVertexStream stream)
    {
        // The stream is a copy, so lowering its count affects the check only. Four components
        // against a default of three pass as three; two stay two and are refused.
        stream.count = std::min<uint16_t>(stream.count, getDefaultFormat(input).count);
        return canBatchStream(input, &stream);
    }

    void convert(E_VERTEX_ATTRIBUTE input, const SVertexStream& from, const CMappedStream& in, const CMappedStream& out,
                 Matrix matrix) const
    {
        // Looked up by the stream's own attribute, since an attribute map may feed this input from
        // a stream of another one.
        const SScaleOffset* decode = m_item.streams->getQuantization(from.attribute);
        switch (classify(input))
        {
        case EInputKind::Position:
            // The decoding stands on the right of the product and so acts first: a stored 100 with
            // scale 0.01 and offset 5 becomes 6 before the caller's matrix acts. One matrix then
            // does both steps for each vertex.
            if (decode)
                matrix *= Matrix::fromTranslation(decode->offset) * Matrix::fromScale(decode->scale);
            return transform<vector3d>(from.type, in, out, [&](const Vector3& p) { return matrix.transformPoint(p); });
        case EInputKind::TexCoord:
            if (decode)
                matrix *= makeTextureMatrix(decode->scale.X, decode->scale.Y, decode->offset.X, decode->offset.Y);
            return transform<vector2d>(from.type, in, out, [&](const Vector2& uv) {
                // The 1 in Z picks up the third column: u = 0.25 with scale 2 and offset 0.5 gives
                // 1.
                const Vector3 moved = matrix.transformDirection({uv.X, uv.Y, 1});
                return Vector2(moved.X, moved.Y);
            });
        case EInputKind::Direction: {
            // Directions use no scale record; the unit is fixed by the type, so a short 32767 or a
            // byte 127 reads as 1. Nothing normalises the result, whose length follows the matrix.
            const float unit = from.type == EVCT_SHORT ? 1.0f / 32767 : from.type == EVCT_BYTE ? 1.0f / 127 : 1.0f;
            return transform<vector3d>(from.type, in, out,
                                       [&](const Vector3& d) { return matrix.transformDirection(d * unit); });
        }
        case EInputKind::Color: return forEachVertex(out, [&](uint32_t v) { return in.read<SColor>(v); });
        default: return forEachVertex(out, [&](uint32_t v) { return in.read<uint8_t>(v); });
        }
    }

    template <class Value>
    void forEachVertex(const CMappedStream& out, Value value) const
    {
        for (uint32_t v = 0; v < m_count; ++v)
            out.write(v, value(v));
    }

    // Converts each stored vector to floats before calling `f`. The last branch means bytes,
    // because `isConvertible` has already refused the other types.
    template <template <class> class Vector, class Function>
    void transform(E_VERTEX_COMPONENT_TYPE type, const CMappedStream& in, const CMappedStream& out, Function f) const
    {
        if (type == EVCT_FLOAT)
            forEachVertex(out, [&](uint32_t v) { return f(in.read<Vector<float>>(v)); });
        else if (type == EVCT_SHORT)
            forEachVertex(out, [&](uint32_t v) { return f(Vector<float>(in.read<Vector<int16_t>>(v))); });
        else
            forEachVertex(out, [&](uint32_t v) { return f(Vector<float>(in.read<Vector<int8_t>>(v))); });
    }

    void fillDefault(E_VERTEX_ATTRIBUTE input, const CMappedStream& out) const
    {
        const auto fill = [&](auto value) { forEachVertex(out, [value](uint32_t) { return value; }); };
        switch (classify(input))
        {
        case EInputKind::TexCoord: return fill(Vector2());
        // Written untransformed: a missing normal reads 0, 1, 0 whatever the item's matrix.
        case EInputKind::Direction: return fill(Vector3(0, 1, 0));
        case EInputKind::Color: return fill(getDiffuseColor());
        case EInputKind::InstanceId: return fill(m_item.instanceId);
        // Position has no default, so the buffer keeps what it held.
        default: return;
        }
    }

    SColor getDiffuseColor() const
    {
        const CMaterial& material = *m_item.material;
        const uint16_t id = material.getRenderer()->getParameterIDByType(ESPT_DIFFUSE_COLOR);
        // The colour may be stored in three forms. Each read is the fallback of the next, so
        // `SColor` wins over `SColorf`, that over four plain floats, and white is used when there
        // is none.
        const auto plain = material.getParameterOr(id, vector4d<float>(1, 1, 1, 1));
        const SColorf color = material.getParameterOr(id, SColorf(plain.X, plain.Y, plain.Z, plain.W));
        return material.getParameterOr(id, color.toSColor());
    }

    /// The transforms that the shader applies to its input at that place, the first one first.
    Matrix composeTextureMatrix(size_t inputIndex) const
    {
        const IShader& shader = *m_pass.shader;
        const uint16_t automaticCount = shader.getAutomaticCount(ESS_VERTEX);
        Matrix composed;
        bool hadTexture = false;
        for (uint16_t link : shader.getVertexAttributeLinks(inputIndex))
        {
            const E_SHADER_PARAMETER_TYPE type = shader.getParameters(ESS_VERTEX)[link].type;
            // Automatic parameters come first in the shader's list and have no entry in the pass's
            // map. Of several textures only the first contributes its transform.
            if (link < automaticCount || (type == ESPT_TEXTURE && std::exchange(hadTexture, true)))
                continue;
            // The map starts after the automatic parameters: link 7 with 5 of them reads entry 2.
            const uint16_t entry = m_pass.parameterMap[link - automaticCount];
            // Each later transform is multiplied on from the left, so it acts after those already
            // composed; an entry of neither kind changes nothing.
            if (isMaterialParameterEntry(entry))
                composed = readTextureTransform(*m_item.material, entry, type) * composed;
            else if (isGlobalParameterEntry(entry))
                composed = readTextureTransform(*shader.getDriver()->getGlobalParameterManager(),
                                                getGlobalParameterId(entry), type) *
                           composed;
        }
        return composed;
    }

    const SBatchItem& m_item;
    const SBatchDestination& m_batch;
    const SRenderPass& m_pass;
    const uint32_t m_count;
};

template <class Index>
uint32_t writeTriangles(const CPrimitiveStream& item, uint32_t first, uint32_t end, const CPrimitiveStream& batch,
                        uint32_t firstTriangle, int32_t baseVertex)
{
    const MappedBufferRef source(item.indexBuffer.get(), E_BUFFER_MAP_ACCESS::Read);
    // Tells an item without indices, which is fine, from one whose index buffer failed to map. The
    // source is mapped first, so failing here leaves nothing of the batch to unmap.
    if (item.indexBuffer && !source)
        return 0;

    constexpr uint32_t kStride = 3 * sizeof(Index);
    const uint32_t length = getTriangleCount(item.primitiveType, end - first) * kStride;
    // With 16-bit indices a triangle takes 6 bytes, so `firstTriangle` 10 starts 60 bytes past
    // `indexOffset`.
    auto* out = static_cast<Index*>(
        batch.indexBuffer->map(E_BUFFER_MAP_ACCESS::Write, batch.indexOffset + firstTriangle * kStride, length));
    if (!out)
        return 0;

    const Index* outEnd = nullptr;
    if (source)
    {
        // `unpackTriangles` numbers strip places from primitive `first`, but list and fan places
        // from the start of the item, so only strips are moved on: by one index for each triangle,
        // two for each quad.
        const uint32_t skipped = item.primitiveType == EPT_TRIANGLE_STRIP ? first
                                 : item.primitiveType == EPT_QUAD_STRIP   ? 2 * first
                                                                          : 0;
        const std::byte* indices = source.data() + item.indexOffset + skipped * getIndexSize(item.indexType);
        outEnd = unpackTriangles(item.primitiveType, first, end, item.indexType, indices, out, kStride, baseVertex);
    }
    else
    {
        // Without indices the item's vertices are numbered from its `vertexStart`, which therefore
        // joins the base vertex.
        outEnd = unpackTriangles(item.primitiveType, first, end, out, kStride,
                                 baseVertex + static_cast<int32_t>(item.vertexStart));
    }
    batch.indexBuffer->unmap();
    return static_cast<uint32_t>((outEnd - out) * sizeof(Index));
}

}  // namespace

// An entry of `bufferOfAttribute` that a stream uses must be below the number of `bufferUsages`,
// as it indexes the layouts unchecked.
boost::intrusive_ptr<CVertexStreams> buildBatchVertexStreams(const SBatchBufferConfig& config,
                                                             const CVertexStreams& layout, IVideoDriver& driver,
                                                             uint32_t vertexCount)
{
    const auto streams =
        CVertexStreams::create(vertexCount, layout.getMask(), layout.getTexCoordCount(), layout.getStreams());
    std::vector<SInterleavedLayout> layouts(config.bufferUsages.size());
    // The offsets are laid out before any buffer is made, because a stride is known only after the
    // last attribute of its buffer. A float position followed by a normal of three signed bytes
    // gets offsets 0 and 12 and a stride of 16.
    for (SVertexStream& stream : streams->getStreams())
        stream.offset = layouts[config.bufferOfAttribute[stream.attribute]].add(stream.type, stream.count);

    for (size_t i = 0; i < layouts.size(); ++i)
    {
        const uint32_t size = vertexCount * layouts[i].getStride();
        const auto buffer = driver.createBuffer({.usage = config.bufferUsages[i],
                                                 .size = size,
                                                 .ownedData = memory::allocateBlock(size),
                                                 .hostBufferCount = config.hostBufferCount});
        for (SVertexStream& stream : streams->getStreams())
        {
            if (config.bufferOfAttribute[stream.attribute] == i && stream.count != 0)
                stream.bind(buffer, stream.offset, stream.type, stream.count, layouts[i].getStride());
        }
    }
    streams->updateFlags();
    return streams;
}

bool batchVertices(const SBatchItem& item, const SBatchDestination& batch, const CMatrix4<float>& transformation,
                   bool transformPositions, bool transformNormals, bool applyTextureMatrices)
{
    return CVertexCopy(item, batch)
        .run(transformPositions ? transformation : kIdentityMatrix4,
             transformNormals ? transformation : kIdentityMatrix4, applyTextureMatrices);
}

bool canBatchStream(E_VERTEX_ATTRIBUTE input, const SVertexStream* stream)
{
    const EInputKind kind = classify(input);
    // A missing stream is acceptable where `fillDefault` has a value to write, which leaves out
    // positions.
    if (!stream)
        return kind != EInputKind::Unsupported && kind != EInputKind::Position;
    // The count must match exactly here, so surplus components are refused, whereas
    // `batchVertices` trims them before it asks.
    if (stream->count != getDefaultFormat(input).count)
        return false;

    const bool floatOrShort = stream->type == EVCT_FLOAT || stream->type == EVCT_SHORT;
    switch (kind)
    {
    case EInputKind::Position:
    case EInputKind::TexCoord: return floatOrShort;
    case EInputKind::Direction: return floatOrShort || stream->type == EVCT_BYTE;
    case EInputKind::Color:
    case EInputKind::InstanceId: return stream->type == EVCT_UNSIGNED_BYTE;
    default: return false;
    }
}

uint32_t batchIndices(const CPrimitiveStream& item, uint32_t first, uint32_t end, const CPrimitiveStream& batch,
                      uint32_t firstTriangle, int32_t baseVertex)
{
    if (batch.indexType == E_INDEX_TYPE::U16)
        return writeTriangles<uint16_t>(item, first, end, batch, firstTriangle, baseVertex);
    if (batch.indexType == E_INDEX_TYPE::U32)
        return writeTriangles<uint32_t>(item, first, end, batch, firstTriangle, baseVertex);
    log("Trying to batch object with not supported index type", ELL_WARNING);
    return 0;
}

const SVertexStream* findInputStream(const CVertexStreams& streams, const CVertexAttributeMap* map,
                                     E_VERTEX_ATTRIBUTE input)
{
    // Stays null for an input that the map leaves out: a negative index becomes huge in the cast,
    // so the one comparison rejects it as well.
    const SVertexStream* stream = nullptr;
    if (!map)
        stream = streams.findStream(input);
    else if (const auto index = static_cast<size_t>(map->getStreamIndex(input)); index < streams.getStreams().size())
        stream = &streams.getStreams()[index];
    return stream && stream->buffer ? stream : nullptr;
}

uint32_t getAttributeMask(const CVertexAttributeMap& map, const CVertexStreams& streams)
{
    uint32_t mask = 0;
    for (unsigned input = 0; input < EVA_COUNT; ++input)
    {
        // Collects the stream's attribute, not the input's: a map that feeds two inputs from one
        // stream sets a single bit.
        if (const auto index = static_cast<size_t>(map.getStreamIndex(input)); index < streams.getStreams().size())
            mask |= attributeMask(streams.getStreams()[index].attribute);
    }
    return mask;
}

uint16_t getLowestFlaggedBindingIndex(const CMaterial& material, uint8_t technique)
{
    const IShader& shader = *material.getRenderer()->getPass(technique).shader;
    // 0 means that no instanced parameter has been seen yet, so the first one is taken whatever
    // its size; sizes 32 and 16 end as 16.
    uint16_t lowest = 0;
    for (E_SHADER_STAGE stage : {ESS_VERTEX, ESS_FRAGMENT})
    {
        for (const SShaderParameterDef& parameter : shader.getParameters(stage))
        {
            if (parameter.isInstanced() && (lowest == 0 || parameter.arraySize < lowest))
                lowest = parameter.arraySize;
        }
    }
    return lowest;
}

}  // namespace ombrel::core
