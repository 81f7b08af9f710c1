/*
 * Checks how views are placed, hit, touched and drawn, first on views alone and then on a real
 * window of 160 by 96 pixels. The key window is upright while the real window is landscape, so
 * most positions pass through a quarter turn on their way to the screen. Injected touches and keys
 * go to the views first, and what no view takes reaches the game's listener, which notes it as
 * letters. Views are drawn over the game's own picture when the window presents it.
 */
#include "host/Views.h"
#include "host/Input.h"
#include "host/RunLoop.h"
#include "host/Window.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

#include <numbers>

namespace
{

using namespace host;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr int kWindowWidth = 160;  ///< pixels
constexpr int kWindowHeight = 96;

void ExpectPoint(Point seen, float x, float y)
{
    // The sine and cosine of a quarter turn are not exact in floating point, so turned points are
    // compared with a small margin.
    EXPECT_NEAR(seen.x, x, 1e-3f);
    EXPECT_NEAR(seen.y, y, 1e-3f);
}

TEST(View, TurnedViewKeepsItsCentreAndSwapsItsBox)
{
    View view({20.0f, 400.0f, 70.0f, 40.0f});
    view.SetRotation(kQuarterTurn);
    // The centre stays at (20 + 35, 400 + 20) = (55, 420). With the sides swapped the box is 40 by
    // 70, so it starts at (55 - 20, 420 - 35) = (35, 385).
    const Rect box = view.Frame();
    EXPECT_FLOAT_EQ(box.x, 35.0f);
    EXPECT_FLOAT_EQ(box.y, 385.0f);
    EXPECT_FLOAT_EQ(box.width, 40.0f);
    EXPECT_FLOAT_EQ(box.height, 70.0f);

    // A frame set on the turned view is its box; its own size is the other way round.
    view.SetFrame({0.0f, 10.0f, 40.0f, 300.0f});
    EXPECT_FLOAT_EQ(view.Width(), 300.0f);
    EXPECT_FLOAT_EQ(view.Height(), 40.0f);

    // Clockwise: its own top edge runs down the right side of its box.
    View parent({0.0f, 0.0f, 640.0f, 1136.0f});
    parent.AddSubview(view);
    // The parent is unturned, lies at the origin and has no superview, so window coordinates are
    // the parent's own. The view's centre is (20, 160), and its corner (0, 0) lies (-150, -20)
    // from it. Turned clockwise, that becomes (20, -150), which gives (40, 10).
    const View::Transform toParent = view.ToWindow();
    ExpectPoint(toParent.Apply({0.0f, 0.0f}), 40.0f, 10.0f);
    ExpectPoint(toParent.Apply({300.0f, 0.0f}), 40.0f, 310.0f);
}

TEST(View, HitTestingPassesOverWhatCannotBeTouched)
{
    View root({0.0f, 0.0f, 100.0f, 100.0f});
    View below({0.0f, 0.0f, 100.0f, 100.0f});
    View above({10.0f, 10.0f, 20.0f, 20.0f});
    root.AddSubview(below);
    root.AddSubview(above);
    // The view added last lies on top and is asked first.
    EXPECT_EQ(root.HitTest({15.0f, 15.0f}), &above);
    EXPECT_EQ(root.HitTest({50.0f, 50.0f}), &below);
    EXPECT_EQ(root.HitTest({150.0f, 50.0f}), nullptr);

    const std::pair<const char*, std::function<void(View&)>> cases[] = {
        {"hidden", [](View& v) { v.hidden = true; }},
        {"nearly clear", [](View& v) { v.alpha = 0.005f; }},
        {"not interactive", [](View& v) { v.userInteractionEnabled = false; }},
    };
    for (const auto& [name, change] : cases)
    {
        // It covers the same square as the view called above and lies over it, so it would be hit
        // if the change had no effect. It is destroyed at the end of each round, which takes it
        // out of the root before the next one comes.
        View passedOver({10.0f, 10.0f, 20.0f, 20.0f});
        root.AddSubview(passedOver);
        change(passedOver);
        EXPECT_EQ(root.HitTest({15.0f, 15.0f}), &above) << name;
    }

    {
        View gone({0.0f, 0.0f, 100.0f, 100.0f});
        root.AddSubview(gone);
        // The parent does not own its subviews: a view that goes out of scope takes itself off the
        // list, so no dangling pointer stays behind.
        EXPECT_EQ(root.Subviews().size(), 3u);
    }
    EXPECT_EQ(root.Subviews().size(), 2u);
}

TEST(KeyWindow, StandsUprightInTheLandscapeWindow)
{
    // The phone's top to the left: the key window's x runs up the screen, its y across.
    const View& window = KeyWindow();
    EXPECT_EQ(GetStatusBarOrientation(), DeviceOrientation::LandscapeLeft);
    EXPECT_LT(window.Width(), window.Height());
    // The key window's width is the landscape window's height. At 640 by 1136, the origin would
    // lie at (0, 640), the bottom left of the landscape window, and the far corner at (1136, 0),
    // its top right.
    ExpectPoint(window.ToWindow().Apply({0.0f, 0.0f}), 0.0f, window.Width());
    ExpectPoint(window.ToWindow().Apply({window.Width(), window.Height()}), window.Height(), 0.0f);

    SetStatusBarOrientation(DeviceOrientation::LandscapeRight);
    ExpectPoint(window.ToWindow().Apply({0.0f, 0.0f}), window.Height(), 0.0f);
    // The orientation is shared by the whole program, so it is put back for the tests that follow.
    SetStatusBarOrientation(DeviceOrientation::LandscapeLeft);
}

// Serves as both application and input listener, so whatever the views let through to the game
// ends up in m_game: b, m and e for a touch, K for a key pressed and k for one let go.
class ViewsOnScreen : public testing::Test, public ApplicationDelegate, public InputListener
{
protected:
    void SetUp() override
    {
        // The window is opened with the fixture's members; without one the test stops before the
        // run loop is launched.
        ASSERT_TRUE(m_window);
        RunLoop::Main().Launch(*this);
        RunLoop::Main().SetInputListener(this);
    }
    void TearDown() override { RunLoop::Main().Reset(); }

    void touchesBegan(const Touch&) override { m_game += "b"; }
    void touchesMoved(const Touch&) override { m_game += "m"; }
    void touchesEnded(const Touch&) override { m_game += "e"; }
    void keyChanged(PhoneKey, bool pressed) override { m_game += pressed ? "K" : "k"; }
    void wheelTurned(float) override {}

    void Tap(float x, float y)
    {
        // Injected touches are given as fractions of the window: (90, 50) becomes 90 / 160 =
        // 0.5625 across and 50 / 96, about 0.52, down. Both phases are queued before the turns
        // run.
        InjectTouch(TouchPhase::Began, {.id = 1, .x = x / kWindowWidth, .y = y / kWindowHeight});
        InjectTouch(TouchPhase::Ended, {.id = 1, .x = x / kWindowWidth, .y = y / kWindowHeight});
        RunLoop::Main().Step();
        RunLoop::Main().Step();
    }

    std::array<int, 3> PixelAt(const Image& picture, int x, int y)
    {
        const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
        return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
    }

    std::unique_ptr<Window> m_window = Window::Open({.width = kWindowWidth, .height = kWindowHeight});
    std::string m_game;
};

TEST_F(ViewsOnScreen, TouchesOnAViewAreItsOwnAndTheRestAreTheGames)
{
    // Upright (30, 50) to (60, 130) of the key window lies at (50, 36) to (130, 66) of the landscape window.
    Button button;
    button.SetFrame({30.0f, 50.0f, 30.0f, 80.0f});
    int taps = 0;
    button.AddTarget(ControlEvent::TouchUpInside, [&](Button&) { ++taps; });
    KeyWindow().AddSubview(button);

    // A landscape point (x, y) is the key window's (96 - y, x), so this tap lands at (46, 90),
    // inside the button.
    Tap(90.0f, 50.0f);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(m_game, "");
    // A disabled button does not fire, but it still keeps the touch from the game: the letters at
    // the end of the test come from the last tap alone.
    button.enabled = false;
    Tap(90.0f, 50.0f);
    EXPECT_EQ(taps, 1);

    Tap(10.0f, 10.0f);
    EXPECT_EQ(m_game, "be");
}

TEST_F(ViewsOnScreen, PresentedViewCoversTheGameAndTakesItsKeys)
{
    View cover({0.0f, 0.0f, kWindowWidth, kWindowHeight});
    PresentedViews().AddSubview(cover);
    // The cover takes no action on a touch or a key, yet its presence among the presented views is
    // enough to keep both from the game.
    Tap(10.0f, 10.0f);
    ASSERT_TRUE(InjectKey("Space", true));
    RunLoop::Main().Step();
    EXPECT_EQ(m_game, "");

    cover.RemoveFromSuperview();
    ASSERT_TRUE(InjectKey("Space", true));
    RunLoop::Main().Step();
    // One letter only: the press made under the cover is dropped, not held back until the cover is
    // gone.
    EXPECT_EQ(m_game, "K");
}

TEST_F(ViewsOnScreen, DrawnOverTheGamesPictureWhenThePictureIsShown)
{
    View cover({0.0f, 0.0f, kWindowWidth, kWindowHeight});
    cover.backgroundColor = {0, 0, 0, 255};
    Button button;
    button.SetFrame({30.0f, 50.0f, 30.0f, 80.0f});
    button.SetTitle("▶▶");
    button.alpha = 0.5f;
    PresentedViews().AddSubview(cover);
    // The button ends up over the cover although they hang in different trees, because the key
    // window's views are drawn on top of the presented ones.
    KeyWindow().AddSubview(button);

    // Blue stands for the game's picture; where any of it is left, the cover has failed.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Switched on before presenting, to see whether drawing the views gives the game its own
    // setting back.
    glEnable(GL_SCISSOR_TEST);
    m_window->Present();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << "the game's state is left as it was";
    glDisable(GL_SCISSOR_TEST);
    const Image picture = m_window->ReadPixels();

    // The black cover hides the blue, and the half-clear white button lies over it: its own (5, 20) is the key
    // window's (35, 70), which lies at (70, 96 - 35) of the landscape window.
    EXPECT_THAT(PixelAt(picture, 10, 10), testing::ElementsAre(0, 0, 0));
    // White at half strength over black is 0.5 * 255, about 128, in each channel.
    for (const int channel : PixelAt(picture, 70, 61))
        EXPECT_NEAR(channel, 128, 8);
}

}  // namespace
