/*
 * Runs the effects around a car: wheel smoke, grass and sand, sparks from walls and other cars,
 * backfire flames and skid marks. CreateEffects prepares numbered slots, UpdateWheelEffects writes
 * a wanted amount into them, and SetSlotEmission turns that amount into emitter rates. A slot
 * borrows an instance from a shared pool when its amount leaves zero and gives it back when it
 * returns to zero, while flames and skid trails belong to the car itself. Old effects must be
 * destroyed before new ones are created, an order RecreateEffects keeps.
 */
#include "Render/Car/RaceCar.h"

#include "App/Core/GameRandom.h"
#include "Data/Templates.h"
#include "GameOptions/GameOptions.h"
#include "Race/Collision/TrackCollision.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Particles/CZoltEffect.h"
#include "Render/Particles/PooledEffect.h"
#include "Render/Trails/Trail.h"
#include "Render/Trails/TrailSceneNode.h"
#include "Sound/SoundManager.h"
#include "dravo/thread/Thread.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/CSceneManager.h"

#include <algorithm>
#include <cmath>

using namespace ombrel;

namespace
{

using ombrel::core::kDegreesToRadians;

constexpr const char* kSmokeEffect = "wheel_smoke";
// The wall, right, left and jump slots all use this name, so they borrow from the same pool.
constexpr const char* kSparksEffect = "sparks_bike";
constexpr const char* kGrassEffect = "wheel_grass";
constexpr const char* kSandEffect = "wheel_sand_light";
constexpr const char* kFlameEffect = "NOS_Muzzle3";
constexpr int kDefaultPoolSize = 20;

// The slots, by kind and wheel.
constexpr int kSmokeSlot = 0;
constexpr int kWallSparksSlot = 4;
constexpr int kRightSparksSlot = 5;
constexpr int kLeftSparksSlot = 6;
constexpr int kJumpSparksSlot = 7;
// Wheel kinds take one slot per wheel: smoke 0 to 3, grass 8 to 11, sand 12 to 15. The ranges
// touch, so moving one base means moving its neighbours.
constexpr int kGrassSlot = 8;
constexpr int kSandSlot = 12;

// A car's flame scale must be above this. The random spread takes off at most 0.15, so the scale
// stays positive.
constexpr float kLeastFlameScale = 0.2f;
constexpr float kFlameScaleSpread = 0.3f;
constexpr int kBackfireChance = 36;  ///< In 100, after each upshift.
constexpr float kSparkTilt = 10.0f * kDegreesToRadians;
// Turns the sparks away from the wall's normal, leaving 12 degrees between them and the wall's
// surface.
constexpr float kWallSparkAngle = 78.0f;
constexpr float kHitSideProbe = 10.0f;  ///< m
constexpr float kHitSideLift = 0.3f;    ///< m
constexpr int kLaunchLimitMs = 800;
constexpr float kSkidTrailVStep = 0.01f;

bool IsSandKind(SurfaceType surface)
{
    return surface == SurfaceType::Sand || surface == SurfaceType::Mud;
}

/// The tyres' smoke on one axle, 0 to 100.
float AxleSmoke(float slipAngle, float wheelSpeed, float speedKmh, float speedFactor)
{
    // A sliding axle smokes by slip and speed: at a factor of 1, a slip of 0.5 gives 30, and the
    // cap is reached near 1.67.
    if (std::fabs(slipAngle) >= 0.1f)
        return std::min(100.0f, 60.0f * speedFactor * std::fabs(slipAngle));
    // The wheel's speed in m/s against the body's in km/h: it only smokes when the tyres spin far ahead of the car.
    const float w = wheelSpeed - speedKmh;
    if (w < 0.1f)
        return 0.0f;
    if (w > 3.0f)
        return 100.0f;
    // Rises in a straight line between the two limits: 1.55 gives 1.45 * 100 / 2.9 = 50.
    return (w - 0.1f) * 100.0f / 2.9f;
}

/// The skid mark of a locked axle.
int SkidStrength(float slipAngle)
{
    const float q = 2.0f * std::fabs(slipAngle);
    if (std::fabs(slipAngle) < 0.1f)
        return 0;
    // A slip of 0.25 gives q = 0.5 and a mark of 110. At q = 1 the ramp meets the constant 220
    // without a jump.
    if (q < 1.0f)
        return static_cast<int>(q * 220.0f);
    return 220;
}

// How far the load leans to the right wheel, from -1 to 1 for loads that are not negative: 3000
// left and 5000 right give 0.25. With no load on either wheel it is 0, which avoids dividing by
// zero.
float LoadShare(float left, float right)
{
    const float total = left + right;
    return total != 0.0f ? (right - left) / total : 0.0f;
}

/// `numerator` over the top speed, 0 for a car that has none.
float OverTopSpeed(float numerator, float topSpeed)
{
    return topSpeed > 0.0f ? numerator / topSpeed : 0.0f;
}

// Heading of the normal's horizontal part, from 0 up to but not including 360. A normal along -x
// gives 0, one along +z gives 90 and one along -z gives 270.
float WallAngleDegrees(const vector3df& normal)
{
    float angle = std::atan2(normal.Z, -normal.X) / kDegreesToRadians;
    if (angle < 0.0f)
        angle += 360.0f;
    // Still needed after the step above: a tiny negative angle plus 360 rounds to exactly 360 in a
    // float.
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

// May return null, when there is no scene manager or it has no root.
scene::ISceneNode* SceneRoot()
{
    scene::CSceneManager* scenes = RaceCarGame::Get().GetSceneManager();
    return scenes ? scenes->getRootSceneNode().get() : nullptr;
}

}  // namespace

// Sets up slots and flames without starting any of them. Slots skipped here are not enabled by
// InitEffectSlot, and SetSlotEmission and PlaceSparks pass over slots that are not enabled, so the
// update code need not know which kinds a car has.
void RaceCar::CreateEffects()
{
    const bool wheelParticles = GameOptions::GetBoolValue("use_car_wheel_particles", true);
    const int smokePool = GameOptions::GetIntValue("max_smoke_particles_pool_size", kDefaultPoolSize);
    const int sparksPool = GameOptions::GetIntValue("max_sparks_particles_pool_size", kDefaultPoolSize);
    const int grassPool = GameOptions::GetIntValue("max_grass_particles_pool_size", kDefaultPoolSize);
    const int sandPool = GameOptions::GetIntValue("max_sand_particles_pool_size", kDefaultPoolSize);

    // Some cars need their wall sparks lower than the height dummy. UpdateContactSparks adds this
    // offset while the car drives forward and the other one otherwise.
    switch (GetCarId())
    {
    case 7016:
    case 9011:
    case 9022: m_sparkHeightForward = -0.25f; break;
    case 7190: m_sparkHeightForward = -0.45f; break;
    case 9021: m_sparkHeightForward = -0.15f; break;
    default: m_sparkHeightForward = 0.0f; break;
    }
    m_sparkHeightBackward = 0.0f;

    const bool player = IsPlayer();
    // Relies on the four wheel dummies being consecutive part rows in wheel order, front wheels
    // first.
    const auto wheelDummy = [this](int wheel) { return GetPartNode(PartRow(CarPart::ParticleWheelFL) + wheel); };
    scene::SceneNodePtr carParent = RaceCarGame::Get().GetCarParentNode(false);
    if (!carParent)
        carParent = SceneRoot();

    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        // Rear wheels get smoke on all cars. Front wheels get it only on the player's car, and
        // only with the wheel particle option on.
        const bool front = wheel < 2;
        if (!front || (player && wheelParticles))
            InitEffectSlot(kSmokeSlot + wheel, kSmokeEffect, wheelDummy(wheel), 1, smokePool);
    }
    InitEffectSlot(kWallSparksSlot, kSparksEffect, carParent, 2, sparksPool);
    if (player)
    {
        InitEffectSlot(kRightSparksSlot, kSparksEffect, carParent, 1, sparksPool);
        InitEffectSlot(kLeftSparksSlot, kSparksEffect, carParent, 1, sparksPool);
        InitEffectSlot(kJumpSparksSlot, kSparksEffect, GetPartNode(PartRow(CarPart::JumpDamage)), 4, sparksPool);
    }
    if (wheelParticles)
        for (int wheel = 0; wheel < kWheelCount; ++wheel)
        {
            if (wheel < 2 && !player)
                continue;
            // A pool size below 1 in the options turns the effect off, as the slot is then never
            // initialised.
            if (grassPool >= 1)
                InitEffectSlot(kGrassSlot + wheel, kGrassEffect, wheelDummy(wheel), 1, grassPool);
            if (sandPool >= 1)
                InitEffectSlot(kSandSlot + wheel, kSandEffect, wheelDummy(wheel), 1, sandPool);
        }

    const float flameScale = GetTemplate().m_nitroFlameScale;
    if (player && flameScale > kLeastFlameScale)
        for (int side = 0; side < 2; ++side)
        {
            const auto dummy = GetPartNode(PartRow(side == 0 ? CarPart::ParticleFireL : CarPart::ParticleFireR));
            // The flame pointer stays null for a missing dummy, so code using the flames has to
            // test for it.
            if (!dummy)
                continue;
            auto flame = std::make_unique<CZoltEffect>();
            flame->SetParentNode(dummy);
            flame->Load(kFlameEffect, false);
            flame->SetScale({flameScale, flameScale, flameScale});
            // Loaded but silent; FireBackfire switches the emission on.
            flame->SetEmissionEnabled(false);
            m_flames[side] = std::move(flame);
            m_flamePlaying[side] = false;
        }
}

void RaceCar::RecreateEffects()
{
    if (IsMenuCar() || IsShowcaseCopy() || !dravo::Thread::IsMainThread() || !HasModels())
        return;
    // Has to come first: creating new skid trails replaces the stored pointers, and the old nodes
    // would otherwise stay attached to their wheel dummies.
    DestroyEffects();
    CreateEffects();
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
    {
        SetSlotEmission(slot, 0.0f, false);
        m_effectSlots[slot].amount = 0.0f;
    }
    CreateSkidTrails();
}

void RaceCar::DestroyEffects()
{
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
    {
        // The instance has to go back to its pool before the slot is cleared, since clearing only
        // drops the handle and the pool would never get it back.
        if (m_effectSlots[slot].instance)
            ReleaseEffectSlot(slot);
        // Also drops the parent node and the enabled mark, so the slot does nothing until
        // InitEffectSlot fills it again.
        m_effectSlots[slot] = {};
    }
    for (auto& flame : m_flames)
        flame.reset();
    m_flamePlaying = {};
    for (auto& trail : m_skidTrails)
    {
        if (!trail)
            continue;
        // The shared trail was given this node by reference, so it must let go of it before the
        // car drops its own pointer.
        if (Trail* owner = trail->GetTrail())
            owner->RemoveNode(*trail);
        trail->remove();
        trail = nullptr;
    }
    m_effectsActive = false;
}

// Borrows an instance only to read the emitters' original rates and velocities, then returns it at
// once. These base values stand for an amount of 100. The slot holds no instance until it has
// something to emit.
void RaceCar::InitEffectSlot(int slot, const std::string& name, scene::SceneNodePtr parent, int initialCount,
                             int poolSize)
{
    CarEffectSlot& effect = m_effectSlots.at(slot);
    PooledEffect::Registry& pools = PooledEffect::GetRegistry();
    PooledEffect::CreatePool(pools, name, initialCount, poolSize);
    if (const PooledEffect::Handle instance = PooledEffect::Acquire(pools, name))
    {
        instance->SetEmissionEnabled(false);
        const auto& emitters = instance->GetEmitters();
        // The slot keeps base values for a fixed number of emitters; further ones are left out
        // here and in SetSlotEmission.
        const size_t count = std::min<size_t>(emitters.size(), CarEffectSlot::kEmitters);
        for (size_t i = 0; i < count; ++i)
        {
            effect.baseRateLow[i] = static_cast<int32_t>(emitters[i]->getRateMin());
            effect.baseRateHigh[i] = static_cast<int32_t>(emitters[i]->getRateMax());
            effect.baseVelocity[i] = emitters[i]->getVelocity();
        }
        PooledEffect::Release(pools, instance);
    }
    effect.enabled = true;
    effect.parentNode = std::move(parent);
    effect.effectName = name;
}

// Lends the slot an instance and places it. If none is free the slot stays empty, and the next
// update with an amount above zero tries again.
void RaceCar::AcquireEffectSlot(int slot)
{
    CarEffectSlot& effect = m_effectSlots.at(slot);
    PooledEffect::Handle instance = PooledEffect::Acquire(PooledEffect::GetRegistry(), effect.effectName);
    if (!instance)
        return;  // Every instance of the pool is lent.
    effect.instance = instance;
    instance->SetParentNode(effect.parentNode);
    instance->SetVisible(true);
    instance->SetEmissionEnabled(true);
    // Jump sparks have a fixed quarter turn about the vertical axis. The others use the angles
    // PlaceSparks last stored in the slot.
    const core::quaternion rotation =
        slot == kJumpSparksSlot ? core::quaternion::fromAxisAngle({0.0f, 1.0f, 0.0f}, -90.0f * kDegreesToRadians)
                                : core::quaternion::fromEuler(effect.angles).getNormalized();
    // Set on each loan, because the instance may have served another slot with a different
    // placing.
    for (const spark::EmitterPtr& emitter : instance->GetEmitters())
    {
        emitter->setRotation(rotation);
        emitter->setPosition(effect.position);
    }
}

// Does nothing for a slot without an instance, so calling it twice does no harm.
void RaceCar::ReleaseEffectSlot(int slot)
{
    CarEffectSlot& effect = m_effectSlots.at(slot);
    if (!effect.instance)
        return;
    effect.instance->SetVisible(false);
    effect.instance->SetEmissionEnabled(false);
    // Off the car's nodes, so that a pooled instance never keeps a car's part alive or dies with it.
    effect.instance->SetParentNode(SceneRoot());
    PooledEffect::Release(PooledEffect::GetRegistry(), effect.instance);
    effect.instance = nullptr;
}

// Applies an amount, where 100 means the effect's own rates, and handles borrowing and returning.
// The comparisons with exactly 0 work because idle slots are assigned 0 and not faded towards it.
void RaceCar::SetSlotEmission(int slot, float amount, bool scaleVelocity)
{
    CarEffectSlot& effect = m_effectSlots.at(slot);
    if (!effect.enabled)
        return;
    if (amount != 0.0f && !effect.instance)
        AcquireEffectSlot(slot);
    if (effect.instance)
    {
        const float c = amount * 0.01f;
        const auto& emitters = effect.instance->GetEmitters();
        const size_t count = std::min<size_t>(emitters.size(), CarEffectSlot::kEmitters);
        for (size_t i = 0; i < count; ++i)
        {
            // Rounding up keeps weak effects alive: a base rate of 3 at an amount of 1 gives 0.03,
            // which becomes 1. Negative values are cut off because converting them to unsigned
            // would be undefined.
            emitters[i]->setRateMin(static_cast<uint32_t>(std::max(0.0f, std::ceil(c * effect.baseRateLow[i]))));
            emitters[i]->setRateMax(static_cast<uint32_t>(std::max(0.0f, std::ceil(c * effect.baseRateHigh[i]))));
            if (scaleVelocity)
                emitters[i]->setVelocity(effect.baseVelocity[i] * c);
        }
    }
    // Comes after the rates are written, so the instance returns to the pool with rates of zero.
    if (amount == 0.0f && effect.instance)
        ReleaseEffectSlot(slot);
}

void RaceCar::UpdateWheelEffects(int /*dtMs*/)
{
    if (GetControlType() == eControlType::None)
    {
        for (CarEffectSlot& effect : m_effectSlots)
            effect.amount = 0.0f;
        return;
    }
    const bool player = IsPlayer();
    // The first update at low detail clears the amounts and runs on to the loop at the end, which
    // returns the instances. Later updates leave early because nothing is left to stop.
    if (m_lodLevel < 2)
    {
        if (!m_effectsActive)
            return;
        m_effectsActive = false;
        for (CarEffectSlot& effect : m_effectSlots)
            effect.amount = 0.0f;
    }
    else
    {
        m_effectsActive = true;
        const float speed = m_state.speedKmh;
        const float absSpeed = std::fabs(speed);
        const float f = std::min(1.0f, absSpeed / 60.0f);

        std::array<float, kWheelCount> smoke{};
        const std::array<const AxleState*, 2> axles = {&m_state.front, &m_state.rear};
        for (int axle = 0; axle < 2; ++axle)
        {
            const float s = AxleSmoke(axles[axle]->slipAngle, axles[axle]->wheelSpeed, speed, f);
            const int left = axle * 2;
            const float r = LoadShare(m_state.wheels[left].load, m_state.wheels[left + 1].load);
            // The heavier wheel smokes more while the axle's total stays the same: a smoke of 80
            // and a load share of 0.25 give 70 left and 90 right.
            smoke[left] = s * (1.0f - r / 2.0f);
            smoke[left + 1] = s * (1.0f + r / 2.0f);
        }

        // Sand starts above 10 km/h and is full at 100, so 55 km/h gives 50. Grass starts above 50
        // and is full at 150.
        const float sand = absSpeed > 10.0f ? std::min(100.0f, std::floor((absSpeed - 10.0f) * 100.0f / 90.0f)) : 0.0f;
        const float grass = absSpeed > 50.0f ? std::min(100.0f, std::floor(absSpeed - 50.0f)) : 0.0f;
        for (int wheel = 0; wheel < kWheelCount; ++wheel)
        {
            const SurfaceType surface = m_state.wheels[wheel].surface;
            float& smokeAmount = m_effectSlots[kSmokeSlot + wheel].amount;
            float& grassAmount = m_effectSlots[kGrassSlot + wheel].amount;
            float& sandAmount = m_effectSlots[kSandSlot + wheel].amount;
            // All three are cleared first, so at most one kind is active per wheel and a change of
            // surface stops the previous one.
            smokeAmount = grassAmount = sandAmount = 0.0f;
            if (IsSandKind(surface))
                sandAmount = sand;
            else if (surface == SurfaceType::Grass)
                grassAmount = grass;
            else
                smokeAmount = smoke[wheel];
        }

        UpdateContactSparks();
        // A car without flames draws no number, so that a race runs the same with or without its looks.
        if (player && !m_lowEndShaders && m_state.engine.gearUpFlag && (m_flames[0] || m_flames[1]) &&
            GameRandomState.Next() % 100 < kBackfireChance)
        {
            FireBackfire(0);
            FireBackfire(1);
        }
    }

    if (player && !m_lowEndShaders)
        for (int side = 0; side < 2; ++side)
            if (m_flames[side] && m_flamePlaying[side] && m_flames[side]->IsFinished())
            {
                // A finished flame is hidden, rewound and marked free. Until then FireBackfire
                // refuses to start it again.
                m_flames[side]->SetVisible(false);
                m_flames[side]->Restart(true);
                m_flames[side]->SetEmissionEnabled(false);
                m_flamePlaying[side] = false;
            }

    // Runs last because the code above only sets the wanted amounts. Only the wall sparks also
    // scale their velocity, so slow scrapes throw them less far.
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        SetSlotEmission(slot, m_effectSlots[slot].amount, slot == kWallSparksSlot);
}

void RaceCar::UpdateContactSparks()
{
    const auto& wheels = GetBox().wheelPoints;
    const uint32_t flags = m_state.contact.flags;
    // In the table below, bits 0 to 3 stand for single corners, 4 for the front, 5 for the rear, 6
    // for the side of wheels 0 and 2, and 7 for the side of wheels 1 and 3.
    const auto bit = [flags](int n) { return (flags >> n & 1u) != 0; };
    const float topSpeed = static_cast<float>(GetTopSpeedKmh());

    if (const PhysicCar* partner = m_state.contact.partner)
    {
        // Car contact never sparks below 30: at a top speed of 250, a difference of 50 km/h gives
        // only 5 and is raised. PlaceSparks applies the upper limit.
        const float k =
            std::max(30.0f, OverTopSpeed(25.0f * std::fabs(partner->GetSpeedKmh() - m_state.speedKmh), topSpeed));
        struct Corner
        {
            bool hit;
            vector3df point;
            float yaw;
            int slot;
        };
        const std::array<Corner, 8> corners = {{
            {bit(0) || (bit(4) && bit(7)), wheels[1], 135.0f, kLeftSparksSlot},
            {bit(1) || (bit(4) && bit(6)), wheels[0], -135.0f, kRightSparksSlot},
            {bit(3) || (bit(5) && bit(7)), wheels[3], 45.0f, kLeftSparksSlot},
            {bit(2) || (bit(5) && bit(6)), wheels[2], -45.0f, kRightSparksSlot},
            {bit(7), (wheels[1] + wheels[3]) * 0.5f, 90.0f, kLeftSparksSlot},
            {bit(6), (wheels[0] + wheels[2]) * 0.5f, -90.0f, kRightSparksSlot},
            {bit(4), (wheels[0] + wheels[1]) * 0.5f, 180.0f, kLeftSparksSlot},
            {bit(5), (wheels[2] + wheels[3]) * 0.5f, 0.0f, kRightSparksSlot},
        }};
        // The first match wins, so the order of the rows matters. With bits 4 and 7 both set, the
        // corner at wheel 1 is found before the plain side or front.
        const auto hit = std::find_if(corners.begin(), corners.end(), [](const Corner& c) { return c.hit; });
        if (hit != corners.end())
            PlaceSparks(hit->slot, k, hit->point, hit->yaw);
        else
            m_effectSlots[kRightSparksSlot].amount = m_effectSlots[kLeftSparksSlot].amount = 0.0f;
    }
    else
    {
        // The physics forgets the partner once the cars have parted: the sparks of the last touch end with it.
        m_effectSlots[kRightSparksSlot].amount = m_effectSlots[kLeftSparksSlot].amount = 0.0f;
    }

    CarEffectSlot& wall = m_effectSlots[kWallSparksSlot];
    if (!bit(12) || std::fabs(m_state.speedKmh) <= 3.5f)
    {
        wall.amount = 0.0f;
        return;
    }
    // Full at 80 percent of the top speed: with a top speed of 200, driving at 80 km/h gives 50.
    const float amount = std::min(100.0f, 100.0f * std::fabs(OverTopSpeed(m_state.speedKmh, 0.8f * topSpeed)));

    vector3df point = m_state.contact.point;
    if (const auto heightNode = GetPartNode(PartRow(CarPart::ParticleHeight)))
    {
        // The parent is refreshed before the node, because the node's world position is derived
        // from it and could otherwise be out of date.
        if (scene::ISceneNode* group = heightNode->getParent())
            group->updateWorldTransform();
        heightNode->updateWorldTransform();
        point.Y = heightNode->getWorldPosition().Y;
    }
    point.Y += GetTravelDirection() > 0.0f ? m_sparkHeightForward : m_sparkHeightBackward;

    const vector3df& normal = m_state.contact.normal;
    const float angle = WallAngleDegrees(normal);
    const vector3df& side = GetBox().GetSideAxis();
    const float dot = normal.X * side.X + normal.Y * side.Y + normal.Z * side.Z;
    // The sign tells which side of the car the wall is on, and the sparks turn the matching way: a
    // normal at 90 degrees gives 168 or 12.
    const float yaw = dot > 0.0f ? angle + kWallSparkAngle : angle - kWallSparkAngle;

    if (IsPlayer() && !IsHitSideOpen())
        wall.amount = 0.0f;
    PlaceSparks(kWallSparksSlot, amount, point, yaw);
}

// Looks from the car towards the side ApplyDamage last recorded and reports whether the track
// query finds nothing within 10 m. With no recorded side or no track it answers true.
bool RaceCar::IsHitSideOpen() const
{
    if (m_lastHitSide < 0 || m_lastHitSide > 3)
        return true;
    const CollisionBox& box = GetBox();
    // Listed in the order of the side numbers: front, -x, rear, +x.
    const std::array<vector3df, 4> directions = {box.GetForwardAxis(), -box.GetSideAxis(), -box.GetForwardAxis(),
                                                 box.GetSideAxis()};
    vector3df from = GetPosition();
    vector3df to = from + directions[m_lastHitSide] * kHitSideProbe;
    // Both ends are lifted equally, so the probe keeps its direction.
    from.Y += kHitSideLift;
    to.Y += kHitSideLift;
    TrackCollision* track = TrackCollision::FindInstance();
    return !track || !track->QueryFloor(line3df(from, to));
}

// Aims a slot's emitters at a contact point and stores the amount, which SetSlotEmission turns
// into rates later in the same update. The player's sparks are left alone in the cockpit view.
void RaceCar::PlaceSparks(int slot, float amount, const vector3df& point, float yawDegrees)
{
    CarEffectSlot& effect = m_effectSlots.at(slot);
    if (!effect.enabled || (m_cockpitView && IsPlayer()))
        return;
    const float k = std::clamp(amount, 0.0f, 100.0f);
    // Borrowed before the new placing is stored, so the instance starts with the old one and is
    // corrected by the loop below.
    if (k > 0.0f && !effect.instance)
        AcquireEffectSlot(slot);
    if (!effect.instance)
        return;
    // Kept in the slot so that AcquireEffectSlot can place a later instance the same way.
    effect.angles = {kSparkTilt, yawDegrees * kDegreesToRadians, 0.0f};
    const core::quaternion rotation = core::quaternion::fromEuler(effect.angles).getNormalized();
    for (const spark::EmitterPtr& emitter : effect.instance->GetEmitters())
    {
        emitter->setRotation(rotation);
        emitter->setPosition(point);
    }
    effect.amount = k;
    effect.position = point;
    if (k == 0.0f)
        ReleaseEffectSlot(slot);
}

void RaceCar::FireBackfire(int side)
{
    CZoltEffect* flame = m_flames.at(side).get();
    if (!flame || m_flamePlaying[side])
        return;
    // Centred on zero: a fraction of 0.5 leaves the template's scale unchanged, and 0 takes off
    // 0.15.
    const float spread = GameRandomState.NextAlternateFraction() * kFlameScaleSpread - kFlameScaleSpread / 2;
    const float scale = GetTemplate().m_nitroFlameScale + spread;
    flame->SetScale({scale, scale, scale});
    flame->SetVisible(true);
    flame->Restart(true);
    flame->SetEmissionEnabled(true);
    m_flamePlaying[side] = true;
    // Only side 0 plays the sound, so two flames firing together make a single bang.
    if (side == 0 && flame->IsAnyEmitterVisible())
        SoundManager::GetInstance().PlaySound3D("evn_backfire", GetPosition());
}

// Hangs one trail node on each wheel dummy and registers it with the scene's shared skid marks, if
// there are any. Wheels without a dummy keep a null entry.
void RaceCar::CreateSkidTrails()
{
    if (m_lowEndShaders)
        return;
    Trail* marks = m_scene ? m_scene->GetSkidMarkTrail() : nullptr;
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        const auto dummy = GetPartNode(PartRow(CarPart::ParticleWheelFL) + wheel);
        if (!dummy)
            continue;
        boost::intrusive_ptr<TrailSceneNode> trail(new TrailSceneNode());
        trail->vIncrement = kSkidTrailVStep;
        dummy->addChild(trail);
        trail->setVisible(true);
        if (marks)
            marks->AddNode(*trail);
        m_skidTrails[wheel] = std::move(trail);
    }
}

void RaceCar::UpdateSkidTrails()
{
    if (!m_scene || m_lowEndShaders)
        return;
    const bool shown = m_lodLevel > 1;
    for (const auto& trail : m_skidTrails)
        if (trail)
            trail->setVisible(shown);
    // At low detail the trails are only hidden; their colours keep the last value.
    if (!shown)
        return;

    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        TrailSceneNode* trail = m_skidTrails[wheel].get();
        if (!trail)
            continue;
        // Becomes the mark's opacity. Loose surfaces mark at a fixed strength, while the remaining
        // ones mark only when the wheel's axle is locked and slipping.
        int m = 0;
        switch (m_state.wheels[wheel].surface)
        {
        case SurfaceType::Sand:
        case SurfaceType::Mud: m = 50; break;
        case SurfaceType::Snow:
        case SurfaceType::ThickSnow: m = 25; break;
        case SurfaceType::Air: m = 0; break;
        default:
            if (wheel < 2)
                m = HasFlag(CarFlag::FrontLocked) ? SkidStrength(m_state.front.slipAngle) : 0;
            else
                m = HasFlag(CarFlag::RearLocked) ? SkidStrength(m_state.rear.slipAngle) : 0;
            break;
        }
        // Hard braking by the player replaces the surface's value, and so does the launch check
        // below. Either can also lower a strong mark, from 220 to 100.
        if (IsPlayer() && HasInput(CarInput::Brake) && m_state.speedKmh > 80.0f)
            m = 100;
        if (m_launchTimerMs >= 1 && m_launchTimerMs < kLaunchLimitMs && HasFlag(CarFlag::OnAsphalt))
            m = 100;
        // The values above stay between 0 and 220, so they fit the byte.
        trail->colour.A = static_cast<uint8_t>(m);
    }
}

// Reaches only the flames and the instances lent at this moment; one borrowed later is not paused
// by this call.
void RaceCar::SetEffectsPaused(bool paused)
{
    for (const CarEffectSlot& effect : m_effectSlots)
        if (effect.instance)
            effect.instance->SetPaused(paused);
    for (const auto& flame : m_flames)
        if (flame)
            flame->SetPaused(paused);
}
