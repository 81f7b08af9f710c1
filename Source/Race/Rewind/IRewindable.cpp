#include "Race/Rewind/IRewindable.h"

#include "Race/Rewind/RewindManager.h"

int IRewindable::Register()
{
    return RewindManager::GetInstance().Register(*this);
}

void IRewindable::Unregister(bool keepEvents)
{
    RewindManager::GetInstance().Unregister(m_rewindId, keepEvents);
}
