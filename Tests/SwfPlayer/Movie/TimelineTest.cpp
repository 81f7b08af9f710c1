/*
 * Plays and jumps through movies and checks which children, frames and script effects result.
 * Loading shows the first frame, and after that the clock moves only when a test steps or updates
 * the surface, so frame numbers can be stated exactly. Frames count from 0 in the player's own
 * interface and from 1 in what scripts see. One movie has its expected display lists in a text
 * file, with a line for each frame.
 */
#include "Support/TestFiles.h"
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/movie/MovieDefImpl.h"

#include <sstream>

namespace swfplayer
{
namespace
{

using Timeline = MovieTest;

// Writes depth, id, horizontal position and opacity in percent for each child, in display order,
// so a difference in any of these or in the order shows up as a different line.
std::string describeChildren(Character& parent)
{
    std::ostringstream line;
    for (const Ptr<Character>& child : parent.getChildren())
        line << child->getDepth() << ':' << child->getId() << '@' << child->getMatrix().m02 << ','
             << child->getColorTransform().a.multiply * 100 << ' ';
    return line.str();
}

TEST_F(Timeline, ShowsTheSameFrameByPlayingAndByAnyJump)
{
    std::vector<std::string> expected;
    std::istringstream lines(test::ReadFile(test::Fixture("timeline.txt")));
    for (std::string line; std::getline(lines, line);)
        expected.push_back(line);

    SpriteInstance& root = load("timeline.swf");
    // Must stop the test on a mismatch, as the loops below index the expected lines by frame.
    ASSERT_EQ(root.getFrameCount(), std::ssize(expected));
    for (int frame = 0; frame < root.getFrameCount(); ++frame)
    {
        // The first pass steps zero times, since loading has already brought up frame 0.
        step(frame > 0);
        ASSERT_EQ(describeChildren(root), expected[frame]) << "playing to " << frame;
    }
    EXPECT_EQ(takeLog(), "");

    // Tries each pair of frames, also backwards and from a frame to itself; a jump must leave
    // nothing behind from the frame it started on.
    for (int from = 0; from < root.getFrameCount(); ++from)
    {
        for (int to = 0; to < root.getFrameCount(); ++to)
        {
            root.gotoFrame(from);
            root.gotoFrame(to);
            ASSERT_EQ(describeChildren(root), expected[to]) << from << " to " << to;
        }
    }
}

TEST_F(Timeline, RunsFrameActionsAndClipEvents)
{
    load("actions.swf");
    EXPECT_EQ(clip("skips").getCurrentFrame(), 2);
    EXPECT_EQ(clip("handles").getCurrentFrame(), 0) << "the first step raises no enter-frame";
    step(2);
    EXPECT_EQ(clip("stops").getCurrentFrame(), 1);
    EXPECT_FALSE(clip("stops").hasPendingActions());
    EXPECT_EQ(clip("skips").getCurrentFrame(), 4) << "the stop of the skipped frame must not run";
    EXPECT_EQ(clip("handles").getCurrentFrame(), 6);
    EXPECT_NE(takeLog().find("stop recursive loop"), std::string::npos);
}

TEST_F(Timeline, LoopingKeepsTheFirstFramesAndTheScriptsChildren)
{
    load("actions.swf");
    SpriteInstance& loops = clip("loops");
    const Character* kept = &clip("loops.kept");
    // The script depth keeps this child apart from those that the timeline places, so that looping
    // can tell which to remove.
    const SpriteInstance* attached = loops.attachMovie("blank", "attached", kFirstScriptDepth);
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->getMatrix(), Matrix::identity);

    step();
    EXPECT_EQ(loops.getDisplayList().size(), 3);
    step();
    // Back on the first frame, the child that a later frame had added is gone, while the first
    // frame's child is still the same object, not a new copy.
    EXPECT_EQ(loops.getDisplayList().size(), 2);
    EXPECT_EQ(loops.getDisplayList().at(0), kept);
    EXPECT_EQ(loops.getDisplayList().at(1), attached);

    loops.setVisible(false);
    step();
    EXPECT_EQ(loops.getCurrentFrame(), 0) << "invisible clips do not play";
}

TEST_F(Timeline, JumpsByLabelAndByNumber)
{
    // The order matters, as a failed jump must leave the clip where the case before put it. Labels
    // match without regard to case, "4.7" is cut to 4, and number 4 is frame 3. The label reported
    // is the latest at or before the frame, so number 3 still gives "Middle".
    const struct
    {
        const char* target;
        bool succeeds;
        int frame;
        const char* label;
    } kCases[] = {
        {"middle", true, 1, "Middle"}, {"3", true, 2, "Middle"}, {"4.7", true, 3, "end"}, {"nowhere", false, 3, "end"},
        {"0", false, 3, "end"},        {"5", false, 3, "end"},   {"1", true, 0, ""}};
    load("actions.swf");
    SpriteInstance& labelled = clip("labelled");
    for (const auto& [target, succeeds, frame, label] : kCases)
    {
        EXPECT_EQ(labelled.gotoFrameByString(target), succeeds) << target;
        EXPECT_EQ(labelled.getCurrentFrame(), frame) << target;
        EXPECT_STREQ(labelled.readMember("currentLabel").toCString(), label) << target;
    }
    EXPECT_EQ(text(labelled.readMember("currentLabels")), "[FrameLabel 2:Middle],[FrameLabel 4:end]");
}

TEST_F(Timeline, KeepsTheFrameRate)
{
    SpriteInstance& root = load("timeline.swf");
    root.setFPS(10);
    // A rate of 121 is refused and 10 stays, so a frame lasts 100 ms.
    root.setFPS(121);
    // 250 ms make two frames and leave 50; 10 more make 60, still too few. The last update has
    // time for nine frames, but without catching up it moves on by one.
    surface->update(250, true);
    EXPECT_EQ(root.getCurrentFrame(), 2);
    surface->update(10, true);
    EXPECT_EQ(root.getCurrentFrame(), 2);
    surface->update(900, false);
    EXPECT_EQ(root.getCurrentFrame(), 3);
}

TEST_F(Timeline, GivesSymbolsTheirClassesAndRunsFrameScripts)
{
    load("scripted.swf");
    const CharacterHandle root = surface->getRootHandle();
    step(4);
    // Counting starts here, after four steps, so the two steps that follow leave two ticks at the
    // end of the log.
    root.invokeMethod("countFrames");
    step(2);
    EXPECT_EQ(text(root.invokeMethod("takeLog")), "lamp:5 new:5 1: 2:middle 3:middle 2:middle tick tick ");
    EXPECT_EQ(root.getMemberByString("lamp").toObject(), &clip("lamp"));
    EXPECT_EQ(clip("lamp").getCurrentFrame(), 0);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Timeline, ImportsSymbolsAndLoadsMoviesIntoClips)
{
    load("importer.swf");
    EXPECT_EQ(clip("got").getId(), 9);
    clip("got").writeMember("_x", 33);

    MovieDefImpl* other = surface->getPlayer()->createMovie(test::Fixture("ACTIONS.swf").c_str());
    ASSERT_TRUE(other) << "the library ignores letter case";
    clip("got").replaceWithMovie(*other);
    // The clip keeps the position it was given, 33, and the child adds its own 10.
    EXPECT_EQ(clip("got.stops").getWorldMatrix().m02, 43);

    clip("_root").replaceWithMovie(*other);
    step(2);
    EXPECT_EQ(clip("_root.stops").getCurrentFrame(), 1);
}

}  // namespace
}  // namespace swfplayer
