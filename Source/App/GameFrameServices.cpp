/*
 * Switches states, replaces the current scene, finds racers, and runs slow motion, screen fades
 * and key queries for the game object. Slow motion and the fade each live in a record that a start
 * call fills and later update or render calls work through, so a new start replaces the one in
 * progress. Racer queries go through the current scene and give null or 0 without one. Key queries
 * share one helper, which answers with a blank state when it cannot look the key up.
 */
#include "App/Game.h"

#include "App/Core/Log.h"
#include "App/Device/MotionFilter2.h"
#include "App/GameApp.h"
#include "Menus/MenuManager.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CTrackingManager.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/MenuScene.h"
#include "Scenes/TrackScene.h"
#include "States/StateMachine.h"
#include "dravo/input/InputManager.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/Timer.h"
#include "ombrel/video/C2DDriver.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace
{

// The clock runs in slowed time, because each update adds the frame time multiplied by timeScale.
// A total of -1 keeps the effect idle.
struct SlowMotion
{
    float timeScale = 1.0f;
    int32_t clock = -1;  ///< ms
    int32_t start = -1;
    int32_t total = -1;
    int32_t easeIn = -1;
    int32_t easeOut = -1;
    float target = -1.0f;
};

// The three phases follow one another from start; in, hold and out are lengths in ms, not points
// in time.
struct ScreenFade
{
    uint64_t start = 0;  ///< ms of the engine timer
    // Zero until a fade is started, which RenderScreenFade takes as nothing to draw.
    int32_t in = 0;
    int32_t hold = 0;
    int32_t out = 0;
    FadeColour colour;
};

SlowMotion g_slowMotion;
ScreenFade g_screenFade;

constexpr int kOrientationSettleFrames = 3;

// The implicit conversion to the base class keeps null as null, so callers can pass a look-up's
// result straight in.
RacerBase* AsRacer(RaceCar* car)
{
    return car;
}

// The range is checked first, so GetButton only sees keys from 0 to kKeyCount - 1.
dravo::ButtonState KeyState(int key)
{
    dravo::App* application = dravo::App::GetInstance();
    if (!application || key < 0 || key >= dravo::Keyboard::kKeyCount)
        return {};
    return application->GetInputManager().GetKeyboard().GetButton(key);
}

/// Where a screen reached from a pending location says the player came from.
constexpr int32_t kPendingLocation = 111830;

}  // namespace

// State switching

void Game::ChangeState(int newId, int notify)
{
    // Tracking, advertising and CRM are told before the test for an unchanged state. Requesting
    // the current screen again is therefore still reported to them, but changes nothing else.
    StateMachine& machine = GetStateMachine();
    const int current = machine.GetCurrentId();

    // Only a notify value of 1 reaches the tracker. When a location is pending, kPendingLocation
    // is reported as the source instead of the current state.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance(); tracking && notify == 1)
    {
        if (GetMenuManager().TakeLocationPending())
            tracking->setLocationFromMenu(kPendingLocation, newId);
        else
            tracking->onMenuChanged(static_cast<uint32_t>(current), static_cast<uint32_t>(newId));
    }
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->onMenuChanged(current, newId);
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
        crm->onGameStateEvent(current, newId);

    if (newId == current)
        return;
    // Set only past the test above, so a repeated request does not overwrite it.
    m_previousStateId = current;
    LogInfo("game: screen %d requested after %d", newId, current);
    machine.ChangeState(newId);
    GetMenuManager().PushMenuStack(static_cast<eMenus>(newId));

    // Returning from Pause401 continues the same race, so its time goes on counting. Entering
    // Racing from any other state starts at 0.
    if (newId == ToInt(eMenus::Racing) && current != ToInt(eMenus::Pause401))
        g_raceTimeSpent = 0;
}

// Racers

// Scenes

void Game::DestroyScene()
{
    // The batch is flushed while the scene still exists, and the driver's resources are released
    // only after the scene and the render lists are gone.
    if (ombrel::video::IVideoDriver* driver = GetVideoDriver())
        driver->flushOpenBatch();
    // Deleting null does nothing, so this also works before the first scene.
    delete m_currentScene;
    m_currentScene = nullptr;
    if (m_sceneManager)
        m_sceneManager->ClearRenderLists();
    if (ombrel::video::IVideoDriver* driver = GetVideoDriver())
        driver->releaseResources();
}

void Game::CreateScene()
{
    // The old scene is destroyed before the new one is built, so the two never exist together.
    DestroyScene();
    switch (static_cast<SceneKind>(GetCurrentStateConfig().sceneKind))
    {
    case SceneKind::Track: m_currentScene = new TrackScene(m_trackIndex, s_eventFlag); break;
    case SceneKind::Menu: m_currentScene = new MenuScene(); break;
    // For other kinds the scene stays null, as DestroyScene left it, and there is nothing to load.
    default: return;
    }
    m_currentScene->Load();
}

Camera* Game::GetCurrentCamera() const
{
    return m_currentScene ? m_currentScene->GetCamera().get() : nullptr;
}

void Game::DrawCurrentScene()
{
    if (m_sceneManager)
        m_sceneManager->DrawScene();
}

// Racers

RacerBase* Game::GetRacer(int index)
{
    if (!m_currentScene)
        return nullptr;
    // -1 stands for the local player, who is racer 0.
    if (index == -1)
        index = 0;
    if (index < 0 || index >= m_currentScene->GetRacerCount())
        return nullptr;
    return AsRacer(m_currentScene->GetRacer(index));
}

RacerBase* Game::GetRacerByRank(int place)
{
    return m_currentScene ? AsRacer(m_currentScene->GetRacerByRank(place)) : nullptr;
}

int Game::GetRacerCount()
{
    return m_currentScene ? m_currentScene->GetRacerCount() : 0;
}

// The cast gives null both without a scene and for a scene that is not a track. Both cases fall
// back to the plain count, as only a track scene counts stopped racers.
int Game::GetActiveRacerCount()
{
    auto* track = dynamic_cast<TrackScene*>(m_currentScene);
    return track ? track->GetRacerCount() - track->CountStoppedRacers() : GetRacerCount();
}

// Places count from 1, and n = 0 means the next racer ahead: place 3 gives 2. From the front it
// wraps to the back, so with 8 racers place 1 gives 0 + 8 = 8. The wrap is applied once, so n has
// to stay below the number of racers.
RacerBase* Game::GetRacerAhead(int place, int n)
{
    int ahead = place - n - 1;
    if (ahead <= 0)
        ahead += GetRacerCount();
    return GetRacerByRank(ahead);
}

RacerBase* Game::GetLocalPlayer()
{
    return GetRacer(-1);
}

// Time scale

float Game::GetTimeScale() const
{
    return g_slowMotion.timeScale;
}

// With the clock and the total at -1, later updates take the idle branch and keep the scale at 1.
void Game::ResetTimeScale()
{
    g_slowMotion.timeScale = 1.0f;
    g_slowMotion.clock = -1;
    g_slowMotion.total = -1;
}

void Game::StartSlowMotion(float total, float target, float easeIn, float easeOut)
{
    g_slowMotion.clock = 0;
    g_slowMotion.start = 0;
    g_slowMotion.timeScale = 1.0f;
    g_slowMotion.total = static_cast<int32_t>(total);
    g_slowMotion.target = target;
    g_slowMotion.easeIn = static_cast<int32_t>(easeIn);
    g_slowMotion.easeOut = static_cast<int32_t>(easeOut);
    if (g_slowMotion.easeIn == 0)
        g_slowMotion.timeScale = target;
}

// Works out the scale for the elapsed time, then moves the clock. Take a total of 1000, a target
// of 0.5, an ease-in of 100 and an ease-out of 200. At 25 the root of 0.25 is 0.5 and the scale is
// 1 - 0.5 * 0.5 = 0.75; from 100 on it is 0.5; at 900 it is back at 0.75.
void Game::UpdateSlowMotion(int dtMs)
{
    SlowMotion& s = g_slowMotion;
    const int32_t elapsed = s.clock - s.start;
    if (s.clock <= s.start || elapsed >= s.total)
    {
        s.timeScale = 1.0f;
    }
    else
    {
        if (s.easeIn > 0)
        {
            const float k = std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(s.easeIn));
            s.timeScale = 1.0f - std::sqrt(k) * (1.0f - s.target);
        }
        // Comes after the ease-in, so the ease-out wins where the two overlap.
        if (s.easeOut >= 1 && elapsed > s.total - s.easeOut)
        {
            const float r = static_cast<float>(s.total - elapsed) / static_cast<float>(s.easeOut);
            s.timeScale = s.target + (1.0f - s.target) * std::min(1.0f, 1.0f - r);
        }
        if (s.easeOut < 1 && s.easeIn < 1)
            s.timeScale = s.target;
    }
    // At a scale of 0.5 a 16 ms frame adds 8, so the effect lasts longer in real time than its
    // total. The sum is cut to whole ms, so the effect moves on only while a frame adds at least
    // 1.
    s.clock = static_cast<int32_t>(static_cast<float>(s.clock) + static_cast<float>(dtMs) * s.timeScale);
}

int Game::GetFrameTime() const
{
    return g_frameTime;
}

// Screen fades

void Game::StartScreenFade(int inMs, int holdMs, int outMs, const FadeColour& colour)
{
    // The lengths of the fade-in and fade-out must be positive, because RenderScreenFade divides
    // by them; a hold of 0 is fine. A refused call leaves a running fade as it is.
    if (inMs <= 0 || holdMs < 0 || outMs <= 0)
        return;
    g_screenFade = {ombrel::timer::getRealTime(), inMs, holdMs, outMs, colour};
}

void Game::StartQuickFade(int inMs, int outMs, const FadeColour& colour)
{
    if (inMs <= 0 || outMs <= 0)
        return;
    g_screenFade = {ombrel::timer::getRealTime(), inMs, 0, outMs, colour};
}

void Game::RenderScreenFade()
{
    const ScreenFade& f = g_screenFade;
    if (f.in <= 0)
        return;
    const uint64_t now = ombrel::timer::getRealTime();
    // The ends of the fade-in, the hold and the fade-out. Starting at 1000 with 200, 100 and 400
    // they are 1200, 1300 and 1700; alpha is 127 at 1100, 255 at 1250 and 127 again at 1500.
    const uint64_t a = f.start + static_cast<uint64_t>(f.in);
    const uint64_t b = a + static_cast<uint64_t>(f.hold);
    const uint64_t e = b + static_cast<uint64_t>(f.out);
    // A finished fade is not cleared; the time has simply passed its end.
    if (now > e || now <= f.start)
        return;

    double alpha = 255.0;
    if (now <= a)
        alpha = static_cast<double>(now - f.start) / f.in * 255.0;
    else if (now > b)
        alpha = 255.0 - static_cast<double>(now - b) / f.out * 255.0;
    const int value = std::clamp(static_cast<int>(alpha), 0, 255);

    ombrel::video::IVideoDriver* driver = GetVideoDriver();
    ombrel::video::C2DDriver* driver2D = m_device ? m_device->get2DDriver() : nullptr;
    if (!driver || !driver2D)
        return;
    const ombrel::video::SColor colour(static_cast<int>(f.colour.r), static_cast<int>(f.colour.g),
                                       static_cast<int>(f.colour.b), value);
    driver->beginScene2D();
    driver2D->draw2DRectangle(colour, ombrel::core::rect<int>(0, 0, g_screenWidth, g_screenHeight));
    driver->endScene2D();
}

// Orientation and input

void Game::SetOrientation(int orientation)
{
    m_orientationSettleFrames = kOrientationSettleFrames;
    m_orientation = orientation;
}

bool Game::TickOrientationSettle()
{
    // Counts down and stops at 0. After SetOrientation sets 3, two calls return true and the third
    // returns false.
    m_orientationSettleFrames = std::max(m_orientationSettleFrames - 1, 0);
    return m_orientationSettleFrames > 0;
}

void Game::OnKey(int type, int keyCode)
{
    GetStateMachine().OnKey(type, keyCode);
}

void Game::OnAccelerometer(float x, float y, float z)
{
    GetMotionFilter().Update(x, y, z);
}

void Game::OnGyroscope(float a, float b, float c)
{
    GetMotionFilter2().Update(0.0f, 0.0f, 0.0f, a, b, c);
}

bool Game::IsKeyDown(int key)
{
    return KeyState(key).IsDown();
}

bool Game::WasKeyPressed(int key)
{
    return KeyState(key).WasPressed();
}

bool Game::WasKeyReleased(int key)
{
    // A key that went down and up again within one frame was released too; only a key held at the frame's start and
    // still held without a new press was not.
    const dravo::ButtonState state = KeyState(key);
    const bool heldThrough = state.IsDown() && state.GetPressCount() == 0;
    const bool tappedInFrame = !state.IsDown() && state.GetPressCount() != 0;
    // The second half does not depend on the word's bit, so a tap within the frame counts even
    // when that bit is clear.
    return (state.GetWord() & 0x4000 && !heldThrough) || tappedInFrame;
}

void Game::SetKeyState(int key, bool down)
{
    dravo::App* application = dravo::App::GetInstance();
    if (!application)
        return;
    application->GetInputManager().GetKeyboard().PostKey(key, down);
}

// Pure functions
