#include "Drive/Driver/GameSession.h"

#include <cstdlib>

namespace fs = std::filesystem;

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
