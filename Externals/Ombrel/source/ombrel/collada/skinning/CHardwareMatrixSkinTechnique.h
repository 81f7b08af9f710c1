#pragma once

#include "ombrel/collada/skinning/ISkinTechnique.h"

namespace ombrel::collada::detail
{

/// Hands the joints' matrices to the material as a bone palette, just before each draw, and lets its shader blend.
class CHardwareMatrixSkinTechnique : public ISkinTechnique
{
public:
    explicit CHardwareMatrixSkinTechnique(const CSkeleton& skeleton) : ISkinTechnique(skeleton) {}

    bool processesOnCPU() const override { return false; }
    /// True when the shader has room for all the joints.
    bool supports(const video::STechnique& materialTechnique) const override;
    void initBuffer(SSkinBuffer& buffer, video::IVideoDriver& driver, bool sharing,
                    const SBufferSettings& settings) override;
    video::E_VERTEX_STORAGE_RESULT prepare(E_PREPARE_STAGE stage, video::IVideoDriver& driver,
                                           SSkinBuffer& buffer) override;
    void apply(SSkinBuffer& buffer, video::CMaterial* material) override;
};

}  // namespace ombrel::collada::detail
