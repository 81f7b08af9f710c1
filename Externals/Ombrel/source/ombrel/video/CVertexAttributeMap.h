#pragma once

#include "ombrel/core/ISharedMemoryBlockHeader.h"
#include "ombrel/video/EVertexAttribute.h"

#include <array>
#include <span>

namespace ombrel::video
{
class CVertexStreams;

/// Feeds the shader input `slot` from the stream of `attribute`.
struct SVertexAttributeBinding
{
    E_VERTEX_ATTRIBUTE slot = EVA_NONE;
    E_VERTEX_ATTRIBUTE attribute = EVA_NONE;
};

/// For each shader input, the index of the stream that feeds it. Usable both counted and as a plain value.
class CVertexAttributeMap final : public ISharedMemoryBlockHeader<CVertexAttributeMap>
{
public:
    static constexpr int8_t kNoStream = -1;

    /// Every stream feeds the slot of its own attribute; without streams nothing is fed.
    explicit CVertexAttributeMap(const CVertexStreams* streams = nullptr);
    /// Only the given slots are fed, and only where the set has the attribute.
    CVertexAttributeMap(const CVertexStreams& streams, std::span<const SVertexAttributeBinding> bindings);

    int getStreamIndex(unsigned slot) const { return slot < EVA_COUNT ? m_slots[slot] : kNoStream; }
    void setStreamIndex(E_VERTEX_ATTRIBUTE slot, int index) { m_slots[slot] = static_cast<int8_t>(index); }

private:
    std::array<int8_t, EVA_COUNT> m_slots{};
};
}  // namespace ombrel::video
