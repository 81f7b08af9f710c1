#pragma once

#include "ombrel/collada/particlesystem/bakers/CParticleSystemBaker.h"

#include <array>
#include <vector>

namespace ombrel::video
{
class CMaterial;
class IVideoDriver;
}  // namespace ombrel::video

namespace ombrel::collada::ps
{

class CParticleSystem;

/// The shared vertex and index buffers of one vertex layout, in two halves used in turn from frame to frame, so that
/// writing a frame never waits for the draw of the one before.
class CParticleSystemBatcher
{
public:
    struct SHalf
    {
        boost::intrusive_ptr<video::CVertexStreams> streams;
        boost::intrusive_ptr<video::IBuffer> vertexBuffer;
        boost::intrusive_ptr<video::IBuffer> indexBuffer;
        video::CPrimitiveStream primitives{nullptr, 0, 0, 0, 0, video::E_INDEX_TYPE::None, video::EPT_TRIANGLES};
        bool Mapped = false;
        SVertexWritePointers vertices;
        uint16_t* indices = nullptr;
    };

    virtual ~CParticleSystemBatcher() = default;

    /// Lays out both halves for the mask, with buffers of the driver.
    void setup(video::IVideoDriver& driver, uint32_t mask);
    /// Gives both halves buffers of these sizes in bytes; their contents are dropped.
    void allocate(uint32_t vertexBytes, uint32_t indexBytes);

    bool isMapped() const { return current().Mapped; }
    void map(uint32_t flags);
    void unmap();
    void unmapBoth();
    void swapHalves();

    SHalf& current() { return m_halves[CurrentHalf]; }
    const SHalf& current() const { return m_halves[CurrentHalf]; }
    uint32_t getVertexMask() const { return VertexMask; }
    uint32_t getVertexStride() const { return VertexStride; }

private:
    std::array<SHalf, 2> m_halves;
    uint32_t VertexMask = 0;
    uint32_t VertexStride = 0;  ///< bytes per vertex
    video::IVideoDriver* Driver = nullptr;
    uint32_t CurrentHalf = 0;
};

/// What the manager knows of one vertex layout's batch in the frame.
struct SRegisteredBatch
{
    uint32_t SystemCount = 0;
    uint32_t NeededVertices = 0;  ///< sum over this frame's systems of maximum particles x vertices per particle
    uint32_t NeededIndices = 0;
    uint32_t VertexCapacity = 14400;  ///< bytes of each vertex buffer
    uint32_t IndexCapacity = 1800;    ///< bytes of each index buffer
    uint32_t Submitted = 0;
    uint32_t Expected = 0;
    float ShrinkTimer = 0.0f;  ///< ms during which the need stayed under half the capacity
    uint32_t VertexWritePos = 0;
    uint32_t IndexWritePos = 0;
    uint32_t RunsDrawn = 0;
    std::vector<uint32_t> RunVertexEnds;
    std::vector<uint32_t> RunIndexEnds;
    std::vector<boost::intrusive_ptr<video::CMaterial>> RunMaterials;
    uint32_t Frame = 0;  ///< the driver's frame of the last registration
};

/// Lets particle systems of one vertex layout share buffers, drawn with one call per run of equal material.
class CParticleSystemBatchingManager
{
public:
    static constexpr uint32_t kMinVertexCapacity = 14400;
    static constexpr uint32_t kMinIndexCapacity = 1800;
    static constexpr float kShrinkDelayMs = 10000.0f;

    static CParticleSystemBatchingManager& getInstance();
    /// For the scene manager's once-a-frame hook.
    static void updateInstance(float frameTimeMs) { getInstance().update(frameTimeMs); }

    virtual ~CParticleSystemBatchingManager() = default;

    bool registerSystem(CParticleSystem& system, int32_t& index);
    /// True when the batch went, and later batches moved down one place.
    bool unregisterSystem(CParticleSystem& system, int32_t index);
    /// Both halves unmapped.
    void rebind(int32_t index);

    /// The first registration of a frame forgets what a frame before left unfinished, such as a pass whose lists were
    /// dropped without drawing.
    void addExpected(int32_t index);
    void addNeed(int32_t index, uint32_t particles, uint32_t verticesPerParticle, uint32_t indicesPerParticle);

    bool isMapped(int32_t index) const { return Batchers[index].isMapped(); }
    void map(int32_t index, uint32_t flags) { Batchers[index].map(flags); }
    void unmap(int32_t index) { Batchers[index].unmap(); }
    CParticleSystemBatcher::SHalf& getCurrentHalf(int32_t index) { return Batchers[index].current(); }
    void setWritePositions(int32_t index, uint32_t vertex, uint32_t firstIndex);

    /// After a bake: records runs of equal material, and names through `flushIndex` a batch whose run is closed.
    void submit(int32_t index, const boost::intrusive_ptr<video::CMaterial>& material, int32_t& flushIndex,
                int32_t& runClosed, bool baked);
    /// Draws the batch's next recorded run.
    void flush(int32_t index);
    void addSubmitted(int32_t index) { Batches[index].Submitted += 1; }
    /// Once every expected system has drawn: forgets the frame's runs and turns to the other half.
    void endFrame(int32_t index);

    /// Grows or shrinks the buffers between frames.
    void update(float frameTimeMs);

    size_t getBatchCount() const { return Batches.size(); }
    const SRegisteredBatch& getBatch(size_t index) const { return Batches[index]; }
    const CParticleSystemBatcher& getBatcher(size_t index) const { return Batchers[index]; }

private:
    CParticleSystemBatchingManager();

    void closeRun(int32_t index, const boost::intrusive_ptr<video::CMaterial>& material, uint32_t vertexEnd,
                  uint32_t indexEnd);
    void closeRunAtEnd(int32_t index, const boost::intrusive_ptr<video::CMaterial>& material);
    bool hasAllSubmitted(int32_t index) const { return Batches[index].Submitted >= Batches[index].Expected; }
    /// Forgets the frame's runs and counts, and turns to the other half.
    void restartFrame(int32_t index);

    std::vector<SRegisteredBatch> Batches;
    std::vector<CParticleSystemBatcher> Batchers;
    video::IVideoDriver* Driver = nullptr;
    int32_t PendingBatch = -1;
    boost::intrusive_ptr<video::CMaterial> PendingMaterial;
};

}  // namespace ombrel::collada::ps
