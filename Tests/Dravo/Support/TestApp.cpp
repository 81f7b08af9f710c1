/*
 * Records what an app receives and launches one in a landscape window for tests. Event lines and
 * the frame count gather in public members, which tests reach through the global app instance,
 * while RunFrames steps the main run loop by hand.
 */
#include "Dravo/Support/TestApp.h"

#include "dravo/event/AppEventSerializer.h"
#include "host/Device.h"

namespace test
{

bool TestApp::OnEvent(const dravo::CoreEvent& event)
{
    events.push_back(dravo::AppEventSerializer::WriteLine(event));
    events.back().pop_back();
    return handlesEvents;
}

void TestApp::Update()
{
    ++frame;
    App::Update();
    if (onFrame)
        onFrame();
}

dravo::AppDelegate::ApplicationFactory TestAppFactory(const dravo::CreationSettings& settings)
{
    return [settings] {
        auto* app = new TestApp;
        app->SetCreationSettings(settings);
        return app;
    };
}

dravo::CreationSettings RunningApp::GameSettings()
{
    dravo::CreationSettings settings;
    settings.rendererApi = dravo::RendererApi::AnyOpenGLES;
    settings.depthBits = 24;
    settings.initialOrientation = dravo::Orientation::LandscapeLeft;
    settings.supportedOrientations = dravo::Orientation::Landscape;
    return settings;
}

RunningApp::RunningApp(int width, int height, const dravo::CreationSettings& settings)
    : m_delegate(TestAppFactory(settings))
{
    const host::DeviceInfo phone = host::Device();
    // The device is described upright, so a 64x48 window needs a screen 48 points wide and 64
    // high.
    host::Device().screenWidthPoints = height;
    host::Device().screenHeightPoints = width;
    host::Device().screenScale = 1.0f;
    host::RunLoop::Main().Launch(m_delegate);
    // The device record is global; putting it back keeps this window's size from reaching later
    // code.
    host::Device() = phone;
}

void RunningApp::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        host::RunLoop::Main().Step();
}

}  // namespace test
