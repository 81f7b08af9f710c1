/*
 * Merges the particles of many systems into shared vertex and index buffers, so that systems with
 * equal materials are drawn in one call. There is one batch for each vertex layout: `Batches`
 * holds its counters and runs, `Batchers` its buffers, and both lists share one index. In a frame,
 * systems are announced with `addExpected`, state their needs, write into the mapped half and call
 * `submit`, which closes a run when the material or batch changes. `flush` then draws one closed
 * run per call. `restartFrame` clears the counters and swaps the two buffer halves.
 */
#include "ombrel/collada/particlesystem/CParticleSystemBatchingManager.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"

namespace ombrel::collada::ps
{
namespace
{

constexpr float kGrowth = 1.5f;
constexpr float kShrink = 0.6666667f;

// Growing by half each time, a capacity of 100 and a need of 200 go through 150 to 225. The
// `capacity + 1` keeps tiny values moving, as 1 * 1.5 would truncate back to 1.
uint32_t growUntil(uint32_t capacity, uint64_t need)
{
    while (capacity < need)
        capacity = std::max(capacity + 1, static_cast<uint32_t>(static_cast<float>(capacity) * kGrowth));
    return capacity;
}

// Decides whether two systems can share a draw. Separate material objects do not differ if
// renderer, technique and the state hash of that technique agree.
bool differ(const video::CMaterial* a, const video::CMaterial* b)
{
    if (a == b)
        return false;
    if (!a || !b || a->getRenderer() != b->getRenderer())
        return true;
    return a->getTechnique() != b->getTechnique() ||
           a->getRenderStateHash(a->getTechnique()) != b->getRenderStateHash(b->getTechnique());
}

}  // namespace

// Gives each half its own streams and buffers. They are sized later by `allocate`.
void CParticleSystemBatcher::setup(video::IVideoDriver& driver, uint32_t mask)
{
    Driver = &driver;
    VertexMask = mask;
    for (SHalf& half : m_halves)
    {
        half.streams = video::CVertexStreams::allocateFromMask(mask);
        half.vertexBuffer =
            driver.createBuffer({.type = video::E_BUFFER_TYPE::Vertex, .usage = video::E_BUFFER_USAGE::Dynamic});
        half.indexBuffer =
            driver.createBuffer({.type = video::E_BUFFER_TYPE::Index, .usage = video::E_BUFFER_USAGE::Dynamic});
        VertexStride = half.streams->setStreams(half.vertexBuffer, mask);
        half.primitives.indexBuffer = half.indexBuffer;
    }
}

void CParticleSystemBatcher::allocate(uint32_t vertexBytes, uint32_t indexBytes)
{
    // Has to come first: resetting the buffers replaces the memory that the write pointers refer
    // to. What was baked into either half is lost, and the counts start again at 0.
    unmapBoth();
    for (SHalf& half : m_halves)
    {
        half.vertexBuffer->reset(vertexBytes, memory::allocateBlock(vertexBytes));
        half.indexBuffer->reset(indexBytes, memory::allocateBlock(indexBytes));
        half.streams->setVertexCount(0);
        half.primitives = {half.indexBuffer, 0, 0, 0, 0, video::E_INDEX_TYPE::U16, video::EPT_TRIANGLES};
    }
}

void CParticleSystemBatcher::map(uint32_t flags)
{
    SHalf& half = current();
    // Systems of one batch write into the same mapping, so a repeated call keeps the pointers that
    // are already there.
    if (half.Mapped)
        return;
    auto* vertices = static_cast<std::byte*>(
        half.vertexBuffer->map(video::E_BUFFER_MAP_ACCESS::Write, 0, half.vertexBuffer->getSize(), flags));
    auto* indices = static_cast<uint16_t*>(
        half.indexBuffer->map(video::E_BUFFER_MAP_ACCESS::Write, 0, half.indexBuffer->getSize(), flags));
    // Both buffers get mapped or neither. On failure the one that succeeded is unmapped and
    // `Mapped` stays false, so a later call tries again.
    if (!vertices || !indices)
    {
        if (vertices)
            half.vertexBuffer->unmap();
        if (indices)
            half.indexBuffer->unmap();
        return;
    }
    half.vertices = SVertexWritePointers::fromStreams(*half.streams, vertices);
    half.indices = indices;
    half.Mapped = true;
}

void CParticleSystemBatcher::unmap()
{
    SHalf& half = current();
    if (!half.Mapped)
        return;
    half.vertexBuffer->unmap();
    half.indexBuffer->unmap();
    // The pointers die with the mapping, so they are cleared to keep later writes from using them.
    half.vertices = {};
    half.indices = nullptr;
    half.Mapped = false;
}

void CParticleSystemBatcher::unmapBoth()
{
    // `unmap` sees only the current half. Two swaps visit both and leave `CurrentHalf` as it was.
    for (uint32_t i = 0; i < 2; ++i, swapHalves())
        unmap();
}

void CParticleSystemBatcher::swapHalves()
{
    CurrentHalf = 1 - CurrentHalf;
}

CParticleSystemBatchingManager::CParticleSystemBatchingManager()
{
    Batches.reserve(2);
    Batchers.reserve(2);
}

CParticleSystemBatchingManager& CParticleSystemBatchingManager::getInstance()
{
    static CParticleSystemBatchingManager instance;
    return instance;
}

// Finds or creates the batch for the system's vertex layout. When a new batch is needed, it fails
// without a driver or with one other than that of the existing batches, and `index` is then left
// unset.
bool CParticleSystemBatchingManager::registerSystem(CParticleSystem& system, int32_t& index)
{
    const uint32_t mask = system.VertexAttributes;
    const auto found =
        std::ranges::find_if(Batchers, [mask](const auto& each) { return each.getVertexMask() == mask; });
    if (found != Batchers.end())
    {
        index = static_cast<int32_t>(found - Batchers.begin());
        found->unmapBoth();
    }
    else
    {
        // Batches of one driver at a time: the last one's going forgets it.
        if (Batches.empty())
            Driver = system.getDriver();
        if (!Driver || system.getDriver() != Driver)
            return false;
        CParticleSystemBatcher& batcher = Batchers.emplace_back();
        batcher.setup(*Driver, mask);
        SRegisteredBatch& batch = Batches.emplace_back();
        const CParticleSystemBaker& baker = *system.Baker;
        // Held in 64 bits, so the byte sizes below are computed without a 32-bit overflow. 100
        // particles of 4 vertices at 24 bytes need 9600 bytes; with 6 indices of 2 bytes each they
        // need another 1200.
        const uint64_t particles = system.getCapacity();
        batch.VertexCapacity =
            growUntil(batch.VertexCapacity, particles * baker.getVertexCountPerParticle() * batcher.getVertexStride());
        batch.IndexCapacity = growUntil(batch.IndexCapacity, particles * baker.getIndexCountPerParticle() * 2);
        batcher.allocate(batch.VertexCapacity, batch.IndexCapacity);
        index = static_cast<int32_t>(Batches.size() - 1);
    }
    Batches[index].SystemCount += 1;
    return true;
}

// Returns true when the last system has left and the batch is gone. Later batches then move down
// by one, so indices above `index` that are held elsewhere must be lowered too.
bool CParticleSystemBatchingManager::unregisterSystem(CParticleSystem&, int32_t index)
{
    assert(index >= 0 && static_cast<size_t>(index) < Batches.size() && "renderers keep their index up to date");
    SRegisteredBatch& batch = Batches[index];
    batch.SystemCount -= 1;
    if (batch.SystemCount != 0)
    {
        Batchers[index].unmapBoth();
        return false;
    }
    Batches.erase(Batches.begin() + index);
    Batchers.erase(Batchers.begin() + index);
    if (Batches.empty())
        Driver = nullptr;
    // The open run follows the shift: with batch 1 removed, a pending batch 3 becomes 2. If the
    // removed batch was itself pending, no run is open any more.
    if (PendingBatch == index)
        PendingBatch = -1;
    else if (PendingBatch > index)
        --PendingBatch;
    return true;
}

void CParticleSystemBatchingManager::rebind(int32_t index)
{
    Batchers[index].unmapBoth();
}

// Adds up counts, not bytes; `update` applies the vertex stride and the index size. The sums last
// until `restartFrame`.
void CParticleSystemBatchingManager::addNeed(int32_t index, uint32_t particles, uint32_t verticesPerParticle,
                                             uint32_t indicesPerParticle)
{
    Batches[index].NeededVertices += particles * verticesPerParticle;
    Batches[index].NeededIndices += particles * indicesPerParticle;
}

// Records where the current system's data begins, which lets `submit` end the run before it when
// the material changes.
void CParticleSystemBatchingManager::setWritePositions(int32_t index, uint32_t vertex, uint32_t firstIndex)
{
    Batches[index].VertexWritePos = vertex;
    Batches[index].IndexWritePos = firstIndex;
}

// The ends are inclusive, and the next run begins one past them. The three lists grow together, so
// one run number indexes them all.
void CParticleSystemBatchingManager::closeRun(int32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                                              uint32_t vertexEnd, uint32_t indexEnd)
{
    SRegisteredBatch& batch = Batches[index];
    batch.RunVertexEnds.push_back(vertexEnd);
    batch.RunIndexEnds.push_back(indexEnd);
    batch.RunMaterials.push_back(material);
}

void CParticleSystemBatchingManager::closeRunAtEnd(int32_t index,
                                                   const boost::intrusive_ptr<video::CMaterial>& material)
{
    const CParticleSystemBatcher::SHalf& half = Batchers[index].current();
    closeRun(index, material, half.streams->getVertexCount() - 1, half.primitives.indexCount - 1);
}

// Called for each expected system, whether or not it wrote anything. `flushIndex` is set to a
// batch whose run was ended by a change of batch or material, and is otherwise left alone.
// `runClosed` works both ways: non-zero on entry it asks for the open run to be closed, and on
// return 1 says that this was done.
void CParticleSystemBatchingManager::submit(int32_t index, const boost::intrusive_ptr<video::CMaterial>& material,
                                            int32_t& flushIndex, int32_t& runClosed, bool baked)
{
    SRegisteredBatch& batch = Batches[index];
    batch.Submitted += 1;
    if (baked)
    {
        if (PendingBatch == -1)
        {
            PendingBatch = index;
            PendingMaterial = material;
        }
        else if (PendingBatch != index)
        {
            // Moving on to another batch ends the open run, so runs close in the order in which
            // systems were submitted.
            closeRunAtEnd(PendingBatch, PendingMaterial);
            flushIndex = PendingBatch;
            PendingBatch = index;
            PendingMaterial = material;
        }
        else if (differ(PendingMaterial.get(), material.get()))
        {
            // The run so far ends where this system's vertices begin.
            if (batch.VertexWritePos != 0 && batch.IndexWritePos != 0)
            {
                closeRun(index, PendingMaterial, batch.VertexWritePos - 1, batch.IndexWritePos - 1);
                flushIndex = index;
            }
            PendingMaterial = material;
        }
        if (runClosed || hasAllSubmitted(index))
        {
            // `material` can stand for the whole run: by now the pending one is either the same or
            // does not differ from it.
            closeRunAtEnd(index, material);
            runClosed = 1;
            PendingBatch = -1;
            PendingMaterial = nullptr;
        }
    }
    else
    {
        // A system that baked nothing can still be the last one expected, and then the run left
        // open by the others has to be closed here.
        if (PendingBatch == index && (runClosed || hasAllSubmitted(index)))
        {
            closeRunAtEnd(index, PendingMaterial);
            runClosed = 1;
            PendingBatch = -1;
            PendingMaterial = nullptr;
        }
        else
        {
            if (PendingBatch != -1 && PendingBatch != index && !hasAllSubmitted(PendingBatch))
            {
                closeRunAtEnd(PendingBatch, PendingMaterial);
                flushIndex = PendingBatch;
                PendingBatch = -1;
                PendingMaterial = nullptr;
            }
            runClosed = 0;
        }
    }
    // Nobody writes to this batch any more. Unmapping makes the buffers ready to draw, and the
    // count is cleared for the next round.
    if (hasAllSubmitted(index))
    {
        Batchers[index].unmap();
        batch.Submitted = 0;
    }
}

// Draws the oldest closed run not yet drawn and moves on by one, so each closed run needs its own
// call. With none left it does nothing.
void CParticleSystemBatchingManager::flush(int32_t index)
{
    SRegisteredBatch& batch = Batches[index];
    const uint32_t run = batch.RunsDrawn;
    if (run >= batch.RunMaterials.size() || !Driver)
        return;
    // With vertex ends 39 and 99 and index ends 59 and 149, run 1 starts at vertex 40 and index
    // 60, which is byte 120, and has 149 + 1 - 60 = 90 indices.
    const uint32_t firstVertex = run == 0 ? 0 : batch.RunVertexEnds[run - 1] + 1;
    const uint32_t firstIndex = run == 0 ? 0 : batch.RunIndexEnds[run - 1] + 1;
    // Every system of the list has baked before the first run is drawn.
    Batchers[index].unmap();
    CParticleSystemBatcher::SHalf& half = Batchers[index].current();
    const video::CPrimitiveStream primitives{half.indexBuffer,
                                             firstIndex * 2,
                                             batch.RunIndexEnds[run] + 1 - firstIndex,
                                             firstVertex,
                                             batch.RunVertexEnds[run] + 1,
                                             video::E_INDEX_TYPE::U16,
                                             video::EPT_TRIANGLES};
    // The run is one draw already, in world space: the driver's own batching would only copy it again.
    const video::CScopedDriverOption direct(*Driver, video::EDO_BATCHING, false);
    Driver->setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    Driver->setMaterial(batch.RunMaterials[run]);
    Driver->draw(*half.streams, primitives);
    batch.RunsDrawn += 1;
}

// The first system announced in a new frame clears what an earlier frame left behind. Later calls
// in that frame find the same frame number and only raise the count.
void CParticleSystemBatchingManager::addExpected(int32_t index)
{
    SRegisteredBatch& batch = Batches[index];
    const uint32_t frame = Driver ? Driver->getFrameCounter() : 0;
    if (batch.Frame != frame && (batch.Expected != 0 || !batch.RunMaterials.empty()))
        restartFrame(index);
    batch.Frame = frame;
    batch.Expected += 1;
}

void CParticleSystemBatchingManager::endFrame(int32_t index)
{
    if (Batches[index].Submitted == Batches[index].Expected)
        restartFrame(index);
}

void CParticleSystemBatchingManager::restartFrame(int32_t index)
{
    SRegisteredBatch& batch = Batches[index];
    batch.RunVertexEnds.clear();
    batch.RunIndexEnds.clear();
    batch.RunMaterials.clear();
    batch.NeededVertices = batch.NeededIndices = batch.RunsDrawn = 0;
    batch.VertexWritePos = batch.IndexWritePos = 0;
    batch.Submitted = batch.Expected = 0;
    CParticleSystemBatcher& batcher = Batchers[index];
    // Unmapping and zeroing act on the current half, so they must precede the swap. The next frame
    // then writes to the other half instead of the one just drawn.
    batcher.unmap();
    batcher.current().streams->setVertexCount(0);
    batcher.current().primitives.indexCount = 0;
    batcher.swapHalves();
}

// Fits the buffers to the needs gathered so far. As `allocate` discards contents, this has to run
// after the needs are added and before systems write.
void CParticleSystemBatchingManager::update(float frameTimeMs)
{
    for (size_t i = 0; i < Batches.size(); ++i)
    {
        SRegisteredBatch& batch = Batches[i];
        // A batch without needs keeps its buffers, and its shrink timer stands still.
        if (batch.NeededVertices == 0 || batch.NeededIndices == 0)
            continue;
        enum class E_CHANGE
        {
            Unchanged,
            Grown,
            Shrunk
        } change = E_CHANGE::Unchanged;
        const uint64_t need = static_cast<uint64_t>(batch.NeededVertices) * Batchers[i].getVertexStride();
        if (need > batch.VertexCapacity)
        {
            batch.VertexCapacity = growUntil(batch.VertexCapacity, need);
            change = E_CHANGE::Grown;
        }
        else if (static_cast<double>(need) < batch.VertexCapacity * 0.5)
        {
            // Growth is immediate, but shrinking waits until the timer has gathered
            // `kShrinkDelayMs`, so a short lull does not cause a reallocation. The need is below
            // half the capacity, so it still fits in the two thirds that remain.
            if (batch.ShrinkTimer >= kShrinkDelayMs)
            {
                batch.VertexCapacity = std::max(
                    kMinVertexCapacity, static_cast<uint32_t>(static_cast<float>(batch.VertexCapacity) * kShrink));
                change = E_CHANGE::Shrunk;
            }
            else
                batch.ShrinkTimer += frameTimeMs;
        }

        // Indices are 16 bits wide, hence 2 bytes each. Their buffer grows on its own account but
        // shrinks only together with the vertex buffer.
        const uint64_t indexNeed = static_cast<uint64_t>(batch.NeededIndices) * 2;
        bool indicesGrew = false;
        if (indexNeed > batch.IndexCapacity)
        {
            batch.IndexCapacity = growUntil(batch.IndexCapacity, indexNeed);
            indicesGrew = true;
        }
        else if (change == E_CHANGE::Shrunk && static_cast<double>(indexNeed) < batch.IndexCapacity * 0.5)
            batch.IndexCapacity =
                std::max(kMinIndexCapacity, static_cast<uint32_t>(static_cast<float>(batch.IndexCapacity) * kShrink));

        if (change == E_CHANGE::Unchanged && !indicesGrew)
            continue;
        batch.ShrinkTimer = 0.0f;
        // Both buffers are allocated anew in both halves, even if only one size changed.
        Batchers[i].allocate(batch.VertexCapacity, batch.IndexCapacity);
    }
}

}  // namespace ombrel::collada::ps
