#pragma once

#include "ombrel/video/CVertexAttributeMap.h"
#include "ombrel/video/material/CMaterialRenderer.h"

namespace ombrel::video
{
/// Which stream feeds which shader input, for every pass of every technique of one renderer.
class CMaterialVertexAttributeMap final : public ISharedMemoryBlockHeader<CMaterialVertexAttributeMap>
{
public:
    using Pointer = boost::intrusive_ptr<CMaterialVertexAttributeMap>;

    /// No pass has a map yet. Each of the three answers null for a null renderer.
    static Pointer allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer);
    /// Every pass gets a map of its own over `streams`.
    static Pointer allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const CVertexStreams* streams);
    /// The passes of one technique share `map`.
    static Pointer allocateForTechnique(const boost::intrusive_ptr<CMaterialRenderer>& renderer, uint8_t technique,
                                        const boost::intrusive_ptr<CVertexAttributeMap>& map);

    const boost::intrusive_ptr<CMaterialRenderer>& getRenderer() const { return m_renderer; }
    /// Null when the pass has no map, or the renderer no such pass.
    CVertexAttributeMap* get(uint8_t technique, unsigned pass = 0) const;
    void set(uint8_t technique, unsigned pass, boost::intrusive_ptr<CVertexAttributeMap> map);

private:
    explicit CMaterialVertexAttributeMap(boost::intrusive_ptr<CMaterialRenderer> renderer);

    bool hasPass(uint8_t technique, unsigned pass) const;

    boost::intrusive_ptr<CMaterialRenderer> m_renderer;
    std::vector<std::vector<boost::intrusive_ptr<CVertexAttributeMap>>> m_maps;  ///< [technique][pass]
};
}  // namespace ombrel::video
