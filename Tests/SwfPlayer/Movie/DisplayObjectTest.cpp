/*
 * Loads small movies and checks what scripts and the host observe on the display tree: positions,
 * transforms, perspective, dragging, child order, collection and the size of the stage. Properties
 * are set as a script would set them, and the effect is read back as bounds in world coordinates,
 * so the matrices of the ancestors take part. Where a movie brings its own script methods, the
 * tests call them and compare the text they return.
 */
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/as3/Stage.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/ASFunction.h"

namespace swfplayer
{
namespace
{

using DisplayObject = MovieTest;

double number(ASObject& object, const char* name)
{
    return object.readMember(name).toNumber();
}

TEST_F(DisplayObject, PropertiesMoveTheBoundsOfItsAncestors)
{
    load("buttons.swf");
    SpriteInstance& outer = clip("outer");
    SpriteInstance& inner = clip("inner");
    EXPECT_EQ(text(inner.readMember("_target")), "/outer/inner");
    EXPECT_EQ(number(inner, "_xscale"), 50);
    // The clip is 100 wide by itself: its scale of 0.5 and the outer clip's 2 cancel out.
    EXPECT_EQ(inner.getWorldBound(), (Rect{320, 420, 0, 100}));

    // Width is measured in the parent's space: 25 there is 50 in the world, so the right edge goes
    // to 370. The negative height is ignored and 100 remains.
    inner.writeMember("_width", 25);
    inner.writeMember("_height", -1);
    EXPECT_EQ(number(outer, "_width"), 50);
    outer.writeMember("_y", 7);
    EXPECT_EQ(inner.getWorldBound(), (Rect{320, 370, 7, 107}));
    EXPECT_EQ(inner.globalToLocal({370, 57}), (Point{100, 50}));

    inner.writeMember("_xscale", -100);
    // Changing the vertical scale must not lose the mirroring that the negative horizontal scale
    // has just set.
    inner.writeMember("_yscale", 200);
    EXPECT_NEAR(number(inner, "_xscale"), -100, 1e-3);

    outer.writeMember("_alpha", 50);
    inner.writeMember("_alpha", 50);
    EXPECT_EQ(inner.getWorldCxForm().a.multiply, 0.25f);

    // The new name is found without regard to case, and the old one must stop working at once.
    inner.writeMember("_name", "Renamed");
    EXPECT_EQ(outer.readMember("renamed").toObject(), &inner);
    EXPECT_TRUE(outer.readMember("inner").isUndefined());
}

TEST_F(DisplayObject, TakesAndGivesItsTransform)
{
    load("buttons.swf");
    const ASValue transform = clip("inner").readMember("transform");
    EXPECT_EQ(transform.toObject()->readMember("concatenatedMatrix").to<ASMatrix>()->matrix.m02, 320);
    // Assigning copies the local matrix, not the concatenated one, whose x of 320 includes the
    // outer clip.
    clip("btnA").writeMember("transform", transform);
    EXPECT_EQ(clip("btnA").getMatrix(), clip("inner").getMatrix());
    EXPECT_EQ(clip("inner").clone("copy", 5)->getWorldBound(), clip("inner").getWorldBound());
}

TEST_F(DisplayObject, IsSeenAndHitInPerspective)
{
    SpriteInstance& root = load("buttons.swf");
    // As far behind the stage as the eye is in front of it, it appears halved towards the centre (240, 160).
    SpriteInstance& button = clip("btnA");
    button.writeMember("z", surface->getRoot()->getPerspectiveDistance());
    // The button covers 0 to 100 when flat. Halved towards (240, 160), its left edge is 240 - 240
    // / 2 = 120 and its top 160 - 160 / 2 = 80. The point (50, 50) therefore no longer hits it.
    EXPECT_EQ(button.getBoundInParent(), (Rect{120, 170, 80, 130}));
    EXPECT_NEAR(button.globalToLocal({145, 130}).x, 50, 1e-3);

    const auto hit = [&](Point point) { return root.findMouseEntity(point, surface->getRoot()->getPickRay(point)); };
    EXPECT_EQ(hit({125, 125}), &button);
    EXPECT_EQ(hit({50, 50}), nullptr);

    clip("inner").writeMember("rotationY", 10);
    EXPECT_FALSE(clip("outer").is3D());
    // Turning the inner clip does not mark its ancestor as 3D straight away; the outer clip
    // reports it once the root's z has been read.
    root.readMember("z");
    EXPECT_TRUE(clip("outer").is3D());
}

TEST_F(DisplayObject, FollowsThePointerWhileDragged)
{
    load("buttons.swf");
    const auto moveTo = [&](float x, float y) {
        surface->setCursorState({x, y, false}, 0);
        step();
        return Point{clip("btnB").getMatrix().m02, clip("btnB").getMatrix().m12};
    };
    surface->getRoot()->setDrag(clip("btnB"), false, std::nullopt);
    // The first move only sets the reference. The second goes 20 right and 5 down, and the clip
    // follows by the same distance, keeping its offset from the pointer.
    moveTo(180, 10);
    EXPECT_EQ(moveTo(200, 15), (Point{170, 5}));
    surface->getRoot()->setDrag(clip("btnB"), true, Rect{0, 50, 0, 50});
    // With the centre locked the clip goes to the pointer itself, held within the rectangle: (80,
    // -10) becomes (50, 0).
    EXPECT_EQ(moveTo(80, -10), (Point{50, 0}));
}

TEST_F(DisplayObject, ScriptsArrangeChildren)
{
    load("menu.swf");
    const CharacterHandle menu = surface->getRootHandle();
    menu.invokeMethod("reorder");
    EXPECT_EQ(text(menu.invokeMethod("order")), "b2 b1 b0");
    menu.invokeMethod("bringToFront", {66001});
    EXPECT_EQ(text(menu.invokeMethod("order")), "b1 b0 b2") << "depths go past 16 bits";
    menu.invokeMethod("addAndRemove");
    EXPECT_EQ(text(menu.invokeMethod("takeEvents")), "added addedToStage removedFromStage ");
    EXPECT_EQ(takeLog(), "");
}

TEST_F(DisplayObject, ScriptsCannotBreakTheTree)
{
    SpriteInstance& root = load("menu.swf");
    surface->getRootHandle().invokeMethod("misbehave");
    EXPECT_NE(takeLog().find("cannot go into"), std::string::npos);
    EXPECT_EQ(text(surface->getRootHandle().invokeMethod("order")), "b1 b2");
    // After the refused moves the root must still hang under the stage, and the tree must be whole
    // enough to step and draw.
    EXPECT_EQ(root.getParent(), surface->getPlayer()->getStage());
    step();
    surface->render();
}

TEST_F(DisplayObject, IsCollectedWhenNothingReachesIt)
{
    load("menu.swf");
    const int before = Character::getLiveCount();
    surface->getRootHandle().invokeMethod("makeGarbage");
    EXPECT_GT(Character::getLiveCount(), before + 600);
    // Collection advances as the movie is played, so several steps are needed before the count is
    // back where it started.
    step(10);
    EXPECT_EQ(Character::getLiveCount(), before);
    EXPECT_EQ(text(surface->getRootHandle().invokeMethod("order")), "b0 b1 b2");
}

TEST_F(DisplayObject, StageReportsItsSizeAndParsesAlignments)
{
    load("menu.swf");
    ASObject& stage = *surface->getPlayer()->getStage();
    surface->setViewport(0, 0, 1136, 640, ScaleMode::ShowAll);
    // When the movie is scaled to fit, scripts see its own width of 480; without scaling they see
    // the viewport's.
    EXPECT_EQ(number(stage, "stageWidth"), 480);
    surface->setViewportSilent(0, 0, 1136, 640, ScaleMode::NoScale);
    EXPECT_EQ(number(stage, "stageWidth"), 1136);

    // T is 2, B is 1, L is 0x10 and R is 0x20. Of two opposite letters one wins, bottom over top
    // and left over right, and lower-case letters count for nothing.
    for (const auto& [letters, flags] : {std::pair{"TL", 0x12}, {"RB", 0x21}, {"TB", 1}, {"LR", 0x10}, {"tl", 0}})
        EXPECT_EQ(parseStageAlign(letters), flags) << letters;
}

}  // namespace
}  // namespace swfplayer
