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
    stream.Read(m_carName, m_colorIndex);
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
    stream.Read(m_library, m_defaultClip, m_defaultSpeed, m_defaultLoop, m_useMixer, m_useBlender, m_flag4, m_model,
                m_filters, m_flag5);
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
    stream.Read(m_cameraId, m_type, m_keepTarget, m_randomView, m_viewIndex, m_zoneValue);
}

void CContainerTierFilters::Load(CBinaryStream& stream)
{
    stream.Read(m_key, m_exclude, m_speedFactor, m_targetSpeed, m_zoneValue);
}

void CComponentSpeedZoneInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_speedFactor, m_targetSpeed, m_zoneValue, m_passive, m_pointFlag, m_variant, m_tier, m_tierFilters,
                m_carFilters);
}
