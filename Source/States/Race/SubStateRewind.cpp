/*
 * Turns the two direction keys into one signed step of milliseconds a frame and passes it to the
 * RewindManager and the cars' sounds. Enter begins the rewind, pauses the music and swaps the
 * replay camera mode; Exit undoes the music and camera changes. The phase ends in Update, which
 * requests Racing once the manager no longer reports rewinding, so OnKey only has to stop the
 * manager.
 */
#include "States/Race/SubStateRewind.h"

#include "App/Game.h"
#include "Menus/Race/MenuHUD.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Camera/Camera.h"
#include "Render/PostEffects/PostEffects.h"
#include "Scenes/TrackScene.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"
#include "States/eMenus.h"
#include "dravo/event/CoreEvent.h"
#include "host/Input.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int32_t kCameraModeReplay = 5;
constexpr int32_t kCameraModeDuringRewind = 3;
constexpr float kMovingThreshold = 0.1f;
/// A key down for longer than this many frames is held, not pressed.
constexpr int kHoldAfterFrames = 1;
/// The frame limiter's default of 30 frames a second, for the pace of a held key when the limiter is off.
constexpr int kDefaultFrameRate = 30;
constexpr int kMsPerSecond = 1000;

Camera* RaceCamera()
{
    BaseScene* scene = g_game->GetCurrentScene();
    return scene ? scene->GetCamera().get() : nullptr;
}

}  // namespace

void SubStateRewind::Enter()
{
    RewindManager& rewind = RewindManager::GetInstance();
    rewind.SetAutoEnd(false);
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->RequestDepthClear();
    rewind.BeginRewind();
    MusicManager::GetInstance().PauseMusic(0.0f);
    m_moving = false;
    m_speed = 0.0f;
    Camera* camera = RaceCamera();
    // Remembered so that Exit puts mode 5 back only if this phase took it away.
    m_cameraWasMode5 = camera && camera->GetMode() == kCameraModeReplay;
    if (m_cameraWasMode5)
        camera->SetMode(kCameraModeDuringRewind, false);
    m_holdBack = m_holdForward = false;
    m_backFrames = m_forwardFrames = 0;
    m_heldCarry = 0.0f;
}

int SubStateRewind::HeldStep(float speed, int frameMs, int paceFrameMs, float& carry)
{
    // At speed 25 and a pace of 33 ms, a 20 ms frame wants 15.15: it moves 15 and carries 0.15.
    // trunc rounds towards zero, so forward steps mirror this with -15 and -0.15. The floor of 1
    // avoids a division by zero when a limit above 1000 makes the pace 0.
    const float wanted = speed * static_cast<float>(frameMs) / static_cast<float>(std::max(paceFrameMs, 1)) + carry;
    const float step = std::trunc(wanted);
    carry = wanted - step;
    return static_cast<int>(step);
}

void SubStateRewind::ReadHeldKeys()
{
    m_backFrames = g_game->IsKeyDown(kKeyBack) ? m_backFrames + 1 : 0;
    m_forwardFrames = g_game->IsKeyDown(kKeyForward) ? m_forwardFrames + 1 : 0;
    // The frame of the press counts 1 and is still a tap; from the second frame in a row the key
    // is held.
    m_holdBack = m_backFrames > kHoldAfterFrames;
    m_holdForward = m_forwardFrames > kHoldAfterFrames;
}

void SubStateRewind::Update(int dtMs)
{
    ReadHeldKeys();
    bool held = m_holdBack || m_holdForward;
    // With both keys held, back wins. A fresh press below overrides a held key, and pressing both
    // in one frame also ends as back.
    if (m_holdBack)
        m_speed = kHoldSpeed;
    else if (m_holdForward)
        m_speed = -kHoldSpeed;
    if (g_game->WasKeyPressed(kKeyForward))
    {
        m_speed = -kTapSpeed;
        held = false;
    }
    if (g_game->WasKeyPressed(kKeyBack))
    {
        m_speed = kTapSpeed;
        m_moving = true;
        held = false;
    }
    else
        m_moving = std::abs(m_speed) > kMovingThreshold;

    UpdateSound(m_moving);
    if (!m_moving)
        m_speed = 0.0f;

    // A held key keeps to real time: the frame rate that the desktop keeps may fall short of the limiter's.
    held = held && m_moving;
    const int limit = g_game->GetFrameRateLimit();
    const int paceFrameMs = kMsPerSecond / (limit > 0 ? limit : kDefaultFrameRate);
    // A tap or a standstill drops the fraction, so that it does not leak into the next hold.
    if (!held)
        m_heldCarry = 0.0f;
    const int step = held ? HeldStep(m_speed, dtMs, paceFrameMs, m_heldCarry) : static_cast<int>(m_speed);
    RewindManager& rewind = RewindManager::GetInstance();
    rewind.Step(step);
    if (TrackScene* scene = raceflow::GetTrackScene())
        scene->UpdateCarSounds(step);
    if (!rewind.IsRewinding())
        g_game->ChangeState(eMenus::Racing, 1);
    // The keys set the speed anew next frame; left standing, it would keep m_moving true after the
    // release.
    m_speed = 0.0f;
}

void SubStateRewind::UpdateSound(bool moving)
{
    SoundManager& sound = g_game->GetSoundManager();
    const bool playing = sound.IsEmitterPlaying(m_sound);
    // Not a held key, as in Update, but a rewind at its limit: the sound pauses there even while a
    // key is down.
    const bool held = RewindManager::GetInstance().GetPhase() == RewindManager::Phase::AtLimit;
    if (moving && playing && held)
        sound.PauseEmitter(m_sound, 0.0f);
    else if (moving && !playing && !held)
        sound.ResumeEmitter(m_sound, 0.0f);
    else if (!moving && playing)
        sound.PauseEmitter(m_sound, 0.0f);
}

void SubStateRewind::OnKey(int eventType, int keyCode)
{
    if (g_game->IsKeyDown(kKeyRewind))
        RewindManager::GetInstance().StopRewind();
    // The HUD's pause button still shows while the race is rewound, and Escape is that button on a desktop.
    if (eventType == dravo::IET_KEY_RELEASED && keyCode == static_cast<int>(host::PhoneKey::Escape))
        MenuHUD::OpenIGM();
}

void SubStateRewind::Exit()
{
    g_game->GetSoundManager().StopEmitter(m_sound, 0.0f);
    MusicManager::GetInstance().ResumeMusic(0.0f);
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->DisableEffects();
    if (m_cameraWasMode5)
        if (Camera* camera = RaceCamera())
            camera->SetMode(kCameraModeReplay, false);
}

void SubStateRewind::Suspend()
{
    MusicManager::GetInstance().ResumeMusic(0.0f);
    // The counts start over, so a key still down on return is not held until its second frame.
    m_holdBack = m_holdForward = false;
    m_backFrames = m_forwardFrames = 0;
}

void SubStateRewind::Resume()
{
    MusicManager::GetInstance().PauseMusic(0.0f);
}
