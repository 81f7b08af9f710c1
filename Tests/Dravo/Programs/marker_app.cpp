// marker_app MODE ORIENTATION FRAMES
// Draws a red marker near the top left corner and prints its events. After FRAMES frames it sends itself SIGTERM;
// with 0 it waits for the signal.

#include "Dravo/Support/TestApp.h"
#include "dravo/thread/Thread.h"
#include "host/Motion.h"

#include <GLES2/gl2.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{

// Paints a blue window with a red square on every update and writes each event to standard output.
// The factory in main builds the app from the arguments once the delegate asks for it; the base
// class turns events into text lines and counts frames. Update relies on that count, so the base
// update runs before the drawing and both frame tests.
class MarkerApp final : public test::TestApp
{
public:
    MarkerApp(dravo::UpdateMode mode, int lastFrame) : m_lastFrame(lastFrame)
    {
        dravo::CreationSettings settings = test::RunningApp::GameSettings();
        settings.applicationName = "marker";
        settings.updateMode = mode;
        SetCreationSettings(settings);
    }

    bool OnEvent(const dravo::CoreEvent& event) override
    {
        TestApp::OnEvent(event);
        if (event.type == dravo::IET_TOUCHPAD_BEGAN)
        {
            const dravo::PixelPosition position = event.As<dravo::TouchEvent>().position;
            std::printf("touch %d %d in orientation %d\n", position.x, position.y, GetOrientation());
        }
        else
            std::puts(events.back().c_str());
        return true;
    }

    void Update() override
    {
        TestApp::Update();
        Draw();
        if (frame == 2 && HasContext() && dravo::Thread::IsMainThread())
            std::printf("drawing %dx%d\n", GetScreenInfo().width, GetScreenInfo().height);
        // The count is already 1 on the first update, so a limit of 0 is not met.
        if (frame == m_lastFrame)
            kill(getpid(), SIGTERM);
    }

private:
    void Draw()
    {
        // The scissor test limits glClear too, so the box enabled by the last frame must go before
        // the whole window is cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom: in a 320-pixel-high window the box starts at 250 and
        // ends 50 pixels below the top.
        glScissor(100, GetScreenInfo().height - 70, 20, 20);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Present(0);
    }

    int m_lastFrame = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return EXIT_FAILURE;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    host::SetDeviceOrientation(static_cast<host::DeviceOrientation>(std::atoi(argv[2])));
    dravo::AppDelegate delegate(
        [argv] { return new MarkerApp(static_cast<dravo::UpdateMode>(std::atoi(argv[1])), std::atoi(argv[3])); });
    return dravo::Main(argc, argv, delegate);
}
