#pragma once

#include "ombrel/collada/skinning/ISkinTechnique.h"

namespace ombrel::collada::detail
{

/// Blends positions, normals, the first tangents and the first binormals on the CPU; it suits every material.
class CSoftwareSkinTechnique : public ISkinTechnique
{
public:
    /// With `reusesOutput`, a lasting output is filled at most once a frame.
    CSoftwareSkinTechnique(const CSkeleton& skeleton, bool reusesOutput)
        : ISkinTechnique(skeleton), m_reusesOutput(reusesOutput)
    {
    }

    bool processesOnCPU() const override { return true; }
    bool supports(const video::STechnique&) const override { return true; }
    void initBuffer(SSkinBuffer& buffer, video::IVideoDriver& driver, bool sharing,
                    const SBufferSettings& settings) override;
    video::E_VERTEX_STORAGE_RESULT prepare(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                           SSkinBuffer& buffer) override;
    void apply(SSkinBuffer& buffer, video::CMaterial* material) override;

private:
    bool m_reusesOutput;
};

/// Writes the buffer's vertices, posed and in world space, into the mask's streams of `output` from `firstVertex` on.
/// Directions are not normalised, and a vertex that no joint moves becomes zero.
void skinVertices(const CSkeleton& skeleton, const SSkinBuffer& buffer, const video::CVertexStreams& output,
                  uint32_t mask, uint32_t firstVertex);

}  // namespace ombrel::collada::detail
