#pragma once

#include "ombrel/collada/records/EffectRecords.h"

#include <array>

namespace ombrel::collada
{

/// The sizes of an emitter's shape, in the order of its kind (see SParticleSystem::getShapeValueCount).
struct SEmitterShapeValues
{
    std::array<float, 3> values;
};

/// The values of a quad renderer.
struct SQuadRendererValues
{
    uint8_t orientationMode;
    uint8_t orientationLocal;
    uint8_t centreVertex;  ///< non-zero: five vertices a particle, with normals
    uint8_t reserved;
    std::array<float, 3> orientationAxis;
    std::array<float, 3> orientationUp;
};
static_assert(sizeof(SQuadRendererValues) == 28);

/// The values of a strip renderer.
struct SStripRendererValues
{
    int16_t trailLength;
    uint8_t throughParticles;
    uint8_t orientationMode;
    uint8_t orientationLocal;
    uint8_t reserved[3];
    std::array<float, 3> orientationAxis;
};
static_assert(sizeof(SStripRendererValues) == 20);

/// An emitter of a scene file. Offset, size, what (written by Tools/formats/bdae/particles.py):
///
///     0    4  id          4  4  name         8  1  skip invisible   9  1  scale with node   10 1  scale motion
///     12   4  colour, RGBA from the highest byte down               16 16 colour variation  32 16 its frequencies
///     48   4  maximum particles, 0 as many as the budget allows     52 4  seed, 0 a new one at every reset
///     56   4  shape kind 0-7  60 4  link to the shape's values, or for kind 7 to the emitting node's id
///     64   4  rate   68 4  rate variation   72 4  its frequency   76 4  discrete rate
///     80   12 life, its variation and frequency                     92 1  renderer kind 0 quad, 1 mesh, 2 strip
///     93   1  local space   96 4  link to the renderer's values, or for kind 1 to the geometry's URL; 0 none
///     100  48 size, its variation, frequencies and scale            148 1 uniform size variation, 149 1 scale on
///     152  16 speed, its variation, frequency and scale             168 1 speed scale on
///     172  36 direction, its variation and frequencies              208 4 inherited emitter velocity
///     212  1  direction in world space   216 1 rotation mode   217 1 align to velocity
///     220  12 rotation, its variation and frequency  232 16 spin, its variation, frequency and scale
///     248  1  spin scale on   253 1 rotation axis in local space   256 36 axis, its variation and frequencies
///     292  12 pivot   304 1 flip u   305 1 flip v   308 20 random motion: speed, variation, scale, change time,
///     randomness   328 1 random scale on   332 1 tiles u   333 1 tiles v   334 1 tile selection
///     336  16 near clip, near fade, far fade, far clip   352 1 custom attribute   356 16 its value
///     372  1  custom channel on   376 4 colour period   380 4 texture period   384 1 sort mode
///     388  8  LOD near and far   396 1 interpolate births
struct SParticleSystem
{
    static constexpr uint32_t kMeshEmitter = 7;
    static constexpr uint8_t kQuadParticles = 0;
    static constexpr uint8_t kMeshParticles = 1;
    static constexpr uint8_t kStripParticles = 2;

    bool validate(CRecordChecker& check) const;

    /// The node that particles start from, with a mesh emitter.
    const Text& getEmitterMeshUrl() const { return *emitterData.as<Text>(); }
    /// How many sizes the shape kind stores: 3, 2, 1 or 0.
    static uint32_t getShapeValueCount(uint32_t shape);

    Text id;
    Text name;
    uint8_t skipInvisible;
    uint8_t scaleWithNode;
    uint8_t scaleMotionWithNode;
    uint8_t reserved0;
    uint32_t color;
    std::array<float, 4> colorVariation;
    std::array<float, 4> colorVariationFrequency;
    uint32_t maxParticles;
    int32_t seed;
    uint32_t emitterShape;
    Rel<std::byte> emitterData;
    float rate;
    float rateVariation;
    float rateVariationFrequency;
    uint32_t rateDiscrete;
    std::array<float, 3> life;  ///< life, its variation and frequency
    uint8_t particleKind;
    uint8_t localSpace;
    uint8_t reserved1[2];
    Rel<std::byte> particleData;
    std::array<float, 3> size;
    std::array<float, 3> sizeVariation;
    std::array<float, 3> sizeVariationFrequency;
    std::array<float, 3> sizeScale;
    uint8_t sizeUniformVariation;
    uint8_t sizeScaleChannelEnabled;
    uint8_t reserved2[2];
    std::array<float, 4> speed;  ///< speed, its variation, frequency and scale
    uint8_t speedScaleChannelEnabled;
    uint8_t reserved3[3];
    std::array<float, 3> direction;
    std::array<float, 3> directionVariation;
    std::array<float, 3> directionVariationFrequency;
    float inheritEmitterVelocity;
    uint8_t directionInWorldSpace;
    uint8_t reserved4[3];
    uint8_t rotationMode;
    uint8_t alignToVelocity;
    uint8_t reserved5[2];
    std::array<float, 3> rotation;  ///< rotation, its variation and frequency
    std::array<float, 4> spin;      ///< spin, its variation, frequency and scale
    uint8_t spinScaleChannelEnabled;
    uint8_t unread[4];
    uint8_t rotationAxisInLocalSpace;
    uint8_t reserved6[2];
    std::array<float, 3> rotationAxis;
    std::array<float, 3> rotationAxisVariation;
    std::array<float, 3> rotationAxisVariationFrequency;
    std::array<float, 3> pivot;
    int8_t flipU;
    int8_t flipV;
    uint8_t reserved7[2];
    std::array<float, 5> randomMotion;  ///< speed, its variation, scale, change time, randomness
    uint8_t randomMotionScaleChannelEnabled;
    uint8_t reserved8[3];
    uint8_t tilesU;
    uint8_t tilesV;
    int8_t tileSelection;
    uint8_t reserved9;
    std::array<float, 4> distances;  ///< near clip, near fade, far fade, far clip
    uint8_t customAttributeEnabled;
    uint8_t reserved10[3];
    std::array<float, 4> customAttribute;
    uint8_t customAttributeChannelEnabled;
    uint8_t reserved11[3];
    float colorPeriod;
    float textureTransformPeriod;
    uint8_t sortMode;
    uint8_t reserved12[3];
    std::array<float, 2> lodDistances;
    uint8_t interpolate;
    uint8_t reserved13[3];
};
static_assert(sizeof(SParticleSystem) == 400);
static_assert(offsetof(SParticleSystem, emitterShape) == 56 && offsetof(SParticleSystem, particleKind) == 92);
static_assert(offsetof(SParticleSystem, speed) == 152 && offsetof(SParticleSystem, rotationMode) == 216);
static_assert(offsetof(SParticleSystem, rotationAxisInLocalSpace) == 253 && offsetof(SParticleSystem, flipU) == 304);
static_assert(offsetof(SParticleSystem, tilesU) == 332 && offsetof(SParticleSystem, customAttribute) == 356);
static_assert(offsetof(SParticleSystem, sortMode) == 384 && offsetof(SParticleSystem, interpolate) == 396);

struct SEmitterSettings
{
    uint32_t firstWord;
};

/// What a node's particle-system instance holds.
struct SParticleSystemInstance
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved;
    Text url;
    Rel<SEmitterSettings> emitterSettings;
    Table<SMaterialBinding> bindings;
    int32_t renderingLayer;
    Table<Text> forces;  ///< "#" and the id of each node whose force nodes act on the particles
};

/// A force of a scene file: 0 id, 4 name, 8 kind (0 deflector, 1 gravity, 2 vortex, 3 wind), 9 non-zero when its
/// frame is absolute, 12 link to its values (28, 12, 52 or 24 bytes by kind).
struct SForceField
{
    static constexpr uint8_t kKindCount = 4;

    bool validate(CRecordChecker& check) const;
    /// Bytes of the values of a kind.
    static uint32_t getValueSize(uint8_t kind);

    Text id;
    Text name;
    uint8_t kind;
    uint8_t isAbsolute;
    uint8_t reserved[2];
    Rel<std::byte> data;
};
static_assert(sizeof(SForceField) == 16);

}  // namespace ombrel::collada
