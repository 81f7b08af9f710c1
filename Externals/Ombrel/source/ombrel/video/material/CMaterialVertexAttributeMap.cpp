/*
 * Keeps a table of attribute maps shaped like one renderer's techniques and passes. All allocators
 * go through the private constructor, which sizes the table once and leaves its entries null.
 * Lookups and stores share one range check, so an unknown technique or pass reads as null and is
 * ignored on writing.
 */
#include "ombrel/video/material/CMaterialVertexAttributeMap.h"

namespace ombrel::video
{
CMaterialVertexAttributeMap::CMaterialVertexAttributeMap(boost::intrusive_ptr<CMaterialRenderer> renderer)
    : m_renderer(std::move(renderer))
{
    // Reads the member because the parameter has been moved from. A technique with two passes adds
    // a row of two null pointers.
    for (const STechnique& technique : m_renderer->getTechniques())
        m_maps.emplace_back(technique.passes.size());
}

CMaterialVertexAttributeMap::Pointer CMaterialVertexAttributeMap::allocate(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer)
{
    return renderer ? new CMaterialVertexAttributeMap(renderer) : nullptr;
}

CMaterialVertexAttributeMap::Pointer CMaterialVertexAttributeMap::allocate(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer, const CVertexStreams* streams)
{
    const Pointer result = allocate(renderer);
    if (result)
        for (auto& passes : result->m_maps)
            for (auto& map : passes)
                map = new CVertexAttributeMap(streams);
    return result;
}

CMaterialVertexAttributeMap::Pointer CMaterialVertexAttributeMap::allocateForTechnique(
    const boost::intrusive_ptr<CMaterialRenderer>& renderer, uint8_t technique,
    const boost::intrusive_ptr<CVertexAttributeMap>& map)
{
    const Pointer result = allocate(renderer);
    // Passes count up from zero until the first missing one. A null result or an unknown technique
    // ends the loop before any store.
    for (unsigned pass = 0; result && result->hasPass(technique, pass); ++pass)
        result->set(technique, pass, map);
    return result;
}

bool CMaterialVertexAttributeMap::hasPass(uint8_t technique, unsigned pass) const
{
    return technique < m_maps.size() && pass < m_maps[technique].size();
}

CVertexAttributeMap* CMaterialVertexAttributeMap::get(uint8_t technique, unsigned pass) const
{
    return hasPass(technique, pass) ? m_maps[technique][pass].get() : nullptr;
}

void CMaterialVertexAttributeMap::set(uint8_t technique, unsigned pass, boost::intrusive_ptr<CVertexAttributeMap> map)
{
    if (hasPass(technique, pass))
        m_maps[technique][pass] = std::move(map);
}
}  // namespace ombrel::video
