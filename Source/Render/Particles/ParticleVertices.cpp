/*
 * Turns one particle into the corners of a quad or triangle in world space, or poses its mesh
 * node. The kind picks a pair of axes, which are then turned by spin or screen heading and scaled
 * to half the sprite's size. The centre is worked out separately, blended between following the
 * emitter and staying behind, and held at the clip plane. Corners are the centre plus or minus the
 * half axes. The emitter's settings and view are read throughout, so both must be current before
 * the vertices are filled.
 */
#include "Render/Particles/CEmitterInstance.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <cmath>

using namespace ombrel;

namespace spark
{
namespace
{

constexpr vector3df kUnitX(1, 0, 0);
constexpr vector3df kUnitY(0, 1, 0);
constexpr vector3df kUnitZ(0, 0, 1);
constexpr float kAlignmentTolerance = 1e-5f;

/// The plane of a sprite.
struct Axes
{
    Axes Turned(const quaternion& turn) const { return {turn * across, turn * up}; }

    vector3df across;
    vector3df up;
};

// The order of turns matters: the particle's angle joins the Z turn, which comes first, so it
// spins the sprite within its own plane before X and Y tilt it. With Z at 30, the angle at 60 and
// no tilt, unit X becomes unit Y.
Axes GetOrientedAxes(const Particle& particle)
{
    const vector3df& degrees = particle.emitter->GetSettings().orientationAngles;
    const auto orient = [&](vector3df axis) {
        RotatePair(axis.X, axis.Y, degrees.Z + particle.angle);
        RotatePair(axis.Y, axis.Z, degrees.X);
        RotatePair(axis.Z, axis.X, degrees.Y);
        return particle.emitter->getLocalTransform().transformDirection(axis);
    };
    return {orient(kUnitX), orient(kUnitY)};
}

Axes GetCameraAxes(const EmitterView& view)
{
    return {view.cameraMatrix.getRow(0).xyz(), view.cameraMatrix.getRow(1).xyz()};
}

Axes GetAlignedAxes(const CEmitterInstance& emitter)
{
    const matrix4f& local = emitter.getLocalTransform();
    const vector3df sight = emitter.GetView().cameraAxis;
    const auto looksAlong = [](float component) {
        return core::nearlyEqual(std::abs(component), 1.0f, kAlignmentTolerance);
    };
    // Picks the sign against the component: sight.X of -1 gives +Y in the AxisX case, and 1 gives
    // -Y.
    const auto fallback = [](float component, const vector3df& axis) { return component <= 0.0f ? axis : -axis; };

    switch (emitter.getAlignmentMode())
    {
    case AlignmentMode::AxisX: {
        // The cross product is square to both the axis and the line of sight, which turns the
        // sprite about its axis towards the camera. It vanishes when the two coincide, hence the
        // fallback.
        const vector3df across = looksAlong(sight.X) ? fallback(sight.X, kUnitY) : kUnitX.cross(sight).getNormalized();
        return {local.transformDirection(across), local.getAxis(0)};
    }
    case AlignmentMode::AxisY: {
        const vector3df up = local.getAxis(1).getNormalized();
        const bool isLevel = std::abs(up.dot(sight)) <= kAlignmentTolerance;
        return {isLevel ? fallback(sight.Y, kUnitX) : up.cross(sight).getNormalized(), up};
    }
    case AlignmentMode::AxisZ: {
        const vector3df across = looksAlong(sight.Z) ? fallback(sight.Z, kUnitX) : kUnitZ.cross(sight).getNormalized();
        return {local.transformDirection(across), local.getAxis(2)};
    }
    }
    return GetCameraAxes(emitter.GetView());
}

bool FacesCamera(ParticleKind kind)
{
    return kind == ParticleKind::FacingQuad || kind == ParticleKind::FacingTriangle;
}

Axes GetRestingAxes(const Particle& particle)
{
    if (particle.kind == ParticleKind::OrientedQuad || particle.kind == ParticleKind::OrientedTriangle)
        return GetOrientedAxes(particle);
    // Only aligned kinds get here, since FillVertices returns before this for a mesh. Their own
    // angle is not used.
    if (!FacesCamera(particle.kind))
        return GetAlignedAxes(*particle.emitter);

    const EmitterView& view = particle.emitter->GetView();
    const Axes axes = GetCameraAxes(view);
    if (core::nearlyZero(particle.angle))
        return axes;
    return axes.Turned(quaternion::fromAxisAngle(view.cameraAxis, particle.angle * core::kDegreesToRadians));
}

/// The turn about the line of sight, in radians, that points a sprite's top the way it moves on the screen.
float GetScreenHeading(const Particle& particle)
{
    // A point that cannot be projected counts as (0, 0). Both positions go through the emitter as
    // it stands now, so its own movement does not affect the heading.
    const auto project = [&emitter = *particle.emitter](const vector3df& position) {
        return emitter.ProjectToScreen(emitter.ToWorld(position)).value_or(vector2df());
    };
    const vector2df now = project(particle.position);
    const vector2df before = project(particle.previousPosition);
    const vector2df trail = TimeRunsBackwards ? now - before : before - now;
    // X comes first, so the angle is measured from +Y: a trail of (0, 5) gives 0 and (5, 0) gives
    // pi / 2. A particle that has not moved gets 0.
    return std::atan2(trail.X, trail.Y);
}

/// From the sprite's centre to the middles of its sides.
Axes GetHalfAxes(const Particle& particle)
{
    const CEmitterInstance& emitter = *particle.emitter;
    const EmitterView& view = emitter.GetView();

    Axes axes = GetRestingAxes(particle);
    // Spin takes precedence over the screen heading; the two are never combined.
    if (view.hasSpinAffector)
        axes = axes.Turned(quaternion::fromAxisAngle(view.cameraAxis, particle.spinAngle));
    else if (emitter.getScreenSpaceData() && FacesCamera(particle.kind))
        axes = axes.Turned(quaternion::fromAxisAngle(view.cameraAxis, GetScreenHeading(particle)));

    const vector3df scale = emitter.GetSettings().followParentScale ? emitter.GetParentScale() : vector3df(1.0f);
    return {axes.across * (0.5f * particle.size.X) * scale, axes.up * (0.5f * particle.size.Y) * scale};
}

vector3df GetDrawCentre(const Particle& particle)
{
    if (particle.emitter->isWorldSpace())
        return particle.position;
    // Both candidates are in world space: one moves with the emitter, the other keeps to the place
    // and orientation of the birth.
    const vector3df following = particle.emitter->ToWorld(particle.position);
    const vector3df leftBehind = particle.orientation * particle.position + particle.spawnPoint;
    const float weight = particle.followWeight;
    // The weight acts twice, so the share left behind is (1 - weight) squared: at 0.5 the result
    // is a quarter left behind and three quarters following. The ends 0 and 1 stay exact.
    return weight * following + (1.0f - weight) * core::lerp(leftBehind, following, weight);
}

/// A point that has gone through the plane's front, as seen from the emitter, stays on the plane.
vector3df Clip(const vector3df& point, const plane3df& plane, const vector3df& emitterPosition)
{
    const std::optional<vector3df> crossing = SegmentPlane(plane, emitterPosition, point);
    const vector3df way = point - emitterPosition;
    // Only movement against the normal is stopped. With the plane z = 0 facing +z and the emitter
    // at z = 5, a point at z = -3 is held at z = 0. A point still at the emitter has no direction
    // to test.
    return crossing && way.getLengthSquared() > core::kEpsilon && way.dot(plane.Normal) <= 0.0f ? *crossing : point;
}

/// How far the atlas cell for that age lies from the first, in cells.
vector2df GetAtlasCell(const EmitterSettings& settings, float age)
{
    const int64_t period = int64_t{settings.atlasCycleMs} + 1;
    const int64_t cells = settings.atlasColumns * settings.atlasRows;
    // Zero cells must stop here, or the clamp would get an upper bound below its lower one and the
    // column count could divide by zero.
    if (!settings.atlasEnabled || period <= 0 || cells == 0)
        return {};
    const int64_t time = core::truncateToInt(age * kMsPerSecond) % period;
    // With a cycle of 999 ms and 4 columns by 2 rows, an age of 1.75 s leaves 750 of 1000 ms,
    // hence cell 6: column 2, row 1. The clamp sends a negative age to the first cell.
    const auto cell = static_cast<uint8_t>(std::clamp<int64_t>(time * cells / period, 0, cells - 1));
    return vector2df(core::vector2di(cell % settings.atlasColumns, cell / settings.atlasColumns));
}

// Sets visibility, rotation and scale but not the position. The scale is uniform and comes from
// the particle's width alone.
void PoseMeshNode(const Particle& particle)
{
    const CEmitterInstance& emitter = *particle.emitter;
    scene::ISceneNode& node = *particle.meshNode;
    node.setVisible(true);
    node.setRotation(emitter.getScreenSpaceData()
                         ? RotationBetweenVectors(kUnitY, particle.velocity)
                         : quaternion::fromAxisAngle(emitter.getVelocity(), particle.angle * core::kDegreesToRadians));
    node.setScale(vector3df(particle.size.X));
}

}  // namespace

// The buffer needs room for VertexCount(kind) vertices; for a mesh it is not touched. Clipping
// moves the centre only, so the sprite shifts whole and is not cut at the plane.
void Particle::FillVertices(ParticleVertex* vertices) const
{
    if (meshNode)
        PoseMeshNode(*this);
    if (VertexCount(kind) == 0)
        return;

    const auto [across, up] = GetHalfAxes(*this);
    vector3df centre = GetDrawCentre(*this);
    if (clipPlane)
        centre = Clip(centre, *clipPlane, emitter->getWorldPosition());

    const TextureLayer& uv = emitter->GetSettings().layers[layer];
    if (VertexCount(kind) == kTriangleVertices)
    {
        // The tip sits on the centre and the base lies half a height above it. The atlas is not
        // applied to triangles.
        vertices[0] = {centre, colour, {uv[0], uv[1]}};
        vertices[1] = {centre + up + across, colour, {uv[2], uv[3]}};
        vertices[2] = {centre + up - across, colour, {uv[4], uv[5]}};
        return;
    }

    const float left = uv[kLayerLeft], bottom = uv[kLayerBottom], right = uv[kLayerRight], top = uv[kLayerTop];
    // The layer's rectangle is the first atlas cell, and its size is the step: 0.25 by 0.5 with
    // cell (2, 1) shifts by (0.5, 0.5).
    const vector2df offset = GetAtlasCell(emitter->GetSettings(), age) * vector2df(right - left, bottom - top);
    vertices[0] = {centre - across - up, colour, vector2df(right, bottom) + offset};
    vertices[1] = {centre - across + up, colour, vector2df(right, top) + offset};
    vertices[2] = {centre + across + up, colour, vector2df(left, top) + offset};
    vertices[3] = {centre + across - up, colour, vector2df(left, bottom) + offset};
}

}  // namespace spark
