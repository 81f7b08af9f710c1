// The track scene's free camera of the pause screen, and the placement rules that it shares with the race camera.

#include "App/Core/Angles.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/Intersections.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Physics/World/BodyFlag.h"
#include "Race/Physics/World/PhysicsWorld.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/CameraServices.h"
#include "Render/Car/RaceCar.h"
#include "Render/Targets/ScreenCapture.h"
#include "Scenes/TrackScene.h"
#include "ombrel/core/Intersection.h"

#include <cmath>
#include <optional>

using ombrel::core::vector3df;

namespace
{

// The yaw range is wide enough to turn many times; UpdateFreeCamera drops whole turns once the
// angle settles.
constexpr float kMinYaw = -10000.0f;
constexpr float kMaxYaw = 10000.0f;
constexpr float kMinPitch = 0.4f;
constexpr float kMaxPitch = 1.5f;
constexpr float kInputFactor = 1.0f;
constexpr float kEntryRadius = 5.0f;
constexpr float kMaxZoom = 1.5f;
constexpr float kZoomStep = 0.05f;
constexpr int kStillDelayMs = 200;
constexpr float kGroundClearance = 0.25f;
constexpr float kSceneryMargin = 0.6f;
constexpr float kCarRange = 15.0f;
constexpr float kFollowedCarRange = 3.5f;
constexpr float kMovedTolerance = 0.0005f;
constexpr float kTwoPi = 6.2831855f;
/// How far the free camera looks for scenery that hides the sun.
constexpr float kLensFlareReach = 50.0f;

/// The minimum orbit radius, fixed by the first car that needs it.
std::optional<float> freeCameraMinDistance;

/// The height to climb over something `e` nearer than 5.2 units.
float Lift(float e)
{
    // Both callers pass 5.2 minus a distance. Something 3.2 units away gives e = 2 and a lift of
    // 1.2, and beyond 5.2 units nothing is added. The cap joins the slope without a step, since
    // 0.6 * 15 is 9.
    if (e > 15.0f)
        return 9.0f;
    if (e < 0.0f)
        return 0.0f;
    return 0.6f * e;
}

/// Special-model cars keep the free camera a little farther off.
bool IsSpecialModel(const RaceCarBase* car)
{
    // A null car fails the cast and counts as an ordinary one, so callers may pass a missing
    // player.
    const auto* visible = dynamic_cast<const RaceCar*>(car);
    return visible && visible->IsSpecialModel();
}

/// Cars drawn at their nearer levels of detail are the ones that a camera can come close to.
bool IsNearEnoughToPush(const RaceCarBase& car)
{
    const auto* visible = dynamic_cast<const RaceCar*>(&car);
    // A car that is not a RaceCar has no level of detail to ask for and is treated as near.
    return !visible || visible->IsNearDetail();
}

float MinZoom(const RaceCarBase* player)
{
    return IsSpecialModel(player) ? 0.7f : 0.6f;
}

/// Where a car's scene node stands.
vector3df NodePoint(const RaceCarBase& car)
{
    return car.GetPosition();
}

RaceCarBase* FollowedCar()
{
    const CameraServices& services = CameraServices::Get();
    const Camera* camera = services.GetCurrentCamera();
    return camera ? services.GetRacer(camera->GetTargetRacerIndex()) : nullptr;
}

bool Moved(const vector3df& a, const vector3df& b)
{
    // Each axis is compared on its own, so tiny rounding differences do not count as movement and
    // hold back the still picture.
    return std::abs(a.X - b.X) > kMovedTolerance || std::abs(a.Y - b.Y) > kMovedTolerance ||
           std::abs(a.Z - b.Z) > kMovedTolerance;
}

/// Shows the sun's lens flare unless the player's car or the scenery stands between it and the camera.
void UpdateLensFlare(ombrel::scene::ISceneNode& lens, const vector3df& sun, const RaceCarBase* player,
                     const vector3df& eye)
{
    bool visible = true;
    if (player)
    {
        float enter = 0.0f;
        float exit = 0.0f;
        // The player's box is tested first; the scenery is asked only when the car leaves the sun
        // in view.
        visible = !ombrel::core::ClipSegmentToBox(player->GetBox().GetBounds(), {eye, sun}, enter, exit);
    }
    if (visible)
    {
        TrackCollision* collision = TrackCollision::FindInstance();
        if (collision && collision->HasSunSelectors())
            visible = collision->TestSunVisibility(eye, sun);
        else if (const PhysicsWorld* world = PhysicsWorld::GetInstance())
        {
            // Without sun selectors a ray against static bodies decides. It is tested for 50 units
            // towards the sun, and the guard keeps a zero vector from being normalised when the
            // eye is at the sun.
            vector3df direction = sun - eye;
            if (direction.getLengthSquared() > 0.0f)
                direction.normalize();
            RayHit hit;
            visible = !world->RayCast(eye, direction, kLensFlareReach, hit, BodyFlag::Static);
        }
    }
    lens.setVisible(visible);
}

}  // namespace

// Takes over from where the race camera stands: its offset from the followed car becomes the
// orbit's length, yaw and pitch. Leaves everything as it is when there is no camera node or
// followed car.
void TrackScene::EnterFreeCamera()
{
    Camera* camera = CameraServices::Get().GetCurrentCamera();
    const auto node = camera ? camera->GetCameraSceneNode() : nullptr;
    RaceCarBase* followed = FollowedCar();
    if (!node || !followed)
        return;
    if (camera->GetMode() != ViewMode::ChaseNear && camera->GetMode() != ViewMode::ChaseFar)
    {
        // Other views are first changed to the near chase view. The update with 0 ms and the
        // refreshed world transform come before the offset is read below, which would otherwise
        // still be that of the old view.
        camera->SetMode(ViewMode::ChaseNear, false);
        camera->Update(0);
        node->updateWorldTransform(true);
    }
    freeCameraZoom = 1.0f;
    const RaceCarBase* player = GetLocalRacerBase();
    const Spherical placement = VectorToSpherical(node->getWorldTransform().getTranslation() - followed->GetPosition());
    freeCameraDistance = placement.length;
    freeCameraYaw = placement.yaw;
    freeCameraPitch = placement.pitch;
    // The value outlives the scene, so later entries keep it even if the player's car is of the
    // other kind.
    if (!freeCameraMinDistance)
        freeCameraMinDistance = IsSpecialModel(player) ? 4.0f : 3.5f;
    if (freeCameraDistance < kEntryRadius)
    {
        const float minimum = *freeCameraMinDistance;
        const float distance = std::clamp(freeCameraDistance, minimum, 10000.0f);
        const float m = MinZoom(player);
        // Inside 5 units the radius is fixed at 5 and the nearness goes into the zoom. With a
        // minimum of 3.5 and m = 0.6, a distance of 4.25 gives 0.6 + 0.4 * 0.75 / 1.5 = 0.8, so
        // the eye stands 4 units off. At 5 units the zoom is 1, which meets the case without
        // remapping.
        freeCameraZoom = m + (1.0f - m) * (distance - minimum) / (kEntryRadius - minimum);
        freeCameraDistance = kEntryRadius;
    }
    // Targets equal to the angles mean that nothing turns until the player does.
    freeCameraYawTarget = freeCameraYaw;
    freeCameraPitchTarget = freeCameraPitch;
    if (g_cameraTilt != 0.0f)
        camera->SetTilt(g_cameraTilt);
    // Zero lets the first motionless frame take the still picture without the delay that follows
    // input.
    freeCameraStillTime = 0;
    stillPictureShown = false;
}

// Places the eye on its orbit, corrects it for ground, walls and cars, and only then moves the
// node and decides about the still picture. The angles are eased after the eye is computed, so a
// turn shows from the next call on.
void TrackScene::UpdateFreeCamera(int dtMs)
{
    CameraServices& services = CameraServices::Get();
    Camera* camera = services.GetCurrentCamera();
    const auto node = camera ? camera->GetCameraSceneNode() : nullptr;
    if (!node)
        return;
    if (services.IsMenuOverFreeCamera())
        return;
    if (GetActivePopupsCount() > 0)
        return;
    RaceCarBase* followed = FollowedCar();
    if (!followed)
        return;
    // The flag makes the entry run once, until it is cleared elsewhere.
    if (!raceViewOverridden)
    {
        raceViewOverridden = true;
        EnterFreeCamera();
    }
    // Entry copies the race camera's angles without limiting them, so they are brought into range
    // before use.
    freeCameraYaw = std::clamp(freeCameraYaw, kMinYaw, kMaxYaw);
    freeCameraPitch = std::clamp(freeCameraPitch, kMinPitch, kMaxPitch);

    const RaceCarBase* player = GetLocalRacerBase();
    vector3df eye = followed->GetPosition() +
                    SphericalToVector({freeCameraDistance * freeCameraZoom, freeCameraYaw, freeCameraPitch});
    // A car that leans or lies on its roof raises the eye: an up axis with Y = 0.99 adds 0.85
    // units, an upright one nothing.
    if (player)
        eye.Y += std::abs(1.0f - CameraServices::Get().DescribeCar(*player).nodeUpAxis.Y) * 85.0f;
    ClampCameraAboveGround(eye);

    if (player)
    {
        const vector3df origin = NodePoint(*player);
        vector3df direction = eye - origin;
        const float length = direction.getLength();
        if (length != 0.0f)
            direction /= length;
        RayHit hit;
        const PhysicsWorld* world = PhysicsWorld::GetInstance();
        // The ray runs 0.6 units past the eye, so a wall just behind it counts too. For a wall 3.2
        // units from the player the eye goes to 2.6 units along the ray and then 1.2 units up, to
        // look over the car from close by.
        if (world && world->RayCast(origin, direction, length + kSceneryMargin, hit, BodyFlag::Wall))
        {
            const float distance = hit.point.getDistance(origin);
            eye = hit.point - direction * kSceneryMargin;
            eye.Y += Lift(5.2f - distance);
        }
    }
    PushCameraOutOfCars(eye);
    if (m_lensEffectsNode)
        UpdateLensFlare(*m_lensEffectsNode, m_lensFlarePosition, player, eye);

    // Each call covers a fifth of the remaining angle, whatever dtMs is: towards a target of 1 the
    // yaw goes 0, 0.2, 0.36.
    freeCameraYaw += (freeCameraYawTarget - freeCameraYaw) * 0.2f;
    freeCameraPitch += (freeCameraPitchTarget - freeCameraPitch) * 0.2f;
    if (std::abs(freeCameraYaw - freeCameraYawTarget) < 0.00001f &&
        std::abs(freeCameraPitch - freeCameraPitchTarget) < 0.00001f)
    {
        // Angle and target get the same wrapped value, so the camera does not spin back: 7.0
        // becomes about 0.717 in both. The pitch limit lies below a full turn, so wrapping leaves
        // the pitch unchanged.
        freeCameraYaw = freeCameraYawTarget = std::fmod(freeCameraYaw, kTwoPi);
        freeCameraPitch = freeCameraPitchTarget = std::fmod(freeCameraPitch, kTwoPi);
    }

    // The old placement must be read before the node is changed, since the movement test below
    // compares against it.
    const vector3df oldEye = node->getWorldTransform().getTranslation();
    const vector3df oldTarget = node->getTarget();
    ombrel::core::matrix4f placement = node->getWorldTransform();
    placement.setTranslation(eye);
    node->setTransformFromMatrix(placement);
    const vector3df anchor = followed->GetPosition();
    // The point looked at keeps nine tenths of its offset from the car each call, so it glides
    // onto the car.
    const vector3df target = anchor + (oldTarget - anchor) * 0.9f;
    node->setTarget(target);
    if (g_cameraTilt != 0.0f)
        camera->SetTilt(g_cameraTilt);

    const bool moved = Moved(oldEye, eye) || Moved(oldTarget, target);
    if (stillPictureShown)
    {
        // The countdown stands still while the picture is up, so a positive value means that input
        // has come since. The live view then returns, and counting starts with the next call.
        if (freeCameraStillTime > 0 || moved)
        {
            services.HideStillPicture();
            stillPictureShown = false;
        }
        return;
    }
    // After input the 200 ms must run out first: at 16 ms a frame the value passes below zero on
    // the 13th frame. A camera still easing puts the picture off further.
    freeCameraStillTime -= dtMs;
    if (freeCameraStillTime < 0 && !moved)
        TakeStillPicture();
}

void TrackScene::ZoomFreeCamera(int step)
{
    if (step == 0)
        return;
    const float before = freeCameraZoom;
    // Only the sign of the step matters: 1 and 3 both bring the camera nearer by 0.05, and
    // negative steps take it farther away.
    freeCameraZoom += step < 1 ? kZoomStep : -kZoomStep;
    freeCameraZoom = std::clamp(freeCameraZoom, MinZoom(GetLocalRacerBase()), kMaxZoom);
    // At a limit the zoom does not change, so pushing on against it leaves the still picture up.
    if (freeCameraZoom != before)
        freeCameraStillTime = kStillDelayMs;
}

// Moves only the targets; UpdateFreeCamera eases the shown angles after them. As with the zoom,
// input that a limit swallows does not restart the delay.
void TrackScene::RotateFreeCamera(float dYaw, float dPitch)
{
    if (std::abs(dYaw) < 0.0001f && dPitch == 0.0f)
        return;
    const float yaw = freeCameraYawTarget;
    const float pitch = freeCameraPitchTarget;
    freeCameraYawTarget = std::clamp(freeCameraYawTarget + dYaw * kInputFactor, kMinYaw, kMaxYaw);
    freeCameraPitchTarget = std::clamp(freeCameraPitchTarget + dPitch * kInputFactor, kMinPitch, kMaxPitch);
    if (freeCameraYawTarget != yaw || freeCameraPitchTarget != pitch)
        freeCameraStillTime = kStillDelayMs;
}

// The ray starts 3 units above the point and reaches 10 below it, so a point sunk up to 3 units
// under the floor is still raised: at height 1 with the floor at 2 it goes to 2.25. True means
// that a floor was found, even if the point stayed; false leaves the point alone.
bool TrackScene::ClampCameraAboveGround(vector3df& point)
{
    const PhysicsWorld* world = PhysicsWorld::GetInstance();
    RayHit hit;
    if (!world ||
        !world->RayCast(point + vector3df(0.0f, 3.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 13.0f, hit, BodyFlag::Floor))
        return false;
    point.Y = std::max(point.Y, hit.point.Y + kGroundClearance);
    return true;
}

void TrackScene::PushCameraOutOfCars(vector3df& point)
{
    const RaceCarBase* followed = FollowedCar();
    const bool paused = IsPaused();
    for (RaceCarBase* car : GetSimulatedRacers())
    {
        if (!car || (car == followed && paused) || !IsNearEnoughToPush(*car))
            continue;
        const float distance = point.getDistance(NodePoint(*car));
        if (distance > kCarRange)
            continue;
        CollisionBox& box = car->GetBox();
        if (CameraServices::Get().IsFreeCameraActive())
        {
            // The box is brought to the car's present position before its bounds are read, so the
            // test does not use an older placement.
            box.SetPosition(car->GetPosition());
            box.Update();
        }
        ombrel::core::aabbox3df bounds = box.GetBounds();
        const vector3df extent = bounds.Max - bounds.Min;
        vector3df growth;
        if (car == followed)
        {
            if (paused || distance >= kFollowedCarRange)
                continue;
            growth = extent * 0.1f;
        }
        else
            growth = extent;
        bounds.Min -= growth;
        bounds.Max += growth;
        // Bounds that arrive reversed grow outwards in reverse as well; swapping puts them in the
        // order that contains() needs.
        if (bounds.Min.X > bounds.Max.X)
            std::swap(bounds.Min.X, bounds.Max.X);
        if (bounds.Min.Y > bounds.Max.Y)
            std::swap(bounds.Min.Y, bounds.Max.Y);
        if (bounds.Min.Z > bounds.Max.Z)
            std::swap(bounds.Min.Z, bounds.Max.Z);
        // The point is raised in place, so the cars after this one are measured from the new
        // height.
        if (bounds.contains(point))
            point.Y += Lift(5.2f - distance);
    }
}

void TrackScene::TakeStillPicture()
{
    CameraServices& services = CameraServices::Get();
    // A refusal leaves stillPictureShown false, so UpdateFreeCamera tries again on the next
    // motionless frame.
    if (!screenCopyTarget || !services.CanShowStillPicture())
        return;
    if (GameOptions::GetBoolValue("use_fancy_screenshots", true))
    {
        RenderFancySceneToTarget(*screenCopyTarget, 0, 1);
        services.ShowStillPicture(800);
    }
    else
    {
        RenderSceneToTarget(*screenCopyTarget, 0, 1);
        services.ShowStillPicture(5);
    }
    stillPictureShown = true;
}
