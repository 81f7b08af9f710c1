#include "Race/Rewind/IRewindable.h"

#include "Race/RaceServices.h"

int IRewindable::Register()
{
    return RaceServices::Get().RegisterRewindable(*this);
}

void IRewindable::Unregister(bool keepEvents)
{
    RaceServices::Get().UnregisterRewindable(m_rewindId, keepEvents);
}
