/*
 * Reads the components that make up a scene object, from its placement and mesh to its animation,
 * camera zones and speed zones. Each Load lists its fields in stored order, and the filter lists
 * are read through the Load of their elements.
 */
#include "Data/Components/SceneComponents.h"

#include "Data/CBinaryStream.h"

void CComponentBase::Load(CBinaryStream& stream)
{
    stream.Read(m_enabled, m_id, m_position, m_rotation, m_scale, m_visible);
}

void CComponentMesh::Load(CBinaryStream& stream)
{
    stream.Read(m_fileName, m_flag);
}

void CComponentCarMesh::Load(CBinaryStream& stream)
{
    stream.Read(m_carName, m_value);
}

void CComponentEffect::Load(CBinaryStream& stream)
{
    stream.Read(m_effectName, m_flag);
}

void CComponentScript::Load(CBinaryStream& stream)
{
    stream.Read(m_scriptName);
}

void CContainerFilterNode::Load(CBinaryStream& stream)
{
    stream.Read(m_nodeName, m_weight);
}

void CContainerFilter::Load(CBinaryStream& stream)
{
    stream.Read(m_nodes);
}

void CComponentSkeletalAnimation::Load(CBinaryStream& stream)
{
    stream.Read(m_string1, m_string2, m_float, m_flag1, m_flag2, m_flag3, m_flag4, m_string3, m_filters, m_flag5);
}

void CComponentFunctionalAnimation::Load(CBinaryStream& stream)
{
    stream.Read(m_from, m_to, m_animationType, m_interpolation, m_duration);
}

void CComponentParamFloat::Load(CBinaryStream& stream)
{
    stream.Read(m_value);
}

void CameraZoneData::Load(CBinaryStream& stream)
{
    // The preview and race end cameras both forward to this, so their records share one layout.
    stream.Read(m_cameraId, m_value1, m_flag1, m_flag2, m_value2, m_float);
}

void CContainerTierFilters::Load(CBinaryStream& stream)
{
    // CContainerCarFilters inherits this reader, so both lists of a speed zone have the same
    // element layout and only the meaning of m_key differs.
    stream.Read(m_key, m_exclude, m_speedFactor, m_targetSpeed, m_zoneValue);
}

void CComponentSpeedZoneInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_float1, m_float2, m_value1, m_flag1, m_flag2, m_variant, m_value2, m_tierFilters, m_carFilters);
}
