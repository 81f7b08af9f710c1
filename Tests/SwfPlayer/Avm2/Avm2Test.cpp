/*
 * Reads compiled byte code units into a player and checks what their classes do when run or
 * called. Loading and running are separate: load parses a unit and makes its classes known to the
 * player's class manager, while run executes its entry script. Results are judged by return values
 * and by the log, which holds script output and error messages alike. The tests go on to garbage
 * collection, script limits, native functions and units that are cut short or randomly changed.
 */
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MemoryFile.h"
#include "SwfPlayer/Support/ScriptTest.h"
#include "swfplayer/avm2/ASPackage.h"
#include "swfplayer/avm2/AbcDef.h"
#include "swfplayer/avm2/as_3_function.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Stream.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <gmock/gmock.h>

#include <random>

namespace swfplayer
{
namespace
{

using testing::HasSubstr;
using testing::StartsWith;

std::string fixture(const char* name)
{
    return test::ReadFile(test::Fixture(name));
}

class Avm2 : public ScriptTest
{
protected:
    // Returns null when the unit is rejected. `sized` chooses the reader and has to match the form
    // in which the bytes were written.
    Ptr<AbcDef> load(const std::string& bytes, bool sized = false)
    {
        player->enableAs3();
        MemoryFile file(bytes);
        // The stream ends with this call, so the unit must have read what it needs by then.
        Stream in(file);
        Ptr<AbcDef> abc = new AbcDef(*player, "test");
        return (sized ? abc->readSized(in) : abc->read(in)) ? abc : nullptr;
    }

    void run(const Ptr<AbcDef>& abc) { abc->runEntryScript(*player->getGlobal()); }

    ASObject* makePanel()
    {
        load(fixture("panel.abc"));
        ASObject* panel = player->getClassManager().createInstance("", "Panel");
        // Stored in the global object before its constructor runs: callers keep a plain pointer,
        // and this member is what holds the panel through a collection.
        player->getGlobal()->setMember("panel", panel);
        panel->construct();
        return panel;
    }

    ASValue runCase(const char* name)
    {
        // Loads the unit on first use only; later cases in the same test find the class already
        // there.
        if (!player->getClassManager().getClass("", "Cases", false))
            load(fixture("cases.abc"));
        return call(player->getClassManager().getClass("", "Cases", true), name);
    }
};

TEST_F(Avm2, HaxeProgramPrintsWhatTheCompilersInterpreterPrints)
{
    const Ptr<AbcDef> abc = load(fixture("language.abc"));
    ASSERT_TRUE(abc);
    // A unit that has not run yet has to come through a collection whole.
    collect();
    run(abc);
    EXPECT_EQ(takeLog(), fixture("language.txt"));
    run(abc);
    EXPECT_EQ(takeLog(), "") << "the entry script runs once";
}

TEST_F(Avm2, SizedUnitSkipsKnownClassesAndUsesTheirFirstDefinition)
{
    // The pointer to this first unit is dropped at once, yet its classes stay registered and are
    // used below.
    ASSERT_TRUE(load(fixture("language-sized.abc"), true));
    const ASClass* first = player->getClassManager().getClass("", "Car", false);
    const Ptr<AbcDef> second = load(fixture("language-sized.abc"), true);
    ASSERT_TRUE(second);
    EXPECT_EQ(player->getClassManager().getClass("", "Car", false), first);
    // The second unit kept no body for the constructor of a class that was known already.
    EXPECT_EQ(second->getMethod(second->instances[0].iinit), nullptr);
    // Still prints the full text, because the skipped classes are taken from the first unit.
    run(second);
    EXPECT_EQ(takeLog(), fixture("language.txt"));
}

TEST_F(Avm2, HostAndScriptCallEachOther)
{
    registerNativeFunction("CBAnswer",
                           [](const FunctionCall& fn) { *fn.result = fn.arg(0).toInt() * 2 + fn.arg(1).toInt(); });
    ASObject* panel = makePanel();
    ASEnvironment env(player.get());
    const ASValue question = "answer ";
    EXPECT_EQ(text(env.callMethod(*panel, "ask", {&question, 1})), "answer 62");
    // A finished call must take its arguments and its result off the stack.
    EXPECT_TRUE(env.stack.empty());

    // A native method can be bound only to a name the class declares; otherwise the result is
    // false.
    EXPECT_FALSE(bindNativeMethod(panel, "absent", nullptr));
    EXPECT_TRUE(panel->getClass()->setNativeMethod("replaced", [](const FunctionCall& fn) { *fn.result = "native"; }));
    EXPECT_EQ(text(env.callMethod(*panel, "replaced")), "native");
}

TEST_F(Avm2, CollectionTakesCyclesAndKeepsListeners)
{
    ASObject* panel = makePanel();
    // Clears what construction left behind, so that `before` is a true baseline and the exact
    // comparison below can hold.
    collect();
    const int before = player->getHeapSize();
    call(panel, "makeGarbage");
    // Shows that the garbage really was made; without this the return to `before` would prove
    // nothing.
    EXPECT_GE(player->getHeapSize(), before + 500);
    collect();
    EXPECT_EQ(player->getHeapSize(), before);

    EXPECT_EQ(call(panel, "press").toInt(), 1);
    EXPECT_EQ(takeLog(), "press1\npress0\n") << "one method, bound to two objects";
}

TEST_F(Avm2, RunawayScriptsStopWithOneErrorAndTheNextCallWorks)
{
    ScriptGuard::setStepLimit(10'000);
    ASObject* panel = makePanel();
    for (const auto& [method, reason] : {std::pair{"recurse", "it nests too deeply"},
                                         {"spin", "it runs too long"},
                                         {"growText", "a string is too long"}})
    {
        // The log must hold exactly one line, not one for each call that is unwound. The next
        // round calls the same panel, which shows that the stop does not linger.
        EXPECT_TRUE(call(panel, method, {0}).isUndefined());
        EXPECT_EQ(takeLog(), std::string("error: script stopped: ") + reason + "\n");
    }
    EXPECT_THAT(text(call(panel, "outOfRange")), StartsWith("1 "));
    EXPECT_THAT(takeLog(), HasSubstr("too large"));
}

TEST_F(Avm2, RunsWhatTheCompilerDoesNotWrite)
{
    const std::pair<const char*, const char*> cases[] = {
        {"moduloZero", "0"},   {"longLeftShift", "0"},           {"longRightShift", "-1"}, {"stringOrder", "true"},
        {"catches", "flat"},   {"missesOtherType", "undefined"}, {"casts", "null"},        {"findsInScope", "4"},
        {"sumsMembers", "21"}, {"skipsTypeArguments", "5"}};
    // Results are compared as text, so "undefined" and "null" can be told apart.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(text(runCase(name)), expected) << name;
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Avm2, FaultyCodeEndsItsMethodWithAnError)
{
    for (const char* name : {"underflow", "badRegister", "badString", "badName", "badSlot", "badScope",
                             "badArgumentCount", "overflow", "badBranch"})
    {
        // A fault ends the method with undefined, and the error names that method.
        EXPECT_TRUE(runCase(name).isUndefined()) << name;
        EXPECT_THAT(takeLog(), StartsWith(std::string("error: method '") + name));
    }
    EXPECT_TRUE(runCase("unknownOpcode").isUndefined());
    // An unknown opcode also ends the method, but the whole log is this one line, with no error
    // naming the method.
    EXPECT_EQ(takeLog(), "TODO opcode 0x95\n");
}

TEST_F(Avm2, TruncatedUnitsAreRejectedWhole)
{
    for (const bool sized : {false, true})
    {
        const std::string whole = fixture(sized ? "language-sized.abc" : "language.abc");
        // Cuts the unit at 0, 131, 262 and so on, always short of its full length.
        for (size_t size = 0; size < whole.size(); size += 131)
        {
            EXPECT_FALSE(load(whole.substr(0, size), sized)) << size;
            EXPECT_THAT(takeLog(), StartsWith("error: damaged byte code"));
        }
    }
    // After all those attempts no class may be left over from a rejected unit.
    EXPECT_EQ(player->getClassManager().getClass("", "Car", false), nullptr);
}

TEST_F(Avm2, MutatedUnitsDoNoHarm)
{
    ScriptGuard::setStepLimit(3000);
    const std::string whole = fixture("language.abc");
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round)
    {
        std::string bytes = whole;
        // Changes one to six bytes. Round 9 makes four changes (9 % 6 = 3, counted from 0) with
        // values up to 255, as in all odd rounds; even rounds write values below 32.
        for (int change = 0; change <= round % 6; ++change)
            bytes[random() % bytes.size()] = static_cast<char>(random() % (round % 2 ? 256 : 32));
        // A fresh player keeps classes from an earlier round out of this one.
        player = new Player;
        // Many changed units may be rejected; those that are accepted get run.
        if (const Ptr<AbcDef> abc = load(bytes))
            run(abc);
        collect();
        takeLog();
    }
}

TEST_F(Avm2, RegistryFindsNamesExactlyAndReusesPooledInstances)
{
    ClassManager& classes = player->getClassManager();
    EXPECT_STREQ(classes.getClass("flash.events", "MouseEvent", true)->getFullName().c_str(),
                 "flash.events.MouseEvent");
    // Neither lookup ignores case: "flash.Events" is not "flash.events".
    EXPECT_EQ(classes.getClass("flash.Events", "Event", true), nullptr);
    EXPECT_EQ(classes.findPackage("flash.Events", false), nullptr);
    EXPECT_EQ(classes.createInstance("", "Math"), nullptr);
    EXPECT_EQ(classes.getNameId("lap", true), classes.getNameId("lap", true));
    // The flag is part of a name's identity, so the same text has two ids.
    EXPECT_NE(classes.getNameId("lap", false), classes.getNameId("lap", true));

    classes.findPackage("test", true)
        ->defineClass({.name = "Pooled", .creator = createNative<ASObject>, .pooled = true});
    Ptr<ASObject> held = classes.createInstance("test", "Pooled");
    const ASObject* first = held.get();
    // The first instance is still held, so the pool has to provide another.
    const Ptr<ASObject> second = classes.createInstance("test", "Pooled");
    EXPECT_NE(second.get(), first);
    // Dropping the last reference returns the instance to the pool, and the next request gets the
    // same address again.
    held.reset();
    EXPECT_EQ(classes.createInstance("test", "Pooled"), first);
}

}  // namespace
}  // namespace swfplayer
