/*
 * Tests trigger boxes, the system that turns movement into events, and the Lua scripts that the
 * events run. An agent is updated after it moves, its events are queued, and a separate dispatch
 * hands them to its listener. In a race the same path ends in script functions, which the tests
 * observe through the sounds played and the log. The last tests use a script manager on its own to
 * check values, slots and error texts.
 */
#include "Game/Support/TestRace.h"
#include "Race/Script/ScriptManager.h"
#include "Race/Script/ScriptTable.h"
#include "Race/Triggers/SimpleTriggerSps.h"
#include "Race/Triggers/TriggerBoxShape.h"
#include "host/Log.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

struct Walker : ITriggerAgent, ITriggerListener
{
    // The walker listens to itself and writes each event as a sign and the shape's number: + for
    // entering, - for leaving, = for being inside.
    explicit Walker(int mask) : ITriggerAgent(mask) { SetListener(this); }

    const vector3df& GetPosition() const override { return position; }
    void OnEnter(ITriggerShape& shape) override { events += "+" + std::to_string(shape.GetObjectId()); }
    void OnExit(ITriggerShape& shape) override { events += "-" + std::to_string(shape.GetObjectId()); }
    void OnInside(ITriggerShape& shape) override { events += "=" + std::to_string(shape.GetObjectId()); }

    vector3df position{0, 0, 1};
    std::string events;
};

TEST(TriggerBox, ReachesForwardsFromItsPositionWithoutItsFaces)
{
    // A size of 4, 2, 3 covers x from -2 to 2, y from -1 to 1 and z from 0 to 3, with the limits
    // outside. Turned 90 degrees about z, width and height change places, so y = 1.9 is inside and
    // x = 1.9 is not. A box without height contains nothing.
    const struct
    {
        vector3df size, rotation, point;
        bool inside;
    } cases[] = {
        {{4, 2, 3}, {}, {1.9f, 0.9f, 0.1f}, true},
        {{4, 2, 3}, {}, {0, 0, 0}, false},
        {{4, 2, 3}, {}, {0, 0, 3}, false},
        {{4, 2, 3}, {}, {2.1f, 0, 1}, false},
        {{4, 2, 3}, {0, 0, 90}, {0, 1.9f, 1}, true},
        {{4, 2, 3}, {0, 0, 90}, {1.9f, 0, 1}, false},
        {{4, 2, 3}, {0, 90, 0}, {2.9f, 0, 1.9f}, true},
        {{4, 0, 3}, {}, {0, 0, 1}, false},
    };
    // The difference of the addresses is the index of the case, which names it when it fails.
    for (const auto& test : cases)
        EXPECT_EQ(TriggerBoxShape({}, test.size, test.rotation).Contains(test.point), test.inside) << &test - cases;
}

TEST(TriggerSystem, DeliversWhatEachAgentAsksForInTheOrderOfTheShapes)
{
    SimpleTriggerSps system;
    Walker crosser(TriggerEnter | TriggerExit), dweller(TriggerInside), leaver(TriggerEnter);
    const int ids[] = {system.AddAgent(crosser), system.AddAgent(dweller), system.AddAgent(leaver)};
    const auto moveTo = [&](float z) {
        // The third agent's number is still updated after its removal, and this must have no
        // effect.
        crosser.position.Z = dweller.position.Z = z;
        for (const int id : ids)
            system.UpdateAgent(id);
    };
    // The first shape covers z from 2 to 4 and the second from 0 to 2, so a move from 1.5 to 3
    // enters one and leaves the other.
    system.AddShape({0, 0, 2}, vector3df(2), {}).SetObjectId(1);
    system.AddShape({0, 0, 0}, vector3df(2), {}).SetObjectId(2);
    system.RemoveAgent(ids[2]);

    moveTo(1.5f);
    moveTo(3.0f);
    EXPECT_EQ(crosser.events, "");
    system.DispatchEvents();
    moveTo(9.0f);
    // The exit caused by the move to 9 is still waiting and is dropped here, so no -1 appears in
    // the result. The next move to 3 counts as a new entry.
    system.ResetAgents();
    moveTo(3.0f);
    system.DispatchEvents();
    EXPECT_EQ(std::tie(crosser.events, dweller.events, leaver.events), std::tuple("+2+1-2+1", "=2", ""));
}

TEST(Scripts, ABoxRunsItsFunctionsOnceAndBrokenOnesAreNamed)
{
    // Must exist before the race, whose loading already reports the broken object 2.
    host::LogCapture log;
    test::TestRace race(false, 1, "triggers.lvc");
    EXPECT_TRUE(log.Contains("triggers.lvc, object 2"));
    EXPECT_THAT(race.sounds.heard, ElementsAre("init on 1"));
    race.sounds.heard.clear();

    RaceCarBase& car = race.AddCar("coupe");
    race.Start();
    const vector3df grid = car.GetPosition();
    car.SetPosition(grid + vector3df(0, 0, 60));
    // The car's entry is noticed in one step and its function runs in the next, so nothing is
    // heard yet.
    race.Step();
    EXPECT_THAT(race.sounds.heard, ElementsAre());
    race.Step();
    EXPECT_THAT(race.sounds.heard, ElementsAre("crowd on 1"));
    EXPECT_TRUE(log.Contains("triggers.lvc, object 3"));

    while (car.GetRaceTime() < 8000)
        race.Step();
    EXPECT_THAT(race.sounds.heard, ElementsAre("crowd on 1", "crowd off 1"));
}

TEST(Scripts, OverlappingTunnelsKeepTheirReverbUntilTheLastIsLeft)
{
    test::TestRace race;
    race.AddCar("coupe");
    // The first Exit has no Enter before it and must not upset the count: the reverb stays outside
    // and no music starts, which is why three exits give two entries of music.
    for (const auto& [call, reverb] : {std::pair{"Exit", ReverbPreset::Exterior},
                                       {"Enter", ReverbPreset::Tunnel},
                                       {"Enter", ReverbPreset::Tunnel},
                                       {"Exit", ReverbPreset::Tunnel},
                                       {"Exit", ReverbPreset::Exterior}})
    {
        EXPECT_TRUE(ScriptManager::GetInstance().RunString(std::string("SfxTriggerBox_Reverb_On") + call + "()"));
        EXPECT_EQ(race.sounds.reverb, reverb);
    }
    EXPECT_THAT(race.sounds.heard, ElementsAre("ev_sfx_amb_tunnel", "ev_sfx_amb_tunnel", "music", "music"));
}

TEST(Scripts, TablesPassBothWaysAndWaitingFunctionsHoldTheirSlots)
{
    ScriptManager scripts;
    scripts.Init();
    ASSERT_TRUE(scripts.RunString("function Obj0_F(t) return {5, speed = t.speed / 10, on = not t.on, name = 'x'} end\n"
                                  "for id = 1, 51 do _G['Obj' .. id .. '_F'] = function() Wait(100) end end"));
    ScriptTable arguments, results;
    arguments.Get("speed") = 11.0;
    arguments.Get("on") = false;
    EXPECT_EQ(scripts.StartThread(scripts.GetFunctionRef("F", 0), &arguments, &results), ScriptStart::Started);
    // The script returns four values, but the 5 has no name and is not taken over.
    EXPECT_EQ(results.GetSize(), 3u);
    // Numbers come back in float precision, so the result is 1.1f widened to double and not 1.1.
    EXPECT_EQ(results.Get("speed"), ScriptTable::Value(double{1.1f}));
    EXPECT_EQ(results.Get("on"), ScriptTable::Value(true));
    EXPECT_EQ(scripts.StartThread(scripts.GetFunctionRef("Absent", 0)), ScriptStart::NoFunction);

    // Obj0_F has ended and holds no slot, so the 50 waiting functions fill them all. Even then,
    // starting the fiftieth again reports that it is running, not that the slots are full.
    for (int id = 1; id <= 50; ++id)
    {
        const int function = scripts.GetFunctionRef("F", id);
        EXPECT_EQ(scripts.StartThread(function), ScriptStart::Started);
        EXPECT_EQ(scripts.StartThread(function), ScriptStart::AlreadyRunning);
    }
    const int last = scripts.GetFunctionRef("F", 51);
    EXPECT_EQ(scripts.StartThread(last), ScriptStart::NoFreeSlot);
    scripts.StopAllThreads();
    EXPECT_EQ(scripts.StartThread(last), ScriptStart::Started);
}

TEST(Scripts, ErrorsAndTracesArePrintedWithoutTheChunksName)
{
    ScriptManager scripts;
    scripts.Init();
    ASSERT_TRUE(scripts.RunString("function Obj4_F() error('no grip') end"));

    testing::internal::CaptureStdout();
    scripts.StartThread(scripts.GetFunctionRef("F", 4));
    scripts.RunString(
        R"(StackTraceLua("function Obj4_A()\nend\nfunction Obj4_B()\nx()\nend\n", 4) StackTraceLua("x()\n", 1))");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nError Running Script...no grip\nLua: Object 4, Function B, line 1Lua: unknown location");
}

}  // namespace
