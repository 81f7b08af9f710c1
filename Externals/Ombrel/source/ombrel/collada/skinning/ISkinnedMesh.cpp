/*
 * Decides when a skinned mesh is skinned, and which matrix and box go with its pose. `onAnimate`
 * settles the state for the frame, the techniques' work is reported through `onBufferSkinned`, and
 * the box is computed only when asked for after being invalidated.
 */
#include "ombrel/collada/skinning/ISkinnedMesh.h"

#include "ombrel/video/IVideoDriver.h"

namespace ombrel::collada
{

void ISkinnedMesh::fixProcessingState(bool active)
{
    m_isStateFixed = true;
    m_isActive = active;
}

bool ISkinnedMesh::isProcessedOnCPU() const
{
    for (uint32_t index = 0; index < getMeshBufferCount(); ++index)
    {
        if (isBufferProcessedOnCPU(index))
            return true;
    }
    return false;
}

void ISkinnedMesh::onAnimate(float)
{
    // A mesh that is switched off is skinned once more, for the pose that it is to keep.
    const bool isFreezing = m_wasEnabled && !m_isEnabled && hasLastingOutput();
    if (isFreezing)
        freezePose();
    m_wasEnabled = m_isEnabled;
    if (!m_isStateFixed)
        m_isActive = m_isEnabled || isFreezing;
    // Skinning that was due but did not happen, say because nothing was drawn, stays due as long
    // as there is a lasting output to fill.
    m_isSkinningDue = m_isActive || (m_isSkinningDue && !m_wasSkinned && hasLastingOutput());
    // A fixed state thus holds for one call only.
    m_isStateFixed = m_wasSkinned = m_wasBoxComputed = false;
    if (m_isEnabled)
        invalidateBoundingBox();
}

void ISkinnedMesh::restartProcessing()
{
    m_isActive = m_isSkinningDue = m_isEnabled || hasLastingOutput();
    m_wasSkinned = false;
    invalidateBoundingBox();
}

void ISkinnedMesh::onBufferSkinned()
{
    m_wasSkinned = true;
    if (m_isEnabled || !hasLastingOutput())
        return;
    freezePose();
    getBoundingBox();  // now, while the joints are where the vertices are
}

void ISkinnedMesh::freezePose()
{
    invalidateBoundingBox();
    m_isFrozenWorldStale = true;
}

const core::aabbox3df& ISkinnedMesh::getBoundingBox() const
{
    if (std::exchange(m_isBoxStale, false))
    {
        m_box = computeBoundingBox();
        m_wasBoxComputed = true;
    }
    return m_box;
}

core::matrix4f ISkinnedMesh::getSkinningWorldMatrix(const core::matrix4f& world) const
{
    if (m_isEnabled)
        return core::kIdentityMatrix4;
    if (!hasLastingOutput())
        return world * getBindShapeMatrix();
    // The first call after freezing supplies the node's matrix for the kept pose. If the node was
    // at x = 5 then and is at 8 now, the vertices move by 3.
    if (std::exchange(m_isFrozenWorldStale, false))
        world.getInverse(m_frozenWorldInverse);
    return world * m_frozenWorldInverse;
}

void ISkinnedMesh::applyTransform(video::IVideoDriver& driver, const core::matrix4f& world,
                                  const core::aabbox3df& worldBox)
{
    driver.setTransformDirect(video::ETS_WORLD, getSkinningWorldMatrix(world), worldBox);
}

}  // namespace ombrel::collada
