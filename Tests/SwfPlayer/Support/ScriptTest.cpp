/*
 * Sets up the heap, the standard names and a player for a script test, and takes them down again
 * while watching the log.
 */
#include "SwfPlayer/Support/ScriptTest.h"

#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/player/NativeRegistry.h"

namespace swfplayer
{

ScriptTest::ScriptTest()
{
    setHostInterface(&host);
    heapInit();
    initStandardMethodNames();
    initStandardMemberNames();
    player = new Player;
}

ScriptTest::~ScriptTest()
{
    player.reset();
    clearNativeFunctions();
    clearStandardMemberNames();
    // Emptied here so that the check below sees just what heapShutdown logs; the host stays set
    // until then to receive it.
    takeLog();
    heapShutdown();
    EXPECT_EQ(takeLog(), "");
    setHostInterface(nullptr);
    // The limit is static and outlives the fixture, so it goes back to its default for the next
    // test.
    ScriptGuard::setStepLimit(ScriptGuard::kDefaultStepLimit);
}

void ScriptTest::collect()
{
    player->beginCollection();
    player->markRoots();
    player->collectStep();
    player->collectStep();
}

ASValue ScriptTest::call(const ASValue& receiver, const char* name, const std::vector<ASValue>& arguments)
{
    ASValue member;
    receiver.getMember(name, member);
    return callFunction(player.get(), member, receiver, arguments, name);
}

}  // namespace swfplayer
