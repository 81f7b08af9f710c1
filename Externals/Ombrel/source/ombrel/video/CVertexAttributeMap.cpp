/*
 * Fills the table from shader slot to stream index, either straight from a set's stream order or
 * from explicit bindings. Slots that nothing feeds keep kNoStream.
 */
#include "ombrel/video/CVertexAttributeMap.h"

#include "ombrel/video/CVertexStreams.h"

namespace ombrel::video
{
CVertexAttributeMap::CVertexAttributeMap(const CVertexStreams* streams)
{
    m_slots.fill(kNoStream);
    if (!streams)
        return;

    int index = 0;
    for (const SVertexStream& stream : streams->getStreams())
        setStreamIndex(stream.attribute, index++);
}

CVertexAttributeMap::CVertexAttributeMap(const CVertexStreams& streams,
                                         std::span<const SVertexAttributeBinding> bindings)
    : CVertexAttributeMap()
{
    // Unusable bindings are skipped silently. If two usable ones name the same slot, the later
    // wins.
    for (const SVertexAttributeBinding& binding : bindings)
        if (binding.slot < EVA_COUNT && streams.hasStream(binding.attribute))
            setStreamIndex(binding.slot, static_cast<int>(streams.getStreamIndex(binding.attribute)));
}
}  // namespace ombrel::video
