#pragma once

#include "Platform/NewDelegate.h"
#include "States/eMenus.h"
#include "Support/TestFiles.h"
#include "host/Clock.h"

#include <filesystem>
#include <string>

class StateMachine;

namespace test
{

/// A home of its own for one test, so that no save or setting of another test is found.
class FreshHome
{
public:
    FreshHome();
    ~FreshHome();
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

private:
    TempDir m_home;
};

/// The whole game in a small offscreen window, without a network, on a clock that only moves when told to or when
/// the game sleeps.
class RunningGame
{
public:
    explicit RunningGame(const std::filesystem::path& data);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    /// One frame; false once the game has ended.
    bool Step();
    /// Runs frames until the game state is `id`; false when it is not within `limitFrames`, or the game ends.
    bool StepUntilState(eMenus id, int limitFrames);
    /// As closing the window does; answers whether the game ended.
    bool Close();

    NewDelegate& Delegate() { return m_delegate; }
    StateMachine& Machine() const;
    /// The name of the state on top; empty for an empty stack.
    std::string TopName() const;

    host::ManualClock clock;

private:
    NewDelegate m_delegate;
};

}  // namespace test
