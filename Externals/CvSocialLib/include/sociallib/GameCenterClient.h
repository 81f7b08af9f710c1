#pragma once

#include <memory>

namespace sociallib
{

/// The platform's Game Center. The desktop has none; a program or a test that has one installs it.
class GameCenterClient
{
public:
    virtual ~GameCenterClient() = default;
};

/// Installs the platform's Game Center, or removes it with null.
void setGameCenterClient(std::shared_ptr<GameCenterClient> client);
std::shared_ptr<GameCenterClient> getGameCenterClient();

/// True when a Game Center is installed and the system's version is 4.1 or later.
bool gameCenterIsAvailable();

}  // namespace sociallib
