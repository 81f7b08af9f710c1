/*
 * Poses the car's model from its physics state and keeps the other things the player sees or is
 * told about it, such as lamps, headlight glow and voice reminders. ChooseLevelOfDetail sets
 * m_lodLevel, which UpdateVisuals uses to decide how much to pose; -1 hides the car.
 * UpdateWheelSpin leaves the steering sign that ChooseSteerAngle reads for the player. The contact
 * handlers only add impulses to the hood and bumper springs, and UpdateBodySprings decides from
 * the damage which springs are active, steps them and turns the parts.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarShadow.h"

#include "App/Core/GameRandom.h"
#include "Race/RaceServices.h"
#include "Race/RaceSounds.h"
#include "Render/Car/CarMaterialAccess.h"
#include "Render/Car/CarRenderSettings.h"
#include "Render/Car/RaceCarScene.h"
#include "ombrel/scene/ISceneNode.h"

#include <cmath>
#include <numeric>

using namespace ombrel;
using core::quaternion;

namespace
{

constexpr float kFullLock = 0.43633232f;  ///< rad, 25 degrees
constexpr size_t kSteerHistoryLength = 6;
constexpr std::string_view kDealerState = "GS_CarDealer";

constexpr uint8_t kMarkedSpotlitLevel = 17;
constexpr uint8_t kSpotlitLevel = 19;
constexpr uint8_t kNearLevel = 14;
constexpr uint8_t kFarLevel = 16;

constexpr float kHoodAmplitude = 0.15707964f;  ///< rad, 9 degrees
constexpr float kBumperAmplitude = 0.08f;
constexpr float kHoodCreepSpeedKmh = 100.0f;
constexpr float kHoodCreepPerMs = 0.0001f;
// Serves two tests: a part whose amplitude is no larger than this counts as fixed, and a kick no
// larger than this is replaced by one taken from the speed.
constexpr float kSpringEpsilon = 1e-6f;
constexpr float kKickSpeedKmh = 160.0f;
constexpr float kCarContactFull = 1.8f;
constexpr float kWallImpactFull = 0.45f;
constexpr float kRoughGroundSpeedKmh = 150.0f;
enum BodySpringIndex
{
    kHood = 0,
    kFrontBumper = 1,
    kRearBumper = 2,
};

constexpr int kLeadVoiceMs = 20000;
constexpr int kFollowVoiceMs = 30000;
constexpr float kFollowDistanceSq = 400.0f;  ///< m²

// The road's shake and the body's roll; the rates are radians per ms.
constexpr float kRollPerInput = 0.27925268f;
constexpr float kRollStep = 0.034906585f;
// At 60 and 40 degrees per second of dtMs, these limit how fast pitch and roll may follow their
// targets.
constexpr float kPitchRate = 0.0010471976f;
constexpr float kRollRate = 0.00069813174f;
constexpr int kShakeIntervalMs = 40;
constexpr float kShakeSideTilt = 0.08726647f;
constexpr float kShakeAxleTilt = 0.043633234f;
constexpr float kShakeNoise = 0.034906585f;
/// The shown body's tilt shakes the camera from the first angle on, fully from the second; by the strengths of pitch
/// and roll.
constexpr float kShakeFromTilt = 0.08726647f;  ///< 5 degrees
constexpr float kFullShakeTilt = 0.2617994f;   ///< 15 degrees
constexpr float kPitchShake = 7.5f;
constexpr float kRollShake = 15.0f;
/// The physics do not damp the shown body's roll and pitch; these do, so that it leans as a car's would.
constexpr float kShownRollDamping = 0.75f;
constexpr float kShownPitchDamping = 0.0f;
constexpr float kWheelSpinFactor = 0.8f;
constexpr float kLockedSpinFactor = 0.8f;

quaternion RotationX(float angle)
{
    return {std::sin(angle / 2), 0.0f, 0.0f, std::cos(angle / 2)};
}

quaternion RotationY(float angle)
{
    return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)};
}

quaternion RotationZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

// Moves by at most maxStep and lands exactly on the target when it is near enough. maxStep must
// not be negative, since std::clamp needs its lower bound below its upper one.
float MoveTowards(float value, float target, float maxStep)
{
    return value + std::clamp(target - value, -maxStep, maxStep);
}

/// 0 to 1, from the shared generator.
float Draw()
{
    return GameRandomState.NextAlternateFraction();
}

/// The random share of the road's shake grows with speed, up to 200 km/h.
float ShakeScale(float speedKmh)
{
    return speedKmh < 5.0f ? 0.0f : std::min(speedKmh / 200.0f, 1.0f);
}

}  // namespace

// Without a scene a level already set is kept, and -1 takes the menu level. With a scene but no
// camera the old level stays and only the materials are refreshed. The player's car has a fixed
// level; others go by squared distance, tested from the farthest limit inwards, so the limits must
// fall from none to mid.
void RaceCar::ChooseLevelOfDetail()
{
    const CarRenderSettings& settings = GetCarRenderSettings();
    int lod = m_lodLevel;
    bool near = true;
    if (!m_scene)
        lod = m_lodLevel == -1 ? settings.menuCarLod : m_lodLevel;
    else if (!m_scene->GetCameraNode())
    {
        ApplyLodMaterialLevel(m_lodLevel);
        return;
    }
    else if (IsPlayer())
        lod = settings.gameplayCarLod;
    else
    {
        const float d2 = (GetPosition() - GetCameraNodePosition(*m_scene->GetCameraNode())).getLengthSquared();
        lod = d2 > settings.noneDistanceSq  ? -1
              : d2 > settings.boxDistanceSq ? 0
              : d2 > settings.lowDistanceSq ? 1
              : d2 > settings.midDistanceSq ? 2
                                            : 3;
        near = d2 <= settings.detailDistanceSq;
    }
    m_lodLevel = lod;
    m_nearDetail = near;
    ApplyLodMaterialLevel(lod);
}

// Car lights take precedence over distance and apply to the player's car too. Without them the
// player's material level is left alone, and other cars use the near level for 2 to 4 and the far
// level for the rest, -1 included.
void RaceCar::ApplyLodMaterialLevel(int lod)
{
    if (IsMenuCar())
        return;
    if (!m_lowEndShaders && m_scene && m_scene->UsesCarLights())
        SetMaterialLevel(m_marker && m_marker->on ? kMarkedSpotlitLevel : kSpotlitLevel);
    else if (!IsPlayer())
        SetMaterialLevel(lod >= 2 && lod <= 4 ? kNearLevel : kFarLevel);
}

void RaceCar::UpdateVisuals(int dtMs)
{
    UpdateLights();
    if (m_lodLevel == -1 || !m_visible)
    {
        if (m_rootNode)
            m_rootNode->setVisible(false);
        // The player's ground tint is still computed while the car is hidden, though nothing else
        // is posed.
        if (IsPlayer())
            ComputeGroundTint();
        return;
    }
    UpdateGroundTint();
    UpdatePartsVisibility();

    const float steer = ChooseSteerAngle();
    const quaternion tilt = GetTiltRotation(true, true);
    // GetBodyRotation moves the body motion on as well as reading it, so adding or removing a call
    // here changes how fast the body leans. The body shows half of the lean, the wheels one and a
    // half times.
    const quaternion bodyA = GetBodyRotation(dtMs, 0.5f);
    const quaternion bodyB = GetBodyRotation(dtMs, 1.5f);
    const quaternion body = tilt * bodyA;
    const float heave = m_state.suspension.bodyHeave + m_bodyBaseHeight;
    // Rotation and position are changed in place, so they must hold the plain placement of the car
    // when this runs; otherwise lean and heave would pile up from call to call.
    m_nodeRotation = m_nodeRotation * body;
    m_nodePosition.Y += heave;
    m_bodyGroupRotation = body;
    if (const auto& group = m_groupNodes[0])
    {
        group->setPosition(vector3df(0.0f, heave, 0.0f));
        group->setRotation(body);
    }

    if (m_lowEndShaders && m_scene && m_lodLevel < 2)
        return;
    if (m_lodLevel > 1)
        PoseWheels(steer, bodyB);
    UpdateShadow();
}

void RaceCar::UpdateLights()
{
    // The beams and the headlights' glow on the road follow the lamps while they are lit.
    const bool lit = HasRacerFlag(RacerFlag::Headlights);
    if (m_spotlights)
    {
        if (lit)
            m_spotlights->Update();
        else
            m_spotlights->setVisible(false);
    }
    for (const boost::intrusive_ptr<HeadlightReflection>& reflection : m_headlightReflections)
    {
        if (lit)
            reflection->Update();
        else
            reflection->setVisible(false);
    }
}

void RaceCar::UpdateShadow()
{
    if (!m_shadow)
        return;
    m_shadow->setVisible(!m_noShadow);
    if (!m_noShadow)
        m_shadow->Update();
}

float RaceCar::ChooseSteerAngle()
{
    const RaceCarGame& game = RaceCarGame::Get();
    float angle = 0.0f;
    if (IsPlayer())
    {
        // Only the sign comes from the stored angle; the size is the lock ratio. With a negative
        // stored angle and a ratio of 0.4 the wheels stand at -0.4 * 25 = -10 degrees.
        float ratio = (m_steerAngleNegated < 0.0f ? -1.0f : 1.0f) * GetSteerLockRatio();
        if (!m_scene && game.GetCurrentStateName() == kDealerState)
            ratio = 1.0f;
        angle = std::clamp(ratio, -1.0f, 1.0f) * kFullLock;
    }
    else if (RaceServices::Get().IsMultiplayerActive())
        angle = m_remoteSteer * kFullLock;
    else
        angle = GetSteerAngle();

    // Smooths the steering by the mean of up to six angles, newest first: five at 0 and a new one
    // at 0.3 give 0.05. Each call adds an entry, so calling this twice in a frame would shorten
    // the smoothing.
    if (GetControlType() == eControlType::Controller && m_scene && m_lodLevel >= 2)
    {
        m_steerHistory.insert(m_steerHistory.begin(), angle);
        if (m_steerHistory.size() > kSteerHistoryLength)
            m_steerHistory.resize(kSteerHistoryLength);
        angle = std::accumulate(m_steerHistory.begin(), m_steerHistory.end(), 0.0f) /
                static_cast<float>(m_steerHistory.size());
    }
    // Comes last, so the history keeps the real angles while the wheels are shown straight before
    // and after the race.
    if ((game.IsPreRaceFlag() || game.IsPostRaceFlag()) && !game.IsIntroFlag())
        angle = 0.0f;
    return angle;
}

void RaceCar::PoseWheels(float steer, const quaternion& bodyTilt)
{
    const bool detail = m_lodLevel > 2;
    const quaternion turn = RotationY(-steer);
    for (int i = 0; i < kWheelCount; ++i)
    {
        const WheelNodes& nodes = m_wheels[i];
        const bool front = i == FrontLeft || i == FrontRight;
        scene::ISceneNode* rim = detail ? nodes.rim : nodes.midRim;
        scene::ISceneNode* wheel = detail ? nodes.wheel : nodes.midWheel;
        // Front rims combine steering, their own spin and the body tilt; rear rims have a separate
        // spin angle and no steering. The wheel nodes of the front axle only turn with the
        // steering and do not spin.
        if (rim)
            rim->setRotation(front ? turn * RotationX(m_wheelAngleA) * bodyTilt : RotationX(m_wheelAngleB) * bodyTilt);
        if (wheel && front)
            wheel->setRotation(turn);
    }
    UpdateWheelHeights(detail);
}

// Only the height changes, to the wheel's rest height plus its spring travel. The wheel node is
// put at the rim's place, so without a rim it is not moved either.
void RaceCar::UpdateWheelHeights(bool detail)
{
    for (int i = 0; i < kWheelCount; ++i)
    {
        const WheelNodes& nodes = m_wheels[i];
        scene::ISceneNode* rim = detail ? nodes.rim : nodes.midRim;
        scene::ISceneNode* wheel = detail ? nodes.wheel : nodes.midWheel;
        if (!rim)
            continue;
        vector3df place = rim->getPosition();
        place.Y = nodes.centreHeight + m_state.wheels[i].wheelSpring.GetPosition();
        rim->setPosition(place);
        if (wheel)
            wheel->setPosition(place);
    }
}

// Damage total 0 loosens the hood from 2 on and the front bumper from 1 on, total 2 the rear
// bumper, each reaching full amplitude one unit later. A front total of 2.5 gives the hood 4.5 of
// its 9 degrees and the front bumper its full 0.08 rad. Parts below their threshold are neither
// stepped nor turned.
void RaceCar::UpdateBodySprings(int dtMs)
{
    const auto& impact = m_damage.sideTotal;
    const float hood = impact[0] < 2.0f ? 0.0f : std::min(impact[0] - 2.0f, 1.0f) * kHoodAmplitude;
    const auto bumper = [](float s) { return s < 1.0f ? 0.0f : std::min(s - 1.0f, 1.0f) * kBumperAmplitude; };
    const std::array<float, 3> amplitude = {hood, bumper(impact[0]), bumper(impact[2])};
    for (size_t i = 0; i < m_bodySprings.size(); ++i)
        m_bodySprings[i].active = std::abs(amplitude[i]) > kSpringEpsilon;

    const float dt = m_body.dt;
    const auto step = [&](int index) -> std::optional<float> {
        CarBodySpring& record = m_bodySprings[index];
        if (!record.active)
            return std::nullopt;
        record.spring.Step(dt);
        return record.spring.GetPosition();
    };
    const auto turn = [this](CarPart part, const quaternion& rotation) {
        if (const auto& node = m_partNodes[PartRow(part)])
            node->setRotation(rotation);
    };
    // Above 100 km/h a loose hood works itself further open: 0.0001 per ms is 0.1 per second, so
    // going from 2 to 3 takes ten seconds. The amplitude was worked out above, so the change shows
    // from the next update.
    if (m_bodySprings[kHood].active && GetSpeedKmh() > kHoodCreepSpeedKmh)
        m_damage.sideTotal[0] += static_cast<float>(dtMs) * kHoodCreepPerMs;
    // At rest the hood stands at its amplitude, and the spring swings it between half and one and
    // a half times that at the ends of its travel. The bumpers swing further, between zero and
    // twice their amplitude.
    if (const auto h = step(kHood))
        turn(CarPart::Hood, RotationX(-hood * (*h / (2.0f * m_bodySprings[kHood].spring.positionMax) + 1.0f)));
    if (const auto h = step(kFrontBumper))
    {
        const float delta = amplitude[1] * (*h / m_bodySprings[kFrontBumper].spring.positionMax + 1.0f);
        turn(CarPart::FrontBumper, RotationY(delta) * RotationZ(delta));
    }
    if (const auto h = step(kRearBumper))
    {
        const float psi = amplitude[2] * (*h / m_bodySprings[kRearBumper].spring.positionMax + 1.0f);
        turn(CarPart::RearBumper, RotationY(psi) * RotationZ(-psi));
    }
}

// The mode limits kicks to a spring that is already moving: 0, 1 and 2 refuse once it has 5, 30 or
// 50 percent of its top speed, 3 has no limit, and higher values are refused. An amount near zero
// is replaced by a share of the top speed, half of it at 80 km/h and all from 160.
void RaceCar::KickBodySpring(int index, float amount, int sign, unsigned mode)
{
    if (index < 0 || index >= static_cast<int>(m_bodySprings.size()) || !m_bodySprings[index].active)
        return;
    SpringAxis& spring = m_bodySprings[index].spring;
    const float ratio = std::abs(spring.GetVelocity() / spring.velocityMax);
    constexpr std::array<float, 3> kModeLimits = {0.05f, 0.3f, 0.5f};
    if (mode > 3 || (mode < 3 && ratio >= kModeLimits[mode]))
        return;
    if (std::abs(amount) <= kSpringEpsilon)
        amount = spring.velocityMax * std::min(std::abs(GetSpeedKmh()), kKickSpeedKmh) / kKickSpeedKmh;
    spring.AddImpulse(static_cast<float>(sign) * amount);
}

// Strength 0.9 is half of 1.8 and so kicks each active spring with half its top speed. A side
// impact reaches the full kick much sooner, at 0.45.
void RaceCar::OnCarContact(int hoodSign, int frontSign, int rearSign)
{
    const float s = m_state.contact.carImpactStrength;
    const float share = s < 0.0f ? 0.0f : std::min(s, kCarContactFull) / kCarContactFull;
    KickBodySpring(kHood, m_bodySprings[kHood].spring.velocityMax * share, hoodSign, 2);
    KickBodySpring(kRearBumper, m_bodySprings[kRearBumper].spring.velocityMax * share, rearSign, 2);
    KickBodySpring(kFrontBumper, m_bodySprings[kFrontBumper].spring.velocityMax * share, frontSign, 2);
}

void RaceCar::OnSideImpact(int hoodSign, int frontSign, int rearSign, float strength)
{
    const float share = strength < 0.0f ? 0.0f : std::min(strength, kWallImpactFull) / kWallImpactFull;
    KickBodySpring(kHood, m_bodySprings[kHood].spring.velocityMax * share, hoodSign, 2);
    KickBodySpring(kRearBumper, m_bodySprings[kRearBumper].spring.velocityMax * share, rearSign, 2);
    KickBodySpring(kFrontBumper, m_bodySprings[kFrontBumper].spring.velocityMax * share, frontSign, 2);
}

// The front bumper is kicked the opposite way to the hood and the rear bumper.
void RaceCar::OnBodyImpulse(float hoodFactor, float bumperFactor, bool braking)
{
    const int g = braking ? 1 : -1;
    KickBodySpring(kHood, hoodFactor * m_bodySprings[kHood].spring.velocityMax, g, 1);
    KickBodySpring(kRearBumper, bumperFactor * m_bodySprings[kRearBumper].spring.velocityMax, g, 1);
    KickBodySpring(kFrontBumper, bumperFactor * m_bodySprings[kFrontBumper].spring.velocityMax, -g, 1);
}

// Adds to the bumper springs directly, so unlike KickBodySpring it is not held back by a spring
// that is already moving. The hood is left out.
void RaceCar::OnSteerRoll(float amount, int side)
{
    for (const int index : {kRearBumper, kFrontBumper})
    {
        CarBodySpring& record = m_bodySprings[index];
        if (!record.active)
            continue;
        float kick = amount;
        if (std::abs(kick) <= kSpringEpsilon)
            kick = record.spring.velocityMax * std::min(std::abs(GetSpeedKmh()), kKickSpeedKmh) / kKickSpeedKmh;
        record.spring.AddImpulse(static_cast<float>(side) * kick);
    }
}

void RaceCar::OnRoughGround()
{
    const float s = std::min(std::abs(GetSpeedKmh()), kRoughGroundSpeedKmh) / kRoughGroundSpeedKmh;
    // Advances the shared generator and takes bit 16 as the sign. The draws are made while the
    // arguments are built, so three are used up even when no spring is active, and the random
    // sequence does not depend on the damage.
    const auto sign = [] {
        GameRandomState.Next();
        return (GameRandomState.state >> 16 & 1) ? 1 : -1;
    };
    KickBodySpring(kHood, 0.2f * m_bodySprings[kHood].spring.velocityMax * s, sign(), 2);
    KickBodySpring(kRearBumper, 0.4f * m_bodySprings[kRearBumper].spring.velocityMax * s, sign(), 2);
    KickBodySpring(kFrontBumper, 0.4f * m_bodySprings[kFrontBumper].spring.velocityMax * s, sign(), 2);
}

// In multiplayer a remote follower keeps the flags it has, since its own inputs are not consulted.
// Elsewhere, SilentBrake keeps the braking flag off while the brake is held.
void RaceCar::UpdateLightFlags()
{
    if (RaceServices::Get().IsMultiplayerActive() && GetControlType() == eControlType::RemoteFollower)
        return;
    const auto set = [this](uint32_t flag, bool on) { m_racerFlags = on ? m_racerFlags | flag : m_racerFlags & ~flag; };
    set(RacerFlag::Reversing, HasInput(CarInput::Reverse));
    set(RacerFlag::Braking, HasInput(CarInput::Brake) && !HasInput(CarInput::SilentBrake));
}

void RaceCar::UpdateShowroom(int dtMs)
{
    m_chronometer.AddTime(dtMs);
    LogicCar::Update(dtMs);
    // A car under grid control gets only the clock and the logic, with no physics step and no
    // wheel spin.
    if (GetControlType() == eControlType::Grid)
        return;
    PhysicCar::Update(dtMs, IsPlayer());
    UpdateWheelSpin();
}

void RaceCar::UpdateShowroomHeadlightGlow()
{
    const scene::ISceneNode* camera = RaceCarGame::Get().GetCurrentCameraNode();
    if (!camera || !m_rootNode)
        return;
    const vector3df from = Horizontal(GetCameraNodePosition(*camera));
    const vector3df at = Horizontal(GetCameraNodePosition(*m_rootNode));
    vector3df direction = from - at;
    if (direction.getLength() > 0.0f)
        direction.normalize();
    const matrix4f& local = m_rootNode->getLocalTransform();
    // For a level car, k is the cosine of the angle between its axis and the camera. Doubling the
    // square gives full glow up to 45 degrees, 0.5 at 60 and none from the side. Being squared, it
    // cannot tell front from back. A zero direction gives no glow.
    const float k = direction.X * local[8] + direction.Z * local[10];
    const float glow = std::min(2.0f * k * k, 1.0f);
    car_materials::ForEachMaterial(m_partMeshes[PartRow(CarPart::GlowHeadlightL)], [glow](video::CMaterial& material) {
        car_materials::SetParameter(material, "VColorMult", glow);
    });
}

void RaceCar::UpdateVoiceReminders(int dtMs)
{
    const RaceServices& services = RaceServices::Get();
    const auto racers = services.GetRacers();
    if (!services.IsRaceRunning() || !IsPlayer() || racers.size() <= 1)
        return;
    const int place = m_standing.place;
    if (place == 1)
    {
        m_voiceTimers.lead += dtMs;
        if (m_voiceTimers.lead >= kLeadVoiceMs)
        {
            m_voiceTimers.lead = 0;
            services.GetSounds().PlayVoiceOver("evn_vo_in_the_lead_01");
        }
        // The leader hears only the lead line, and the two follow timers stand still meanwhile.
        return;
    }
    // Counts the time a neighbour in the standings stays within 20 m and speaks after 30 seconds;
    // moving out of range starts the count again. The timer belongs to the place ahead or behind,
    // not to a certain car, so it runs on when another car takes that place.
    const auto follow = [&](int& timer, const RaceCarBase& other, const char* voice) {
        if ((other.GetPosition() - GetPosition()).getLengthSquared() >= kFollowDistanceSq)
        {
            timer = 0;
            return;
        }
        timer += dtMs;
        if (timer >= kFollowVoiceMs)
        {
            timer = 0;
            services.GetSounds().PlayVoiceOver(voice);
        }
    };
    for (const RaceCarBase* other : racers)
    {
        if (!other)
            continue;
        const int otherPlace = other->GetPlace();
        if (place == otherPlace + 1)
            follow(m_voiceTimers.behindOpponent, *other, "evn_vo_behind_opponent_01");
        else if (otherPlace == place + 1)
            follow(m_voiceTimers.opponentBehind, *other, "evn_vo_opponent_behind_01");
    }
}

// For level cars without scaling this is 1 when they point the same way and -1 when they are
// opposed. A missing node counts as the same way.
float RaceCar::GetHeadingDot(const RaceCar& other) const
{
    if (!m_rootNode || !other.m_rootNode)
        return 1.0f;
    const matrix4f& m = m_rootNode->getWorldTransform();
    const matrix4f& n = other.m_rootNode->getWorldTransform();
    return m[8] * n[8] + m[10] * n[10];
}

// Pitch and roll are taken as height differences over the wheelbase and the track width: 0.1 over
// 2.5 tilts the body by about 2.3 degrees. The lower bound of 0.1 keeps a model without dimensions
// from giving a zero length.
quaternion RaceCar::GetTiltRotation(bool withFirst, bool withSecond) const
{
    const SuspensionState& suspension = m_state.suspension;
    const CarModel& model = GetModel();
    const float length = std::max(model.wheelbase, 0.1f);
    const float width = std::max(2.0f * model.halfWidth, 0.1f);
    quaternion rotation;
    if (withFirst)
        rotation = RotationX(-std::atan2(suspension.bodyPitch, length));
    if (withSecond)
        rotation = rotation * RotationZ(std::atan2(suspension.bodyRoll, width));
    return rotation;
}

quaternion RaceCar::GetBodyRotation(int dtMs, float scale)
{
    UpdateBodyMotion(dtMs);
    return RotationX(-scale * m_bodyMotion.outPitch) * RotationZ(scale * m_bodyMotion.outRoll);
}

// Eases the lean and shake towards targets made from side force, grip and ground. While the race
// is paused it returns early, so the last pose stays.
void RaceCar::UpdateBodyMotion(int dtMs)
{
    if (RaceServices::Get().IsPaused())
        return;
    CarBodyMotion& motion = m_bodyMotion;
    const float speed = std::abs(GetSpeedKmh());
    const float lateral = m_state.front.force.X + m_state.rear.force.X;  // m/s² once the step is over
    // A running mean that takes a fifth of the new value on each call, whatever dtMs is: a steady
    // 1 g gives 0.2, then 0.36, and approaches 1.
    const float x = 0.2f * lateral / kGravity + 0.8f * motion.rollInput;
    motion.rollInput = x;
    float target = -kRollPerInput * std::clamp(x, -1.0f, 1.0f);
    // Adds up to two degrees to the lean. Between 0.0001 and 0.01 the extra grows in a straight
    // line, so the body does not jump when the side force changes sign. At an input of 1 the
    // target is 16 + 2 = 18 degrees.
    if (std::abs(x) >= 0.0001f)
        target -= Sign(x) * (std::abs(x) > 0.01f ? kRollStep : (std::abs(x) - 0.0001f) * kRollStep / 0.0099f);
    const float grip = std::min(m_state.front.gripRatio, m_state.rear.gripRatio);
    target *= Ramp(grip, 0.2f, 0.2f, 0.6f, 1.0f);

    // A shake target is held until the timer runs out and then cleared before the ground is read,
    // so the shake dies away after leaving rough ground.
    motion.shakeTimerMs -= dtMs;
    if (motion.shakeTimerMs < 1)
    {
        motion.shakeTimerMs = kShakeIntervalMs;
        motion.shakePitch = motion.shakeRoll = 0.0f;
        const uint32_t flags = m_state.flags;
        if (flags & (CarFlag::OnMud | CarFlag::OnThickSnow | CarFlag::OnSnow))
        {
            const SurfaceType kind = (flags & CarFlag::OnMud)         ? SurfaceType::Mud
                                     : (flags & CarFlag::OnThickSnow) ? SurfaceType::ThickSnow
                                                                      : SurfaceType::Snow;
            const auto on = [&](int wheel) { return m_state.wheels[wheel].surface == kind; };
            // A side or axle counts only when both its wheels are on the chosen ground, and it
            // tilts the body only when the opposite pair is not. With all but the front right
            // wheel on it, roll gets 5 degrees and pitch 1.25, half of its usual 2.5.
            const bool left = on(0) && on(2), right = on(1) && on(3), rear = on(2) && on(3), front = on(0) && on(1);
            const float side = left && !right ? kShakeSideTilt : right && !left ? -kShakeSideTilt : 0.0f;
            float axle = rear && !front ? kShakeAxleTilt : front && !rear ? -kShakeAxleTilt : 0.0f;
            if (side != 0.0f)
                axle /= 2.0f;
            const float r1 = Draw();
            const float r2 = Draw();
            // The noise is centred on zero and reaches one degree either way at 200 km/h. On the
            // apron, below, the roll is drawn to one side only, by up to five degrees.
            motion.shakeRoll = side + (r1 * kShakeNoise - kShakeNoise / 2.0f) * ShakeScale(speed);
            motion.shakePitch = axle + (r2 * kShakeNoise - kShakeNoise / 2.0f) * ShakeScale(speed);
        }
        else if (flags & CarFlag::OnApronFrontLeft)
            motion.shakeRoll = (Draw() * kShakeSideTilt - kShakeSideTilt) * ShakeScale(speed);
        else if (flags & CarFlag::OnApronOther)
            motion.shakeRoll = Draw() * kShakeSideTilt * ShakeScale(speed);
    }

    motion.pitch = MoveTowards(motion.pitch, motion.shakePitch, static_cast<float>(dtMs) * kPitchRate);
    motion.roll = MoveTowards(motion.roll, target + motion.shakeRoll, static_cast<float>(dtMs) * kRollRate);
    motion.outRoll = motion.roll * (1.0f - kShownRollDamping);
    motion.outPitch = motion.pitch * (1.0f - kShownPitchDamping);
    // Only adds to the camera shake and does not clear it. A shown pitch of 10 degrees, halfway
    // between the two angles, adds 3.75.
    motion.cameraShake += Ramp(std::abs(motion.outPitch), kShakeFromTilt, 0.0f, kFullShakeTilt, kPitchShake) +
                          Ramp(std::abs(motion.outRoll), kShakeFromTilt, 0.0f, kFullShakeTilt, kRollShake);
}

void RaceCar::OnPhysicsStepped(int /*dtMs*/)
{
    UpdateWheelSpin();
}

void RaceCar::UpdateWheelSpin()
{
    // Set before the radius is checked, so the steering sign stays current for a model without a
    // wheel radius.
    m_steerAngleNegated = -GetSteerAngle();
    const float radius = GetModel().wheelRadius;
    if (radius <= 0.0f)
        return;
    const float s = GetSpeedKmh() / kKmhPerMps;
    const bool forward = s >= 0.0f;
    if (m_wheelsLocked)
    {
        m_wheelRateA = m_wheelRateB = kLockedSpinFactor * (forward ? s : -s) / radius;
        return;
    }
    // Uses the axle's speed in the direction of travel, or the car's own speed when the axle
    // stands still or turns against it. At 10 m/s with the axle at 12 and a radius of 0.3 the rate
    // is 12 * 0.8 / 0.3 = 32 rad/s. Reversing makes the result negative below.
    const auto pick = [&](float wheelSpeed) {
        const float value = forward ? wheelSpeed : -wheelSpeed;
        return value > 0.0f ? value : (forward ? s : -s);
    };
    m_wheelRateA = pick(m_state.front.wheelSpeed) * kWheelSpinFactor / radius;
    m_wheelRateB = pick(m_state.rear.wheelSpeed) * kWheelSpinFactor / radius;
    if (!forward)
        m_wheelRateA = -std::abs(m_wheelRateA), m_wheelRateB = -std::abs(m_wheelRateB);
}
