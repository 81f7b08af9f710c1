/*
 * Picks birth positions for particles inside boxes, spheres, cylinders, cones, Gaussian clouds,
 * lines, points and on meshes. create chooses the class; setTransform then places the shape, and
 * samplePosition draws a point using the caller's random generator. Shapes keep the current and
 * the previous transform, so that births can be spread along the emitter's path within a step.
 * Spheres also depend on a shared direction table, which buildDirectionTable has to fill before
 * they are sampled.
 */
#include "ombrel/Log.h"
#include "ombrel/collada/particlesystem/IParticleEmitterShape.h"
#include "ombrel/video/CVertexStreams.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ombrel::collada::ps
{
namespace
{

using core::matrix4f;
using core::vector3df;

// Has to equal kDirectionGrid squared, because buildDirectionTable fills the table as a 100 by 100
// grid.
constexpr size_t kDirectionCount = 10000;
constexpr size_t kDirectionGrid = 100;
// Shared by all spheres. Until buildDirectionTable has run, the entries are initial values and not
// unit directions.
std::array<vector3df, kDirectionCount> g_directions{};

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

vector3df lerp(const vector3df& from, const vector3df& to, float t)
{
    return from + (to - from) * t;
}

/// A point and vectors that a transform carries; the point moves with the whole matrix, the vectors turn only.
struct SFrame
{
    vector3df origin;
    std::array<vector3df, 3> axes{};
};

/// Keeps a frame under the current and the previous transform: a point and the axes that the kind samples along.
class CFramedShape : public IParticleEmitterShape
{
public:
    // Builds the current frame at once, so the size pointers that the kind uses must already be
    // valid. m_previous is first filled by setTransform or storeTransform.
    CFramedShape(E_EMITTER_SHAPE kind, const SEmitterSizes& sizes) : m_kind(kind), m_sizes(sizes) { rebuild({}); }

    // Moves only the origin between the previous frame (t = 0) and the current one (t = 1); the
    // axes are those of the current frame, so a turn within the step is not interpolated.
    core::vector3df samplePosition(CParticleSystemBase& rng, float t) override
    {
        return place(rng, lerp(m_previous.origin, m_current.origin, t));
    }
    core::vector3df samplePosition(CParticleSystemBase& rng) override { return place(rng, m_current.origin); }
    void setTransform(const matrix4f& matrix) override
    {
        // Has to come before rebuild, which overwrites m_current. A second call within one step
        // replaces the older frame, and the path then starts at the first call's place.
        m_previous = m_current;
        rebuild(matrix);
    }
    // Makes both frames equal, so that t no longer shifts the origin.
    void storeTransform() override { m_previous = m_current; }
    E_EMITTER_SHAPE getType() const override { return m_kind; }

private:
    // The sizes are read through pointers, which must outlive the shape. Radii take effect at the
    // next draw, but box edges, heights and the line's length are built into the frame and change
    // only with the next setTransform.
    float a() const { return *m_sizes.a; }
    float b() const { return *m_sizes.b; }
    float c() const { return *m_sizes.c; }

    /// The local frame of the kind: its origin and axes before the transform.
    SFrame getLocalFrame() const
    {
        switch (m_kind)
        {
        case E_EMITTER_SHAPE::Box: return {{-b() / 2, -c() / 2, -a() / 2}, {{{b(), 0, 0}, {0, c(), 0}, {0, 0, a()}}}};
        case E_EMITTER_SHAPE::Cylinder: return {{0, -c() / 2, 0}, {{{0, c(), 0}, {1, 0, 0}, {0, 0, 1}}}};
        case E_EMITTER_SHAPE::Cone: return {{0, c(), 0}, {{{0, -c(), 0}, {1, 0, 0}, {0, 0, 1}}}};
        case E_EMITTER_SHAPE::Line: return {{}, {{{0, 0, a()}, {}, {}}}};
        default: return {};
        }
    }

    void rebuild(const matrix4f& matrix)
    {
        const SFrame local = getLocalFrame();
        m_current.origin = matrix.transformPoint(local.origin);
        for (size_t i = 0; i < 3; ++i)
            m_current.axes[i] = matrix.transformDirection(local.axes[i]);
        // The cross-section's unit vectors turn with the axis but keep their length.
        if (m_kind == E_EMITTER_SHAPE::Cylinder || m_kind == E_EMITTER_SHAPE::Cone)
            for (size_t i = 1; i < 3; ++i)
                m_current.axes[i].normalize();
        // Only the sphere uses this: it has one radius, so unequal axis scales are averaged.
        // Scales of 1, 2 and 3 give 2.
        m_meanScale =
            (matrix.getAxis(0).getLength() + matrix.getAxis(1).getLength() + matrix.getAxis(2).getLength()) / 3.0f;
    }

    // Takes the origin from the caller but the axes from m_current. Draws are made in separate
    // statements where a kind needs several, since C++ leaves the order of operands in a sum open
    // and the random sequence would otherwise depend on the compiler.
    vector3df place(CParticleSystemBase& rng, const vector3df& origin) const
    {
        const auto& axes = m_current.axes;
        switch (m_kind)
        {
        case E_EMITTER_SHAPE::Box: {
            const float r0 = rng.random01();
            const float r1 = rng.random01();
            const float r2 = rng.random01();
            return origin + axes[0] * r0 + axes[1] * r1 + axes[2] * r2;
        }
        case E_EMITTER_SHAPE::Sphere: {
            const float r1 = rng.random01();
            const float r2 = rng.random01();
            // Truncation reaches the last entry only for a draw of 1; a draw of 0.5 gives entry
            // 4999.
            const size_t entry = std::min(static_cast<size_t>(r1 * 9999.0f), kDirectionCount - 1);
            // The distance is linear in r2, so births are denser towards the centre.
            return origin + g_directions[entry] * (r2 * a() * m_meanScale);
        }
        case E_EMITTER_SHAPE::Cylinder: {
            const float rh = rng.random01();
            const float ra = rng.random01();
            const float rr = rng.random01();
            const float angle = kTwoPi * ra;
            // The root spreads births evenly over the disc: a quarter of the draws lie below 0.25
            // and land within half the radius, which is a quarter of the area.
            const float rho = std::sqrt(rr) * a();
            return origin + axes[0] * rh + (axes[1] * std::cos(angle) + axes[2] * std::sin(angle)) * rho;
        }
        case E_EMITTER_SHAPE::Gaussian: {
            // The polar method for normal numbers: it draws points in a square until one lies
            // inside the unit circle. s = 0 is refused because of the logarithm and the division.
            // The number of draws therefore varies from particle to particle.
            const auto pair = [&rng] {
                for (;;)
                {
                    const float u = 2 * rng.random01() - 1;
                    const float w = 2 * rng.random01() - 1;
                    const float s = u * u + w * w;
                    if (s > 0.0f && s < 1.0f)
                        return std::array{u, w, std::sqrt(-2.0f * std::log(s) / s)};
                }
            };
            const auto first = pair();
            const auto second = pair();
            // Two pairs give four normal values, of which three are used. The size a is the
            // standard deviation; neither the frame's axes nor its scale affect the cloud.
            return origin + vector3df(first[0] * first[2], first[1] * first[2], second[0] * second[2]) * a();
        }
        case E_EMITTER_SHAPE::Cone: {
            // s runs from the apex (0) to the base (1), and the root favours the wider end. A draw
            // of 0.25 gives s = 0.5; with a = 1, b = 3 and a last draw of 0.5, radius is 2 and the
            // point lies 1 from the axis.
            const float s = std::sqrt(rng.random01());
            const float angle = kTwoPi * rng.random01();
            const float radius = a() + (b() - a()) * rng.random01();
            return origin + axes[0] * s + (axes[1] * std::cos(angle) + axes[2] * std::sin(angle)) * (s * radius);
        }
        case E_EMITTER_SHAPE::Line: return origin + axes[0] * rng.random01();
        default: return origin;
        }
    }

    E_EMITTER_SHAPE m_kind;
    SEmitterSizes m_sizes;
    SFrame m_current;
    SFrame m_previous;
    float m_meanScale = 1.0f;
};

/// The seven shapes of a frame: each is the frame of its kind.
template <E_EMITTER_SHAPE Kind>
class CKindOfShape : public CFramedShape
{
public:
    explicit CKindOfShape(const SEmitterSizes& sizes) : CFramedShape(Kind, sizes) {}
};

class CBoxEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Box>
{
    using CKindOfShape::CKindOfShape;
};
class CSphereEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Sphere>
{
    using CKindOfShape::CKindOfShape;
};
class CCylinderEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Cylinder>
{
    using CKindOfShape::CKindOfShape;
};
class CPointEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Point>
{
    using CKindOfShape::CKindOfShape;
};
class CGaussianEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Gaussian>
{
    using CKindOfShape::CKindOfShape;
};
class CConeEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Cone>
{
    using CKindOfShape::CKindOfShape;
};
class CLineEmitterShape final : public CKindOfShape<E_EMITTER_SHAPE::Line>
{
    using CKindOfShape::CKindOfShape;
};

/// Births on the triangles of a mesh's first buffer, each triangle as likely as another.
class CMeshEmitterShape final : public IParticleEmitterShape
{
public:
    // Carries the same local point through both transforms and blends the results, so turning and
    // scaling count as well as movement. Without a local point the result is a default vector, not
    // the emitter's place.
    core::vector3df samplePosition(CParticleSystemBase& rng, float t) override
    {
        const auto local = sampleLocal(rng);
        return local ? lerp(m_previous.transformPoint(*local), m_current.transformPoint(*local), t) : vector3df();
    }
    core::vector3df samplePosition(CParticleSystemBase& rng) override
    {
        const auto local = sampleLocal(rng);
        return local ? m_current.transformPoint(*local) : vector3df();
    }
    void setTransform(const matrix4f& matrix) override
    {
        m_previous = m_current;
        m_current = matrix;
    }
    void storeTransform() override { m_previous = m_current; }
    E_EMITTER_SHAPE getType() const override { return E_EMITTER_SHAPE::Mesh; }

    // Leaves m_mesh and m_buffer either both set or both null. The mesh is held because
    // readGeometry keeps raw pointers into its buffers; they are taken only here, so replaced
    // buffers need another call.
    void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) override
    {
        m_buffer = mesh && mesh->getMeshBufferCount() != 0 ? mesh->getMeshBuffer(0) : nullptr;
        m_mesh = m_buffer ? mesh : nullptr;
        if (m_buffer && !readGeometry())
        {
            log("a mesh used as an emitter's shape doesn't own its geometry. This emitter will not work. Override "
                "CColladaFactory::isSharingProcessBuffer for controllers to correct this.",
                ELL_ERROR);
            m_mesh = nullptr;
            m_buffer = nullptr;
        }
    }

private:
    /// Takes the index and position data that the mesh keeps in main memory.
    bool readGeometry()
    {
        const video::CPrimitiveStream& primitives = m_buffer->getPrimitiveStream();
        const video::SVertexStream* positions = m_buffer->getVertexStreams()->findStream(video::EVA_POSITION);
        m_indices = {};
        if (!positions || !positions->buffer || !positions->buffer->getClientData() ||
            positions->type != video::EVCT_FLOAT || positions->count < 3)
            return false;
        m_positions = static_cast<const std::byte*>(positions->buffer->getClientData()) + positions->offset;
        m_positionStride = positions->stride;
        // A zero stride gives a count of 0, and sampleLocal then refuses each index.
        m_vertexCount = positions->stride ? (positions->buffer->getSize() - positions->offset) / positions->stride : 0;
        // Without an index buffer, or with indices other than 16-bit ones, this still succeeds,
        // but m_indices stays empty and sampleLocal yields nothing.
        if (primitives.indexBuffer && primitives.indexType == video::E_INDEX_TYPE::U16)
        {
            const auto* data = static_cast<const uint16_t*>(primitives.indexBuffer->getClientData());
            if (!data)
                return false;
            // Limits the span to what the buffer holds: 100 bytes with an offset of 40 leave 30
            // indices, even if indexCount says 36.
            const uint32_t held = (primitives.indexBuffer->getSize() - primitives.indexOffset) / 2;
            m_indices = {data + primitives.indexOffset / 2, std::min(primitives.indexCount, held)};
        }
        return true;
    }

    /// Null without a mesh, or for a mesh without a whole triangle: nothing to divide the draw by.
    std::optional<vector3df> sampleLocal(CParticleSystemBase& rng) const
    {
        if (!m_mesh || m_indices.size() < 3)
            return std::nullopt;
        // Evaluated from left to right: for 36 indices the remainder is 0 to 35 and the triangle 0
        // to 11. If the count isn't a multiple of 3, the last triangle can be incomplete, and the
        // clamp below repeats the final index.
        const size_t triangle = rng.nextRandom() % m_indices.size() / 3;
        std::array<vector3df, 3> corners{};
        for (size_t i = 0; i < 3; ++i)
        {
            const uint16_t index = m_indices[std::min(triangle * 3 + i, m_indices.size() - 1)];
            if (index >= m_vertexCount)
                return std::nullopt;
            // A copy instead of a cast, since offset and stride needn't leave the position aligned
            // for a vector.
            std::memcpy(&corners[i], m_positions + static_cast<size_t>(index) * m_positionStride, sizeof(vector3df));
        }
        const float w0 = rng.random01();
        const float w1 = rng.random01();
        const float w2 = rng.random01();
        // Dividing by the sum makes the weights add up to 1, which keeps the point within the
        // triangle: 1, 0.5 and 0.5 become 0.5, 0.25 and 0.25. Three draws of 0 would divide by
        // zero, hence the first corner.
        const float total = w0 + w1 + w2;
        if (total <= 0.0f)
            return corners[0];
        return (corners[0] * w0 + corners[1] * w1 + corners[2] * w2) / total;
    }

    boost::intrusive_ptr<scene::IMesh> m_mesh;
    scene::MeshBufferPtr m_buffer;
    std::span<const uint16_t> m_indices;
    const std::byte* m_positions = nullptr;
    uint32_t m_positionStride = 0;
    uint32_t m_vertexCount = 0;
    matrix4f m_current;
    matrix4f m_previous;
};

}  // namespace

// A mesh shape ignores the sizes and has nothing to sample until setMesh succeeds. A value outside
// the listed kinds yields null.
std::unique_ptr<IParticleEmitterShape> IParticleEmitterShape::create(E_EMITTER_SHAPE kind, const SEmitterSizes& sizes)
{
    switch (kind)
    {
    case E_EMITTER_SHAPE::Box: return std::make_unique<CBoxEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Sphere: return std::make_unique<CSphereEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Cylinder: return std::make_unique<CCylinderEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Point: return std::make_unique<CPointEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Gaussian: return std::make_unique<CGaussianEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Cone: return std::make_unique<CConeEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Line: return std::make_unique<CLineEmitterShape>(sizes);
    case E_EMITTER_SHAPE::Mesh: return std::make_unique<CMeshEmitterShape>();
    }
    return nullptr;
}

// Puts one jittered direction in each grid cell. The formula for theta amounts to cos(theta) = 1 -
// 2u, so equal steps of u cover equal areas of the sphere; u = 0.5 lies on the equator. The same
// seed reproduces the table.
void IParticleEmitterShape::buildDirectionTable(uint32_t seed)
{
    SRandomState generator;
    generator.seed(seed);
    for (size_t i = 0; i < kDirectionGrid; ++i)
        for (size_t j = 0; j < kDirectionGrid; ++j)
        {
            const double rp = generator.next() * CParticleSystemBase::kRandomScale;
            const double rq = generator.next() * CParticleSystemBase::kRandomScale;
            const double phi = 2.0 * std::numbers::pi * (static_cast<double>(j) + rp) / kDirectionGrid;
            const double u = (static_cast<double>(i) + rq) / kDirectionGrid;
            const double theta = 2.0 * std::acos(std::sqrt(std::clamp(1.0 - u, 0.0, 1.0)));
            g_directions[kDirectionGrid * i + j] =
                vector3df(static_cast<float>(std::sin(theta) * std::cos(phi)),
                          static_cast<float>(std::sin(theta) * std::sin(phi)), static_cast<float>(std::cos(theta)));
        }
}

}  // namespace ombrel::collada::ps
