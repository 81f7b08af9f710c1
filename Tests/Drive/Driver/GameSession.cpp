#include "Drive/Driver/GameSession.h"

#include "Scenes/GameEngineFactory.h"

#include <cstdlib>

namespace fs = std::filesystem;

/// The engine's factory installs itself when its object file is linked; naming it here links it from the library.
const void* volatile g_linkedEngineFactory = &g_gameEngineFactory;

GameSession::GameSession()
{

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("SPEEDHALL_DATA"))
    {
        const fs::path data = fs::canonical("/proc/self/exe").parent_path().parent_path() / "data-root";
        setenv("SPEEDHALL_DATA", data.c_str(), 1);
    }
    if (std::getenv("SPEEDHALL_HOME"))
        return;
    char pattern[] = "/tmp/speedhall-home-XXXXXX";
    if (const char* made = mkdtemp(pattern))
    {
        m_home = made;
        setenv("SPEEDHALL_HOME", made, 1);
    }
}

GameSession::~GameSession()
{
    std::error_code ignored;
    if (!m_home.empty())
        fs::remove_all(m_home, ignored);
}
