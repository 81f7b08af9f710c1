/*
 * Opens a tiny window and drives the main run loop under a manual clock, then checks what comes
 * back: pixels, tilt, typed text, key events, timers and notifications. The fixture launches the
 * loop with itself as delegate, so a notification that falls due during a step lands in the
 * fixture's own list. Key presses are injected and followed by a step, while time passes as a test
 * advances the clock. The loop is shared by the whole process and is therefore reset after a
 * fixture's test. Two tests do without the fixture: one checks how a picture is fitted into a
 * window, the other measures heap growth over presented frames.
 */
#include "host/Window.h"
#include "Support/GlProgram.h"
#include "host/Clock.h"
#include "host/Input.h"
#include "host/Motion.h"
#include "host/RunLoop.h"
#include "host/TextField.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>
#include <malloc.h>

#include <vector>

namespace
{

using namespace host;
using testing::ElementsAre;

/// The heap that the process holds in use, the graphics driver's included; kB.
long HeapInUseKilobytes()
{
    // glibc counts blocks carved from its arenas in uordblks and large blocks mapped on their own
    // in hblkhd. Both are added, because a big frame buffer may land in either.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

class HostWindow : public testing::Test, public ApplicationDelegate
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // window without checking it again.
        ASSERT_TRUE(m_window);
        m_loop.Launch(*this);
    }
    // The loop outlives the fixture, which is its delegate and whose timers may capture a test's
    // locals. TearDown runs while the fixture is still whole, before its members are destroyed.
    void TearDown() override { m_loop.Reset(); }

    void applicationDidReceiveLocalNotification(const LocalNotification& notification) override
    {
        m_notifications.push_back(notification.body);
    }

    // Injects a key change and turns the loop once so that it takes effect. The assertion ends
    // this helper, not the calling test; the failure is still recorded.
    void Press(const char* key, bool pressed = true)
    {
        ASSERT_TRUE(InjectKey(key, pressed));
        m_loop.Step();
    }

    // Reads the attitude with no loop step after the clock has moved, so the tilt has to follow
    // from the elapsed time itself.
    float PitchAfter(int ms)
    {
        m_clock.AdvanceMilliseconds(ms);
        return GetAttitude().pitch;
    }

    // Members are built in this order: the manual clock rules before the window opens and is
    // destroyed after it.
    ManualClock m_clock;
    // Two rows are the least that can tell the top of the picture from the bottom.
    std::unique_ptr<Window> m_window = Window::Open({.width = 1, .height = 2});
    RunLoop& m_loop = RunLoop::Main();
    std::vector<std::string> m_notifications;
};

TEST_F(HostWindow, ReadsBackOpaqueWithTheTopRowFirst)
{
    // The whole window turns blue, then the scissor limits a red clear to y = 1. GL counts rows
    // from the bottom, so that is the top row, and red must come first in the result. Both clears
    // write alpha 0, yet 255 is expected back.
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 1, 1, 1);
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(m_window->ReadPixels().pixels, ElementsAre(255, 0, 0, 255, 0, 0, 255, 255));
}

TEST(HostPicture, FitsWholeAndCentredWithoutStretching)
{
    // The smaller of the two size ratios sets the scale. For 800x640 that is 800 / 1136 = 0.704,
    // so 640 rows shrink to 451, and the 189 left over put the picture at y = 94, rounded down.
    struct Case
    {
        int outerWidth, outerHeight, innerWidth, innerHeight;
        host::PictureRect expected;
    };
    const Case cases[] = {
        {1136, 640, 1136, 640, {0, 0, 1136, 640}},    // the size asked for
        {800, 640, 1136, 640, {0, 94, 800, 451}},     // narrower: bands above and below
        {1600, 640, 1136, 640, {232, 0, 1136, 640}},  // wider: bands beside
        {2272, 1280, 1136, 640, {0, 0, 2272, 1280}},  // twice the size
        {1024, 768, 1136, 640, {0, 95, 1024, 577}},   // a tablet's shape
        {0, 640, 1136, 640, {0, 0, 0, 640}},          // a window shrunk to nothing draws nothing
    };
    for (const Case& c : cases)
    {
        const host::PictureRect shown = host::FitPicture(c.outerWidth, c.outerHeight, c.innerWidth, c.innerHeight);
        EXPECT_EQ(std::tie(shown.x, shown.y, shown.width, shown.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.outerWidth << "x" << c.outerHeight;
    }
}

// The expected values describe two speeds: 1.1 a second away from level and 3 a second back
// towards it, with a stop at 0.44. So 100 ms give 0.11, and turning round at 0.44 gives 0.44 -
// 0.30 = 0.14 after another 100 ms. Once the key is let go, 0.44 takes about 147 ms to undo, so
// 150 ms end at exactly zero.
TEST_F(HostWindow, ArrowKeysTiltThePhoneGradually)
{
    Press("Right");
    EXPECT_NEAR(PitchAfter(100), 0.11f, 1e-4f);
    EXPECT_NEAR(PitchAfter(1000), 0.44f, 1e-4f);
    EXPECT_NEAR(GetAcceleration().y, -std::sin(0.44f), 1e-4f);

    Press("Right", false);
    Press("Left");
    EXPECT_NEAR(PitchAfter(100), 0.14f, 1e-4f);
    EXPECT_NEAR(PitchAfter(1000), -0.44f, 1e-4f);
    Press("Left", false);
    EXPECT_EQ(PitchAfter(150), 0.0f);
}

TEST_F(HostWindow, AFocusedTextFieldTakesTheKeyboard)
{
    // The last letter typed is two bytes of UTF-8, and one Backspace has to remove both. The Right
    // key goes to the field as well, so no tilt follows, even after Return has blurred it.
    TextField field;
    field.onReturn = [&] { field.Blur(); };
    field.Focus();
    InjectText("Zo\xc3\xab");
    Press("Backspace");
    Press("Right");
    Press("Return");
    EXPECT_EQ(field.GetText(), "Zo");
    EXPECT_FALSE(field.HasFocus());
    EXPECT_EQ(PitchAfter(100), 0.0f);
}

TEST_F(HostWindow, EscapeLeavesAFocusedTextFieldAndGoesOnAsTheBackKey)
{
    struct Keys : InputListener
    {
        void touchesBegan(const Touch&) override {}
        void touchesMoved(const Touch&) override {}
        void touchesEnded(const Touch&) override {}
        void keyChanged(PhoneKey key, bool pressed) override { seen.emplace_back(key, pressed); }
        void wheelTurned(float) override {}
        std::vector<std::pair<PhoneKey, bool>> seen;
    } keys;
    // Typed text leaves no entry in the listener; the press and the release of Escape both do,
    // although the press also cancels the field.
    m_loop.SetInputListener(&keys);
    TextField field;
    int returned = 0, cancelled = 0;
    field.onReturn = [&] { ++returned; };
    field.onCancel = [&] { ++cancelled; };
    field.Focus();
    InjectText("Zo");
    Press("Escape");
    Press("Escape", false);
    // The loop was given the address of a local, so it has to let go before the test returns.
    m_loop.SetInputListener(nullptr);

    EXPECT_EQ(field.GetText(), "Zo");
    EXPECT_FALSE(field.HasFocus());
    EXPECT_EQ(returned, 0) << "nothing accepted";
    EXPECT_EQ(cancelled, 1);
    EXPECT_THAT(keys.seen, ElementsAre(std::pair(PhoneKey::Escape, true), std::pair(PhoneKey::Escape, false)));
}

TEST_F(HostWindow, TimersAndNotificationsFireOnceWhenDue)
{
    int fired = 0;
    m_loop.AddTimer(5.0, RunLoop::Repeat::Once, [&] { ++fired; });
    // The manual clock rules calendar time too, so this falls due at the same advance as the
    // timer.
    ScheduleLocalNotification({CalendarSeconds() + 5, "ready", "", {}});
    m_loop.Step();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(m_notifications.empty());

    m_clock.AdvanceMilliseconds(5000);
    m_loop.Step();
    // A second step at the same time would show a timer or notification that fires twice.
    m_loop.Step();
    EXPECT_EQ(fired, 1);
    EXPECT_THAT(m_notifications, ElementsAre("ready"));
}

// A software renderer keeps each frame's triangles until it has drawn them. A surface whose swap does not wait for
// that lets frame upon frame pile up, half a megabyte each here.
TEST(HostPresent, WaitsUntilTheFrameIsDrawnSoThatFramesDoNotPileUp)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep their own books";
#endif
    // At half a megabyte a frame, 20 undrawn frames would add about 10 MB, ten times the growth
    // allowed.
    constexpr int kTriangles = 500;
    constexpr int kWarmUpFrames = 10;
    constexpr int kMeasuredFrames = 20;
    constexpr long kAllowedGrowthKb = 1024;
    const std::unique_ptr<Window> window = Window::Open({.width = 256, .height = 256});
    ASSERT_TRUE(window);

    const GLuint program = test::LinkProgram("attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }",
                                             "precision mediump float; void main() { gl_FragColor = vec4(1.0); }", "p");
    glUseProgram(program);
    // Each triangle covers the whole window.
    std::vector<float> corners;
    // The long side runs from (3, -1) to (-1, 3) and passes through (1, 1), the far corner of the
    // view. The loop collects 500 * 6 = 3000 floats, two for each of 1500 vertices.
    for (int triangle = 0; triangle < kTriangles; ++triangle)
        corners.insert(corners.end(), {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f});
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    long start = 0;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame)
    {
        // The baseline is taken before the eleventh frame, when one-time allocations of the first
        // ten are already counted. The measured 20 frames follow it.
        if (frame == kWarmUpFrames)
            start = HeapInUseKilobytes();
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3 * kTriangles);
        window->Present();
    }
    EXPECT_LT(HeapInUseKilobytes() - start, kAllowedGrowthKb);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
}

}  // namespace
