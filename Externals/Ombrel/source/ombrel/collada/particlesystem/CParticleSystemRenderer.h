#pragma once

#include "ombrel/collada/particlesystem/CParticleSystemBase.h"
#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/video/buffer/CDriverBinding.h"

#include <memory>

namespace ombrel::collada::ps
{

class CParticleSystemBatchingManager;

/// Turns a system into something to draw: its baker, its vertex memory (a buffer of its own, the driver's memory of
/// the frame, or a shared batch), and the last step of every update: camera distances, fades, box and sorting.
class CParticleSystemRenderer : public virtual CParticleSystemBase
{
public:
    static constexpr float kMaxDistance = 1.8446744e19f;  ///< 2^64

    CParticleSystemRenderer();
    ~CParticleSystemRenderer() override;

    void reset();
    void initParticles(ParticleIterator, ParticleIterator) {}
    /// Distances, fade, box and order.
    void updateParticles(ParticleIterator first, ParticleIterator last);
    void* getParameter(uint32_t id) override;

    /// When the manager reserves particle storage for the system, and when it releases it.
    void allocateStorage();
    void releaseStorage();
    /// Before the system goes: its buffers, its batch and its baker.
    void release();

    /// The frame: E_VERTEX_STORAGE_RESULT::Ready when drawing may go on, then a bake that says whether there is
    /// something to draw, the draw of a system that is not batched, and the end.
    video::E_VERTEX_STORAGE_RESULT beginFrame();
    bool bake();
    void draw(video::IVideoDriver& driver) const;
    void endFrame();

    bool isBatched() const { return Batching != 0; }
    void registerBatchForDrawing();
    void reserveBatchRoom();
    void submitBatch(bool dirty, bool baked);
    void flushBatch();
    void onBatchRemoved(int32_t index);
    int32_t getBatchIndex() const { return BatchIndex; }

    video::IVideoDriver* getDriver() const { return Driver; }
    /// Particles that the buffers and the 16-bit indices can hold.
    uint32_t getCapacity() const;
    /// The colour that a bake writes: the particle's own, with its alpha faded by the camera distance.
    uint32_t getFadedColor(const SParticle& particle) const;
    /// Whether a bake leaves the particle out.
    bool skips(const SParticle& particle) const { return SkipInvisible && (getFadedColor(particle) >> 24) == 0; }

    scene::MeshBufferPtr ParticleMeshBuffer;      ///< 85
    scene::MaterialPtr Material;                  ///< 86
    std::unique_ptr<CParticleSystemBaker> Baker;  ///< 92
    boost::intrusive_ptr<video::CVertexStreams> VertexStreams;
    video::CPrimitiveStream PrimitiveStream{nullptr, 0, 0, 0, 0, video::E_INDEX_TYPE::None, video::EPT_TRIANGLES};
    uint8_t NoHardwareBuffer = 0;  ///< 88
    uint8_t Batching = 1;          ///< 89
    int32_t BatchIndex = -1;
    int32_t BatchSlot = 0;
    CParticleSystemBatchingManager* BatchingManager = nullptr;
    int32_t FlushIndex = -1;
    int32_t RunClosed = 0;
    uint32_t VertexBufferUsage = 2;  ///< 90: an E_BUFFER_USAGE
    uint32_t VertexBufferUsage2 = 2;
    uint8_t VertexBufferFlag = 0;
    std::unique_ptr<video::CDriverBinding> HardwareBuffer;
    uint32_t VertexAttributes = 0;  ///< 91
    core::aabbox3df BoundingBox;    ///< 87
    float MaxDistance = kMaxDistance;
    float NearClipDistance = 0.0f;         ///< 93
    float NearFadeDistance = 0.0f;         ///< 94
    float FarFadeDistance = kMaxDistance;  ///< 95
    float FarClipDistance = kMaxDistance;  ///< 96
    uint32_t SortMode = 1;                 ///< 2: 0 none, 1 far to near, 2 oldest first
    uint32_t StripTrailLength = 10;        ///< 106
    uint8_t StripThroughParticles = 0;     ///< 105
    uint8_t SkipInvisible = 1;             ///< 4
    video::IVideoDriver* Driver = nullptr;

private:
    void fadeAndBound(const core::vector3df& camera);
    void makeBaker();
    bool bakeIntoBatch();
    void releaseHardwareData();
    bool hasPool() const { return !HardwareBuffer && !isBatched(); }

    bool m_fades = false;            ///< the last update measured distances for the fade
    bool m_hasFrameStorage = false;  ///< the driver's memory of this frame is held
    bool m_baked = false;            ///< the last bake of a batched system wrote particles
};

}  // namespace ombrel::collada::ps
