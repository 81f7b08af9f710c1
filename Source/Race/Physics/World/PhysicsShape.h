#pragma once

#include "Race/Physics/World/RayHit.h"

#include <memory>
#include <optional>
#include <vector>

/// Where a body or a shape is.
struct Pose
{
    vector3df position;
    matrix4f rotation;

    vector3df ToWorld(const vector3df& point) const { return position + rotation.transformDirection(point); }
    vector3df ToLocal(const vector3df& point) const { return rotation.inverseRotate(point - position); }
    Pose ToWorld(const Pose& local) const { return {ToWorld(local.position), rotation * local.rotation}; }
};

enum class ShapeType : int
{
    Sphere = 0,
    Box = 1,
    Triangle = 3,
    Compound = 7,
    TriangleMesh = 8,
};

/// Shapes touch when they are within this of each other's surface, each; their bounds include it.
inline constexpr float kShapeMargin = 0.05f;

/// The geometry of a body. Rays hit only meshes, and only meshes are drawn.
class PhysicsShape
{
public:
    virtual ~PhysicsShape() = default;

    ShapeType GetType() const { return m_type; }

    virtual aabbox3df ComputeBounds(const Pose& pose) = 0;
    /// Like ComputeBounds(), but keeps what has been loaded or built before.
    virtual aabbox3df PrepareBounds(const Pose& pose) { return ComputeBounds(pose); }
    /// The diagonal, in the shape's frame; zero for a shape that does not turn.
    virtual vector3df ComputeInverseInertia(float /*inverseMass*/) const { return {}; }

    /// In the shape's own coordinates.
    virtual std::optional<RayHit> RayTest(const vector3df& /*origin*/, const vector3df& /*direction*/) const
    {
        return std::nullopt;
    }
    /// In the world, for the shape at the pose.
    std::optional<RayHit> RayTestLocal(const vector3df& origin, const vector3df& direction, const Pose& pose) const;

    virtual void DebugDraw(const Pose& /*pose*/, uint32_t /*colour*/) const {}

protected:
    explicit PhysicsShape(ShapeType type) : m_type(type) {}

private:
    ShapeType m_type;
};

struct SphereShape final : PhysicsShape
{
    explicit SphereShape(float sphereRadius) : PhysicsShape(ShapeType::Sphere), radius(sphereRadius) {}

    aabbox3df ComputeBounds(const Pose& pose) override;
    vector3df ComputeInverseInertia(float inverseMass) const override;

    float radius = 0.0f;
};

struct BoxShape final : PhysicsShape
{
    explicit BoxShape(const vector3df& half) : PhysicsShape(ShapeType::Box), halfExtents(half) {}

    aabbox3df ComputeBounds(const Pose& pose) override;
    vector3df ComputeInverseInertia(float inverseMass) const override;

    vector3df halfExtents;
};

/// One triangle of a mesh, already in world coordinates.
struct TriangleShape final : PhysicsShape
{
    explicit TriangleShape(const triangle3df& triangle) : PhysicsShape(ShapeType::Triangle), vertices(triangle) {}

    aabbox3df ComputeBounds(const Pose& /*pose*/) override { return vertices.getBoundingBox(); }

    triangle3df vertices;
};

/// Spheres and boxes that move as one.
struct CompoundShape final : PhysicsShape
{
    struct Child
    {
        Pose pose;
        std::unique_ptr<PhysicsShape> shape;
    };

    CompoundShape() : PhysicsShape(ShapeType::Compound) {}

    aabbox3df ComputeBounds(const Pose& pose) override;
    /// That of the box around the children.
    vector3df ComputeInverseInertia(float inverseMass) const override;

    std::vector<Child> children;

private:
    aabbox3df UniteChildren(const Pose& pose) const;
};
