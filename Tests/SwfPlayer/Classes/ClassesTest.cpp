/*
 * Loads probe movies and checks the built-in classes through what their scripts report. There are
 * two records: the script's own notes, fetched by calling the movie's takeLog method, and the
 * player's log, which holds traces, complaints and the sound handler's calls. Tests call a method,
 * advance frames where the result is due later, and compare the text. The sound test instead keeps
 * the decoded samples and compares them with values worked out by hand.
 */
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/core/io/Log.h"
#include "swfplayer/movie/SoundHandler.h"

#include <cstring>

namespace swfplayer
{
namespace
{

class Classes : public MovieTest
{
protected:
    /// Calls a method of the root clip, and returns what that has noted since the last call.
    std::string probe(const char* method, std::vector<ASValue> arguments = {})
    {
        // Notes left from earlier frames are returned as well, so a test that wants them apart has
        // to call takeNotes first.
        callMethod(*surface->getRoot()->getRootMovie(), method, arguments);
        return takeNotes();
    }

    // Calls the script method takeLog, which is not the fixture's function of that name.
    std::string takeNotes() { return text(callMethod(*surface->getRoot()->getRootMovie(), "takeLog")); }
};

TEST_F(Classes, GeometryAndUtilitiesCompute)
{
    load("Probe.swf");
    const std::pair<const char*, const char*> cases[] = {
        {"points", "5 4,3 6,8 0,0 "},
        {"matrices", "8,13 2,3 -6,10 7,9 0 "},
        {"rectangles", "true,false,false 40,20,40,30 0,0,0,0 40,25 "},
        {"dictionaries", "a,b,c "},
        {"reflection", "flash.geom.Point,Object true true "},
        {"videos", "100,240 "},
    };
    for (const auto& [method, expected] : cases)
        EXPECT_EQ(probe(method), expected) << method;
    // The methods must also run without a complaint from the player.
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Classes, IntervalsFireOncePerAdvanceUntilCleared)
{
    load("Probe.swf");
    EXPECT_EQ(probe("startTimers"), "");
    // The timers' functions must survive a collection while they wait.
    surface->getRoot()->requestCollection();
    step(3);
    // Three frames give three ticks, while "once" appears a single time.
    EXPECT_EQ(probe("stopTimers"), "tick once tick tick ");
    step();
    EXPECT_EQ(takeNotes(), "");
}

TEST_F(Classes, LoaderShowsAMovieAtOnceAndCompletesAtTheNextAdvance)
{
    load("Probe.swf");
    // "1 " is noted during the call itself; the completion follows in later frames.
    EXPECT_EQ(probe("load", {"Page.swf?car=12&odd=1=2"}), "1 ");
    surface->getRoot()->requestCollection();
    step(2);
    EXPECT_EQ(probe("describePage"), "complete,1 12,true,true ");

    // A missing movie and a file that is no movie note 0 and never complete. A missing picture
    // also notes 0 at first, but still completes at the next step, again with 0.
    for (const auto& [url, expected] : {std::pair{"none.swf", ""}, {"table.xml", ""}, {"none.png", "complete,0 "}})
    {
        EXPECT_EQ(probe("load", {url}), "0 ") << url;
        step();
        EXPECT_EQ(takeNotes(), expected) << url;
    }
    probe("load", {"Page.swf"});  // still pending when the surface goes
}

TEST_F(Classes, ActionScript2LoadsClipsAndSendsMessages)
{
    SpriteInstance& root = load("as2.swf");
    EXPECT_EQ(takeLog(), "6\n64\nattachVideo needs 1 arg\ntrue\nfalse\nonLoadStart\n");
    step(2);
    EXPECT_EQ(takeLog(), "onLoadInit\nonLoadProgress\nonLoadComplete\nhello\n");
    EXPECT_EQ(clip("slot").getFrameCount(), 3);

    const ASValue loader = root.readMember("loader");
    // Passes the loader as `this` along with the clip to fill, and returns the script's own
    // success value.
    const auto loadClip = [&](const char* url) {
        const ASValue arguments[] = {url, &clip("slot")};
        return callFunction(root.getPlayer(), loader.toObject()->readMember("loadClip"), loader, arguments, "")
            .toBool();
    };
    EXPECT_FALSE(loadClip("none.swf"));
    // The error is logged during the call, before any step.
    EXPECT_TRUE(takeLog().ends_with("onLoadError\nURLNotFound\n"));

    // The loader has been idle meanwhile.
    EXPECT_TRUE(loadClip("sounds.swf"));
    // Success is reported only when the movie advances.
    step();
    EXPECT_TRUE(takeLog().ends_with("onLoadComplete\n"));
}

class RecordingSoundHandler : public SoundHandler
{
public:
    // Compared member by member, so one wrong sample makes two sounds unequal.
    struct Sound
    {
        int format = 0;
        int sampleCount = 0;
        std::vector<int16_t> words;

        bool operator==(const Sound&) const = default;
    };

    // Has to come before the load, since sounds are created while the movie loads.
    RecordingSoundHandler() { installed = this; }
    ~RecordingSoundHandler() override { installed = nullptr; }

    std::vector<Sound> sounds;
    int deleted = 0;

private:
    int createSound(std::span<const uint8_t> data, int sampleCount, int format, int sampleRate, bool) override
    {
        // Runs for each sound created, so the rate of all five is checked here.
        EXPECT_EQ(sampleRate, 22050);
        sounds.push_back({format, sampleCount, std::vector<int16_t>(data.size() / 2)});
        std::memcpy(sounds.back().words.data(), data.data(), data.size());
        // The handle is the new size: the first sound gets 1 and lies at index 0, so "play 2" in
        // the log means sounds[1].
        return static_cast<int>(sounds.size());
    }

    bool isOpen() const override { return true; }
    int loadSound(const char*) override { return -1; }
    void appendSound(int, std::span<const uint8_t>) override {}
    void deleteSound(int) override { ++deleted; }
    void playSound(int handle, int loops) override { logMessage("play %d x%d\n", handle, loops); }
    void pauseSound(int, bool) override {}
    void stopSound(int handle) override { logMessage("stop %d\n", handle); }
    void stopAllSounds() override {}
    void setVolume(int, int) override {}
    int getPosition(int) const override { return 0; }
};

TEST_F(Classes, SoundTagsReachTheHandlerDecoded)
{
    using Sound = RecordingSoundHandler::Sound;
    RecordingSoundHandler handler;
    SpriteInstance& root = load("sounds.swf");
    // Stops the test here if sounds are missing, because the checks below index the list.
    ASSERT_EQ(handler.sounds.size(), 5u);

    // Left: + 15 x 7 / 8, then - 16 / 8. Right: clamped, then - 3 x 6484 / 8.
    EXPECT_EQ(handler.sounds[0], (Sound{SoundNative16, 3, {100, 32000, 113, 32767, 111, 30336}}));
    // Code 0 adds half of the smallest step.
    ASSERT_EQ(handler.sounds[1].sampleCount, 4097);
    // The block starts at 5 and each sample adds 3, which gives 12290 at index 4095.
    EXPECT_EQ(handler.sounds[1].words[4095], 5 + 3 * 4095);
    // Sample 4096 begins a new block with a start value of its own; a decoder that ran on would
    // give 12293.
    EXPECT_EQ(handler.sounds[1].words[4096], -7);
    // Its count is far more than the tag holds.
    EXPECT_EQ(handler.sounds[2], (Sound{SoundNative16, 1, {9}}));
    EXPECT_EQ(handler.sounds[3], (Sound{SoundNative16, 1, {1234}}));
    EXPECT_EQ(handler.sounds[4].format, SoundUncompressed);

    // An unknown sound is reported and skipped, and the one after it still starts.
    EXPECT_EQ(takeLog(), "start_sound_loader: sound_id 99 is not defined\nplay 2 x3\n");
    root.gotoFrame(2);
    EXPECT_EQ(takeLog(), "stop 2\n");
    // Unloaded while the handler is still installed, so that the five deletions can be counted.
    surface->unload();
    EXPECT_EQ(handler.deleted, 5);
}

}  // namespace
}  // namespace swfplayer
