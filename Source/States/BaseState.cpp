/*
 * Runs the life cycle that the states share: entering brings the step and the scene into line with
 * the current `StateConfig` row, updating advances camera, step, scene and menus, and suspending
 * or leaving is passed on to the step. The step pointer belongs to the state object, while the
 * scene belongs to the game and can outlive a state when the next row wants the same kind. `Reset`
 * has to run before the first update, since it drops the old step and arms the short first frame.
 */
#include "States/BaseState.h"

#include "App/Game.h"
#include "Menus/MenuManager.h"
#include "Online/COnlineManager.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Camera/Camera.h"
#include "Render/PostEffects/PostEffects.h"
#include "Scenes/BaseScene.h"
#include "Scenes/GameSceneManager.h"
#include "States/LoadingProgress.h"
#include "States/Race/SubStateRewind.h"
#include "States/StateMachine.h"
#include "States/StateTables.h"
#include "States/SubState.h"
#include "dravo/event/CoreEvent.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/collada/resource/CResFileManager.h"

std::string BaseState::s_previousStateName;

namespace
{

constexpr int kEventResetCamera = 1;

/// The kind of the scene that exists now; 0 when there is none.
int CurrentSceneKind()
{
    return BaseScene::s_currentKind;
}

BaseScene* CurrentScene()
{
    return g_game ? g_game->GetCurrentScene() : nullptr;
}

MenuManager& Menus()
{
    return g_game->GetMenuManager();
}

void ShowStateMenus()
{
    Menus().OnStateEnter();
    Menus().ShowStateMenu();
}
void NotifySceneStateChanged()
{
    if (BaseScene* scene = CurrentScene())
        scene->OnStateChanged();
}
void UpdateStateMenus()
{
    Menus().Update(g_game->GetFrameTime());
}

void RenderStateMenus()
{
    Menus().Render();
}

void TouchStateMenus(int type, int x, int y, int pointer)
{
    Menus().OnTouch(type, x, y, pointer);
}
void TouchScene(int type, int x, int y, int pointer)
{
    if (BaseScene* scene = CurrentScene())
        scene->OnTouch(type, x, y, pointer);
}

void ResetSceneCamera()
{
    if (BaseScene* scene = CurrentScene())
        scene->ResetCamera();
}

void UpdateSceneCamera(int dtMs)
{
    if (BaseScene* scene = CurrentScene())
        scene->UpdateCamera(dtMs);
}

void UpdateScene(int dtMs)
{
    BaseScene* scene = CurrentScene();
    if (!scene)
        return;
    // A pause is not tested here, as it is in `AnimateScene`, but handed to the effects; a paused
    // scene still gets its own update.
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->Update(scene->IsPaused());
    scene->Update(dtMs);
}

void AnimateScene(int dtMs)
{
    BaseScene* scene = CurrentScene();
    if (scene && !scene->IsPaused() && g_game->GetSceneManager())
        g_game->GetSceneManager()->animate(static_cast<float>(dtMs));
}
void RecordRewind(int dtMs)
{
    if (!RewindManager::GetInstance().IsRewinding() && !ReplayManager::GetInstance().IsPlaying())
        RewindManager::GetInstance().Update(dtMs);
}
/// Only a race that runs can be rewound. Its window still holds the race after the finish, and the rewind phase must
/// not be entered from the race's end, its results, its replay or the menus, where no race runs.
bool CanRewind()
{
    const int id = g_game->GetCurrentStateId();
    const bool raceRuns = id == ToInt(eMenus::Racing) || id == ToInt(eMenus::RaceRewind);
    return raceRuns && RewindManager::GetInstance().CanRewind();
}
/// While the rewind rewinds a race, or a replay plays, the camera and the scene's own update stand still.
bool IsSceneUpdateHeld()
{
    return RewindManager::GetInstance().IsRewinding() || ReplayManager::GetInstance().IsPlaying();
}

/// The state re-enters after this frame's camera update, and the frame is drawn before the next: the camera that the
/// new step has chosen takes its place at once, without time passing, so that the frame does not show the last
/// step's view from the new step's settings. A held scene keeps the camera that the rewind or replay gives it.
void PlaceCameraForNewStep()
{
    BaseScene* scene = CurrentScene();
    if (!scene || scene->IsPaused() || IsSceneUpdateHeld())
        return;
    scene->UpdateCamera(0);
    if (const boost::shared_ptr<Camera>& camera = scene->GetCamera())
        camera->Update(0);
}

}  // namespace

void BaseState::Reset()
{
    // Dropped without `Exit`. State objects are reused, and a step left over from the last push
    // would equal the row's step in `OnEnter`, which would then neither activate nor enter it.
    m_subState = nullptr;
    m_firstUpdate = true;
    m_flags = 0;
    OnEnter(0);
}

int BaseState::GetSceneKind() const
{
    const int kind = g_game ? g_game->GetCurrentStateConfig().sceneKind : 0;
    // A row kind of -1 accepts whatever exists. With a scene of kind 3 the answer is 3, so
    // `NeedsSceneChange` is false and the scene stays; with no scene it is 0, and none is created.
    return kind == -1 ? CurrentSceneKind() : kind;
}

bool BaseState::NeedsSceneChange() const
{
    return GetSceneKind() != CurrentSceneKind();
}

void BaseState::LoadScene()
{
    ombrel::CDravoDevice* device = g_game ? g_game->GetDevice() : nullptr;
    if (ombrel::collada::CResFileManager* files = device ? device->getResFileManager() : nullptr)
        files->unloadUnused();
}

void BaseState::OnEnter(int /*how*/)
{
    const StateConfig& row = g_game->GetCurrentStateConfig();
    bool stepChanged = false;
    // A row with -1 or an index past the table leaves the present step running, and a row that
    // names the present step does not restart it. In those cases `stepChanged` stays false and
    // neither `Activate` nor `Enter` is called below.
    if (row.subState != -1 && row.subState < kSubStateCount && g_subStates[row.subState] != m_subState)
    {
        if (m_subState)
            m_subState->Exit();
        m_subState = g_subStates[row.subState];
        stepChanged = true;
    }

    ShowStateMenus();

    if (HasScene())
    {
        if (NeedsSceneChange())
        {
            if (CurrentSceneKind() != 0)
            {
                // `UnloadScene` comes first because the state's hook expects the scene still to
                // exist. The old scene is gone before the new one is created, so the two never
                // overlap here.
                UnloadScene();
                g_game->DestroyScene();
            }
            g_game->CreateScene();
            LoadScene();
        }
        // A new step is called twice around the scene's notification: `Activate` once the right
        // scene exists but before it hears of the change, `Enter` after it has reacted. Without a
        // scene, only `Enter` is called.
        if (stepChanged && m_subState)
            m_subState->Activate();
        NotifySceneStateChanged();
        if (stepChanged && m_subState)
            m_subState->Enter();
    }
    else
    {
        if (CurrentSceneKind() != 0)
        {
            UnloadScene();
            g_game->DestroyScene();
        }
        if (stepChanged && m_subState)
            m_subState->Enter();
    }
}

void BaseState::OnExit(bool fullExit)
{
    if (m_subState)
        m_subState->Exit();
    // The test reads the game's current row, so the scene survives when that row wants the same
    // kind or accepts whatever exists. With a row of kind 0 `HasScene` is false and the scene is
    // left alone here; `OnEnter` of a state without a scene destroys it.
    if (fullExit && HasScene() && NeedsSceneChange() && CurrentSceneKind() != 0)
    {
        UnloadScene();
        g_game->DestroyScene();
    }
    s_previousStateName = GetName();
}

void BaseState::OnSuspend()
{
    if (m_subState)
        m_subState->Suspend();
}

void BaseState::OnResume()
{
    // The state pushed above may have replaced the scene. It is rebuilt before the step resumes,
    // so that the step finds a scene of its own kind.
    if (HasScene() && NeedsSceneChange())
    {
        if (CurrentSceneKind() != 0)
        {
            UnloadScene();
            g_game->DestroyScene();
        }
        g_game->CreateScene();
        LoadScene();
    }
    if (m_subState)
        m_subState->Resume();
}

void BaseState::UpdateCommon(int dtMs)
{
    if (m_firstUpdate)
    {
        m_firstUpdate = false;
        // Whatever time the caller measured, the first update counts as 1 ms: after a load of 2000
        // ms, camera, step and scene advance by 1 and not by 2000.
        dtMs = 1;
    }

    if (IsSceneUpdateHeld())
    {
        // The step still runs while the scene is held, and so does the animation unless the scene
        // is paused; the camera update, the scene's own update and the recording are left out.
        if (m_subState)
            m_subState->Update(dtMs);
        AnimateScene(dtMs);
    }
    else
    {
        if (HasScene())
            UpdateSceneCamera(dtMs);
        if (m_subState)
            m_subState->Update(dtMs);
        if (HasScene())
        {
            UpdateScene(dtMs);
            AnimateScene(dtMs);
        }
        if (g_game->IsCurrentState("GS_Race"))
            RecordRewind(dtMs);
    }

    const int id = g_game->GetCurrentStateId();
    if (id >= ToInt(eMenus::Multiplayer601) && id <= ToInt(eMenus::Multiplayer609))
        COnlineManager::GetInstance().showNetworkErrors();
    // The menus take their time from the game and not from `dtMs`, so the 1 ms of the first update
    // does not apply to them.
    UpdateStateMenus();

    if (m_flags & kReenterRequest)
    {
        // Cleared before entering, so that a request made during `OnEnter` is kept for the next
        // update instead of being wiped.
        m_flags &= ~kReenterRequest;
        OnEnter(0);
        PlaceCameraForNewStep();
    }
}

void BaseState::Render()
{
    LoadingProgress& loading = LoadingProgress::GetInstance();
    if (loading.IsActive())
        loading.Draw();
    else
        RenderStateMenus();
    if (m_subState)
        m_subState->Render();
}

void BaseState::OnEvent(int event)
{
    if (event == kEventResetCamera)
        ResetSceneCamera();
    else if (m_subState)
        m_subState->OnEvent(event);
}

void BaseState::OnTouch(int type, int x, int y, int pointer)
{
    // A touch is not consumed: scene, menus and step each receive it, in this order.
    TouchScene(type, x, y, pointer);
    TouchStateMenus(type, x, y, pointer);
    if (m_subState)
        m_subState->OnTouch(type, x, y, pointer);
}

void BaseState::OnKey(int eventType, int keyCode)
{
    // The rewind key does not end the handling; the step is still given the same key event below.
    if (eventType == dravo::IET_KEY_PRESSED && keyCode == SubStateRewind::kKeyRewind && CanRewind())
        g_game->ChangeState(eMenus::RaceRewind, 1);
    if (m_subState)
        m_subState->OnKey(eventType, keyCode);
}
