/*
 * Starts the game inside a test, runs it frame by frame through the host's main run loop and
 * closes it again. Directories, random seed, network state and screen are global host settings, so
 * they are set before the launch, and seed and network are released at the end.
 */
#include "Game/Support/RunningGame.h"

#include "App/Game.h"
#include "Scenes/GameEngineFactory.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "dravo/file/Fs.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/Reachability.h"
#include "host/RunLoop.h"

#include <cstdlib>
#include <optional>

/// As the game program does: the engine takes the game's file system and scene manager.
const void* volatile g_linkedEngineFactory = &g_gameEngineFactory;

namespace test
{

FreshHome::FreshHome()
{
    // The directory is set first, since Init makes the file system take it up; the destructor
    // repeats the pair for the usual home.
    host::SetHomeDirectory(m_home.Path().string());
    dravo::Fs::GetInstance().Init();
}

FreshHome::~FreshHome()
{
    host::SetHomeDirectory(std::getenv("SPEEDHALL_HOME"));
    dravo::Fs::GetInstance().Init();
}

RunningGame::RunningGame(const std::filesystem::path& data)
{
    host::SetRandomSeed(1);
    host::SetReachability(host::Reachability::NotReachable);
    host::SetDataDirectory(data.string());
    dravo::Fs::GetInstance().Init();
    host::Device().screenWidthPoints = 320;
    host::Device().screenHeightPoints = 568;
    host::Device().screenScale = 1.0f;
    host::RunLoop::Main().Launch(m_delegate);
}

RunningGame::~RunningGame()
{
    // The game must end before m_delegate, which it was launched with, is destroyed.
    Close();
    host::SetReachability(std::nullopt);
    host::SetRandomSeed(std::nullopt);
}

bool RunningGame::Step()
{
    return host::RunLoop::Main().Step();
}

bool RunningGame::StepUntilState(eMenus id, int limitFrames)
{
    for (int frame = 0; frame < limitFrames; ++frame)
    {
        if (!Step())
            return false;
        if (g_game->GetCurrentStateId() == ToInt(id))
            return true;
    }
    return false;
}

bool RunningGame::Close()
{
    // Quit only asks; the loop needs further turns to end, and ten are allowed.
    host::RunLoop::Main().Quit();
    for (int turn = 0; turn < 10; ++turn)
        if (!Step())
            return true;
    return false;
}

StateMachine& RunningGame::Machine() const
{
    return g_game->GetStateMachine();
}

std::string RunningGame::TopName() const
{
    const BaseState* top = Machine().GetTopState();
    return top ? top->GetName() : "";
}

}  // namespace test
