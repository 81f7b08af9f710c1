#pragma once

#include <filesystem>
#include <string>

/// What a whole-game run needs before the game starts: the offscreen window system, the data beside the program, and
/// a fresh home of its own (removed afterwards) unless `SPEEDHALL_HOME` names one.
class GameSession
{
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

private:
    std::filesystem::path m_home;
};
