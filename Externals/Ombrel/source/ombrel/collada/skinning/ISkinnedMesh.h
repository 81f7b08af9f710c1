#pragma once

#include "ombrel/collada/mesh/IMesh.h"

namespace ombrel::collada
{

/// The base of the meshes that follow a skeleton. While processing is on, which it is at first, their vertices and
/// box are in world space. Switched off, a mesh with a lasting output keeps its last pose and moves with its node;
/// any other goes back to its pose at rest.
class ISkinnedMesh : public IMesh
{
public:
    bool isProcessing() const { return m_isEnabled; }
    virtual void setProcessing(bool on) = 0;
    /// Decides in place of the mesh whether it is skinned after its next `onAnimate`.
    void fixProcessingState(bool active);

    /// Chooses and sets up a technique if the buffer's material has changed, and says whether it did.
    virtual bool updateBuffer(uint32_t index) = 0;
    virtual bool isBufferProcessedOnCPU(uint32_t index) const = 0;
    bool isProcessedOnCPU() const;

    /// The matrix that the buffers are drawn with when the node has this world matrix.
    core::matrix4f getSkinningWorldMatrix(const core::matrix4f& world) const;
    void invalidateBoundingBox() { m_isBoxStale = true; }
    /// Whether the box may differ from what it was at the last `onAnimate`.
    bool hasBoundingBoxChanged() const { return m_wasBoxComputed || m_isBoxStale; }

    boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}
    void onAnimate(float timeMs) override;
    void applyTransform(video::IVideoDriver& driver, const core::matrix4f& world,
                        const core::aabbox3df& worldBox) override;

protected:
    using IMesh::IMesh;

    virtual core::aabbox3df computeBoundingBox() const = 0;
    virtual bool hasLastingOutput() const = 0;
    virtual const core::matrix4f& getBindShapeMatrix() const { return core::kIdentityMatrix4; }

    bool isActive() const { return m_isActive; }
    /// Whether the buffers are to be skinned before they are drawn.
    bool isSkinningDue() const { return m_isSkinningDue; }
    /// For after the outputs were set up anew, or processing was switched.
    void restartProcessing();
    void setEnabled(bool on) { m_isEnabled = on; }
    void onBufferSkinned();

private:
    void freezePose();

    bool m_isEnabled = true;
    bool m_wasEnabled = true;  ///< at the last `onAnimate`
    bool m_isActive = false;   ///< the pose follows the skeleton in this frame
    bool m_isStateFixed = false;
    bool m_isSkinningDue = false;
    bool m_wasSkinned = false;  ///< since the last `onAnimate`

    mutable core::aabbox3df m_box;
    mutable bool m_isBoxStale = true;
    mutable bool m_wasBoxComputed = false;  ///< since the last `onAnimate`

    mutable core::matrix4f m_frozenWorldInverse;  ///< of the node, when the kept pose was skinned
    mutable bool m_isFrozenWorldStale = false;
};

}  // namespace ombrel::collada
