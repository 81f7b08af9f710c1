/*
 * Draws the birth positions of particles inside simple shapes and loads those shapes from a
 * stream. CreateZone makes an empty zone of the wanted kind, which Load must then fill. Each Load
 * calls its base first, so the centre leads in the stream, followed by the shape's own sizes.
 */
#include "Render/Particles/Zones.h"

#include "Data/CBinaryStream.h"
#include "ombrel/core/Math.h"
#include "ombrel/core/Random.h"

#include <cmath>

using namespace ombrel;

namespace spark
{
namespace
{

/// From 0 to 1.
float DrawUnit()
{
    return static_cast<float>(core::random()) * 0x1p-31f;
}

/// What is left of a draw after division by `range`; 0 for an empty range.
float DrawModulo(float range)
{
    // Drawn before the test, so an empty range still advances the generator.
    const auto draw = static_cast<float>(core::random());
    return range == 0.0f ? 0.0f : std::fmod(draw, range);
}

}  // namespace

void CZone::Load(CBinaryStream& stream)
{
    stream.Read(m_centre);
}

vector3df CBoxZone::GeneratePosition() const
{
    const vector3df size = m_box.getSize();
    vector3df position = m_box.Min;
    for (size_t axis = 0; axis < 3; ++axis)
    {
        if (!core::nearlyZero(size[axis]))
            position[axis] += size[axis] * DrawUnit();
    }
    return position;
}

void CBoxZone::Load(CBinaryStream& stream)
{
    CZone::Load(stream);
    vector3df size;
    stream.Read(size);
    // A centre x of 10 and a width of 4 give a box from 8 to 12.
    m_box = {GetCentre() - size * 0.5f, GetCentre() + size * 0.5f};
}

void CRadialZone::Load(CBinaryStream& stream)
{
    CZone::Load(stream);
    stream.Read(m_innerRadius, m_outerRadius);
}

vector3df CRadialZone::DrawPoint(size_t axisCount) const
{
    constexpr float kDirectionSteps = 1000.0f;
    vector3df direction;
    for (size_t axis = 0; axis < axisCount; ++axis)
        direction[axis] = DrawModulo(kDirectionSteps) - kDirectionSteps / 2;
    // Normalising leaves only the direction, and the distance is drawn separately: radii 2 and 5
    // with a draw of 7 give 2 + 1 = 3.
    return GetCentre() + direction.getNormalized() * (m_innerRadius + DrawModulo(m_outerRadius - m_innerRadius));
}

vector3df CCylinderZone::GeneratePosition() const
{
    vector3df position = DrawPoint(2);
    // The ring is the cylinder's base, so the centre lies at the bottom and not halfway up.
    position.Z += DrawModulo(m_height);
    return position;
}

void CCylinderZone::Load(CBinaryStream& stream)
{
    CRadialZone::Load(stream);
    stream.Read(m_height);
}

ZonePtr CreateZone(ZoneKind kind)
{
    switch (kind)
    {
    case ZoneKind::Point: return makeCounted<CPointZone>();
    case ZoneKind::Box: return makeCounted<CBoxZone>();
    case ZoneKind::Sphere: return makeCounted<CSphereZone>();
    case ZoneKind::Ring: return makeCounted<CRingZone>();
    case ZoneKind::Cylinder: return makeCounted<CCylinderZone>();
    }
    return nullptr;
}

}  // namespace spark
