/*
 * Plays the camera sequence that comes before a race's countdown. Enter puts the cars on the grid
 * hidden, builds a separate copy of car 0 for some of the shots and starts three preview
 * sequences. Update then follows the preview controller, whose remaining time sets off the fades
 * and whose sequence number decides which cars are visible. Car 0 has to be settled before the
 * copy is built from it, and the copy has to exist before the camera is given a pointer to it. A
 * lifted finger or a released key asks for the restart step, and Exit undoes the hiding, the flags
 * and the sounds.
 */
#include "States/Race/SubStateRaceIntro.h"

#include "Data/TrackList.h"
#include "Menus/Race/MenuHUD.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarInput.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/PreviewCameraController.h"
#include "Render/Camera/PreviewCameraZones.h"
#include "Render/Car/CarShadow.h"
#include "Render/Car/RaceCar.h"
#include "Scenes/SceneEnvironment.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"
#include "dravo/event/CoreEvent.h"

#include <cstdlib>

namespace
{

constexpr int kTouchEnded = 2;
constexpr int kContinueKey = 73;

// Indexed by the race type number in PlayPreRaceVoiceOver, so the order has to follow that
// numbering, and a type added below kRaceTypeCount needs an entry here.
constexpr const char* kPreRaceVoiceOvers[] = {
    "evn_vo_prerace_qualification", "evn_vo_prerace_standard", "evn_vo_prerace_knockout",
    "evn_vo_prerace_overtake",      "evn_vo_prerace_oneonone", "evn_vo_prerace_kingofthehill",
};
constexpr const char* kTutorialVoiceOver = "ev_vo_tutorial_03";
constexpr const char* kIntroMusic = "evn_music_intro";
constexpr float kReverbTransition = 0.4f;
constexpr int kShotFadeInMs = 600;
constexpr int kShotFadeHoldMs = 400;
constexpr int kShotFadeOutMs = 600;
constexpr int kReplayShotsKey = 53;
/// One step settles the display copy on its slot. ms
constexpr int kIntroCarSettleMs = 30;
/// The part of the display copy that the shots show and hide with it.
constexpr int kIntroCarPartNode = 10;

}  // namespace

void SubStateRaceIntro::Activate()
{
    raceflow::ForEachCar([](RaceCarBase& car, int) { car.ResetForStart(-1); });
}

void SubStateRaceIntro::Enter()
{
    g_game->m_introRunning = true;
    g_game->m_countdownActive = true;
    if (TrackScene* scene = raceflow::GetTrackScene())
        scene->RestartRace();
    PreviewCameraTriggers::GetInstance().SetActive(true);

    raceflow::ForEachCar([](RaceCarBase& car, int) {
        car.SetControlType(eControlType::Grid);
        car.ResetForStart(-1);
        car.PlaceOnGrid();
        car.SetControlType(eControlType::Controller);
        SetHiddenForIntro(car, true);
    });
    // Car 0 gets a physics step that the other cars do not. The qualified call runs PhysicCar's
    // own Update, not an override in a derived class.
    if (RaceCarBase* first = raceflow::GetCar(0))
    {
        first->ResetForStart(-1);
        first->PlaceOnGrid();
        first->SetControlType(eControlType::Controller);
        first->PhysicCar::Update(100, false);  // settles it on the grid
    }
    BuildIntroCar();
    StartCameraShots();
    m_fadeStarted = false;

    MusicManager::GetInstance().StopMusic(1.0f);
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlayMusic(GetCurrentTrackMusic(g_game->m_trackIndex), false, 0.0f);
    PlayPreRaceVoiceOver();
    sound.PlaySound(kIntroMusic);
    sound.SetReverbPreset(ReverbPreset::Initial, kReverbTransition);
    MenuHUD::ShowTouchToContinue(true);
}

// Starts at most one line: the tutorial's in the first race, otherwise one chosen by race type or
// by track.
void SubStateRaceIntro::PlayPreRaceVoiceOver()
{
    MusicManager& music = MusicManager::GetInstance();
    if (g_game->m_firstRace)
    {
        music.PlayVoiceOverNow(kTutorialVoiceOver, false);
        return;
    }
    // The type indexes both the profile's flags and the table of lines, so a value outside the
    // range leaves the intro without a voice-over instead of reading past either.
    const int type = g_game->GetRaceType();
    if (type < 0 || type >= kRaceTypeCount)
        return;
    // The random draw is made only when the profile's flag for this race type is set. Remainders
    // 51 to 99 pick the track's own line, 49 of 100, and 0 to 50 the race type's line.
    if (GetCurrentProfile().settings.raceTuts[static_cast<size_t>(type)] && std::rand() % 100 > 50)
        music.PlayVoiceOverNow(GetCurrentTrackSecondString(g_game->m_trackIndex), true);
    else
        music.PlayVoiceOverNow(kPreRaceVoiceOvers[type], true);
}

void SubStateRaceIntro::BuildIntroCar()
{
    // Dropped before the checks, so that an early return leaves no copy from an earlier intro. The
    // other methods take a null copy as "no display car".
    m_introCar.reset();
    TrackScene* scene = raceflow::GetTrackScene();
    const auto* first = dynamic_cast<const RaceCar*>(raceflow::GetCar(0));
    if (!scene || !first)
        return;
    CarSetup setup = first->GetSetup();
    // Changes the local setup only; the player's car keeps its own material level.
    setup.materialLevel = 0;
    const RacerIdentity identity{.carTemplate = first->GetTemplate(),
                                 .carIndex = first->GetCarIndex(),
                                 .racerId = RacerBase::kShowcaseRacerId,
                                 .controlType = eControlType::Player};
    m_introCar.reset(new RaceCar(identity, setup, 0, scene, nullptr));
    RaceCar& car = *m_introCar;
    // The copy takes over car 0's pose in its body, its scene node and its logical position, then
    // goes through the same reset and grid placement as the raced cars. The scene node wants a
    // quaternion, so the Euler angles are converted for it.
    car.GetBody().rotation = first->GetBody().rotation;
    SceneEnvironment::GetInstance().ApplyToCar(&car);
    car.UpdateVisuals(0);
    if (ombrel::scene::ISceneNode* node = car.GetRootNode())
    {
        node->setPosition(first->GetPosition());
        node->setRotation(ombrel::core::quaternion::fromEuler(first->GetAngles()).getNormalized());
    }
    car.SetPosition(first->GetPosition());
    car.SetRotation(first->GetAngles(), false);
    car.ResetForStart(-1);
    car.PlaceOnGrid();
    // The node transform is refreshed after the settling step, so that the picture shows the
    // settled pose. Control is taken away last, once the car has come to rest.
    car.Update(kIntroCarSettleMs);
    car.UpdateNodeTransform();
    car.SetControlType(eControlType::None);
    ShowIntroCar(false);
}

// The root node, the separate part and the shadow are switched one by one, and a missing one is
// skipped. The shadow is also updated at once, so it matches the new state in the same frame.
void SubStateRaceIntro::ShowIntroCar(bool shown)
{
    if (!m_introCar)
        return;
    if (ombrel::scene::ISceneNode* node = m_introCar->GetRootNode())
        node->setVisible(shown);
    if (ombrel::scene::SceneNodePtr part = m_introCar->GetPartNode(kIntroCarPartNode))
        part->setVisible(shown);
    if (CarShadow* shadow = m_introCar->GetShadowNode())
    {
        shadow->setVisible(shown);
        shadow->Update();
    }
}

// Sets the keep-hidden flag together with the node's visibility. Both have to change as a pair:
// Exit passes false to release the flag as well as to show the node.
void SubStateRaceIntro::SetHiddenForIntro(RaceCarBase& car, bool hidden)
{
    car.SetKeepHidden(hidden);
    if (ombrel::scene::ISceneNode* node = car.GetRootNode())
        node->setVisible(!hidden);
}

void SubStateRaceIntro::ShowShotCars(int shot)
{
    ShowIntroCar(shot == 0 || shot == 2);
    raceflow::ForEachCar([shot](RaceCarBase& car, int index) {
        // Car 0 stands where the copy stands, so the two conditions exclude each other. In shot 2
        // the copy is on and car 0 off; in shot 3 the copy is off and car 0 comes on with the
        // opponents.
        const bool shown = index == 0 ? shot == 1 || shot > 2 : shot > 2;
        SetHiddenForIntro(car, !shown);
    });
}

void SubStateRaceIntro::StartCameraShots()
{
    Camera* camera = g_game->GetCurrentCamera();
    if (!camera)
        return;
    RaceCarBase* player = raceflow::GetCar(0);
    // When no copy could be built, sequences 0 and 2 are given car 0 as well.
    RaceCarBase* copy = m_introCar ? m_introCar.get() : player;
    camera->StartPreviewSequence(0, copy);
    camera->StartPreviewSequence(1, player);
    camera->StartPreviewSequence(2, copy);
    camera->StartPreviewController();
}

void SubStateRaceIntro::Update(int dtMs)
{
    PreviewCameraTriggers::GetInstance().Update();
    MenuHUD::HideHUD();

    Camera* camera = g_game->GetCurrentCamera();
    PreviewCameraController* shots = camera ? camera->GetPreviewController() : nullptr;
    // Without a camera or a preview controller there are no shots to follow, so the copy's sound
    // is not updated either.
    if (!shots)
        return;
    // Starts 200 ms earlier than the fade-in needs, so that the cut falls inside the black hold.
    // With 790 ms left, the screen is black at 190 ms left and stays so until 210 ms into the next
    // shot.
    if (shots->GetRemainingTime() < kShotFadeInMs + 200 && !m_fadeStarted)
    {
        g_game->StartScreenFade(kShotFadeInMs, kShotFadeHoldMs, kShotFadeOutMs, kBlackFade);
        m_fadeStarted = true;
    }
    if (g_game->WasKeyPressed(kReplayShotsKey))
        camera->StartPreviewController();
    if (shots->HasSequenceChanged())
    {
        // The change mark has to be cleared here. Left set, it would reset m_fadeStarted each
        // frame, and the fade would start over again and again near the end of a shot.
        ShowShotCars(shots->GetCurrentSequence());
        shots->ClearSequenceChanged();
        m_fadeStarted = false;
    }
    // Comes after the cars are switched, so the sound follows the visibility of this frame.
    UpdateIntroCarSound(dtMs);
}

void SubStateRaceIntro::UpdateIntroCarSound(int dtMs)
{
    if (!m_introCar)
        return;
    const ombrel::scene::ISceneNode* node = m_introCar->GetRootNode();
    const bool seen = node && node->isEffectivelyVisible();
    m_introCar->SetSoundEnabled(seen);
    if (seen)
        m_introCar->UpdateSounds(dtMs);
}

// Acts when the finger lifts, wherever it is on the screen; the start and the movement of a touch
// do nothing.
void SubStateRaceIntro::OnTouch(int type, int /*x*/, int /*y*/, int /*pointer*/)
{
    if (type == kTouchEnded)
        g_game->ChangeState(eMenus::RaceRestart, 1);
}

void SubStateRaceIntro::OnKey(int eventType, int keyCode)
{
    if (eventType == dravo::IET_KEY_RELEASED && keyCode == kContinueKey)
        g_game->ChangeState(eMenus::RaceRestart, 1);
}

void SubStateRaceIntro::Exit()
{
    g_game->m_introRunning = false;
    g_game->m_countdownActive = false;
    PreviewCameraTriggers& triggers = PreviewCameraTriggers::GetInstance();
    triggers.SetActive(false);
    triggers.Reset();
    // The controller stops before the copy is destroyed, because two of its sequences were started
    // with a raw pointer to that car.
    if (Camera* camera = g_game->GetCurrentCamera())
        camera->StopPreviewController();
    m_introCar.reset();

    // Leaves the cars visible and under Grid control. The restart step then picks the control type
    // that its kind of start needs.
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        car.ResetController();
        car.ResetForStart(-1);
        car.SetControlType(eControlType::Grid);
        SetHiddenForIntro(car, false);
    });

    MusicManager::GetInstance().StopVoiceOver(0.0f);
    SoundManager& sound = SoundManager::GetInstance();
    sound.StopSound(kIntroMusic, 0.0f);
    sound.SetReverbPreset(ReverbPreset::Exterior, kReverbTransition);
    MenuHUD::ShowTouchToContinue(false);
    if (Camera* camera = g_game->GetCurrentCamera())
    {
        camera->ResetPreviewController();
        camera->Reset(true);
    }
    // The white is reached within 1 ms and held for 200, which covers the jump of the camera and
    // the cars, then clears over 800 ms.
    g_game->StartScreenFade(1, 200, 800, kWhiteFade);
}
