/*
 * Holds the records whose stored names begin with Builtin: shapes, cover, effects, terrain and
 * empty markers. When data is loaded, CreateDataComponent matches a class by its hash, makes a
 * default instance and has its Load fill the fields from the stream. BoxFace and
 * CContainerCoverPoint have no hash of their own and serve as parts of a record. Fields are held
 * by value, so Clone, which copies the whole struct, gives an independent record.
 */
#pragma once

#include "Data/Components/ByteColor.h"
#include "Data/Components/CComponent.h"
#include "ombrel/core/vector3d.h"

#include <array>
#include <string>
#include <vector>

// Has no base class and no hash, so CreateDataComponent cannot make one and its Load is not
// virtual.
struct BoxFace
{
    int m_value = 0;
    ByteColor m_color;

    void Load(CBinaryStream& stream);
};

/// The extent of a speed zone.
struct CComponentBuiltinBox : DataComponent<CComponentBuiltinBox, HashTypeName("BuiltinBox")>
{
    ombrel::core::vector3df m_size;
    // The type fixes the number, so six default faces exist even before Load.
    std::array<BoxFace, 6> m_faces;

    void Load(CBinaryStream& stream) override;
};

/// The extent of a trigger.
struct CComponentBuiltinCollisionBox : DataComponent<CComponentBuiltinCollisionBox, HashTypeName("BuiltinCollisionBox")>
{
    ombrel::core::vector3df m_size;
    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    int m_value4 = 0;
    int m_value5 = 0;
    int m_value6 = 0;
    int m_value7 = 0;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinCylinder : DataComponent<CComponentBuiltinCylinder, HashTypeName("BuiltinCylinder")>
{
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    bool m_flag = false;
    // Numbers and colours are interleaved as stored; grouping the members by type would depart
    // from the file's order.
    int m_value1 = 0;
    ByteColor m_color1;
    int m_value2 = 0;
    ByteColor m_color2;
    int m_value3 = 0;
    int m_value4 = 0;
    int m_value5 = 0;
    ByteColor m_color3;
    ByteColor m_color4;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinPlane : DataComponent<CComponentBuiltinPlane, HashTypeName("BuiltinPlane")>
{
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    int m_value = 0;
    ByteColor m_color;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinCollisionPlane
    : DataComponent<CComponentBuiltinCollisionPlane, HashTypeName("BuiltinCollisionPlane")>
{
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    int m_value1 = 0;
    int m_value2 = 0;

    void Load(CBinaryStream& stream) override;
};

struct CContainerCoverPoint
{
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    float m_float3 = 0.0f;
    float m_float4 = 0.0f;
    float m_float5 = 0.0f;
    float m_float6 = 0.0f;
    bool m_flag1 = false;
    bool m_flag2 = false;
    bool m_flag3 = false;
    bool m_flag4 = false;

    void Load(CBinaryStream& stream);
};

struct CComponentBuiltinCover : DataComponent<CComponentBuiltinCover, HashTypeName("BuiltinCover")>
{
    // Unlike the faces of a box, the number of points can differ from record to record; it is
    // empty until Load.
    std::vector<CContainerCoverPoint> m_points;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinEffect : DataComponent<CComponentBuiltinEffect, HashTypeName("BuiltinEffect")>
{
    // The strings make the payload's length vary, so a reader cannot skip this record by a fixed
    // size.
    std::string m_string1;
    int m_value = 0;
    std::string m_string2;
    bool m_flag1 = false;
    bool m_flag2 = false;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinGroup : DataComponent<CComponentBuiltinGroup, HashTypeName("BuiltinGroup")>
{
    bool m_flag1 = false;
    bool m_flag2 = false;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinIrradianceVolume
    : DataComponent<CComponentBuiltinIrradianceVolume, HashTypeName("BuiltinIrradianceVolume")>
{
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    float m_float3 = 0.0f;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinSkyBox : DataComponent<CComponentBuiltinSkyBox, HashTypeName("BuiltinSkyBox")>
{
    std::string m_name;

    void Load(CBinaryStream& stream) override;
};

struct CComponentBuiltinTerrain : DataComponent<CComponentBuiltinTerrain, HashTypeName("BuiltinTerrain")>
{
    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 0;
    int m_value4 = 0;
    float m_float = 0.0f;
    std::string m_name;

    void Load(CBinaryStream& stream) override;
};

// Its inherited Load reads nothing and leaves the stream where it was. A marker that gains a field
// must derive from DataComponent and bring its own Load, or the field would keep its default.
struct CComponentBuiltinColors : MarkerComponent<CComponentBuiltinColors, HashTypeName("BuiltinColors")>
{
};

struct CComponentBuiltinNavMesh : MarkerComponent<CComponentBuiltinNavMesh, HashTypeName("BuiltinNavMesh")>
{
};

// The hash covers the whole name, so this is a class apart from BuiltinNavMesh and neither is
// found in place of the other.
struct CComponentBuiltinNavMeshAuto : MarkerComponent<CComponentBuiltinNavMeshAuto, HashTypeName("BuiltinNavMeshAuto")>
{
};

struct CComponentBuiltinNavSpace : MarkerComponent<CComponentBuiltinNavSpace, HashTypeName("BuiltinNavSpace")>
{
};

struct CComponentBuiltinWaypointBox : MarkerComponent<CComponentBuiltinWaypointBox, HashTypeName("BuiltinWaypointBox")>
{
};
