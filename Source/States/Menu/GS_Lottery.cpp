/*
 * Times white flashes to hide the cuts between camera clips. Entry takes the current clip's length
 * and fills the deck, each update counts the time down and starts the flash, and the end-of-clip
 * event plays the next clip and restarts the countdown.
 */
#include "States/Menu/GS_Lottery.h"

#include "App/Game.h"
#include "Render/Camera/Camera.h"
#include "Scenes/MenuScene.h"
#include "States/Menu/CameraClips.h"
#include "States/Menu/ShowroomView.h"

namespace
{

constexpr int kFlashInMs = 200;
constexpr int kFlashHoldMs = 400;
constexpr int kFlashOutMs = 400;
/// The clip that is playing when the lottery opens.
constexpr int kPlayingClip = 0;

}  // namespace

void GS_Lottery::OnPush()
{
    Reset();
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->EnterLotteryCamera();
    Camera* camera = showroom::GetCamera();
    if (camera)
        camera->SetActive(true);

    CameraClips clips(camera);
    if (clips.HasAnimator())
    {
        m_clipCount = clips.GetClipCount();
        // With no clip selected the time left from the last visit stands, so that the flash comes at once.
        if (const int current = clips.GetCurrentClip(); current >= 0)
            m_remainingMs = static_cast<int32_t>(clips.GetClipDuration(current));
        m_flashStarted = 0;
        // Clip 0 counts as already playing, so the first pass leaves it out.
        RefillClipDeck(m_clipCount, kPlayingClip);
        clips.EnableAllTracks();
    }
    else
    {
        m_clipCount = 0;
        m_remainingMs = 0;
    }
    if (camera && camera->GetCameraSceneNode())
        camera->GetCameraSceneNode()->setFOV(kFieldOfView);
}

void GS_Lottery::RefillClipDeck(int count, int excluded)
{
    const std::vector<int> deck = ShuffledClipDeck(count, excluded);
    m_clipDeck.assign(deck.begin(), deck.end());
}

void GS_Lottery::Update(int dtMs)
{
    UpdateCommon(dtMs);
    m_remainingMs -= dtMs;
    // White is reached 200 ms into the flash and holds for 400 ms, so a cut 400 ms after the start
    // is covered. The flag allows one flash per clip.
    if (m_remainingMs < kFlashLeadMs && !m_flashStarted && m_clipCount > 0)
    {
        m_flashStarted = 1;
        g_game->StartScreenFade(kFlashInMs, kFlashHoldMs, kFlashOutMs, kWhiteFade);
    }
}

void GS_Lottery::OnEvent(int /*event*/)
{
    // A negative length means that no clip started; the countdown and the flag then stay as they
    // are.
    const int lengthMs = CameraClips(showroom::GetCamera()).PlayNextFromDeck(m_clipDeck, m_clipCount);
    if (lengthMs < 0)
        return;
    m_remainingMs = lengthMs;
    m_flashStarted = 0;
}

void GS_Lottery::OnExit(bool fullExit)
{
    BaseState::OnExit(fullExit);
    if (MenuScene* scene = showroom::GetMenuScene())
        scene->ResetCameraOrbit();
}
