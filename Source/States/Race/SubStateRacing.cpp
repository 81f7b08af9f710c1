/*
 * Runs the live race and the key handling of the menu scene. While racing, Update passes the HUD
 * wheel's value to the settings database, applies camera requests and moves the name plate to the
 * nearest suitable opponent. Button presses only set fields, which UpdateCamera reads at the next
 * frame, so a camera change goes through one place that limits its rate. m_rivalCar marks the car
 * that carries the plate, and attaching or detaching has to go along with changing it.
 */
#include "States/Race/SubStateRacing.h"

#include "App/GameApp.h"
#include "Data/DataBase.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Menus/MenuManager.h"
#include "Menus/Pause/MenuIGM.h"
#include "Menus/Race/MenuHUD.h"
#include "Race/Control/ControlSettings.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Render/PostEffects/PostEffects.h"
#include "States/Race/RaceFlowCars.h"
#include "States/Race/RaceOverlay.h"
#include "dravo/event/CoreEvent.h"
#include "host/Input.h"

namespace
{

constexpr int kRebuildTargetsKey = 73;
constexpr int kPauseKey = 81;
/// Steps through every row of the camera table, the replay views among them; a debugging key, with no desktop key.
constexpr int kNextCameraRowKey = 10;
/// Presses the HUD's camera button.
constexpr int kCameraButtonKey = static_cast<int>(host::PhoneKey::Camera);
constexpr int kLookBackKey = 11;
// The highest row the debugging key reaches: after 22 comes 23, which is past the end and wraps to
// 0.
constexpr int kLastCameraMode = 22;
constexpr uint64_t kCameraChangeIntervalMs = 1000;
// Larger than a distance on a track, so the first suitable opponent wins. It is also what
// FindNearestOpponent reports when there is none.
constexpr double kNoOpponentDistance = 1.0e12;
// Compared with the dot product of two heading axes. For unit vectors, 0.7 is the cosine of about
// 45.6 degrees.
constexpr float kSameHeading = 0.7f;

}  // namespace

void SubStateRacing::Enter()
{
    g_game->m_raceRunning = true;
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->RequestDepthClear();
    m_cameraChangeRequested = 0;
    m_lookBack = 0;
    m_rivalCar = nullptr;
    MenuHUD::RestoreMinimap();
    // Takes the plate off every race car, which matches the null m_rivalCar. The plate update has
    // to follow this loop: run before it, the chosen rival would lose its plate and, being
    // unchanged, not get it back.
    raceflow::ForEachCar([](RaceCarBase& car, int) {
        car.EnableSpeedCap();
        if (auto* looks = dynamic_cast<RaceCar*>(&car))
        {
            looks->AttachNameplate(false);
            looks->SetNameplateVisible(false);
        }
    });
    UpdateRivalNameplate();
}

void SubStateRacing::Update(int /*dtMs*/)
{
    DataBase& settings = DataBase::GetInstance();
    // The wheel's value is scaled by 100 for the database, so 0.25 is written as 25.0. With
    // another control method the stored percentage is left alone here.
    if (settings.ReadInt(eDBLabel::ControlMethod) == static_cast<int>(SteeringMode::Wheel))
        settings.WriteToDB<double>(eDBLabel::SteeringPercent, static_cast<double>(MenuHUD::GetWheelValue()) * 100.0);
    UpdateCamera();
    UpdateRivalNameplate();
}

void SubStateRacing::UpdateRivalNameplate()
{
    float distance = 0.0f;
    RaceCar* nearest = FindNearestOpponent(&distance);
    // The plate is moved and its text queued only when the rival changes; the steps below run each
    // frame for as long as there is one.
    if (nearest != m_rivalCar)
    {
        if (m_rivalCar)
        {
            m_rivalCar->SetNameplateVisible(false);
            m_rivalCar->AttachNameplate(false);
        }
        if (nearest)
        {
            nearest->AttachNameplate(true);
            NameplatesManager::GetInstance().QueueOpponentPlate(nearest->GetDisplayName(), nearest->GetRacerName(), "");
        }
        m_rivalCar = nearest;
    }
    if (!m_rivalCar)
        return;

    // Shown between the near and far plate distances from the camera, and larger the farther it is.
    const Camera* camera = g_game->GetCurrentCamera();
    const ombrel::scene::ISceneNode* eye = camera ? camera->GetCameraSceneNode().get() : nullptr;
    // Visibility and size depend on the distance from the camera, not from the player's car.
    // Without a camera the distance between the cars stands in for it.
    const float seen = eye ? (m_rivalCar->GetPosition() - eye->getWorldPosition()).getLength() : distance;
    NameplatesManager& plates = NameplatesManager::GetInstance();
    // Both limits belong to the range, and the plate stays hidden while the race overlay is in
    // mode 0.
    const bool shown = seen >= NameplatesManager::GetMinPlateDistance() &&
                       seen <= NameplatesManager::GetMaxPlateDistance() && g_game->GetRaceOverlay().GetMode() != 0;
    m_rivalCar->SetNameplateVisible(shown);
    if (!shown)
        return;
    // A straight line from the near scale at distance 0 to the far scale at the maximum. If the
    // scales were 1 and 2 and the maximum 100, a car 50 away would get 1.5.
    plates.SetOpponentPlateScale(NameplatesManager::GetNearPlateScale() +
                                 seen / NameplatesManager::GetMaxPlateDistance() *
                                     (NameplatesManager::GetFarPlateScale() - NameplatesManager::GetNearPlateScale()));
    plates.SetOpponentGap(static_cast<int>(distance), static_cast<int>(seen));
}

// Searches the cars from index 1, since car 0 is the player. The position relative to the player
// is not tested, so a car behind that faces the same way can be chosen too.
RaceCar* SubStateRacing::FindNearestOpponent(float* distance)
{
    const RaceCarBase* player = raceflow::GetCar(0);
    if (!player)
        return nullptr;
    const ombrel::core::vector3df& heading = player->GetBox().GetForwardAxis();
    double best = kNoOpponentDistance;
    RaceCar* nearest = nullptr;
    const int count = raceflow::GetCarCount();
    for (int i = 1; i < count; ++i)
    {
        auto* car = dynamic_cast<RaceCar*>(raceflow::GetCar(i));
        if (!car || !car->IsActive() || car->IsRemoved())
            continue;
        const double d = (car->GetPosition() - player->GetPosition()).getLength();
        // An equal distance is let through, so of two cars equally far away the one with the
        // higher index wins.
        if (d > best)
            continue;
        // Only an opponent that faces about the player's way, within some 45 degrees, carries the plate.
        const ombrel::core::vector3df& other = car->GetBox().GetForwardAxis();
        // Height is left out, so the headings are compared on the ground plane. A parallel car
        // gives about 1, one standing across the track 0, and one coming the other way a negative
        // value.
        if (heading.X * other.X + heading.Z * other.Z < kSameHeading)
            continue;
        nearest = car;
        best = d;
    }
    // Written even when no opponent qualifies, and then holds kNoOpponentDistance. Without a
    // player the method has returned already, which is why the caller sets its variable to 0
    // beforehand.
    if (distance)
        *distance = static_cast<float>(best);
    return nearest;
}

void SubStateRacing::UpdateCamera()
{
    Camera* camera = g_game->GetCurrentCamera();
    if (!camera)
    {
        m_cameraChangeRequested = 0;
        return;
    }
    // Set anew each frame from the button or the key, so the view turns forward again as soon as
    // both are released.
    camera->SetLookBack(m_lookBack != 0 || g_game->IsKeyDown(kLookBackKey));

    // A request within a second of the last change is dropped, not deferred.
    const int64_t now = GameApp::GetElapsedTime();
    // The initial -1000 lets a change through even at time 0. A negative difference turns into a
    // huge unsigned one and does not block the change.
    if (static_cast<uint64_t>(now - s_lastCameraChangeMs) < kCameraChangeIntervalMs)
    {
        m_cameraChangeRequested = 0;
        return;
    }
    if (!m_cameraChangeRequested)
        return;
    s_lastCameraChangeMs = static_cast<int32_t>(now);
    camera->SetMode(camera->GetNextSelectableMode(), true);
    m_cameraChangeRequested = 0;
}

// The arguments are ignored: the keys are polled for a release, whichever event brought the call.
void SubStateRacing::OnKey(int /*eventType*/, int /*keyCode*/)
{
    if (g_game->WasKeyReleased(kCameraButtonKey))
        RequestCameraChange();
    if (g_game->WasKeyReleased(kNextCameraRowKey))
        if (Camera* camera = g_game->GetCurrentCamera())
            camera->SetMode(camera->GetMode() + 1 > kLastCameraMode ? 0 : camera->GetMode() + 1, true);
    if (g_game->WasKeyReleased(kPauseKey))
    {
        g_game->ChangeState(eMenus::Pause401, 1);
        MenuHUD::HideHUD();
        // The HUD movie can be called only while it is loaded, so both the manager and the movie
        // are checked first.
        if (MenuManager* menus = MenuManager::Instance(); menus && menus->IsMovieLoaded(kMovieHUD))
            menus->CallMovie(kMovieHUD, "MenuHUD", "hideAndDisableAllControlSchemes");
    }
}

// Centres the stored steering, so that the last wheel position does not outlast the race, and lets
// go of the rival, whose car this class does not own.
void SubStateRacing::Exit()
{
    g_game->m_raceRunning = false;
    g_game->GetRaceOverlay().SetMode(0);
    DataBase::GetInstance().WriteToDB<double>(eDBLabel::SteeringPercent, 0.0);
    if (m_rivalCar)
    {
        m_rivalCar->AttachNameplate(false);
        m_rivalCar->SetNameplateVisible(false);
        m_rivalCar = nullptr;
    }
}

// A button held at this moment would otherwise still count as held on return. The rival and its
// plate are kept, unlike in Exit.
void SubStateRacing::Suspend()
{
    DataBase::GetInstance().WriteToDB<double>(eDBLabel::SteeringPercent, 0.0);
    m_cameraChangeRequested = 0;
    m_lookBack = 0;
}

void SubStateMenuScene::OnKey(int eventType, int keyCode)
{
    // A desktop has no back button of its own: Escape acts as the screen's, where it shows one. The main menu's
    // screens other than its home have one of their own while the menu tutorial locks the bar's, and so do the
    // pause menu's settings pages that it opens.
    if (eventType == dravo::IET_KEY_RELEASED && keyCode == static_cast<int>(host::PhoneKey::Escape) &&
        !MenuFreemium::OnBackKey())
    {
        BaseGenericMenu* menu = GetCurrentMenu();
        // Both casts give null when there is no current menu, so GoBack is then not reached.
        if (dynamic_cast<MenuMain*>(menu) || dynamic_cast<MenuIGM*>(menu))
            menu->GoBack();
    }
    // This key acts on the press and Escape on the release, so one event does not trigger both.
    if (eventType != dravo::IET_KEY_PRESSED || keyCode != kRebuildTargetsKey)
        return;
    if (PostEffects* effects = g_game->GetPostEffects())
        effects->SetupScreenRenderTargets();
    g_game->StartQuickFade(180, 800, kWhiteFade);
}
