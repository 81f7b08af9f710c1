/*
 * Turns the living particles into vertices and draws them with a single call. The emitter enters
 * the render list when it has something to show, and when its turn comes it notes the camera,
 * makes room, writes the vertices and draws them. That order matters: particles make their
 * vertices from the noted view, and the buffer must have its size before it is mapped. Vertices
 * are written in world space, so the draw uses an identity transform.
 */
#include "Render/Particles/CEffectsManager.h"
#include "Render/Particles/CEmitterInstance.h"
#include "ombrel/scene/CSceneManager.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"
#include "ombrel/video/material/CMaterial.h"
#include "ombrel/video/material/CMaterialRendererManager.h"

#include <algorithm>
#include <cstddef>

using namespace ombrel;
using namespace ombrel::video;

namespace spark
{
namespace
{

constexpr uint32_t kCapacityStep = 64;
constexpr int32_t kDrawData = 1;

// The old contents are not carried over, so whoever resizes a buffer must fill it again.
void Resize(IBuffer& buffer, size_t bytes)
{
    buffer.reset(static_cast<uint32_t>(bytes), memory::allocateBlock(bytes));
}

void WriteQuadIndices(IBuffer& buffer, uint32_t quads)
{
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad adds 4 to each
    // and becomes 4, 6, 5, 4, 7, 6.
    constexpr uint32_t kPattern[kQuadIndices] = {0, 2, 1, 0, 3, 2};
    Resize(buffer, quads * kQuadIndices * sizeof(uint16_t));
    const MappedBufferRef mapped(&buffer, E_BUFFER_MAP_ACCESS::Write);
    if (!mapped)
        return;
    auto* index = reinterpret_cast<uint16_t*>(mapped.data());
    for (uint32_t quad = 0; quad < quads; ++quad)
    {
        for (const uint32_t corner : kPattern)
            *index++ = static_cast<uint16_t>(quad * kQuadVertices + corner);
    }
}

// Alpha is dimmed along with the colour, and fractions are cut off: 255 at 0.5 becomes 127.
SColor Dim(SColor colour, float factor)
{
    const auto dim = [factor](float channel) { return static_cast<int>(channel * factor); };
    return {dim(colour.R), dim(colour.G), dim(colour.B), dim(colour.A)};
}

}  // namespace

void CEmitterInstance::InitRenderResources()
{
    IVideoDriver& driver = CEffectsManager::GetInstance().GetVideoDriver();
    // This material stays in use when Load finds no other.
    m_material = driver.getMaterialRendererManager()->createBuiltInMaterial(EMT_UNLIT_TEXTURED_BLEND);
    m_vertexBuffer = driver.createBuffer({.type = E_BUFFER_TYPE::Vertex, .usage = E_BUFFER_USAGE::Dynamic});
    m_indexBuffer = driver.createBuffer({.type = E_BUFFER_TYPE::Index, .usage = E_BUFFER_USAGE::Dynamic});

    m_vertexStreams = CVertexStreams::allocate(1, attributeMask(EVA_COLOR0));
    // The attributes lie interleaved in one buffer, so they share the stride of a whole
    // ParticleVertex and differ in their offset.
    const auto bind = [this](E_VERTEX_ATTRIBUTE attribute, uint32_t offset, E_VERTEX_COMPONENT_TYPE type,
                             uint16_t count) {
        m_vertexStreams->getStream(attribute).bind(m_vertexBuffer, offset, type, count, sizeof(ParticleVertex));
    };
    bind(EVA_POSITION, offsetof(ParticleVertex, position), EVCT_FLOAT, 3);
    bind(EVA_COLOR0, offsetof(ParticleVertex, colour), EVCT_UNSIGNED_BYTE, 4);
    bind(EVA_TEXCOORD0, offsetof(ParticleVertex, texCoord), EVCT_FLOAT, 2);

    // The buffers are new and empty, so an earlier capacity no longer holds. Growing by one step
    // from 0 gives room for 64 particles.
    m_bufferCapacity = 0;
    EnsureBufferCapacity(1, false);
}

// Does nothing before InitRenderResources has made the buffers, or when there is room and no
// growth is asked for.
void CEmitterInstance::EnsureBufferCapacity(uint32_t grow, bool force)
{
    if (!m_vertexBuffer || (m_bufferCapacity >= m_particles.Count() && grow == 0 && !force))
        return;
    // Capacity does not shrink. With room for 64 and 130 particles alive, the count is rounded up
    // to 192, so that buffers are not made anew for every added particle.
    m_bufferCapacity =
        std::max(m_bufferCapacity + grow * kCapacityStep, core::alignUp(m_particles.Count(), kCapacityStep));

    // There is room for quads whatever the kind, which a later Load may change.
    const uint32_t vertexCount = m_bufferCapacity * kQuadVertices;
    Resize(*m_vertexBuffer, vertexCount * sizeof(ParticleVertex));
    m_vertexStreams->setVertexCount(vertexCount);
    m_vertexStreams->updateFlags();
    // The index buffer grows along with the vertices; otherwise the added quads would have no
    // indices to draw them.
    WriteQuadIndices(*m_indexBuffer, m_bufferCapacity);
}

bool CEmitterInstance::onRegisterSceneNodeInternal(uint32_t part)
{
    scene::CSceneManager* manager = getSceneManager();
    // An emitter without particles or hidden by the hook stays out of the list, which spares it
    // the vertex work as well.
    if (!manager || !m_material || !isEffectivelyVisible() || m_particles.Count() == 0 || m_hiddenByHook)
        return false;
    manager->addToRenderList(*this, part, m_material.get(), kDrawData, scene::ERL_AUTOMATIC, nullptr,
                             getRenderingLayer());
    return true;
}

void CEmitterInstance::renderInternal(int32_t data)
{
    IVideoDriver* driver = getVideoDriver();
    // The scene manager is asked for its camera only when there is a driver; without either,
    // nothing is made or drawn.
    const scene::CCameraSceneNode* camera = driver ? getSceneManager()->getActiveCamera().get() : nullptr;
    if (!camera)
        return;

    CaptureView(*driver, *camera);
    EnsureBufferCapacity(0, false);
    if (FillVertexBuffer() && data != 0)
        DrawParticles(*driver);
}

void CEmitterInstance::CaptureView(const IVideoDriver& driver, const scene::CCameraSceneNode& camera)
{
    // These values are refreshed just for emitters that ask for them, and ProjectToScreen depends
    // on them. A viewport of 800 by 600 gives halves of 400 and 300.
    if (m_settings.screenSpaceData)
    {
        m_view.halfViewportWidth = driver.getViewport().getWidth() / 2;
        m_view.halfViewportHeight = driver.getViewport().getHeight() / 2;
        m_view.viewProjection = camera.getProjectionMatrix() * camera.getViewMatrix();
    }
    // Found once per draw, so that particles need not search the affectors themselves.
    m_view.hasSpinAffector = std::ranges::any_of(
        m_affectors, [](const AffectorPtr& affector) { return affector->GetKind() == AffectorKind::Spin; });
    m_view.cameraMatrix = camera.getViewMatrix();
    // The third row of the view matrix is the camera's viewing axis in world coordinates.
    m_view.cameraAxis = m_view.cameraMatrix.getRow(2).xyz().getNormalized();
}

bool CEmitterInstance::FillVertexBuffer()
{
    const MappedBufferRef mapped(m_vertexBuffer.get(), E_BUFFER_MAP_ACCESS::Write);
    if (!mapped)
        return false;

    auto* vertices = reinterpret_cast<ParticleVertex*>(mapped.data());
    const std::span<Particle> particles = m_particles.Live();
    // The last slot is written first, so the particle in slot 0 is drawn last, over the others
    // where they blend.
    for (auto particle = particles.rbegin(); particle != particles.rend(); ++particle)
    {
        // Set on every fill, so that living particles follow a changed setting. DrawParticles
        // counts vertices by the setting, and this keeps the two in agreement.
        particle->SetKind(m_settings.particleKind);
        // The fade dims what is drawn, not the particle: stored, it would compound with every pass and frame until
        // the particle's alpha reached 0 and it died.
        const SColor colour = particle->colour;
        if (m_settings.fade < 1.0f)
            particle->colour = Dim(colour, std::max(m_settings.fade, 0.0f));
        particle->FillVertices(vertices);
        particle->colour = colour;
        // Vertices are packed without gaps, and the step depends on the kind.
        vertices += VertexCount(particle->kind);
    }
    return true;
}

void CEmitterInstance::DrawParticles(IVideoDriver& driver) const
{
    const ParticleKind kind = m_settings.particleKind;
    auto primitives = CPrimitiveStream::ofVertices(EPT_TRIANGLES, 0, m_particles.Count() * VertexCount(kind));
    // Holds both for an emitter without particles and for a kind that has no vertices of its own.
    if (primitives.getVertexCount() == 0)
        return;
    // Quads share corners through the index buffer; other kinds are drawn straight from their
    // vertices as a triangle list.
    if (VertexCount(kind) == kQuadVertices)
    {
        primitives.indexBuffer = m_indexBuffer;
        primitives.indexType = E_INDEX_TYPE::U16;
        primitives.indexCount = m_particles.Count() * IndexCount(kind);
    }

    m_material->setTechnique(m_settings.technique);
    driver.setTransform(ETS_WORLD, core::kIdentityMatrix4);
    driver.setMaterial(m_material);
    driver.draw(*m_vertexStreams, primitives);
}

std::optional<vector2df> CEmitterInstance::ProjectToScreen(const vector3df& point) const
{
    constexpr float kNearestW = 0.01f;
    const core::vector4df clip = m_view.viewProjection * core::vector4df(point, 1.0f);
    // Refusing a small W keeps out points behind the camera and a division by zero.
    if (clip.W < kNearestW)
        return std::nullopt;
    // Clip coordinates run from -1 to 1 with Y upwards, while pixels count down from the top. With
    // halves of 400 and 300, X and Y of 1 and W of 2 give pixel 600, 150.
    return vector2df((clip.X / clip.W + 1.0f) * static_cast<float>(m_view.halfViewportWidth),
                     (1.0f - clip.Y / clip.W) * static_cast<float>(m_view.halfViewportHeight));
}

}  // namespace spark
