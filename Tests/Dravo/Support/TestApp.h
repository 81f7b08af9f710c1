#pragma once

#include "dravo/app/App.h"
#include "dravo/iphone/AppDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test
{

/// An application that keeps a line for each event, in the text form of macros.
class TestApp : public dravo::App
{
public:
    std::vector<std::string> events;
    std::function<void()> onFrame;  ///< after the framework's update
    bool handlesEvents = false;
    int frame = 0;

    bool OnEvent(const dravo::CoreEvent& event) override;
    void Update() override;
};

/// A launched `TestApp` with a window and a current context. One at a time.
class RunningApp
{
public:
    /// What the game asks for.
    static dravo::CreationSettings GameSettings();

    /// A landscape window of this many pixels.
    explicit RunningApp(int width = 64, int height = 48, const dravo::CreationSettings& settings = GameSettings());

    TestApp& App() const { return static_cast<TestApp&>(*dravo::App::GetInstance()); }
    dravo::AppDelegate& Delegate() { return m_delegate; }
    host::Window& Window() const { return *dravo::AppDelegate::GetMainWindow(); }

    void RunFrames(int count = 1);

private:
    dravo::AppDelegate m_delegate;
};

/// For an `AppDelegate`: makes a `TestApp` with these settings.
dravo::AppDelegate::ApplicationFactory TestAppFactory(const dravo::CreationSettings& settings);

}  // namespace test
