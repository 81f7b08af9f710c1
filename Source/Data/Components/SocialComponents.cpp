/*
 * Reads the data for social sharing and for team logos and colours, field by field in stored
 * order; the list of team colours is read through CContainerTeamColor::Load.
 */
#include "Data/Components/SocialComponents.h"

#include "Data/CBinaryStream.h"

void CComponentOpenGraphData::Load(CBinaryStream& stream)
{
    stream.Read(m_objectId, m_value, m_urlPath, m_title, m_description);
}

void CComponentOpenGraphObjectData::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_objectName, m_string1, m_string2, m_string3, m_string4, m_mode, m_flag);
}

void CContainerTeamColor::Load(CBinaryStream& stream)
{
    stream.Read(m_color);
}

void CComponentTeamColors::Load(CBinaryStream& stream)
{
    stream.Read(m_colors);
}

void CComponentTeamIcons::Load(CBinaryStream& stream)
{
    stream.Read(m_value, m_iconName);
}
