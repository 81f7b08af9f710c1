#pragma once

#include "ombrel/collada/records/Rel.h"
#include "ombrel/collada/records/SOnDemandBlock.h"
#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/aabbox3d.h"
#include "ombrel/video/CVertexStreams.h"
#include "ombrel/video/buffer/CPrimitiveStream.h"

#include <array>

namespace ombrel::collada
{

class CRecordChecker;

struct SGeometry
{
    bool validate(CRecordChecker& check) const;
    /// Whether this file holds the geometry's data.
    bool isDefined() const { return isExternal == 0; }

    Text id;
    uint32_t reserved;
    uint32_t isExternal;
    Rel<SOnDemandBlock> block;  ///< holds an SGeometryData
};
static_assert(sizeof(SGeometry) == 16);

/// The part of a geometry that is drawn with one material. Its indices count from `firstVertex`.
struct SPrimitiveGroup
{
    /// For each vertex attribute the number of its source, negative when the group lacks it.
    std::array<int8_t, video::EVA_COUNT> getSources() const;
    uint32_t getVertexCount() const { return lastVertex - firstVertex + 1; }
    video::E_PRIMITIVE_TYPE getPrimitiveType() const;
    video::E_INDEX_TYPE getIndexType() const;

    uint32_t primitiveCode;
    uint32_t reserved0[2];
    int8_t positionSource;
    int8_t normalSource;
    int8_t colorSources[2];
    int8_t texCoordSources[4];  ///< These three lists end at their first negative entry.
    int8_t binormalSources[4];
    int8_t tangentSources[4];
    int8_t skinWeightSource;
    int8_t skinIndexSource;
    uint8_t reserved1[2];
    uint32_t firstVertex;
    uint32_t lastVertex;
    uint32_t indexCount;
    SOnDemandBlock indexBlock;
    uint32_t reserved2[2];
};
static_assert(sizeof(SPrimitiveGroup) == 72);

/// The contents of a geometry's block. A source is one attribute's values in the vertex block; the five arrays are
/// indexed by its number.
struct SGeometryData
{
    bool validate(CRecordChecker& check) const;

    uint32_t reserved0[3];
    Rel<uint32_t> strides;  ///< bytes
    uint32_t reserved1;
    Rel<uint32_t> offsets;  ///< bytes into the vertex block
    uint32_t reserved2;
    Rel<uint32_t> componentTypes;  ///< video::E_VERTEX_COMPONENT_TYPE
    uint32_t reserved3;
    Rel<uint32_t> componentCounts;
    uint32_t reserved4;
    Rel<Rel<video::SScaleOffset>> quantizations;  ///< The array and each of its links may be missing.
    SOnDemandBlock vertexBlock;
    uint32_t reserved5;
    Table<SPrimitiveGroup> groups;
    core::aabbox3df boundingBox;
};
static_assert(sizeof(SGeometryData) == 104);

enum class E_CONTROLLER_KIND : uint32_t
{
    Skin = 0,
    Morph = 1,
    Curve = 3
};

/// The thresholds between levels of detail. The last of the `levelCount` pairs is not used.
struct SCurve
{
    enum class E_KIND : uint32_t
    {
        Range,
        ProjectedArea
    };

    bool validate(CRecordChecker& check) const;

    E_KIND kind;
    uint32_t levelCount;
    Rel<float> thresholds;
    Rel<float> hysteresis;
};

struct SController
{
    bool validate(CRecordChecker& check) const;

    /// The block of a skin or a morph.
    const SOnDemandBlock& getBlock() const { return *data.as<SOnDemandBlock>(); }
    const SCurve& getCurve() const { return *data.as<SCurve>(); }

    E_CONTROLLER_KIND kind;
    Text id;
    Rel<std::byte> data;
};
static_assert(sizeof(SController) == 12);

/// The contents of a skin's block.
struct SSkinData
{
    static constexpr uint8_t kMaxInfluences = 4;

    bool validate(CRecordChecker& check) const;

    uint32_t reserved0;
    Rel<core::matrix4f> inverseBindMatrices;  ///< one for each joint
    core::matrix4f bindShapeMatrix;
    Text sourceUrl;  ///< a geometry, or else a controller
    Table<Text> jointNames;
    SOnDemandBlock influenceStream;  ///< for each vertex four joint indices, then `influenceCount` weights
    SOnDemandBlock influenceLists;
    uint32_t hasJointBoxes;  ///< 0: the mesh's box is that of its joints' positions
    Rel<core::aabbox3df> jointBoxes;
    uint32_t reserved1;
    uint8_t influenceCount;
    uint8_t reserved2[3];
};
static_assert(sizeof(SSkinData) == 140);

}  // namespace ombrel::collada
