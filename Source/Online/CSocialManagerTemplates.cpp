/*
 * Reads Open Graph objects, team logos and logo colours from a binary stream into the manager and
 * finds a logo by its id.
 */
#include "Online/CSocialManager.h"

#include "Data/KeyedList.h"
#include "Data/Templates.h"

void CSocialManager::loadOpenGraphObject(CBinaryStream& stream)
{
    AppendReplacing(m_openGraphObjects, ReadRecord<CTemplateOpenGraphObject>(stream), &CTemplateOpenGraphObject::m_id);
}

void CSocialManager::loadTeamLogo(CBinaryStream& stream)
{
    AppendReplacing(m_teamLogos, ReadRecord<CTemplateTeamLogo>(stream), &CComponentTeamIcons::m_value);
}

void CSocialManager::loadTeamLogoColors(CBinaryStream& stream)
{
    m_teamLogoColors->Load(stream);
}

const CTemplateTeamLogo& CSocialManager::findTeamLogo(int32_t logoId) const
{
    const CTemplateTeamLogo* logo = FindBy(m_teamLogos, &CComponentTeamIcons::m_value, logoId);
    // An unknown id gets the first logo; OrEmpty receives null only when no logos are loaded.
    return logo || m_teamLogos.empty() ? OrEmpty(logo) : m_teamLogos.front();
}
