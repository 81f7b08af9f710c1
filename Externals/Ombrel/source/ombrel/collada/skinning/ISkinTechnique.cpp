/*
 * Holds what the skinning techniques share: resetting a buffer's output to the source's streams
 * plus the influences, and setting the material parameters that tell a skinning shader which
 * weights and matrices to use.
 */
#include "ombrel/collada/skinning/ISkinTechnique.h"

#include "ombrel/collada/skinning/DeformedOutput.h"

namespace ombrel::collada::detail
{

using namespace video;

void ISkinTechnique::resetOutput(SSkinBuffer& buffer) const
{
    const CSkin& skin = m_skeleton.getSkin();
    const uint16_t stride = skin.getInfluenceStride();
    // The influences of the whole geometry lie in one buffer, so this one starts at its first
    // vertex: stride 20 and vertex 100 give byte 2000. In each record the joint indices come first
    // and the weights follow.
    const uint32_t offset = stride * buffer.firstVertex;
    CVertexStreams& streams = *buffer.output->getVertexStreams();
    streams.getStream(EVA_SKIN_INDICES)
        .bind(skin.getInfluenceBuffer(), offset, EVCT_UNSIGNED_BYTE, SSkinData::kMaxInfluences, stride);
    streams.getStream(EVA_SKIN_WEIGHTS)
        .bind(skin.getInfluenceBuffer(), offset + SSkinData::kMaxInfluences, EVCT_FLOAT, skin.getData().influenceCount,
              stride);
    // The influence streams are left out, or the source's would replace those just bound.
    shareStreams(*buffer.output, *buffer.source, ~kInfluenceAttributes);

    buffer.outputMask = 0;
    buffer.hasLastingOutput = false;
    buffer.skinnedFrame.reset();
}

const IShader* findSkinningShader(const STechnique& technique)
{
    for (const SRenderPass& pass : technique.passes)
    {
        if (pass.shader->hasFlag(IShader::EF_SKINNED))
            return pass.shader.get();
    }
    return nullptr;
}

void setWeightMask(CMaterial& material, uint16_t parameter, uint32_t count)
{
    // A count of 2 gives (1, 1, 0, 0).
    const auto weight = [count](uint32_t index) { return index < count ? 1.0f : 0.0f; };
    material.setParameter(parameter, core::vector4d<float>(weight(0), weight(1), weight(2), weight(3)));
}

void neutralizePalette(CMaterial& material, uint32_t influenceCount)
{
    const CMaterialRenderer& renderer = *material.getRenderer();
    if (!findSkinningShader(renderer.getTechnique(material.getTechnique())))
        return;
    material.dropParameter(renderer.getParameterIDByType(ESPT_BONE_MATRICES));
    setWeightMask(material, renderer.getParameterIDByType(ESPT_WEIGHT_MASK), influenceCount);
}

}  // namespace ombrel::collada::detail
