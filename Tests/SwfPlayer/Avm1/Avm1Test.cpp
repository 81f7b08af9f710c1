/*
 * Plays fixture movies through a surface and compares what their scripts log with the expected
 * text. Host commands and sound calls go into the same log, so the order of script output and host
 * calls can be checked in one string. A test loads a movie, feeds it pointer reports or frames,
 * and takes the log, which also empties it for the next check. The later tests load movies with
 * faulty or randomly changed code, under a low step limit.
 */
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/avm1/ButtonCharacter.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/builtins/ASTimer.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/function/ScriptGuard.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/KeyCode.h"

#include <random>
#include <sstream>

namespace swfplayer
{
namespace
{

// Names of movies in the `scripts` fixture folder; each has a .log with its expected output, and
// the movies also serve as samples for the mutation test.
const std::string kScripts[] = {"operators", "strings", "functions", "objects", "clips", "classes"};

class CommandLoggingSurface : public cvuic::ExtensionFX
{
    void onFSCommand(const char* command, const char* arguments) override
    {
        logMessage("%s(%s)\n", command, arguments);
    }
};

/// Logs what it is asked to do.
class LoggingSoundHandler : public SoundHandler
{
public:
    // The handler has to exist before a movie with sounds is loaded, and must outlive that movie's
    // unloading, because the player reaches it through this static pointer.
    LoggingSoundHandler() { installed = this; }
    ~LoggingSoundHandler() override { installed = nullptr; }

private:
    bool isOpen() const override { return true; }
    // Both ways of making a sound share one counter, so handles run 1, 2, 3 in order of creation.
    int createSound(std::span<const uint8_t>, int, int, int, bool) override { return ++m_count; }
    int loadSound(const char*) override { return ++m_count; }
    void appendSound(int, std::span<const uint8_t>) override {}
    void deleteSound(int handle) override { logMessage("delete %d\n", handle); }
    void playSound(int handle, int loops) override { logMessage("play %d x%d\n", handle, loops); }
    void pauseSound(int, bool) override {}
    void stopSound(int) override {}
    void stopAllSounds() override { logMessage("silence\n"); }
    void setVolume(int handle, int volume) override { logMessage("volume %d %d\n", handle, volume); }
    // The result depends on the handle alone, so a script that prints the position of sound 3 logs
    // 300.
    int getPosition(int handle) const override { return handle * 100; }

    int m_count = 0;
};

class Avm1 : public MovieTest
{
protected:
    Avm1()
    {
        surface = std::make_unique<CommandLoggingSurface>();
        surface->setInputMode(InputPlainFlash | InputFocusOnPress);
        // The limit is static and would carry over to other tests, hence the reset in the
        // destructor. A low value ends endless loops quickly.
        ScriptGuard::setStepLimit(20'000);
    }
    ~Avm1() override { ScriptGuard::setStepLimit(ScriptGuard::kDefaultStepLimit); }

    /// What a report about the pointer and the next frame log, without the complaints about missing handlers.
    std::string point(float x, float y, bool pressed)
    {
        surface->setCursorState({x, y, pressed}, 0);
        step();
        std::istringstream lines(takeLog());
        std::string kept;
        // Newlines become semicolons: "press\nonRelease is undefined\n" comes back as "press;".
        for (std::string line; std::getline(lines, line);)
            if (!line.ends_with("is undefined"))
                kept += line + ";";
        return kept;
    }
};

TEST_F(Avm1, ScriptsLogWhatTheyShould)
{
    for (const std::string& name : kScripts)
    {
        load("scripts/" + name + ".swf");
        EXPECT_EQ(takeLog(), test::ReadFile(test::Fixture("scripts/" + name + ".log"))) << name;
    }
}

TEST_F(Avm1, AButtonFollowsThePointerAndRunsItsActions)
{
    load("buttons.swf");
    takeLog();
    auto& button = static_cast<ButtonCharacter&>(*surface->findCharacter("two"));

    EXPECT_EQ(point(230, 10, true), "") << "beside the hit area";
    // Lets go outside the hit area, so that the next report counts as a new press.
    point(230, 10, false);
    // The pointer arrives already pressed, so a single report causes three events in this order.
    EXPECT_EQ(point(210, 10, true), "roll_over;drag_over;press;");
    // The width tells which state is shown: 40 while pressed and 20 while the pointer is merely
    // over the button.
    EXPECT_EQ(button.getWidth(), 40);
    EXPECT_EQ(point(210, 10, false), "release;");
    EXPECT_EQ(button.getMouseState(), ButtonState::Over);
    EXPECT_EQ(button.getWidth(), 20);

    // No roll_over this time, because the pointer has not left the button since the release.
    EXPECT_EQ(point(210, 10, true), "press;");
    EXPECT_EQ(point(250, 10, true), "drag_out;");
    EXPECT_EQ(point(250, 10, false), "release_outside;");
    EXPECT_EQ(button.getMouseState(), ButtonState::Up);

    // Key events are matched by the player's own key code, KeyUp, and not by the number 14 that
    // the file stores for that key.
    EXPECT_FALSE(button.onEvent({EventId::KeyPress, 14})) << "the file's number for the key";
    EXPECT_TRUE(button.onEvent({EventId::KeyPress, KeyUp}));
    button.setVisible(false);
    // The text comes from the key event above, whose log has not been taken yet. The press adds
    // nothing, because the button is hidden.
    EXPECT_EQ(point(210, 10, true), "up key;");
}

TEST_F(Avm1, ScriptHandlersAndClipEventsHearThePointer)
{
    SpriteInstance& root = load("buttons.swf");
    EXPECT_EQ(takeLog(), "load events\n");

    EXPECT_EQ(point(310, 10, true), "one;");
    // Written by CommandLoggingSurface: command "buy" with argument "car".
    EXPECT_EQ(point(310, 10, false), "buy(car);");

    point(410, 10, true);
    EXPECT_EQ(point(410, 10, false), "third;");
    point(410, 10, true);
    // The press began on the clip at 410 and ends beside it at 450, so the clip hears a release
    // outside.
    EXPECT_EQ(point(450, 10, false), "outside;");
    root.removeDisplayObjectByName("events");
    // No step is needed: the unload event runs during the removal.
    EXPECT_EQ(takeLog(), "unload\n");
}

TEST_F(Avm1, IntervalsSurviveCollectionsAndEndWithTheirClip)
{
    SpriteInstance& root = load("timed.swf");
    EXPECT_EQ(takeLog(), "constructed\n");
    // Asks for a collection while the interval is running; the beats in the following frames show
    // that its function was kept.
    surface->getRoot()->requestCollection();
    step(3);
    EXPECT_EQ(takeLog(), "beat\n1,2\nbeat\nbeat\n");
    root.removeDisplayObjectByName("box");
    step(3);
    EXPECT_EQ(takeLog(), "");
    // Silence alone could hide a timer that still runs, so the count is checked as well.
    EXPECT_EQ(surface->getRoot()->getTimers().count(), 0);
}

TEST_F(Avm1, ATimerCountsToItsLimitAndLosesSurplusTime)
{
    load("scripts/strings.swf");
    Player* player = surface->getPlayer();
    player->enableAs3();
    const ASValue listener([](const FunctionCall& fn) { logText(fn.arg(0).to<ASEvent>()->type.c_str()); });
    auto* timer = new ASTimer(player);
    timer->addListener("timer", listener);
    timer->addListener("timerComplete", listener);
    timer->setDelay(100);
    timer->setRepeatCount(2);
    timer->setRunning(true);

    takeLog();
    // Each round adds 90 ms to a delay of 100 ms. The second reaches 180 and fires, and the 80
    // left over are dropped: with them the third would stand at 170 and fire too. The fourth fires
    // again and completes the two repeats, and the last two find the timer stopped.
    for (const char* expected : {"", "timer\n", "", "timer\ntimerComplete\n", "", ""})
    {
        surface->getRoot()->getTimers().advanceAll(0.09f);
        EXPECT_EQ(takeLog(), expected);
    }
    EXPECT_EQ(text(timer->readMember("currentCount")), "2");
}

TEST_F(Avm1, AMessageOutlivesThePlayerThatSentIt)
{
    SpriteInstance& root = load("scripts/strings.swf");
    LocalConnectionManager& connections = surface->getRoot()->getLocalConnections();
    root.writeMember("hear", ASValue([](const FunctionCall& fn) {
                         logMessage("%s %s\n", fn.arg(0).toCString(), text(fn.arg(1)).c_str());
                     }));
    connections.connect(root, "line");
    {
        // The sender lives only in this block, so the strings and the list it made must still be
        // usable when the message is delivered after its end.
        const Ptr<Player> sender = new Player;
        ASArray* list = createArrayObject(sender.get());
        list->push(sender->internString("inner"));
        // The list contains itself, so whatever handles the message's arguments must cope with a
        // cycle.
        list->push(list);
        // Only the second message arrives, since connection names are compared with their case.
        for (const char* name : {"Line", "line"})
            connections.postLocalConnectionMessage(*surface->getPlayer(),
                                                   {name, "hear", {sender->internString("outer"), list}});
    }
    takeLog();
    // Delivery happens in this frame, not at the time of posting.
    step();
    EXPECT_EQ(takeLog(), "outer inner,\n");
}

TEST_F(Avm1, SoundsReachTheHandler)
{
    const LoggingSoundHandler handler;
    load("sounds.swf");
    EXPECT_EQ(takeLog(), "sound sample is NULL\nvolume 1 40\nplay 1 x3\ndelete 2\n300\nsilence\n");
    EXPECT_EQ(point(5, 5, true), "play 1 x0;");
    // Unloaded by hand while the local handler still exists; the surface belongs to the fixture
    // and dies later than the handler.
    surface->unload();
    EXPECT_NE(takeLog().find("delete 3"), std::string::npos);
}

TEST_F(Avm1, HostileCodeIsLoggedAndTheMovieGoesOn)
{
    // Pairs a movie with a part of the message it must cause. The log must also end in "survived",
    // which shows that script after the faulty code still ran.
    const std::pair<std::string, const char*> kCases[] = {
        {"endless-loop", "runs too long"},
        {"endless-recursion", "nests too deeply"},
        {"calls-own-frame", "nests too deeply"},
        {"doubling-string", "string is too long"},
        {"growing-stack", "stack is too high"},
        {"endless-broadcast", "runs too long"},
        {"jump-before-start", "before the first action"},
        {"branch-past-end", "this section only runs to"},
        {"too-many-arguments", "but the stack holds 0"},
        {"far-register", "register out of bounds"},
        {"forged-literal", "dict_lookup(65535)"},
        {"short-pool", "dict length exceeded"},
        {"second-pool", "already processed"},
        {"button-in-itself", "nested too deeply"},
        {"bare-actions", "todo opcode"},
    };
    for (const auto& [name, message] : kCases)
    {
        load(name + ".swf");
        const std::string log = takeLog();
        EXPECT_NE(log.find(message), std::string::npos) << name << ": " << log;
        EXPECT_TRUE(log.ends_with("survived\n")) << name << ": " << log;
    }
}

TEST_F(Avm1, MutatedCodeDoesNoHarm)
{
    // The first eight bytes, which hold the signature, version and length, stay intact so that the
    // changes fall on the movie's content.
    constexpr size_t kHeaderSize = 8;
    const test::TempDir folder;
    std::vector<std::string> samples = {"buttons", "timed", "sounds"};
    for (const std::string& name : kScripts)
        samples.push_back("scripts/" + name);

    // A fixed seed gives the same mutations in each run, so a failure can be repeated.
    std::mt19937 chance(1);
    for (const std::string& sample : samples)
    {
        const std::string bytes = test::ReadFile(test::Fixture(sample + ".swf"));
        for (int round = 0; round < 100; ++round)
        {
            std::string mutated = bytes;
            // Changes one to eight bytes: round 10 gives 10 % 8 = 2, so count runs from 0 to 2 and
            // makes three changes. Adding the header size after the remainder keeps the index
            // inside the file.
            for (int count = 0; count <= round % 8; ++count)
                mutated[kHeaderSize + chance() % (bytes.size() - kHeaderSize)] = static_cast<char>(chance());
            test::WriteFile(folder / "mutated.swf", mutated);
            surface->load((folder / "mutated.swf").c_str());
            step();
            // A damaged movie may fail to load and leave no root.
            if (surface->getRoot())
                surface->getRoot()->requestCollection();
            // Pressing and releasing also runs changed button code. Results are ignored: the test
            // passes when the loop gets to its end.
            point(210, 10, true);
            point(210, 10, false);
        }
    }
}

}  // namespace
}  // namespace swfplayer
