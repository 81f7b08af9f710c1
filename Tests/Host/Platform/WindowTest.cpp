#include "host/Window.h"
#include "host/Clock.h"
#include "host/Input.h"
#include "host/Motion.h"
#include "host/RunLoop.h"
#include "host/TextField.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

namespace
{

using namespace host;
using testing::ElementsAre;

class HostWindow : public testing::Test, public ApplicationDelegate
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window);
        m_loop.Launch(*this);
    }
    void TearDown() override { m_loop.Reset(); }

    void applicationDidReceiveLocalNotification(const LocalNotification& notification) override
    {
        m_notifications.push_back(notification.body);
    }

    void Press(const char* key, bool pressed = true)
    {
        ASSERT_TRUE(InjectKey(key, pressed));
        m_loop.Step();
    }

    float PitchAfter(int ms)
    {
        m_clock.AdvanceMilliseconds(ms);
        return GetAttitude().pitch;
    }

    ManualClock m_clock;
    std::unique_ptr<Window> m_window = Window::Open({.width = 1, .height = 2});
    RunLoop& m_loop = RunLoop::Main();
    std::vector<std::string> m_notifications;
};

TEST_F(HostWindow, ReadsBackOpaqueWithTheTopRowFirst)
{
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 1, 1, 1);
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_THAT(m_window->ReadPixels().pixels, ElementsAre(255, 0, 0, 255, 0, 0, 255, 255));
}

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

TEST_F(HostWindow, TimersAndNotificationsFireOnceWhenDue)
{
    int fired = 0;
    m_loop.AddTimer(5.0, RunLoop::Repeat::Once, [&] { ++fired; });
    ScheduleLocalNotification({CalendarSeconds() + 5, "ready", "", {}});
    m_loop.Step();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(m_notifications.empty());

    m_clock.AdvanceMilliseconds(5000);
    m_loop.Step();
    m_loop.Step();
    EXPECT_EQ(fired, 1);
    EXPECT_THAT(m_notifications, ElementsAre("ready"));
}

}  // namespace
