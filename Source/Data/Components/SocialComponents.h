#pragma once

#include "Data/Components/ByteColor.h"
#include "Data/Components/CComponent.h"

#include <string>
#include <vector>

/// How a template is shared on social networks.
struct CComponentOpenGraphData : DataComponent<CComponentOpenGraphData, HashTypeName("OpenGraphData")>
{
    int m_objectId = 0;  ///< Of a CComponentOpenGraphObjectData.
    int m_value = 0;
    std::string m_urlPath;  ///< Appended to the web portal's address.
    std::string m_title;
    std::string m_description;

    void Load(CBinaryStream& stream) override;
};

/// What a social post refers to.
struct CComponentOpenGraphObjectData : DataComponent<CComponentOpenGraphObjectData, HashTypeName("OpenGraphObjectData")>
{
    int m_id = 0;
    std::string m_objectName;
    std::string m_string1;
    std::string m_string2;
    std::string m_string3;
    std::string m_string4;
    std::string m_mode;  ///< "use_vk" adds that network's markers to the link.
    bool m_flag = false;

    void Load(CBinaryStream& stream) override;
};

struct CContainerTeamColor
{
    ByteColor m_color;

    void Load(CBinaryStream& stream);
};

struct CComponentTeamColors : DataComponent<CComponentTeamColors, HashTypeName("TeamColors")>
{
    std::vector<CContainerTeamColor> m_colors;

    void Load(CBinaryStream& stream) override;
};

struct CComponentTeamIcons : DataComponent<CComponentTeamIcons, HashTypeName("TeamIcons")>
{
    int m_value = 0;  ///< What a team stores as its logo.
    std::string m_iconName;

    void Load(CBinaryStream& stream) override;
};
