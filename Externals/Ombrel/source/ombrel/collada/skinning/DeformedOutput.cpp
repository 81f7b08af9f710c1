/*
 * Manages the vertex streams that deformed meshes are drawn from, and moves vectors in and out of
 * them. An output buffer starts with unbound streams; some are then shared with the source, and
 * those to be deformed are detached and given storage, either lasting or from the pool.
 * `readVectors` turns whatever format the source has into plain vectors, and `writeVectors` stores
 * the results as three floats each, which is the format that `detachStreams` sets.
 */
#include "ombrel/collada/skinning/DeformedOutput.h"

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CMappedStream.h"

#include <boost/container/static_vector.hpp>

#include <algorithm>

namespace ombrel::collada::detail
{
namespace
{

using namespace video;
using core::vector3df;

template <class Component>
void convertVectors(const CMappedStream& mapped, uint32_t componentCount, const SScaleOffset* quantization,
                    bool normalized, std::span<vector3df> out)
{
    // The largest integer stands for 1, so for `int8_t` a stored 127 gives 1 and -128 gives about
    // -1.008. Floats are taken as they are.
    const float unit = normalized && std::is_integral_v<Component>
                           ? 1.0f / static_cast<float>(std::numeric_limits<Component>::max())
                           : 1.0f;
    // Quantisation takes the place of the normalising factor and is not combined with it: with a
    // scale of 0.5 and an offset of 10, a stored 100 becomes 60.
    const SScaleOffset restore = quantization ? *quantization : SScaleOffset{vector3df(unit), {}};
    for (uint32_t vertex = 0; vertex < out.size(); ++vertex)
    {
        vector3df stored;
        // A fourth component is ignored, and components that the stream lacks keep their default.
        for (uint32_t c = 0; c < std::min(componentCount, 3u); ++c)
            stored[c] = static_cast<float>(loadValue<Component>(mapped.at(vertex), c));
        out[vertex] = stored * restore.scale + restore.offset;
    }
}

/// Indexed by E_VERTEX_COMPONENT_TYPE.
constexpr decltype(&convertVectors<float>) kConverters[] = {
    &convertVectors<int8_t>,  &convertVectors<uint8_t>,  &convertVectors<int16_t>, &convertVectors<uint16_t>,
    &convertVectors<int32_t>, &convertVectors<uint32_t>, &convertVectors<float>};

}  // namespace

uint32_t getTechniqueAttributes(const CMaterial* material)
{
    uint32_t mask = 0;
    if (material)
    {
        // The masks are united because all passes draw from the same output.
        for (const SRenderPass& pass : material->getRenderer()->getTechnique(material->getTechnique()).passes)
            mask |= pass.shader->getVertexAttributeMask();
    }
    return mask;
}

boost::intrusive_ptr<IMesh> constructSourceMesh(const CColladaDatabase& database, IVideoDriver& driver, const Text& url,
                                                CRootSceneNode& root)
{
    if (auto geometry = database.constructGeometry(driver, url.getUrlId()))
        return geometry;

    // Constructing a controller can lead back here for its own source, so a circle would recurse
    // without end. The depth is counted per thread, and the ninth nested call reports the fault
    // and returns null.
    constexpr int kMaxNesting = 8;
    thread_local int nesting = 0;
    if (nesting == kMaxNesting)
    {
        database.getResFile()->reportFault("controllers are each other's source");
        return nullptr;
    }
    ++nesting;
    auto controller = database.constructController(driver, url.getUrlId(), root);
    --nesting;
    return controller;
}

scene::MeshBufferPtr createOutputBuffer(const scene::CMeshBuffer& source, uint32_t extraMask)
{
    const CVertexStreams& streams = *source.getVertexStreams();
    // The primitives are taken over unchanged, so their indices hold only while the output keeps
    // the source's vertex count and order.
    return makeCounted<scene::CMeshBuffer>(
        CVertexStreams::create(streams.getVertexCount(), streams.getMask() | extraMask, streams.getTexCoordCount()),
        source.getPrimitiveStream());
}

void shareStreams(scene::CMeshBuffer& output, const scene::CMeshBuffer& source, uint32_t mask)
{
    CVertexStreams& streams = *output.getVertexStreams();
    const uint32_t shared = streams.setStreamsFrom(*source.getVertexStreams(), mask);
    for (const SVertexStream& stream : streams.getStreams())
    {
        // The scale and offset are carried over separately, and just for the streams that were
        // really shared. Without them a reader would take the packed values for the real ones.
        const SScaleOffset* quantization = source.getVertexStreams()->getQuantization(stream.attribute);
        if (quantization && (shared & attributeMask(stream.attribute)))
            streams.setQuantization(stream.attribute, *quantization);
    }
    streams.updateFlags();
}

void detachStreams(scene::CMeshBuffer& output, uint32_t mask)
{
    CVertexStreams& streams = *output.getVertexStreams();
    for (SVertexStream& stream : streams.getStreams())
    {
        if (!(mask & attributeMask(stream.attribute)))
            continue;
        stream.bind(nullptr, 0, EVCT_FLOAT, 3, 0);
        // The floats written later are final values; a scale and offset left from the source would
        // be applied to them on reading.
        streams.clearQuantization(stream.attribute);
    }
    streams.updateFlags();
}

bool provideLastingOutput(IVideoDriver& driver, scene::CMeshBuffer& output, uint32_t mask,
                          const SBufferSettings& settings)
{
    // A binding from an earlier set-up is kept, and only its storage is allocated again.
    if (!output.getDrawCache())
        output.setDrawCache(driver.createTemporaryVertexBinding());
    CVertexStreams& streams = *output.getVertexStreams();
    // For an output, the last two settings are the number of host buffers and the wish for a client copy.
    return isToBeFilled(output.getDrawCache()->allocate(streams.getVertexCount(), mask, streams, settings.usage,
                                                        static_cast<uint8_t>(settings.bindOnCreate),
                                                        settings.bindAccess != 0));
}

E_VERTEX_STORAGE_RESULT requestOutput(E_PREPARE_STAGE stage, IVideoDriver& driver, scene::CMeshBuffer& output,
                                      uint32_t mask)
{
    // Every stage but `Register` asks for pool memory, which the caller gives back with
    // `releasePooledOutput` and the same mask.
    const auto storage = stage == E_PREPARE_STAGE::Register ? E_VERTEX_STORAGE::Binding : E_VERTEX_STORAGE::Pool;
    CVertexStreams& streams = *output.getVertexStreams();
    return driver.allocateTemporaryVertexData(storage, 0, streams.getVertexCount(), mask, streams,
                                              output.getDrawCache());
}

void releasePooledOutput(IVideoDriver& driver, scene::CMeshBuffer& output, uint32_t mask)
{
    driver.releaseTemporaryVertexData(E_VERTEX_STORAGE::Pool, output.getVertexStreams().get(), mask, nullptr);
}

bool isBatched(const scene::CMeshBuffer* buffer)
{
    return buffer && buffer->getDrawCache() && buffer->getDrawCache()->getSource();
}

bool readVectors(const CVertexStreams& streams, E_VERTEX_ATTRIBUTE attribute, std::span<vector3df> out)
{
    const SVertexStream* stream = streams.findStream(attribute);
    // `kConverters` ends at `EVCT_FLOAT`, so a type beyond it would index past the table.
    if (!stream || stream->type > EVCT_FLOAT || streams.getVertexCount() < out.size())
        return false;
    const CMappedStream mapped(*stream, 0, static_cast<uint32_t>(out.size()), E_BUFFER_MAP_ACCESS::Read);
    if (!mapped)
        return false;

    const SScaleOffset* quantization = streams.getQuantization(attribute);
    // Three plain floats can be copied straight out; a stream with fewer has to go through the
    // converter, which does not read beyond its count.
    if (stream->type == EVCT_FLOAT && stream->count >= 3 && !quantization)
    {
        for (uint32_t vertex = 0; vertex < out.size(); ++vertex)
            out[vertex] = mapped.read<vector3df>(vertex);
    }
    else
    {
        // Integer directions are fractions of the largest value, but integer positions count as
        // they stand: an `int8_t` of 127 is 1 in a normal and 127 in a position.
        kConverters[stream->type](mapped, stream->count, quantization, attribute != EVA_POSITION, out);
    }
    return true;
}

void writeVectors(const CVertexStreams& output, uint32_t mask, uint32_t first, uint32_t count,
                  const std::function<void(E_VERTEX_ATTRIBUTE, std::span<vector3df>)>& produce)
{
    // All stay mapped until the end, so that interleaved streams reach their buffer together.
    boost::container::static_vector<MappedBufferRef, EVA_COUNT> maps;
    for (const SVertexStream& stream : output.getStreams())
    {
        if (!(mask & attributeMask(stream.attribute)) ||
            !maps.emplace_back(stream.buffer.get(), E_BUFFER_MAP_ACCESS::Write))
            continue;
        // The sums are built in ordinary memory, because adding to the mapped memory directly
        // would mean reading it back.
        Vectors values(count);
        produce(stream.attribute, values);
        // With an offset of 12, a stride of 32 and `first` at 10, writing starts at byte 12 + 320
        // = 332.
        std::byte* destination = maps.back().data() + stream.offset + size_t{first} * stream.stride;
        for (uint32_t vertex = 0; vertex < count; ++vertex)
            storeValue(destination + size_t{vertex} * stream.stride, values[vertex]);
    }
}

}  // namespace ombrel::collada::detail
