#pragma once

#include "Data/Components/CComponent.h"
#include "ombrel/core/vector3d.h"

#include <string>
#include <vector>

/// Where an object is placed. An object without one is dropped.
struct CComponentBase : DataComponent<CComponentBase, HashTypeName("Base")>
{
    bool m_enabled = false;
    int m_id = 0;  ///< Within its layer.
    ombrel::core::vector3df m_position;
    ombrel::core::vector3df m_rotation;  ///< Euler angles in degrees.
    ombrel::core::vector3df m_scale;
    bool m_visible = false;

    void Load(CBinaryStream& stream) override;
};

struct CComponentMesh : DataComponent<CComponentMesh, HashTypeName("Mesh")>
{
    std::string m_fileName;  ///< A scene file; empty for none.
    bool m_flag = false;     ///< Loads it with loading option 64.

    void Load(CBinaryStream& stream) override;
};

/// A parked car.
struct CComponentCarMesh : DataComponent<CComponentCarMesh, HashTypeName("CarMesh")>
{
    std::string m_carName;
    int m_value = 0;  ///< The paint that the car is shown in.

    void Load(CBinaryStream& stream) override;
};

struct CComponentEffect : DataComponent<CComponentEffect, HashTypeName("Effect")>
{
    std::string m_effectName;
    bool m_flag = false;

    void Load(CBinaryStream& stream) override;
};

struct CComponentScript : DataComponent<CComponentScript, HashTypeName("Script")>
{
    std::string m_scriptName;  ///< The text of its Lua script; empty for none.

    void Load(CBinaryStream& stream) override;
};

struct CContainerFilterNode
{
    std::string m_nodeName;
    float m_weight = 0.0f;

    void Load(CBinaryStream& stream);
};

struct CContainerFilter
{
    std::vector<CContainerFilterNode> m_nodes;

    void Load(CBinaryStream& stream);
};

struct CComponentSkeletalAnimation : DataComponent<CComponentSkeletalAnimation, HashTypeName("SkeletalAnimation")>
{
    std::string m_string1;  ///< The animation library.
    std::string m_string2;  ///< The clip played at first.
    float m_float = 0.0f;   ///< The speed of that clip.
    bool m_flag1 = false;   ///< That clip loops.
    bool m_flag2 = false;   ///< Plays through a mixer.
    bool m_flag3 = false;   ///< Blends between clips.
    bool m_flag4 = false;
    std::string m_string3;  ///< A scene file.
    std::vector<CContainerFilter> m_filters;
    bool m_flag5 = false;

    void Load(CBinaryStream& stream) override;
};

/// Moves the object's mesh between two points.
struct CComponentFunctionalAnimation : DataComponent<CComponentFunctionalAnimation, HashTypeName("FunctionalAnimation")>
{
    ombrel::core::vector3df m_from;
    ombrel::core::vector3df m_to;
    int m_animationType = 0;
    int m_interpolation = 0;  ///< One less than the animator's value.
    float m_duration = 0.0f;  ///< s

    void Load(CBinaryStream& stream) override;
};

struct CComponentParamFloat : DataComponent<CComponentParamFloat, HashTypeName("ParamFloat")>
{
    float m_value = 0.0f;

    void Load(CBinaryStream& stream) override;
};

/// A camera placement that a trigger box switches to.
struct CameraZoneData
{
    int m_cameraId = 0;    ///< Id of the object whose trigger box is the zone.
    int m_value1 = 0;      ///< The kind of camera.
    bool m_flag1 = false;  ///< The camera keeps its target.
    bool m_flag2 = false;  ///< The view is chosen at random.
    int m_value2 = 0;      ///< The view, 0 to 4.
    float m_float = 0.0f;  ///< The zone's own value.

    void Load(CBinaryStream& stream);
};

struct CComponentPreviewCamera : DataComponent<CComponentPreviewCamera, HashTypeName("PreviewCamera")>, CameraZoneData
{
    void Load(CBinaryStream& stream) override { CameraZoneData::Load(stream); }
};

struct CComponentRaceEndCamera : DataComponent<CComponentRaceEndCamera, HashTypeName("RaceEndCamera")>, CameraZoneData
{
    void Load(CBinaryStream& stream) override { CameraZoneData::Load(stream); }
};

/// Replaces a speed zone's values for the cars of one tier.
struct CContainerTierFilters
{
    int m_key = 0;  ///< The tier, 0 for all; the car id in a CContainerCarFilters.
    bool m_exclude = false;
    float m_speedFactor = 0.0f;
    float m_targetSpeed = 0.0f;  ///< Negative for none.
    int m_zoneValue = 0;

    void Load(CBinaryStream& stream);
};

/// Replaces a speed zone's values for one car.
struct CContainerCarFilters : CContainerTierFilters
{
};

/// Changes the target speed of computer drivers within the object's box.
struct CComponentSpeedZoneInfo : DataComponent<CComponentSpeedZoneInfo, HashTypeName("SpeedZoneInfo")>
{
    float m_float1 = 0.0f;  ///< Multiplies the car's speed factor.
    float m_float2 = 0.0f;  ///< The target speed; negative for none.
    int m_value1 = 0;       ///< Handed to the car as its braking count.
    bool m_flag1 = false;   ///< Changes neither speed nor factor.
    bool m_flag2 = false;   ///< A car has this flag when all the zones around it do.
    int m_variant = 0;      ///< Driving direction: 0 both, 1 forward, 2 reversed.
    int m_value2 = 0;       ///< The tier of the cars it applies to; 0 for all.
    std::vector<CContainerTierFilters> m_tierFilters;
    std::vector<CContainerCarFilters> m_carFilters;

    void Load(CBinaryStream& stream) override;
};

struct CComponentEditorMesh : MarkerComponent<CComponentEditorMesh, HashTypeName("EditorMesh")>
{
};

/// Marks an object that exists only in the level editor.
struct CComponentEditorObject : MarkerComponent<CComponentEditorObject, HashTypeName("EditorObject")>
{
};
