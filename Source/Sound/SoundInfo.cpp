/*
 * A name is tried as a sound of the pack first and, failing that, as an event.
 */
#include "Sound/SoundInfo.h"

#include "Sound/SoundManager.h"

SoundInfo::SoundInfo(std::string soundName) : name(std::move(soundName))
{
    const SoundManager& sounds = SoundManager::GetInstance();
    id = sounds.GetSoundPack().GetSoundUid(name);
    if (id < 0 && sounds.IsInitialized())
        id = sounds.GetSoundPack().GetEventUid(name);
}
