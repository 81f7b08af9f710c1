/*
 * Takes a particle system from its updated records to drawable geometry. A reset picks the baker
 * and the driver, and allocateStorage() then either binds vertex memory for this system alone or
 * joins a batch shared with others. Each update measures, bounds and sorts the particles, and the
 * bake writes them out in that order. An unbatched system goes through beginFrame(), bake(),
 * draw() and endFrame(); a batched one appends to the mapped half of its batch and is drawn
 * through submitBatch() and flushBatch(). BatchIndex links the two worlds, and -1 means that the
 * system is in no batch.
 */
#include "ombrel/collada/particlesystem/CParticleSystemRenderer.h"

#include "ombrel/collada/particlesystem/CParticleSystem.h"
#include "ombrel/collada/particlesystem/CParticleSystemBatchingManager.h"
#include "ombrel/collada/particlesystem/CParticleSystemManager.h"
#include "ombrel/collada/particlesystem/bakers/CParticleSystemMeshBaker.h"
#include "ombrel/collada/particlesystem/bakers/CParticleSystemQuadBaker.h"
#include "ombrel/collada/particlesystem/bakers/CParticleSystemStripBaker.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRenderer.h"

#include <algorithm>

namespace ombrel::collada::ps
{
namespace
{

// The largest finite float. A box whose minimum is this and whose maximum is its negative is
// empty, and the first point added sets both corners.
constexpr float kBoxLimit = 3.4028235e38f;

/// Far ones first.
struct SAlphaSort
{
    // cameraDistance holds a squared distance, which sorts the same way as the distance itself.
    bool operator()(const SParticle* a, const SParticle* b) const { return a->cameraDistance > b->cameraDistance; }
};

/// Oldest first.
struct SAgeSort
{
    // Age is a fraction of the lifetime, so a particle at 0.8 of a 1 s life comes before one at
    // 0.5 of a 4 s life.
    bool operator()(const SParticle* a, const SParticle* b) const { return a->age > b->age; }
};

// Worked out in double because the default far distances are 2^64, whose square of 2^128 no longer
// fits a float.
double squared(float distance)
{
    return static_cast<double>(distance) * distance;
}

}  // namespace

CParticleSystemRenderer::CParticleSystemRenderer()
    : BoundingBox({kBoxLimit, kBoxLimit, kBoxLimit}, {-kBoxLimit, -kBoxLimit, -kBoxLimit})
{
}

CParticleSystemRenderer::~CParticleSystemRenderer() = default;

// The storage goes first, while the batch index and the streams it needs are still there.
// BatchingManager is set by a reset of a batched system, so one that was never batched skips the
// driver call.
void CParticleSystemRenderer::release()
{
    releaseStorage();
    // A batched system's material may have been the driver's current one; the driver's caches may hold the last
    // reference to it and to its textures. The driver is asked through the material, which knows whether it still
    // has one.
    if (BatchingManager && Material)
        if (video::IVideoDriver* driver = Material->getRenderer()->getDriver())
            driver->releaseResources();
    Baker.reset();
}

// The caller writes straight into the field and nothing reacts at once: the sort mode counts from
// the next update, vertex attributes from the next allocateStorage(), and the far distances are
// brought into range only by reset().
void* CParticleSystemRenderer::getParameter(uint32_t id)
{
    switch (id)
    {
    case EPSP_PARTICLE_MESH_BUFFER: return &ParticleMeshBuffer;
    case EPSP_MATERIAL: return &Material;
    case EPSP_BAKER: return &Baker;
    case EPSP_NO_HARDWARE_BUFFER: return &NoHardwareBuffer;
    case EPSP_BATCHING: return &Batching;
    case EPSP_VERTEX_BUFFER_USAGE: return &VertexBufferUsage;
    case EPSP_VERTEX_ATTRIBUTES: return &VertexAttributes;
    case EPSP_BOUNDING_BOX: return &BoundingBox;
    case EPSP_NEAR_CLIP_DISTANCE: return &NearClipDistance;
    case EPSP_NEAR_FADE_DISTANCE: return &NearFadeDistance;
    case EPSP_FAR_FADE_DISTANCE: return &FarFadeDistance;
    case EPSP_FAR_CLIP_DISTANCE: return &FarClipDistance;
    case EPSP_SORT_MODE: return &SortMode;
    case EPSP_STRIP_TRAIL_LENGTH: return &StripTrailLength;
    case EPSP_STRIP_THROUGH_PARTICLES: return &StripThroughParticles;
    case EPSP_SKIP_INVISIBLE: return &SkipInvisible;
    default: return nullptr;
    }
}

// A MaxParticles of 0 stands for the whole particle budget of 1500. The result is then cut to what
// kMaxVertices allows, assuming 4 vertices per particle while there is no baker; the lower bound
// of 1 keeps the division from hitting zero.
uint32_t CParticleSystemRenderer::getCapacity() const
{
    const uint32_t wanted = getParticleSystem().MaxParticles;
    const uint32_t capacity = wanted != 0 ? wanted : CParticleSystemManager::kParticleBudget;
    const uint32_t perParticle = Baker ? std::max(Baker->getVertexCountPerParticle(), 1u) : 4;
    return std::min(capacity, CParticleSystemBaker::kMaxVertices / perParticle);
}

void CParticleSystemRenderer::makeBaker()
{
    switch (RendererKind)
    {
    case kQuadRenderer:
        Baker = std::make_unique<CParticleSystemQuadBaker>((VertexAttributes & kParticleNormal) != 0);
        break;
    case kMeshRenderer: {
        auto baker = std::make_unique<CParticleSystemMeshBaker>();
        // The index pattern is built from the particle mesh here, so it follows a different mesh
        // only after the next reset().
        baker->createIndexPattern(ParticleMeshBuffer);
        Baker = std::move(baker);
        break;
    }
    case kStripRenderer:
        Baker = std::make_unique<CParticleSystemStripBaker>(getParticleSystem());
        // Strips are never batched. reset() must have left the old batch before this point,
        // because releaseStorage() ignores the batch once Batching is 0.
        Batching = 0;
        break;
    // Without a baker, allocateStorage(), beginFrame() and bake() all decline, so nothing is
    // drawn.
    default: Baker = nullptr; break;
    }
}

void CParticleSystemRenderer::reset()
{
    releaseStorage();
    Baker.reset();
    // Without a material there is no driver, and then no storage either.
    Driver = Material ? Material->getRenderer()->getDriver() : nullptr;
    makeBaker();
    if (Baker)
    {
        Baker->createIndexPattern();
        // Asked after makeBaker(), which may have switched batching off.
        const bool mapsRanges = Driver && Driver->hasFeature(video::E_DRIVER_FEATURE::MapBufferRange);
        Baker->setBufferUsage(isBatched() && mapsRanges ? 5 : 1);
    }
    // A negative or too large distance becomes MaxDistance, which updateParticles() reads as no
    // far fade.
    if (FarFadeDistance > MaxDistance || FarFadeDistance < 0.0f)
        FarFadeDistance = MaxDistance;
    if (FarClipDistance > MaxDistance || FarClipDistance < 0.0f)
        FarClipDistance = MaxDistance;
    if (isBatched())
    {
        // Only the manager is looked up here; the system joins a batch in allocateStorage() or
        // registerBatchForDrawing().
        BatchingManager = &CParticleSystemBatchingManager::getInstance();
        FlushIndex = -1;
        RunClosed = 0;
    }
}

void CParticleSystemRenderer::allocateStorage()
{
    if (!Baker || !Driver)
        return;
    if (isBatched())
    {
        // A batch has one vertex layout for all its systems, so a system whose attributes changed
        // has to leave and register again.
        if (BatchIndex != -1 && BatchingManager->getBatcher(BatchIndex).getVertexMask() != VertexAttributes)
        {
            BatchingManager->unregisterSystem(getParticleSystem(), BatchIndex);
            BatchIndex = -1;
        }
        if (BatchIndex == -1)
            BatchingManager->registerSystem(getParticleSystem(), BatchIndex);
        if (BatchIndex != -1)
            BatchingManager->rebind(BatchIndex);
        return;
    }
    Baker->bind(getParticleSystem(), ParticleMeshBuffer, PrimitiveStream);
    CParticleSystemBaker::createVertexStreams(VertexAttributes, VertexStreams);
    // With no buffer of its own, the system borrows the driver's memory in beginFrame() every
    // frame.
    if (NoHardwareBuffer)
    {
        HardwareBuffer.reset();
        return;
    }
    // Sized for the full capacity rather than the live count, so the buffer still fits as
    // particles are born: 100 particles of 4 vertices take 400.
    const uint32_t vertices = getCapacity() * Baker->getVertexCountPerParticle();
    const video::E_VERTEX_STORAGE_RESULT result =
        Driver->bindTemporaryVertexData(vertices, VertexStreams->getMask(), *VertexStreams, HardwareBuffer,
                                        static_cast<video::E_BUFFER_USAGE>(VertexBufferUsage & 0x7), 1, true);
    // A failure is not fatal: a null HardwareBuffer sends beginFrame() to the driver's frame
    // memory instead.
    if (result != video::E_VERTEX_STORAGE_RESULT::Ready)
        HardwareBuffer.reset();
}

void CParticleSystemRenderer::releaseHardwareData()
{
    if (HardwareBuffer && VertexStreams && !isBatched())
        HardwareBuffer->release(VertexStreams.get(), VertexStreams->getMask());
}

void CParticleSystemRenderer::releaseStorage()
{
    // The binding is released while it still exists, since the call needs both it and the streams'
    // mask.
    releaseHardwareData();
    HardwareBuffer.reset();
    if (isBatched() && BatchIndex != -1 && BatchingManager)
    {
        // The index is kept in a local and cleared first, so this system already counts as
        // unbatched when the others are renumbered. They move only if unregisterSystem() reports
        // that the batch itself is gone.
        const int32_t removed = BatchIndex;
        BatchIndex = -1;
        if (BatchingManager->unregisterSystem(getParticleSystem(), removed))
            CParticleSystemManager::getInstance().renumberBatches(removed);
    }
}

// When batch 2 goes, an index of 5 becomes 4 and an index of 1 stays.
void CParticleSystemRenderer::onBatchRemoved(int32_t index)
{
    if (isBatched() && BatchIndex != -1 && index < BatchIndex)
        --BatchIndex;
}

// The fade is linear in the squared distance, not in the distance. With near clip 0, near fade 10
// and an alpha of 200, a particle 5 away gets 25 * 200 / 100 = 50, a quarter rather than half. Far
// fade 10 and far clip 20 give a squared distance of 250 an alpha of -150 * 200 / -300 = 100.
uint32_t CParticleSystemRenderer::getFadedColor(const SParticle& particle) const
{
    if (!m_fades)
        return particle.color;
    // Already squared by updateParticles(), unlike the four limits below.
    const double d2 = particle.cameraDistance;
    const double n2 = squared(NearClipDistance);
    const double a2 = squared(NearFadeDistance);
    const double b2 = squared(FarFadeDistance);
    const double f2 = squared(FarClipDistance);
    const double alpha = particle.getAlpha();
    double faded = alpha;
    if (d2 < n2 || d2 > f2)
        faded = 0.0;
    else if (d2 < a2)
        faded = (d2 - n2) * alpha / (a2 - n2);
    else if (d2 > b2)
        faded = (d2 - f2) * alpha / (b2 - f2);
    // Written as a negation so that NaN also ends up as 0 instead of reaching the integer
    // conversion.
    if (!(faded >= 0.0))
        faded = 0.0;
    // Capped at 255 so that the shift below keeps the value within the top byte.
    const auto byte = static_cast<uint32_t>(std::min(std::trunc(faded), 255.0));
    return (particle.color & 0x00FFFFFF) | byte << 24;
}

void CParticleSystemRenderer::updateParticles(ParticleIterator first, ParticleIterator last)
{
    // An empty range leaves the box of the previous update in place.
    if (first == last)
        return;
    const core::matrix4f& view = CameraView ? *CameraView : core::kIdentityMatrix4;
    // Recovers the camera position by turning the view's translation back through its rotation,
    // which holds for a view without scaling. An unrotated view with translation (0, 0, -5) puts
    // the camera at (0, 0, 5).
    core::vector3df camera(-(view[12] * view[0] + view[13] * view[1] + view[14] * view[2]) + view[3],
                           -(view[12] * view[4] + view[13] * view[5] + view[14] * view[6]) + view[7],
                           -(view[12] * view[8] + view[13] * view[9] + view[14] * view[10]) + view[11]);
    // Local particles are stored relative to the emitter, so the camera is brought into their
    // space before distances are taken. If the transform has no inverse, the camera stays in world
    // space.
    core::matrix4f inverse;
    if (LocalSpace && Transform && Transform->getInverse(inverse))
        camera = inverse.transformPoint(camera);

    BoundingBox = {{kBoxLimit, kBoxLimit, kBoxLimit}, {-kBoxLimit, -kBoxLimit, -kBoxLimit}};
    m_fades = NearFadeDistance > 0.0f || FarFadeDistance < MaxDistance;
    // Distances are worked out only if the fade or the sort reads them; otherwise cameraDistance
    // keeps its old value.
    const bool measures = m_fades || SortMode == 1;
    for (auto it = first; it != last; ++it)
    {
        SParticle& particle = **it;
        if (measures)
            particle.cameraDistance =
                static_cast<float>(squared(camera.X - particle.position.X) + squared(camera.Y - particle.position.Y) +
                                   squared(camera.Z - particle.position.Z));
        const core::vector3df half = particle.size / 2.0f;
        BoundingBox.addInternalPoint(particle.position - half);
        BoundingBox.addInternalPoint(particle.position + half);
    }
    if (LocalSpace && Transform)
    {
        BoundingBox.Min += Transform->getTranslation();
        BoundingBox.Max += Transform->getTranslation();
    }
    // Sorting comes after the measuring loop, whose distances it compares. It reorders the
    // pointers in the range, not the records they point to.
    if (SortMode == 1)
        std::sort(first, last, SAlphaSort());
    else if (SortMode == 2)
        std::sort(first, last, SAgeSort());
}

video::E_VERTEX_STORAGE_RESULT CParticleSystemRenderer::beginFrame()
{
    if (!Baker || !Driver)
        return video::E_VERTEX_STORAGE_RESULT::NoStorage;
    if (HardwareBuffer || isBatched())
        return video::E_VERTEX_STORAGE_RESULT::Ready;
    if (!VertexStreams)
        return video::E_VERTEX_STORAGE_RESULT::NoStorage;
    // Frame memory is sized by the live particles, as it is requested anew each frame.
    const auto vertices = static_cast<uint32_t>(Particles.size()) * Baker->getVertexCountPerParticle();
    const video::E_VERTEX_STORAGE_RESULT result = Driver->allocateTemporaryVertexData(
        video::E_VERTEX_STORAGE::Pool, 0, vertices, VertexStreams->getMask(), *VertexStreams, nullptr);
    // Remembered so that endFrame() gives back only memory that was really obtained.
    m_hasFrameStorage = result == video::E_VERTEX_STORAGE_RESULT::Ready;
    return result;
}

bool CParticleSystemRenderer::bake()
{
    if (!Baker)
        return false;
    if (isBatched())
        return bakeIntoBatch();
    VertexStreams->updateFlags();
    const uint32_t written =
        Baker->bake(getParticleSystem(), ParticleMeshBuffer, *VertexStreams, &Material, 0, nullptr);
    if (written == 0)
        return false;
    // Counts follow what was written, which can be less than the live count when invisible
    // particles are skipped. 10 particles of 4 vertices and 6 indices give 40 and 60.
    VertexStreams->setVertexCount(written * Baker->getVertexCountPerParticle());
    PrimitiveStream.indexOffset = 0;
    PrimitiveStream.indexCount = written * Baker->getIndexCountPerParticle();
    PrimitiveStream.vertexStart = 0;
    PrimitiveStream.vertexEnd = written * Baker->getVertexCountPerParticle();
    return true;
}

bool CParticleSystemRenderer::bakeIntoBatch()
{
    // Cleared first, so that each early return below leaves the system marked as having written
    // nothing.
    m_baked = false;
    if (BatchIndex == -1)
        return false;
    // The first system to bake maps the batch; later ones find it mapped and append.
    if (!BatchingManager->isMapped(BatchIndex))
        BatchingManager->map(BatchIndex, 0);
    CParticleSystemBatcher::SHalf& half = BatchingManager->getCurrentHalf(BatchIndex);
    if (!half.Mapped)
        return false;
    // The current fill of the half is where this system's vertices and indices begin.
    const uint32_t vs = half.streams->getVertexCount();
    const uint32_t is = half.primitives.indexCount;
    const uint32_t vpp = Baker->getVertexCountPerParticle();
    const uint32_t ipp = Baker->getIndexCountPerParticle();
    // Never past the mapped buffers, nor past what 16-bit indices reach: the system then waits for bigger buffers.
    const auto live = static_cast<uint64_t>(Particles.size());
    const uint32_t stride = BatchingManager->getBatcher(BatchIndex).getVertexStride();
    // Checked against the live count, the most the bake can write, and in 64 bits so the products
    // cannot wrap. With 400 vertices present, 100 particles of 4 and a stride of 24, the buffer
    // needs 19200 bytes; each index takes 2.
    if ((vs + live * vpp) * stride > half.vertexBuffer->getSize() ||
        (is + live * ipp) * 2 > half.indexBuffer->getSize() || vs + live * vpp > CParticleSystemBaker::kMaxVertices)
        return false;

    const uint32_t written =
        Baker->bake(getParticleSystem(), ParticleMeshBuffer, *half.streams, &Material, vs, &half.vertices);
    if (written == 0)
        return false;
    Baker->fillBatchIndices(half.primitives, written, vpp, ipp, vs, is, half.indices);
    BatchingManager->setWritePositions(BatchIndex, vs, is);
    // The counts grow only after a successful bake, so a system that gave up above leaves the half
    // as it was. From 400 vertices, 10 particles of 4 move the next start to 440.
    half.streams->setVertexCount(vs + written * vpp);
    half.primitives.indexCount = is + written * ipp;
    m_baked = true;
    return true;
}

// The world transform is the identity, so the baked vertices must already be in world space. Meant
// for unbatched systems, whose streams allocateStorage() creates.
void CParticleSystemRenderer::draw(video::IVideoDriver& driver) const
{
    driver.setTransform(video::ETS_WORLD, core::kIdentityMatrix4);
    driver.setMaterial(Material);
    driver.draw(*VertexStreams, PrimitiveStream);
}

// Does nothing if beginFrame() obtained no frame memory, and a second call releases nothing twice.
void CParticleSystemRenderer::endFrame()
{
    if (!hasPool() || !m_hasFrameStorage)
        return;
    Driver->releaseTemporaryVertexData(video::E_VERTEX_STORAGE::Pool, VertexStreams.get(), VertexStreams->getMask(),
                                       nullptr);
    m_hasFrameStorage = false;
}

void CParticleSystemRenderer::registerBatchForDrawing()
{
    if (!isBatched() || BatchIndex != -1 || !BatchingManager || !Baker)
        return;
    BatchingManager->registerSystem(getParticleSystem(), BatchIndex);
    // The system restarts inside the batch.
    getParticleSystem().clearParticles();
}

void CParticleSystemRenderer::reserveBatchRoom()
{
    // Asks for room for the full capacity, not just for the particles alive now.
    if (BatchIndex != -1)
        BatchingManager->addNeed(BatchIndex, getCapacity(), Baker->getVertexCountPerParticle(),
                                 Baker->getIndexCountPerParticle());
}

void CParticleSystemRenderer::submitBatch(bool dirty, bool baked)
{
    if (BatchIndex == -1)
        return;
    // Kept until flushBatch(), which flushes this system's own batch if the flag is set.
    RunClosed = dirty ? 1 : 0;
    BatchingManager->submit(BatchIndex, Material, FlushIndex, RunClosed, baked);
}

void CParticleSystemRenderer::flushBatch()
{
    if (BatchIndex == -1)
        return;
    // The batch noted in FlushIndex is flushed before this system's own. Both marks are cleared on
    // use, so a repeated call does not flush again.
    if (FlushIndex != -1)
    {
        BatchingManager->flush(FlushIndex);
        FlushIndex = -1;
    }
    if (RunClosed)
    {
        BatchingManager->flush(BatchIndex);
        RunClosed = 0;
    }
    BatchingManager->addSubmitted(BatchIndex);
    BatchingManager->endFrame(BatchIndex);
}

}  // namespace ombrel::collada::ps
