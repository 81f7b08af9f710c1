#pragma once

#include "Render/Particles/ParticleMath.h"
#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/aabbox3d.h"

class CBinaryStream;

namespace spark
{

enum class ZoneKind : int32_t
{
    Point = 0,
    Box = 1,
    Sphere = 2,
    Ring = 3,
    Cylinder = 4,
};

class CZone;
using ZonePtr = boost::intrusive_ptr<CZone>;

/// The shape in which an emitter's particles are born, in the emitter's own space.
class CZone : public ombrel::IReferenceCounted
{
public:
    explicit CZone(const vector3df& centre = {}) : m_centre(centre) {}

    virtual vector3df GeneratePosition() const = 0;
    virtual ZoneKind GetKind() const = 0;
    virtual void Load(CBinaryStream& stream);
    virtual ZonePtr Clone() const = 0;

    const vector3df& GetCentre() const { return m_centre; }

private:
    vector3df m_centre;
};

/// Supplies a zone class with its kind and its copies.
template <class Derived, ZoneKind Kind, class Base = CZone>
class ZoneOfKind : public Base
{
public:
    using Base::Base;

    ZoneKind GetKind() const override { return Kind; }
    ZonePtr Clone() const override { return ombrel::makeCounted<Derived>(static_cast<const Derived&>(*this)); }
};

class CPointZone final : public ZoneOfKind<CPointZone, ZoneKind::Point>
{
public:
    using ZoneOfKind::ZoneOfKind;

    vector3df GeneratePosition() const override { return GetCentre(); }
};

class CBoxZone final : public ZoneOfKind<CBoxZone, ZoneKind::Box>
{
public:
    explicit CBoxZone(const vector3df& min = {}, const vector3df& max = {}) : m_box(min, max) {}

    vector3df GeneratePosition() const override;
    void Load(CBinaryStream& stream) override;

private:
    ombrel::core::aabbox3df m_box;
};

/// What lies between two distances from the centre.
class CRadialZone : public CZone
{
public:
    using CZone::CZone;

    void Load(CBinaryStream& stream) override;

protected:
    /// A point whose direction from the centre lies in the first `axisCount` axes.
    vector3df DrawPoint(size_t axisCount) const;

private:
    float m_innerRadius = 0.0f;
    float m_outerRadius = 0.0f;
};

class CSphereZone final : public ZoneOfKind<CSphereZone, ZoneKind::Sphere, CRadialZone>
{
public:
    using ZoneOfKind::ZoneOfKind;

    vector3df GeneratePosition() const override { return DrawPoint(3); }
};

/// Flat, in the x/y plane.
class CRingZone final : public ZoneOfKind<CRingZone, ZoneKind::Ring, CRadialZone>
{
public:
    using ZoneOfKind::ZoneOfKind;

    vector3df GeneratePosition() const override { return DrawPoint(2); }
};

/// A ring drawn out along +z.
class CCylinderZone final : public ZoneOfKind<CCylinderZone, ZoneKind::Cylinder, CRadialZone>
{
public:
    using ZoneOfKind::ZoneOfKind;

    vector3df GeneratePosition() const override;
    void Load(CBinaryStream& stream) override;

private:
    float m_height = 0.0f;
};

/// A zone to be loaded; null for an unknown kind.
ZonePtr CreateZone(ZoneKind kind);

}  // namespace spark
