/*
 * Provides the default loading and saving of a component, in which the saved state is just the
 * enabled flag.
 */
#include "Data/Objects/IComponent.h"

#include "Data/CBinaryStream.h"

void IComponent::LoadData(CBinaryStream* stream)
{
    if (m_data && stream)
        m_data->Load(*stream);
}

void IComponent::Save(CBinaryStream& stream) const
{
    stream.WriteByte(m_enabled);
}

void IComponent::Load(CBinaryStream& stream)
{
    stream.ReadBool(m_enabled);
}
