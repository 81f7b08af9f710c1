/*
 * Checks in which order the state machine calls the hooks of its states, and what stack, current
 * id and pending request it is left with. Recording states replace entries of the global
 * g_stateSlots, and their hooks all write to the one list g_hooks. A test requests a screen, lets
 * ProcessPending carry it out and compares the list with the expected order. The last test does
 * the same through the machine of a real Game, which finds the same recording states in the slots.
 */
#include "App/Game.h"
#include "States/BaseState.h"
#include "States/StateMachine.h"
#include "States/StateTables.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// One list for all states, so that the order between two states shows as well. It is cleared just
// before the step under test, or hooks of the preparation would be compared too.
std::vector<std::string> g_hooks;

/// Records its hooks as "name.hook" and otherwise does nothing: the machine's own order is under test.
class RecordingState : public BaseState
{
public:
    explicit RecordingState(std::string name) : m_name(std::move(name)) {}

    const char* GetName() const override { return m_name.c_str(); }
    void OnPush() override { Record("push"); }
    // "exit1" is a full exit, seen when a state is replaced or the stack is cleared; "exit0" is
    // seen when the machine goes back to a lower state or to start-up loading.
    void OnExit(bool fullExit) override { Record(fullExit ? "exit1" : "exit0"); }
    void OnSuspend() override { Record("suspend"); }
    void OnResume() override { Record("resume"); }
    void OnEnter(int how) override { Record("enter" + std::to_string(how)); }
    void Update(int) override {}

private:
    void Record(const std::string& hook) { g_hooks.push_back(m_name + "." + hook); }

    std::string m_name;
};

/// Puts recording states into the slots of the screens used here, and takes them out again.
class StateMachineTest : public testing::Test
{
protected:
    // The slots are copied in the initializer list, before the body overwrites them; the
    // destructor puts that copy back.
    StateMachineTest() : m_savedSlots(g_stateSlots)
    {
        g_stateSlots[At(StateSlot::Init)] = {&init, false};
        g_stateSlots[At(StateSlot::MenuMainLoad)] = {&menuLoad, false};
        g_stateSlots[At(StateSlot::MenuMain)] = {&menu, false};
        g_stateSlots[At(StateSlot::RaceLoad)] = {&raceLoad, false};
        g_stateSlots[At(StateSlot::Race)] = {&race, false};
        // The pause alone is marked true: it is pushed over the race, where the other states
        // replace what is on top.
        g_stateSlots[At(StateSlot::IGM)] = {&pause, true};
        g_hooks.clear();
    }

    ~StateMachineTest() override
    {
        // The stack is emptied while the recording states it points to are still alive, and before
        // the slots name other states again.
        machine.PopAll();
        g_stateSlots = m_savedSlots;
    }

    static constexpr size_t At(StateSlot slot) { return static_cast<size_t>(slot); }

    /// Applies a request and answers the hooks that it ran.
    std::vector<std::string> Apply(eMenus id)
    {
        g_hooks.clear();
        // ChangeState mostly just notes the request; the hooks run in ProcessPending.
        machine.ChangeState(ToInt(id));
        machine.ProcessPending();
        return g_hooks;
    }

    /// The machine with init, then the race in its racing phase.
    void StartRace()
    {
        Apply(eMenus::Init);
        Apply(eMenus::RaceLoad);
        Apply(eMenus::RaceIntro);
        // Racing belongs to the race state that the intro has already pushed, so the id changes at
        // once and no ProcessPending is needed. The race is left with its re-enter request set.
        machine.ChangeState(ToInt(eMenus::Racing));
        g_hooks.clear();
    }

    RecordingState init{"init"}, menuLoad{"menuLoad"}, menu{"menu"}, raceLoad{"raceLoad"}, race{"race"}, pause{"pause"};
    StateMachine machine;

private:
    std::array<StateSlotEntry, kStateSlotCount> m_savedSlots;
};

TEST_F(StateMachineTest, TheFirstRequestPushesAndLaterOnesReplace)
{
    machine.ChangeState(ToInt(eMenus::Init));
    EXPECT_EQ(machine.GetPendingOp(), StateMachine::PendingOp::Push);
    // For a push, the id stays 0 until the request is carried out.
    EXPECT_EQ(machine.GetCurrentId(), 0);
    machine.ProcessPending();
    EXPECT_THAT(g_hooks, ElementsAre("init.push"));
    EXPECT_EQ(machine.GetCurrentId(), 1);
    EXPECT_FALSE(machine.HasPending());

    EXPECT_THAT(Apply(eMenus::MainMenu101), ElementsAre("init.exit1", "menu.push"));
    EXPECT_EQ(machine.GetStackDepth(), 1);
}

TEST_F(StateMachineTest, APhaseOfTheStateOnTopChangesTheIdAtOnceAndReentersLater)
{
    StartRace();
    EXPECT_EQ(machine.GetCurrentId(), ToInt(eMenus::Racing));
    EXPECT_FALSE(machine.HasPending());
    // A change of phase only sets this flag on the state. ProcessPending then has nothing to do,
    // answers false and does not call OnEnter itself.
    EXPECT_TRUE(race.GetFlags() & BaseState::kReenterRequest);
    EXPECT_FALSE(machine.ProcessPending());
    EXPECT_THAT(g_hooks, IsEmpty());
}

TEST_F(StateMachineTest, ThePauseLiesOverTheRaceAndAReturnResumesIt)
{
    StartRace();
    EXPECT_THAT(Apply(eMenus::Pause401), ElementsAre("race.suspend", "pause.push"));
    EXPECT_EQ(machine.GetStackDepth(), 2);
    EXPECT_TRUE(machine.IsOverlayState(ToInt(eMenus::Pause401)));

    g_hooks.clear();
    machine.ReturnToState(ToInt(eMenus::Racing));
    EXPECT_TRUE(machine.ProcessPending());
    // The pause leaves first, then the race resumes, and only then is it entered with its phase.
    EXPECT_THAT(g_hooks, ElementsAre("pause.exit0", "race.resume", "race.enter1"));
    EXPECT_EQ(machine.GetTopState(), &race);
    EXPECT_EQ(machine.GetStackDepth(), 1);
}

TEST_F(StateMachineTest, PublishesTheNameOfTheStateOnTop)
{
    // An empty stack publishes an empty string and not a null pointer, both before the first push
    // and after PopAll.
    EXPECT_STREQ(machine.GetPublishedTopName(), "");
    StartRace();
    EXPECT_STREQ(machine.GetPublishedTopName(), "race");
    Apply(eMenus::Pause401);
    EXPECT_STREQ(machine.GetPublishedTopName(), "pause");
    machine.ReturnToState(ToInt(eMenus::Racing));
    machine.ProcessPending();
    EXPECT_STREQ(machine.GetPublishedTopName(), "race");
    machine.PopAll();
    EXPECT_STREQ(machine.GetPublishedTopName(), "");
}

TEST_F(StateMachineTest, ARequestForTheRaceUnderThePauseReturnsToIt)
{
    StartRace();
    Apply(eMenus::Pause401);
    // ChangeState finds the race already in the stack and goes back to it, with the same hooks as
    // ReturnToState. Pushing it again would leave a depth above 1.
    EXPECT_THAT(Apply(eMenus::Racing), ElementsAre("pause.exit0", "race.resume", "race.enter1"));
    EXPECT_EQ(machine.GetStackDepth(), 1);
    EXPECT_EQ(machine.GetCurrentId(), ToInt(eMenus::Racing));

    Apply(eMenus::Pause401);
    // The restart is another phase of the same race state, so it too goes back instead of loading
    // anew.
    EXPECT_THAT(Apply(eMenus::RaceRestart), ElementsAre("pause.exit0", "race.resume", "race.enter1"));
    EXPECT_EQ(machine.GetStackDepth(), 1);
}

TEST_F(StateMachineTest, RaceLoadingClearsTheStackAndStartUpReturns)
{
    StartRace();
    Apply(eMenus::Pause401);
    // The stack is cleared from the top down with full exits before the loading state is pushed.
    EXPECT_THAT(Apply(eMenus::RaceLoad), ElementsAre("pause.exit1", "race.exit1", "raceLoad.push"));
    EXPECT_EQ(machine.GetStackDepth(), 1);

    // Main-menu loading is not in the stack: every state leaves as in a return, then it is pushed.
    EXPECT_THAT(Apply(eMenus::MainMenuLoad), ElementsAre("raceLoad.exit0", "menuLoad.push"));
    EXPECT_EQ(machine.GetTopState(), &menuLoad);
}

/// Remembers the current id that its exit sees.
class IdWatcher : public RecordingState
{
public:
    explicit IdWatcher(const StateMachine& machine) : RecordingState("watcher"), m_machine(machine) {}
    // Reads the machine during the exit itself. It replaces the recording version, so this state
    // adds no exit to g_hooks.
    void OnExit(bool) override { seenId = m_machine.GetCurrentId(); }

    int seenId = 0;

private:
    const StateMachine& m_machine;
};

TEST_F(StateMachineTest, TheLastRequestOfAFrameWinsAndExitsSeeTheNewId)
{
    // The watcher is local to the test, so it must be off the stack before the test ends; the race
    // loading request at the end sees to that.
    IdWatcher watcher(machine);
    g_stateSlots[At(StateSlot::MenuMain)] = {&watcher, false};
    Apply(eMenus::Init);
    Apply(eMenus::MainMenu101);

    machine.ChangeState(ToInt(eMenus::MainMenuLoad));
    // No ProcessPending runs between the two requests, so the first is dropped: main-menu loading
    // is never pushed.
    machine.ChangeState(ToInt(eMenus::RaceLoad));
    EXPECT_EQ(machine.GetPendingId(), ToInt(eMenus::RaceLoad));
    EXPECT_EQ(machine.GetPendingOp(), StateMachine::PendingOp::ClearAndPush);
    machine.ProcessPending();
    // The id is already the new one when the old states exit, so an exit can tell where the game
    // is going.
    EXPECT_EQ(watcher.seenId, ToInt(eMenus::RaceLoad));
    EXPECT_EQ(machine.GetTopState(), &raceLoad);
}

TEST_F(StateMachineTest, ARequestForAStateThatIsNotBuiltIsRefused)
{
    // An empty entry has no state. A request for it leaves nothing pending and keeps the current
    // id.
    g_stateSlots[At(StateSlot::Garage)] = {};
    Apply(eMenus::Init);
    machine.ChangeState(ToInt(eMenus::Garage201));
    EXPECT_FALSE(machine.HasPending());
    EXPECT_EQ(machine.GetCurrentId(), ToInt(eMenus::Init));
}

TEST(StateTables, RowsThatKeepTheStateOnTopChangeOnlyTheScreen)
{
    for (const eMenus id : {eMenus::Freemium701, eMenus::Freemium702, eMenus::PlayerProfile901})
    {
        const StateConfig& row = GetStateConfig(ToInt(id));
        EXPECT_EQ(row.stateSlot, -1);
        EXPECT_EQ(row.subState, -1);
        EXPECT_EQ(row.sceneKind, -1);
    }
    // This row also keeps the state on top, yet it does name a scene: the two columns are
    // independent.
    EXPECT_EQ(GetStateConfig(ToInt(eMenus::Garage204)).stateSlot, -1);
    EXPECT_EQ(GetStateConfig(ToInt(eMenus::Garage204)).sceneKind, 2);
    EXPECT_EQ(GetMenuDesc(ToInt(eMenus::RaceRestart)).menuId, 310);
    // Ids outside the table, here -1 and one past the last, get row 0. The addresses are compared
    // to show that it is the very same row.
    EXPECT_EQ(&GetMenuDesc(-1), &GetMenuDesc(0));
    EXPECT_EQ(&GetMenuDesc(kMenuCount), &GetMenuDesc(0));
}

/// The pause menu's resume ends its hide transition on the racing phase. That must bring back the race under the
/// pause, not push a second race over it.
TEST_F(StateMachineTest, ResumingFromThePauseReturnsToTheRunningRace)
{
    Game::Create();
    StateMachine& gameMachine = g_game->GetStateMachine();
    gameMachine.ChangeState(ToInt(eMenus::Init));
    gameMachine.ProcessPending();
    for (const eMenus id : {eMenus::RaceLoad, eMenus::RaceIntro, eMenus::Racing, eMenus::Pause401})
    {
        gameMachine.ChangeState(ToInt(id));
        gameMachine.ProcessPending();
    }
    ASSERT_EQ(gameMachine.GetStackDepth(), 2);

    // Three rounds, because anything left behind by one resume or pause would show in the next
    // round's hooks or depth.
    for (int round = 0; round < 3; ++round)
    {
        g_hooks.clear();
        g_game->ShowOverlayMenu(ToInt(eMenus::Racing));
        gameMachine.ProcessPending();
        EXPECT_THAT(g_hooks, ElementsAre("pause.exit0", "race.resume", "race.enter1")) << round;
        EXPECT_EQ(gameMachine.GetStackDepth(), 1);
        EXPECT_EQ(gameMachine.GetTopState(), &race);

        gameMachine.ChangeState(ToInt(eMenus::Pause401));
        gameMachine.ProcessPending();
        EXPECT_EQ(gameMachine.GetStackDepth(), 2);
    }
    // The game goes while its machine still has the pause over the race, so this must come before
    // the fixture takes those states away.
    Game::Destroy();
}

}  // namespace
