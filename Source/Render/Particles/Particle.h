#pragma once

#include "Render/Particles/ParticleMath.h"
#include "ombrel/scene/ISceneNode.h"
#include "ombrel/video/SColor.h"

#include <optional>

namespace spark
{

using ombrel::video::SColor;

class CEmitterInstance;

/// How a particle is drawn. Any other value shows nothing.
enum class ParticleKind : int32_t
{
    OrientedQuad = 0,  ///< Turned by the emitter's orientation angles.
    FacingQuad = 1,    ///< Faces the camera.
    AlignedQuad = 2,   ///< Stands along one of the emitter's axes, and turns about it to the camera.
    OrientedTriangle = 3,
    FacingTriangle = 4,
    AlignedTriangle = 5,
    Mesh = 6,  ///< A copy of the scene file that the emitter's user tag names.
};

constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kQuadIndices = 6;
constexpr uint32_t kTriangleVertices = 3;

constexpr uint32_t VertexCount(ParticleKind kind)
{
    if (kind < ParticleKind::OrientedQuad || kind >= ParticleKind::Mesh)
        return 0;
    return kind < ParticleKind::OrientedTriangle ? kQuadVertices : kTriangleVertices;
}

constexpr uint32_t IndexCount(ParticleKind kind)
{
    return VertexCount(kind) == kQuadVertices ? kQuadIndices : VertexCount(kind);
}

struct ParticleVertex
{
    vector3df position;
    SColor colour;
    vector2df texCoord;
};
static_assert(sizeof(ParticleVertex) == 24);

/// Positions and velocities are in the world, or in the emitter's space when that is not a world-space one.
struct Particle
{
    void Init(CEmitterInstance& owner);
    /// Gains or loses a mesh node as the kind demands.
    void SetKind(ParticleKind newKind);
    void RemoveMeshNode();
    /// `dt` is in seconds, and negative while time runs backwards.
    void Update(float dt);
    /// Writes the vertices of its kind, in world space, or poses its mesh node.
    void FillVertices(ParticleVertex* vertices) const;

    CEmitterInstance* emitter = nullptr;
    ParticleKind kind = ParticleKind::OrientedQuad;
    bool alive = false;
    float age = 0.0f;   ///< s
    float life = 0.0f;  ///< s

    vector3df position;
    vector3df previousPosition;
    vector3df velocity;  ///< units per ms
    vector3df initialVelocity;
    SColor colour;
    SColor initialColour;
    vector2df size;
    vector2df initialSize;
    float angle = 0.0f;  ///< degrees
    uint32_t layer = 0;  ///< Of the emitter's texture layers.

    float spinAngle = 0.0f;  ///< radians
    float spinSpeed = 0.0f;  ///< radians per second
    vector3df orbitSpeeds;

    // Where a particle of a local-space emitter would be, had the emitter stood still since its birth.
    vector3df spawnPoint;
    quaternion orientation;
    float followWeight = 0.0f;  ///< 0 stays behind, 1 goes with the emitter.

    std::optional<plane3df> clipPlane;
    ombrel::scene::SceneNodePtr meshNode;  ///< A child of the emitter.

private:
    void ApplyCurves(float lifeFraction);
    bool HasExpired() const;
};

}  // namespace spark
