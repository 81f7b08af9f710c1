#pragma once

#include "swfplayer/movie/CharacterDef.h"
#include "swfplayer/movie/SoundHandler.h"

namespace swfplayer
{

/// A sound in a movie's dictionary. It owns its handle in the sound handler.
class SoundSample final : public Typed<SWFType::SoundSample, CharacterDef>
{
public:
    SoundSample(Player* player, int handle) : Typed(player), m_handle(handle) {}
    ~SoundSample() override
    {
        if (SoundHandler* handler = SoundHandler::installed)
            handler->deleteSound(m_handle);
    }

    int getHandle() const { return m_handle; }

private:
    int m_handle = -1;
};

}  // namespace swfplayer
