#pragma once

#include "Render/Particles/Curves.h"
#include "Render/Particles/Particle.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace spark
{

/// The emitter's axis along which aligned sprites stand. With any other value they face the camera.
enum class AlignmentMode : uint32_t
{
    AxisX = 0,
    AxisY = 1,
    AxisZ = 2,
};

/// A part of the texture: for quads a rectangle, for triangles three coordinate pairs.
using TextureLayer = std::array<float, 6>;
constexpr size_t kLayerLeft = 0;
constexpr size_t kLayerBottom = 1;
constexpr size_t kLayerRight = 2;
constexpr size_t kLayerTop = 3;
constexpr size_t kMaxLayers = 16;

/// As a duration: endless. As a restart delay: no restart.
constexpr int32_t kNever = -1;

/// A sound that the library lists with an emitter. The game plays none of them.
struct EISound
{
    std::string name;
    bool flag = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = 0;
    int32_t handle = -1;
};

/// What an emitter has been told, as opposed to what it has done. A range leaves out its upper end.
struct EmitterSettings
{
    EmitterSettings() { layers.fill({0, 0, 1, 1, 1, 0}); }

    bool HasDuration() const { return durationMin != kNever && durationMax != kNever; }
    bool HasRestart() const { return restartDelayMin != kNever && restartDelayMax != kNever; }

    // Timing, in ms
    int32_t startDelay = 0;
    int32_t durationMin = kNever;
    int32_t durationMax = kNever;
    int32_t restartDelayMin = kNever;
    int32_t restartDelayMax = kNever;

    // Emission
    bool emitting = true;
    uint32_t rateMin = 10;          ///< particles per second
    uint32_t rateMax = 12;          ///< Also the most that one step emits.
    bool worldSpace = true;         ///< Particles move in the world, not in the emitter's space.
    bool interpolateSpawn = false;  ///< Spreads a step's particles along the way that the emitter came.

    // A new particle
    vector3df velocity;           ///< units per ms
    uint32_t speedVariation = 0;  ///< percent, upwards only
    int32_t spreadX = 0;          ///< degrees either way
    int32_t spreadY = 0;
    int32_t spreadZ = 0;
    uint32_t lifeMin = 2000;  ///< ms
    uint32_t lifeMax = 2500;
    vector2df size{1.0f};
    int32_t sizeVariation = 0;  ///< percent either way
    int32_t angleMin = 0;       ///< degrees
    int32_t angleMax = 0;
    SColor colourA{255, 0, 0};
    SColor colourB{255, 255, 0};
    const plane3df* clipPlane = nullptr;  ///< In the world; particles are not drawn beyond it.

    // Over its life
    std::optional<CColorCurve> colourCurve;
    std::optional<CVector2Curve> sizeCurve;
    std::optional<CVector3Curve> velocityCurve;
    CScalarCurveSet followCurve{0.0f};  ///< Its first channel is the follow weight.
    bool ignoreFollowCurve = false;
    bool killBehindCamera = true;

    // Drawing
    ParticleKind particleKind = ParticleKind::FacingQuad;
    AlignmentMode alignmentMode = AlignmentMode::AxisY;
    vector3df orientationAngles;  ///< degrees
    bool screenSpaceData = true;  ///< Sprites that face the camera, and meshes, point the way they move.
    bool followParentScale = false;
    bool useVisibilityHook = false;
    float fade = 1.0f;  ///< Below 1, the particles are drawn dimmed by this factor.

    // Material and texture
    std::string materialFile;
    uint8_t technique = 0;
    uint32_t renderTargetMask = 0;  ///< The material parameters that show the rendered scene.
    int32_t layerCount = 1;
    std::array<TextureLayer, kMaxLayers> layers{};
    bool atlasEnabled = false;
    uint8_t atlasColumns = 1;
    uint8_t atlasRows = 1;
    int32_t atlasCycleMs = 1;

    // Carried along
    std::string attachedSceneFile;
    int32_t attachedAnimationTime = 0;  ///< ms; where the attached scene's animations start
    std::string userTag;
    int32_t extraInteger = 0;
    std::vector<EISound> sounds;
};

}  // namespace spark
