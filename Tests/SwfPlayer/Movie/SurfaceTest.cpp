/*
 * Loads small movies into a surface and drives it with cursor reports, then checks the pointer
 * events, script calls, lookups and viewports that follow. Events gather in the recording surface
 * and calls from scripts in a string shared by the tests; the fixture's constructor replaces the
 * first and clears the second. A cursor report is handled at once, so its events can be taken
 * right after it, while tests that wait for the movie to move on have to step it.
 */
#include "SwfPlayer/Support/MovieTest.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"
#include "swfplayer/display/Surface3D.h"

namespace swfplayer
{
namespace
{

constexpr int kMenuMode = InputPlainFlash | InputFocusOnPress;

// Global because native functions are registered as plain callbacks with no place for state; the
// fixture empties it before each test.
std::string calls;

void recordCall(const FunctionCall& fn)
{
    // Each argument is followed by a space, so three arguments read as "1 30 10 " and repeated
    // calls simply run on.
    for (int i = 0; i < fn.nargs; ++i)
        calls += text(fn.arg(i)) + " ";
}

class RecordingSurface : public cvuic::ExtensionFX
{
public:
    const char* getString(const char*, const char* id) override { return id == std::string("HELLO") ? "Hallo" : "?"; }

    void onPointerEvent(PointerEvent& event) override
    {
        // Indexed by the numeric value of the event type, so the order must follow that
        // enumeration; the two blanks keep the later names in their places.
        constexpr const char* kNames[] = {"focusIn", "focusOut", "",    "press",    "dragMove", "release", "outside",
                                          "click",   "over",     "out", "dragOver", "dragOut",  "",        "complete"};
        // Moves are left out, as they would bury the events that the tests compare.
        if (event.type != PointerEventType::Move)
            events += std::string(kNames[static_cast<int>(event.type)]) + ":" + event.target->getName().c_str() + " ";
    }

    std::string events;
};

class Surface : public MovieTest
{
protected:
    Surface()
    {
        surface = std::make_unique<RecordingSurface>();
        surface->setInputMode(kMenuMode);
        calls.clear();
    }

    // Hands over the events and empties the log in one step, so each check sees just what has
    // happened since the last one.
    std::string takeEvents() { return std::exchange(static_cast<RecordingSurface&>(*surface).events, {}); }

    std::string report(float x, float y, bool pressed)
    {
        // Reports for pointer 0; the result also holds events left over from earlier reports that
        // nobody has taken.
        surface->setCursorState({x, y, pressed}, 0);
        return takeEvents();
    }

    void tap(float x, float y)
    {
        report(x, y, true);
        report(x, y, false);
    }
};

TEST_F(Surface, ATouchOnAHaxeButtonReachesANativeAndTheHostCallsTheRoot)
{
    registerNativeFunction("CBClicked", recordCall);
    load("menu.swf");
    const CharacterHandle menu = surface->getRootHandle();
    // Twice the size, with 88 pixels free on either side.
    surface->setViewport(0, 0, 1136, 640, ScaleMode::ShowAll);

    // The window is 1136 wide and the movie 480 * 2 = 960, which leaves 176, or 88 a side. Movie
    // point 130, 170 therefore lies at 348, 340.
    tap(88 + 2 * 130, 2 * 170);
    EXPECT_EQ(calls, "1 30 10 ");
    tap(88 + 2 * 130, 2 * 155);
    EXPECT_EQ(calls, "1 30 10 ") << "between two buttons";
    EXPECT_EQ(text(menu.invokeMethod("takeEvents")), "root:b1 root:root1 ");
    EXPECT_EQ(text(menu.invokeMethod("greet", {"Ada"})), "Hallo, Ada");
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Surface, ANativeMayUnloadTheMovieThatCalledIt)
{
    // The movie goes away while its own script is still on the call stack, so the player must not
    // touch it on the way back.
    registerNativeFunction("CBClicked", [](const FunctionCall& fn) { FlashFX::of(fn.getPlayer())->unload(); });
    load("menu.swf");
    const CharacterHandle button = surface->find("b0");
    tap(110, 110);
    // A handle to a character of the unloaded movie turns invalid instead of dangling, and a call
    // through it gives undefined. Stepping and rendering then run without a movie.
    EXPECT_EQ(surface->getRoot(), nullptr);
    EXPECT_FALSE(button.isValid());
    EXPECT_TRUE(button.invokeMethod("onClick").isUndefined());
    step();
    surface->render();
}

TEST_F(Surface, FitsTheMovieIntoTheWindow)
{
    // ShowAll takes the smaller ratio, 1024 / 480 = 2.133, so the height is 682.67, rounded to
    // 683, and the 85 rows left are split with 42 above. The pixel scale follows the rounded size:
    // 683 / 320 = 2.134375. NoBorder takes the larger ratio, 768 / 320 = 2.4, so 1152 columns
    // overhang by 64 on each side.
    const struct
    {
        Viewport window;
        ScaleMode mode;
        int align;
        Viewport shown;
        float pixelScale;
    } kCases[] = {
        {{0, 0, 1024, 768}, ScaleMode::ShowAll, 0, {0, 42, 1024, 683}, 2.134375f},
        {{0, 0, 1024, 768}, ScaleMode::ShowAll, AlignTop, {0, 0, 1024, 683}, 2.134375f},
        {{0, 0, 1024, 768}, ScaleMode::ShowAll, AlignBottom, {0, 85, 1024, 683}, 2.134375f},
        {{0, 0, 1136, 640}, ScaleMode::ShowAll, 0, {88, 0, 960, 640}, 2.0f},
        {{0, 0, 1136, 640}, ScaleMode::ShowAll, AlignRight, {176, 0, 960, 640}, 2.0f},
        {{0, 0, 1024, 768}, ScaleMode::NoBorder, AlignLeft, {-64, 0, 1152, 768}, 2.4f},
        {{0, 0, 1024, 768}, ScaleMode::ExactFit, 0, {0, 0, 1024, 768}, 2.4f},
        {{5, 6, 1024, 768}, ScaleMode::NoScale, 0, {5, 6, 480, 320}, 1.0f},
    };
    load("buttons.swf");
    Root& root = *surface->getRoot();
    for (const auto& [window, mode, align, shown, pixelScale] : kCases)
    {
        root.setAlign(align);
        root.setViewportSilent(window.x, window.y, window.width, window.height, mode);
        EXPECT_EQ(root.getDisplayViewport(), shown) << shown.x << ", " << shown.y;
        EXPECT_FLOAT_EQ(root.getPixelScale(), pixelScale);
        // The right edge of what is shown must map back to the movie's own width, whatever the
        // scale and offset.
        EXPECT_NEAR(root.stageToMovie({float(shown.x + shown.width), 0}).x, 480, 1e-3);
    }
}

TEST_F(Surface, TurnsReportsIntoEvents)
{
    load("buttons.swf");
    // The plus turns the lambda into a plain function pointer, from which the script value is
    // made.
    clip("btnA").setMember("onRelease", ASValue(+[](const FunctionCall&) { calls += "onRelease "; }));
    EXPECT_EQ(report(50, 50, false), "");
    EXPECT_EQ(report(50, 50, true), "out:btnA over:btnA press:btnA ");
    EXPECT_EQ(report(120, 50, true), "dragOut:btnA ");
    EXPECT_EQ(report(60, 50, true), "dragOver:btnA ");
    EXPECT_EQ(report(60, 50, false), "release:btnA complete:btnA click:btnA ");
    EXPECT_EQ(calls, "onRelease ");

    report(50, 50, true);
    report(200, 50, true);
    // Letting go away from the button gives neither a release nor a click, and the focus is
    // dropped.
    EXPECT_EQ(report(200, 50, false), "outside:btnA ");
    EXPECT_EQ(surface->getPointerState(0).focus, nullptr);

    surface->setCursorState({50, 50, true}, 1);
    surface->setCursorState({50, 50, true}, 4);
    EXPECT_EQ(takeEvents(), "");
}

TEST_F(Surface, CompletesAReleaseWhenItsAnimationStops)
{
    load("buttons.swf");
    surface->setInputMode(InputWaitsForCompletion);
    EXPECT_EQ(report(200, 50, true), "focusIn:btnB over:btnB dragOver:btnB press:btnB ");
    EXPECT_EQ(report(200, 50, false), "release:btnB click:btnB ");
    step();
    // The click came with the release, but the completion is still owed: it arrives after a
    // further step, even though the cursor has left the button.
    EXPECT_EQ(report(50, 50, false), "");
    step();
    EXPECT_EQ(takeEvents(), "complete:btnB ");
}

TEST_F(Surface, HitZonesAndMasksShieldButtons)
{
    const std::pair<Point, const char*> kCases[] = {
        {{25, 250}, "btnCovered"}, {{75, 250}, ""}, {{375, 250}, "btnMasked"}, {{325, 250}, ""}, {{350, 50}, ""}};
    load("buttons.swf");
    for (const auto& [point, name] : kCases)
    {
        tap(point.x, point.y);
        // An empty name means that no button took the touch. The misses that follow a hit also
        // show that the earlier focus does not linger.
        EXPECT_STREQ(CharacterHandle(surface->getPointerState(0).focus.get()).getName().c_str(), name) << point.x;
    }
}

TEST_F(Surface, FindsAndCollectsClips)
{
    load("actions.swf");
    const Character* kept = clip("loops").getDisplayList().at(0);
    for (const char* path : {"_root.loops.kept", "/loops/kept", "kept"})
        EXPECT_EQ(surface->findCharacter(path), kept) << path;
    for (const char* path : {"", "stops.kept", "kept.loops"})
        EXPECT_EQ(surface->findCharacter(path), nullptr) << path;

    const auto count = [&](const char* pattern, unsigned flags) {
        return FlashFX::collectCharacters(surface->getRootHandle(), pattern, flags).size();
    };
    clip("loops").setVisible(false);
    // Hiding the clip lowers the count just where visibility is asked for. The pattern "ps"
    // matches within a name, as in loops, skips and stops, and so finds nothing when the whole
    // name must match.
    EXPECT_EQ(count(nullptr, FlashFX::CollectAll), 8u);
    EXPECT_EQ(count(nullptr, FlashFX::CollectVisible | FlashFX::CollectNamed), 5u);
    EXPECT_EQ(count("ps", 0), 3u);
    EXPECT_EQ(count("ps", FlashFX::CollectExactName), 0u);
}

TEST_F(Surface, ProjectsThePointerOntoAQuad)
{
    /// Seen straight on, at 100 pixels to a unit.
    struct Screen : Surface3D
    {
        // Two triangles make up a quad 2 units wide and 1 high, to which the world matrix adds 1
        // in x, so it spans x from 1 to 3.
        Screen() : Surface3D({{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}}}) {}
        Matrix4 getWorldMatrix() const override { return Matrix4::fromMatrix({.m02 = 1}); }
        Segment getRay(Point p) const override { return {{p.x / 100, p.y / 100, -1}, {p.x / 100, p.y / 100, 1}}; }
    };
    load("buttons.swf");
    Screen screen;
    // The ray passes x = 2.5, y = 0.75, which is three quarters across and down the quad: 0.75 *
    // 480 = 360 and 0.75 * 320 = 240. The second report, at x = 0.5, lies left of the quad.
    report(250, 75, false);
    EXPECT_EQ(screen.projectMouse(*surface->getRoot()), (Point{360, 240}));
    report(50, 75, false);
    EXPECT_EQ(screen.projectMouse(*surface->getRoot()), Surface3D::kMissed);
}

}  // namespace
}  // namespace swfplayer
