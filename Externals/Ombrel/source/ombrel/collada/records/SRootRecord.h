#pragma once

#include "ombrel/collada/records/AnimationRecords.h"
#include "ombrel/collada/records/GeometryRecords.h"
#include "ombrel/collada/records/NodeRecords.h"
#include "ombrel/collada/records/ParticleRecords.h"

namespace ombrel::collada
{

enum class E_UP_AXIS : uint32_t
{
    X,
    Y,
    Z
};

/// Moves a node of this file under a node of the scene that names this file as external.
struct SNodeBinding
{
    bool validate(CRecordChecker& check) const;

    Text nodeId;
    Text parentId;
};

/// The table of contents of a scene file.
struct SRootRecord
{
    enum E_FLAG : uint32_t
    {
        EF_RELATIVE_ANIMATION = 1,
        EF_STREAMED_SEGMENTS = 2  ///< Otherwise a segment block's offset is a link into the image.
    };

    bool validate(CRecordChecker& check) const;
    bool hasAnimation() const { return !animations.empty() || animationPackage; }

    Text version;
    uint32_t reserved0[2];
    E_UP_AXIS upAxis;
    uint32_t reserved1;
    uint32_t sharesKeyTimes;
    uint32_t reserved2;
    int32_t startTime;  ///< ms
    int32_t endTime;    ///< ms
    uint32_t reserved3;
    Table<SAnimation> animations;
    Rel<SAnimationPackage> animationPackage;
    Rel<SAnimationSegmentTable> segmentTable;
    uint32_t flags;
    Table<SAnimationClip> animationClips;
    Table<SAnimationSet> animationSets;
    uint32_t reserved4[2];
    Table<SCamera> cameras;
    uint32_t reserved5[2];
    Table<SLight> lights;
    Table<SImage> images;
    Table<SEffect> effects;
    Table<SMaterial> materials;
    Table<SGeometry> geometries;
    Table<SController> controllers;
    Table<SParticleSystem> particleSystems;
    Table<SForceField> forceFields;
    Table<SScreenSprite> screenSprites;
    Table<SVisualScene> visualScenes;
    Table<Text> externalScenes;
    Table<SNodeBinding> nodeBindings;
    Table<SCommand> commands;
    Table<SInstanceEntry> sceneInstances;
};
static_assert(sizeof(SRootRecord) == 0xD4);

}  // namespace ombrel::collada
