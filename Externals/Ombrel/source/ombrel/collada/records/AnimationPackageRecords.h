#pragma once

#include "ombrel/collada/records/CRecordChecker.h"
#include "ombrel/core/vector3d.h"

#include <array>

// Throughout, an "entry" is an index into the package's first dictionary.
namespace ombrel::collada
{

/// A run of an index list: the candidates for one cell of a search grid.
template <class Index>
struct SGridCell
{
    Index first;
    Index count;
};

/// A clip at a place on a line, or at a fraction of the full circle.
struct SBlendKey
{
    int32_t entry;
    float position;
};

struct SLinearBlendSpace
{
    bool validate(CRecordChecker& check) const { return check(axis, keys); }

    Rel<core::vector3df> axis;
    Table<SBlendKey> keys;  ///< sorted by position
};

struct SBlendAxes
{
    core::vector3df first;   ///< of an angle: where it is 0
    core::vector3df second;  ///< of an angle: what it turns about
};

struct SAngularBlendSpace
{
    /// The arc from one key on to another.
    struct SSegment
    {
        uint16_t keys[2];
        float inverseLength;
    };

    bool validate(CRecordChecker& check) const;

    Rel<SBlendAxes> axes;
    Table<SBlendKey> keys;
    uint32_t reserved0;
    Rel<SSegment> segments;
    Table<SGridCell<uint16_t>> cells;
    uint32_t reserved1;
    Rel<uint16_t> segmentIndices;
};
static_assert(sizeof(SAngularBlendSpace) == 36);

/// Turns coordinates within a triangle (N = 3) or a tetrahedron (N = 4) into the weights of N clips.
template <size_t N>
struct SBlendMixTables
{
    bool validateMix(CRecordChecker& check, int32_t clipSet, int32_t vertexSet) const;

    const Rel<std::array<int32_t, N>>& clipSets;     ///< entries
    const Rel<std::array<int32_t, N>>& vertexSets;   ///< indices into the weights
    const Rel<std::array<float, N>>& vertexWeights;  ///< for each vertex, the weight of each clip of the set
};

/// The barycentric coordinates of a point, as linear functions: a row of constants, then a row for each axis.
template <size_t N>
using BarycentricMatrix = std::array<std::array<float, N>, N>;

/// A flat piece of a triangulated space, with a grid that finds its triangles.
struct SBlendChart
{
    struct STriangle
    {
        int32_t triangle;
        BarycentricMatrix<3> coordinates;  ///< of a point measured from `minimum` in units of `extent`
    };

    bool isEmpty() const { return triangles.empty() || cells.empty(); }

    std::array<int32_t, 2> gridSize;
    std::array<float, 2> minimum;
    uint32_t reserved0[2];
    std::array<float, 2> extent;
    std::array<float, 2> cellSize;
    Table<STriangle> triangles;
    Table<SGridCell<int32_t>> cells;
    uint32_t reserved1;
    Rel<uint16_t> triangleIndices;
};
static_assert(sizeof(SBlendChart) == 64 && sizeof(SBlendChart::STriangle) == 40);

struct STriangulatedBlendSpace
{
    struct STriangle
    {
        int32_t clipSet;
        int32_t vertexSet;
        int32_t corners[3];
    };

    struct SEdge
    {
        int32_t triangle;
        uint32_t corners[2];  ///< 0 to 2
    };

    bool validate(CRecordChecker& check) const;
    SBlendMixTables<3> getMixTables() const { return {clipSets, vertexSets, vertexWeights}; }

    Rel<SBlendAxes> axes;  ///< of a plane; directions have none
    uint32_t reserved0;
    Rel<core::vector3df> corners;
    uint32_t reserved1;
    Rel<std::array<float, 3>> vertexWeights;
    uint32_t reserved2;
    Rel<std::array<int32_t, 3>> clipSets;
    uint32_t reserved3;
    Rel<std::array<int32_t, 3>> vertexSets;
    uint32_t reserved4;
    Rel<STriangle> triangles;
    Table<SEdge> boundary;
    Table<SBlendChart> charts;
};
static_assert(sizeof(STriangulatedBlendSpace) == 60);

struct SVolumeBlendSpace
{
    struct STetrahedron
    {
        int32_t clipSet;
        int32_t vertexSet;
        BarycentricMatrix<4> coordinates;  ///< of a point measured from `minimum` in units of `extent`
    };

    bool validate(CRecordChecker& check) const;
    SBlendMixTables<4> getMixTables() const { return {clipSets, vertexSets, vertexWeights}; }

    Rel<SBlendAxes> axes;  ///< of a cylinder only
    uint32_t reserved0;
    Rel<std::array<int32_t, 4>> clipSets;
    uint32_t reserved1;
    Rel<std::array<float, 4>> vertexWeights;
    uint32_t reserved2;
    Rel<std::array<int32_t, 4>> vertexSets;
    std::array<int32_t, 3> gridSize;
    std::array<float, 3> minimum;
    uint32_t reserved3[3];
    std::array<float, 3> extent;
    std::array<float, 3> cellSize;
    uint32_t reserved4;
    Rel<STetrahedron> tetrahedra;
    uint32_t reserved5;
    Rel<SGridCell<int32_t>> cells;
    uint32_t reserved6;
    Rel<uint16_t> tetrahedronIndices;
};
static_assert(sizeof(SVolumeBlendSpace) == 112 && sizeof(SVolumeBlendSpace::STetrahedron) == 72);

enum class E_PARAMETRIC_TYPE : uint32_t
{
    Linear,       ///< SLinearBlendSpace
    Angular,      ///< SAngularBlendSpace
    Planar,       ///< STriangulatedBlendSpace
    Directional,  ///< STriangulatedBlendSpace
    Volume,       ///< SVolumeBlendSpace
    Cylindrical   ///< SVolumeBlendSpace
};

struct SParametricController
{
    bool validate(CRecordChecker& check) const;

    Text id;
    E_PARAMETRIC_TYPE type;
    Rel<std::byte> space;  ///< may be missing
};

struct SLibraryAlias
{
    bool validate(CRecordChecker& check) const { return check(id, fileName); }

    Text id;
    Text fileName;  ///< beside the package's file; empty for that file itself
};

struct SDictionaryClip
{
    bool validate(CRecordChecker& check) const { return check(id, libraryAlias, clipName); }

    Text id;
    Text libraryAlias;
    Text clipName;  ///< within the library
};

struct SAnimationDictionary
{
    bool validate(CRecordChecker& check) const { return check(id, parentName, clips); }

    Text id;
    Text parentName;
    Table<SDictionaryClip> clips;  ///< sorted by id
};

struct SAnimationPackage
{
    bool validate(CRecordChecker& check) const { return check(setName, aliases, dictionaries, controllers); }

    Text setName;
    uint32_t reserved0;
    Table<SLibraryAlias> aliases;
    Table<SAnimationDictionary> dictionaries;
    uint32_t reserved1[2];
    Table<SParametricController> controllers;
};
static_assert(sizeof(SAnimationPackage) == 40);

}  // namespace ombrel::collada
