#pragma once

#include "swfplayer/host/FlashFX.h"

namespace swfplayer
{

/// Keeps a surface's movie alive while its scripts run, since they may unload it or load another in its place.
class FlashFX::MovieLock
{
public:
    explicit MovieLock(FlashFX& surface) : m_surface(surface), m_player(surface.m_player), m_root(surface.m_root) {}
    MovieLock(const MovieLock&) = delete;
    MovieLock& operator=(const MovieLock&) = delete;

    ~MovieLock()
    {
        // The pointers must not be left holding characters of a movie that has gone.
        if (m_surface.m_player != m_player)
            m_surface.releasePointerTargets();
    }

    /// Null when no movie is loaded.
    Root* getRoot() const { return m_root.get(); }

private:
    FlashFX& m_surface;
    Ptr<Player> m_player;
    Ptr<Root> m_root;
};

}  // namespace swfplayer
