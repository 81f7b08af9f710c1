/*
 * Rebuilds a mesh buffer with its float positions, texture coordinates and normals packed into
 * shorts or bytes. A first pass over the streams settles types and offsets; a second creates the
 * new buffers and encodes into them from the source. Positions and texture coordinates are fitted
 * to their own bounds, and the scale and offset are recorded in the new streams so that readers
 * can undo them. Normals use a fixed unit for each type and need no record.
 */
#include "ombrel/video/batching/VertexQuantization.h"

#include "ombrel/scene/mesh/CMeshBuffer.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/batching/SInterleavedLayout.h"
#include "ombrel/video/buffer/CMappedStream.h"

#include <map>

namespace ombrel::core
{
namespace
{

using namespace video;

constexpr float kShortMax = 32767.0f;
constexpr float kByteMax = 127.0f;

E_VERTEX_COMPONENT_TYPE chooseType(const SVertexStream& stream, E_VERTEX_COMPONENT_TYPE wanted)
{
    // Only float streams with the default component count are packed; the rest, and those for
    // which no packing is wanted, keep their type.
    if (wanted == EVCT_NONE || wanted == EVCT_FLOAT || stream.type != EVCT_FLOAT ||
        stream.count != getDefaultFormat(stream.attribute).count)
        return stream.type;
    if (stream.attribute == EVA_NORMAL)
        return wanted == EVCT_BYTE ? EVCT_BYTE : EVCT_SHORT;
    // Positions and texture coordinates become shorts even when bytes are wanted.
    return stream.attribute <= EVA_TEXCOORD7 ? EVCT_SHORT : stream.type;
}

template <class Component>
void quantizeNormals(const CMappedStream& in, const CMappedStream& out, uint32_t count, float unit)
{
    const vector3d<float> limit(unit);
    // Clamped before the conversion, since a float outside the integer's range has no defined
    // result: 1.2 times 127 is 152.4 and becomes 127.
    for (uint32_t v = 0; v < count; ++v)
        out.write(v,
                  vector3d<Component>(componentMax(-limit, componentMin(limit, in.read<vector3d<float>>(v) * unit))));
}

bool encode(const SVertexStream& from, const SVertexStream& to, CVertexStreams& result)
{
    const uint32_t count = result.getVertexCount();
    const CMappedStream in(from, 0, count, E_BUFFER_MAP_ACCESS::Read);
    const CMappedStream out(to, 0, count, E_BUFFER_MAP_ACCESS::Write);
    // With no vertices there is nothing to encode, so a failed mapping then counts as success.
    if (!in || !out)
        return count == 0;

    if (to.type == from.type)
    {
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(out.at(v), in.at(v), getComponentSize(to.type) * to.count);
    }
    else if (to.attribute == EVA_NORMAL)
    {
        if (to.type == EVCT_BYTE)
            quantizeNormals<int8_t>(in, out, count, kByteMax);
        else
            quantizeNormals<int16_t>(in, out, count, kShortMax);
    }
    else
    {
        const auto quantize = to.attribute == EVA_POSITION ? quantizeScaleOffset<vector3d<int16_t>, vector3d<float>>
                                                           : quantizeScaleOffset<vector2d<int16_t>, vector2d<float>>;
        SScaleOffset record;
        quantize(out.at(0), to.stride, in.at(0), from.stride, count, record.scale, record.offset);
        result.setQuantization(to.attribute, record);
    }
    return true;
}

}  // namespace

template <class Out, class In>
void quantizeScaleOffset(void* out, uint32_t outStride, const void* in, uint32_t inStride, uint32_t count,
                         vector3d<float>& scale, vector3d<float>& offset)
{
    const auto read = [&](uint32_t v) {
        vector3d<float> value;
        std::memcpy(value.data(), static_cast<const std::byte*>(in) + size_t{v} * inStride, sizeof(In));
        return value;
    };

    // Starts from the first vertex, so that the origin does not stretch the bounds of a mesh lying
    // away from it.
    aabbox3d<float> bounds(count != 0 ? read(0) : vector3d<float>());
    for (uint32_t v = 1; v < count; ++v)
        bounds.addInternalPoint(read(v));
    // Values from 0 to 10 give a step of 10 / 65535 and an offset of 5; 10 itself lies 32767.5
    // steps up and is clamped to 32767. Decoding is stored * scale + offset.
    scale = bounds.getSize() * (1.0f / 65535.0f);
    offset = bounds.getCenter();

    for (uint32_t v = 0; v < count; ++v)
    {
        const vector3d<float> centered = read(v) - offset;
        std::array<int16_t, 3> stored{};
        for (size_t axis = 0; axis < stored.size(); ++axis)
        {
            // A flat axis has scale 0; leaving 0 stored avoids the division and decodes to the
            // offset exactly.
            if (scale[axis] > 0.0f)
                stored[axis] = static_cast<int16_t>(std::clamp(centered[axis] / scale[axis], -kShortMax, kShortMax));
        }
        std::memcpy(static_cast<std::byte*>(out) + size_t{v} * outStride, stored.data(), sizeof(Out));
    }
}

template void quantizeScaleOffset<vector3d<int16_t>, vector3d<float>>(void*, uint32_t, const void*, uint32_t, uint32_t,
                                                                      vector3d<float>&, vector3d<float>&);
template void quantizeScaleOffset<vector2d<int16_t>, vector2d<float>>(void*, uint32_t, const void*, uint32_t, uint32_t,
                                                                      vector3d<float>&, vector3d<float>&);

boost::intrusive_ptr<scene::CMeshBuffer> quantizeBatchComponents(const scene::CMeshBuffer& source,
                                                                 const SQuantizeInfo& info, IVideoDriver& driver)
{
    struct SBufferData
    {
        SInterleavedLayout layout;
        boost::intrusive_ptr<IBuffer> destination;
    };

    const boost::intrusive_ptr<scene::CMeshBuffer> result = source.clone();
    CVertexStreams& streams = *result->getVertexStreams();
    std::map<const IBuffer*, SBufferData> buffers;
    // Streams that share a source buffer are interleaved in one new buffer. Position, normal and a
    // texture coordinate pair, added in that order as shorts, get offsets 0, 8 and 16 and a stride
    // of 20.
    for (SVertexStream& stream : streams.getStreams())
    {
        stream.type = chooseType(stream, info.types[stream.attribute]);
        stream.offset = buffers[stream.buffer.get()].layout.add(stream.type, stream.count);
    }

    for (SVertexStream& stream : streams.getStreams())
    {
        if (!stream.buffer)
            continue;
        // Must come before `stream.buffer` is replaced, as the source buffer is the key.
        SBufferData& data = buffers[stream.buffer.get()];
        const uint32_t size = streams.getVertexCount() * data.layout.getStride();
        if (!data.destination)
            data.destination = driver.createBuffer(
                {.usage = stream.buffer->getUsage(), .size = size, .ownedData = memory::allocateBlock(size)});
        stream.buffer = data.destination;
        stream.stride = data.layout.getStride();
        // Reads through `source`, because the stream in the result already points at the new
        // buffer.
        if (!encode(source.getVertexStreams()->getStream(stream.attribute), stream, streams))
            return nullptr;
    }
    streams.updateFlags();
    return result;
}

}  // namespace ombrel::core
