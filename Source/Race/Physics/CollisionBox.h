#pragma once

#include "Race/Collision/SurfaceType.h"
#include "Race/RaceMath.h"

#include <array>
#include <cstdint>

/// Wheels and box corners stand in this order everywhere. Left is the +x side.
enum Corner : int
{
    FrontLeft = 0,
    FrontRight = 1,
    RearLeft = 2,
    RearRight = 3,
};
inline constexpr int kWheelCount = 4;

/// The other wheel of the same axle.
constexpr int AxlePartner(int wheel)
{
    return wheel ^ 1;
}

/// The rotation about x, then y, then z; its axes 0 to 2 are side, up and forward.
matrix4f RotationFromAngles(const vector3df& angles);

/// A car's oriented box, which stands on its position, with the points at which its wheels probe the ground.
class CollisionBox
{
public:
    /// Distances from the position, in metres.
    struct Extents
    {
        float front = 0.0f;
        float rear = 0.0f;
        float sidePos = 0.0f;
        float sideNeg = 0.0f;
        float height = 0.0f;  ///< Unused for the wheels.
    };

    /// Red, green, blue and alpha, each from 0 to 1.
    using Colour = std::array<float, 4>;

    const Extents& GetExtents() const { return m_extents; }
    void SetExtents(const Extents& extents);
    void SetWheelExtents(const Extents& extents);
    const vector3df& GetPosition() const { return m_position; }
    void SetPosition(const vector3df& position);
    const vector3df& GetAngles() const { return m_angles; }
    void SetAngles(const vector3df& angles);

    /// Rebuilds what the setters have put out of date; the getters below answer as of the last call.
    void Update();
    void CopyTo(CollisionBox& target, bool refresh) const;

    const aabbox3df& GetBounds() const { return m_bounds; }
    float GetRadius() const { return m_radius; }
    const vector3df& GetForwardAxis() const { return m_forwardAxis; }
    const vector3df& GetSideAxis() const { return m_sideAxis; }
    const vector3df& GetUpAxis() const { return m_upAxis; }
    /// The footprint's corners, at the height of the position.
    const std::array<vector3df, kWheelCount>& GetOutline() const { return m_outline; }
    /// The first of equally near ones.
    Corner FindNearestCorner(const vector3df& point) const;

    /// Update() places them; the ground probes then replace their heights.
    std::array<vector3df, kWheelCount> wheelPoints;
    /// What the ground probes found under each wheel.
    std::array<SurfaceType, kWheelCount> wheelSurface{};
    std::array<Colour, kWheelCount> wheelColour{{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};

private:
    static constexpr uint32_t kExtentsDirty = 1u << 0;
    static constexpr uint32_t kWheelExtentsDirty = 1u << 1;
    static constexpr uint32_t kPositionDirty = 1u << 2;
    static constexpr uint32_t kAnglesDirty = 1u << 3;
    static constexpr uint32_t kAllDirty = 0xFFFF;

    vector3df GetCornerOffset(const Extents& extents, int corner) const;

    uint32_t m_dirty = kAllDirty;
    Extents m_extents;
    Extents m_wheelExtents;
    vector3df m_position;
    vector3df m_angles;

    aabbox3df m_bounds;
    float m_radius = 0.0f;
    vector3df m_forwardAxis;
    vector3df m_sideAxis;
    vector3df m_upAxis;
    std::array<vector3df, kWheelCount> m_outline;
};
