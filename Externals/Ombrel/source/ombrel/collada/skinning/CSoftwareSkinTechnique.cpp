/*
 * Skins on the CPU: each vertex becomes the weighted sum of what its joints' matrices make of its
 * rest position, and its directions are blended likewise. `initBuffer` has to come first, as it
 * picks the attributes to write and tries to get storage for them. `prepare` then requests the
 * output and, if that is to be filled, has `apply` run `skinVertices` over it.
 */
#include "ombrel/collada/skinning/CSoftwareSkinTechnique.h"

#include "ombrel/collada/skinning/DeformedOutput.h"
#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada::detail
{
namespace
{

using namespace video;
using core::vector3df;

/// Goes joint by joint, so that each matrix is loaded once for all the vertices that it moves.
void accumulate(std::span<const SJointInfluences> joints, std::span<const core::matrix4f> matrices, bool translate,
                std::span<const vector3df> rest, std::span<vector3df> posed)
{
    // Adds to `posed`, which must therefore start at zero. A vertex that one joint of weight 0.75
    // shifts by 4 and another of weight 0.25 by 8 ends up 3 + 2 = 5 from its place at rest.
    for (size_t joint = 0; joint < joints.size(); ++joint)
    {
        const core::matrix4f matrix = matrices[joint];
        const vector3df translation = translate ? matrix.getTranslation() : vector3df();
        for (const SSkinInfluence& influence : joints[joint].influences)
            posed[influence.vertex] +=
                (matrix.transformDirection(rest[influence.vertex]) + translation) * influence.weight;
    }
}

}  // namespace

void skinVertices(const CSkeleton& skeleton, const SSkinBuffer& buffer, const CVertexStreams& output, uint32_t mask,
                  uint32_t firstVertex)
{
    const std::span<const SJointInfluences> joints = skeleton.getSkin().getInfluences(buffer.index);
    core::ProcessVector<core::matrix4f> matrices(joints.size());
    for (uint32_t joint = 0; joint < joints.size(); ++joint)
    {
        // A joint without influences in this buffer moves nothing here, so its matrix is not asked
        // for.
        if (!joints[joint].influences.empty())
            matrices[joint] = skeleton.getSkinningMatrix(joint);
    }

    const CVertexStreams& source = *buffer.source->getVertexStreams();
    writeVectors(output, mask, firstVertex, source.getVertexCount(),
                 [&](E_VERTEX_ATTRIBUTE attribute, std::span<vector3df> posed) {
                     Vectors rest(posed.size());
                     if (readVectors(source, attribute, rest))
                         accumulate(joints, matrices, attribute == EVA_POSITION, rest, posed);
                 });
}

void CSoftwareSkinTechnique::initBuffer(SSkinBuffer& buffer, IVideoDriver& driver, bool sharing,
                                        const SBufferSettings& settings)
{
    const uint32_t needed = getTechniqueAttributes(buffer.material.get()) | attributeMask(EVA_POSITION);
    if (needed & kInfluenceAttributes)
        m_skeleton.getSkin().getInfluenceBuffer()->setUsage(E_BUFFER_USAGE::Static);
    resetOutput(buffer);

    // A skinning shader gets here when its palette is too short, so the indices would lead it out of bounds.
    CVertexStreams& streams = *buffer.output->getVertexStreams();
    streams.getStream(EVA_SKIN_INDICES).unbind();
    // If the material reads position, normal and colour, only the first two are written here; the
    // colour stays shared with the source.
    buffer.outputMask = needed & kSkinnedAttributes & streams.getMask();
    detachStreams(*buffer.output, buffer.outputMask);
    buffer.hasLastingOutput = !sharing && provideLastingOutput(driver, *buffer.output, buffer.outputMask, settings);
}

E_VERTEX_STORAGE_RESULT CSoftwareSkinTechnique::prepare(E_PREPARE_STAGE stage, IVideoDriver& driver,
                                                        SSkinBuffer& buffer)
{
    const E_VERTEX_STORAGE_RESULT result = requestOutput(stage, driver, *buffer.output, buffer.outputMask);
    // An empty `skinnedFrame` equals no frame number, so a buffer that was just set up is filled.
    if (!isToBeFilled(result) || buffer.skinnedFrame == driver.getFrameCounter())
        return result;
    apply(buffer, buffer.material.get());
    // Pool memory is borrowed for one draw, so a pose in it is not recorded as reusable.
    if (m_reusesOutput && buffer.hasLastingOutput)
        buffer.skinnedFrame = driver.getFrameCounter();
    return result;
}

void CSoftwareSkinTechnique::apply(SSkinBuffer& buffer, CMaterial* material)
{
    skinVertices(m_skeleton, buffer, *buffer.output->getVertexStreams(), buffer.outputMask, 0);
    // The vertices are posed by now, so a skinning shader must not move them a second time.
    if (material)
        neutralizePalette(*material, m_skeleton.getSkin().getData().influenceCount);
}

}  // namespace ombrel::collada::detail
