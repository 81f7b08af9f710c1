/*
 * Skins on the graphics side: the joints' matrices go into a bone palette parameter of the
 * material, and no vertices are written here. `supports` checks that the palette has room for the
 * skeleton, and `prepare` passes the matrices on through `apply` at the draw stage.
 */
#include "ombrel/collada/skinning/CHardwareMatrixSkinTechnique.h"

namespace ombrel::collada::detail
{

using namespace video;

bool CHardwareMatrixSkinTechnique::supports(const STechnique& materialTechnique) const
{
    const IShader* shader = findSkinningShader(materialTechnique);
    const uint16_t palette = shader ? shader->getParameterIndexByType(ESPT_BONE_MATRICES) : core::kInvalidId;
    // A missing shader or palette parameter gives the invalid id, which must be ruled out before
    // it is used as an index.
    return palette != core::kInvalidId &&
           shader->getParameters(ESS_VERTEX)[palette].arraySize >= m_skeleton.getSkin().getJointCount();
}

void CHardwareMatrixSkinTechnique::initBuffer(SSkinBuffer& buffer, IVideoDriver&, bool, const SBufferSettings&)
{
    m_skeleton.getSkin().getInfluenceBuffer()->setUsage(E_BUFFER_USAGE::Static);
    resetOutput(buffer);
}

E_VERTEX_STORAGE_RESULT CHardwareMatrixSkinTechnique::prepare(E_PREPARE_STAGE stage, IVideoDriver&, SSkinBuffer& buffer)
{
    if (stage == E_PREPARE_STAGE::Draw)
        apply(buffer, buffer.material.get());
    // No vertex storage is needed in either stage.
    return E_VERTEX_STORAGE_RESULT::NoStorage;
}

void CHardwareMatrixSkinTechnique::apply(SSkinBuffer& buffer, CMaterial* material)
{
    if (!material)
        return;
    const CSkin& skin = m_skeleton.getSkin();
    const CMaterialRenderer& renderer = *material->getRenderer();
    const uint16_t palette = renderer.getParameterIDByType(ESPT_BONE_MATRICES);
    // The offset lets several skins share one palette: with offset 30, joint 2 goes to element 32.
    for (uint32_t joint = 0; joint < skin.getJointCount(); ++joint)
        material->setParameter(palette, buffer.paletteOffset + joint, m_skeleton.getSkinningMatrix(joint));
    // A count set on the buffer takes precedence over the skin's own.
    setWeightMask(*material, renderer.getParameterIDByType(ESPT_WEIGHT_MASK),
                  buffer.influenceCount.value_or(skin.getData().influenceCount));
}

}  // namespace ombrel::collada::detail
