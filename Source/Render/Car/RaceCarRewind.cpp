/*
 * Records a car for rewind and replay and shows it again from the records. SaveFrame takes the few
 * values that are blended between two frames, while SaveKeyFrame takes the full state that
 * RestoreKeyFrame puts back. ShowRewindFrame and ShowReplayFrame both place the car through
 * ShowInterpolatedFrame and reuse its blend factor for engine, wheels and steering. The first runs
 * the car's clocks backwards, the second forwards. Both pose the wheels last, once speeds and
 * steering are set.
 */
#include "Render/Car/RaceCar.h"

#include "Render/Car/CarShadow.h"

#include "Race/Control/CarController.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/MaterialUtils.h"
#include "ombrel/scene/ISceneNode.h"

#include <cmath>

using namespace ombrel;
using core::quaternion;

namespace
{

constexpr float kMovingSpeedKmh = 1e-6f;

float Lerp(float a, float b, float f)
{
    return a + f * (b - a);
}

vector3df Lerp(const vector3df& a, const vector3df& b, float f)
{
    return a + (b - a) * f;
}

/// m/s from one frame to the next, negative where the car moved against `forward`.
float SpeedBetween(const RaceCarFrame& a, const RaceCarFrame& b, const vector3df& forward)
{
    const int spanMs = b.timeMs - a.timeMs;
    // Frames with the same time, or in reverse order, count as standing still, which also avoids a
    // division by zero.
    if (spanMs <= 0)
        return 0.0f;
    const vector3df motion = b.position - a.position;
    // Moving 0.5 m in 20 ms gives 0.5 * 1000 / 20 = 25 m/s.
    const float speed = motion.getLength() * 1000.0f / static_cast<float>(spanMs);
    return motion.dot(forward) < 0.0f ? -speed : speed;
}

// For a unit quaternion this is the inverse rotation.
quaternion Conjugate(const quaternion& q)
{
    return {-q.X, -q.Y, -q.Z, q.W};
}

// A quaternion holds the sine and cosine of half the angle, hence the division by 2.
quaternion RotationX(float angle)
{
    return {std::sin(angle / 2), 0.0f, 0.0f, std::cos(angle / 2)};
}

quaternion RotationY(float angle)
{
    return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)};
}

}  // namespace

// Does not write out.timeMs, which the blending needs to place the frame in time.
void RaceCar::SaveFrame(RaceCarFrame& out) const
{
    out.position = GetPosition();
    out.engineRpm = m_state.engine.rpm;
    out.frontWheelSpeed = m_state.front.wheelSpeed;
    out.rearWheelSpeed = m_state.rear.wheelSpeed;
    out.gear = m_state.engine.gear;
    out.wheelSteerAngle = m_steerAngleNegated;
    out.nodePosition = m_nodePosition;
    out.nodeRotation = m_nodeRotation;
    // Kept apart from the node's rotation, because playback gives the tilt to a node of its own.
    out.bodyTilt = GetTiltRotation(true, true);
}

void RaceCar::SaveKeyFrame(RaceCarKeyFrame& out) const
{
    out.body = m_body;
    out.carModel = m_state;
    out.damage = m_damage;
    out.logic = m_logic;
    out.bodyMotion = m_bodyMotion;
    out.finished = m_standing.finished;
    out.parkedAfterFinish = m_standing.parkedAfterFinish;
    if (CarController* controller = GetController())
        controller->SaveRewindState(out);
    // The cast drops the fraction: a cap of 180.7 comes back as 180.
    out.speedCap = static_cast<int32_t>(GetSpeedCap());
    for (int slot = 0; slot < kCarEffectSlotCount; ++slot)
        out.effects[slot] = {m_effectSlots[slot].amount, m_effectSlots[slot].position, m_effectSlots[slot].angles};
}

// Starts from a reset car, then overwrites it from the key frame. Where the key frame points to a
// frame, that frame's values win, so they must be applied after the body and state are copied.
void RaceCar::RestoreKeyFrame(const RaceCarKeyFrame& in)
{
    PhysicCar::Reset();
    // Read after the reset and put back after the copy, so the key frame's own rate is not taken
    // over.
    const vector3df stepAngularRate = m_body.stepAngularRate;
    m_body = in.body;
    m_body.stepAngularRate = stepAngularRate;
    m_body.box.Update();
    m_state = in.carModel;
    m_damage = in.damage;
    m_logic = in.logic;
    m_bodyMotion = in.bodyMotion;
    m_standing.finished = in.finished;
    m_standing.parkedAfterFinish = in.parkedAfterFinish;
    for (int slot = 0; slot < kCarEffectSlotCount; ++slot)
    {
        CarEffectSlot& effect = m_effectSlots[slot];
        effect.amount = in.effects[slot].amount;
        effect.position = in.effects[slot].position;
        effect.angles = in.effects[slot].angles;
        // The instance goes back to its pool, and the next frame borrows it again where the key frame stood.
        ReleaseEffectSlot(slot);
    }
    // Optional: without a frame, the position, engine and wheel values of the key frame itself
    // stand.
    if (in.frame)
    {
        m_body.position = in.frame->position;
        m_state.engine.gear = in.frame->gear;
        m_state.front.wheelSpeed = in.frame->frontWheelSpeed;
        m_state.rear.wheelSpeed = in.frame->rearWheelSpeed;
        m_state.engine.rpm = in.frame->engineRpm;
        m_nodePosition = in.frame->nodePosition;
        m_nodeRotation = in.frame->nodeRotation;
    }
    if (CarController* controller = GetController())
        controller->RestoreRewindState(in);
    SetSpeedCap(static_cast<float>(in.speedCap));
    if (m_rootNode)
        m_rootNode->updateWorldTransform(true);
}

// Hands the blend factor back in `f` for the callers' own blending. Frames at 1000 and 1050 ms
// with a time of 1020 give 20 / 50 = 0.4; two frames of equal time give 0, which shows `a`. The
// factor is not clamped, so a time outside the two frames extrapolates.
void RaceCar::ShowInterpolatedFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, float& f)
{
    const int span = b.timeMs - a.timeMs;
    f = span != 0 ? static_cast<float>(timeMs - a.timeMs) / static_cast<float>(span) : 0.0f;
    m_nodePosition = Lerp(a.nodePosition, b.nodePosition, f);
    quaternion rotation;
    rotation.slerp(a.nodeRotation, b.nodeRotation, f);
    // q and -q are the same rotation; a negative dot product tells the blend that the two tilts
    // lie on opposite sides.
    const quaternion tilt = QuaternionNlerp(a.bodyTilt, b.bodyTilt, f, a.bodyTilt.dot(b.bodyTilt) < 0.0f);
    // The tilt is taken out of the root's rotation and given to group node 0 below, so that it is
    // not counted in both.
    m_nodeRotation = rotation * Conjugate(tilt);
    if (m_rootNode)
    {
        m_rootNode->setPosition(m_nodePosition);
        m_rootNode->setRotation(m_nodeRotation);
    }
    if (m_groupNodes[0])
        m_groupNodes[0]->setRotation(tilt);
    // Another racer's car that has finished and stands still is not drawn; the threshold is so
    // small that practically any movement shows it.
    m_visible = IsPlayer() || !HasFinished() || std::abs(GetSpeedKmh()) > kMovingSpeedKmh;

    // The level must be chosen first, since UpdatePartsVisibility picks the parts by it and by
    // m_visible.
    ChooseLevelOfDetail();
    UpdatePartsVisibility();
    RayCastDown(m_nodePosition);
    // At level -1 the car is not drawn, so its shadow is not updated either.
    if (m_shadow && m_lodLevel >= 0)
    {
        m_shadow->setVisible(true);
        m_shadow->Update();
    }
}

void RaceCar::ShowRewindFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, int stepMs,
                              float playbackFactor)
{
    float f = 0.0f;
    ShowInterpolatedFrame(a, b, timeMs, f);
    if (m_rootNode)
        m_rootNode->updateWorldTransform(true);
    // stepMs is given as a positive length and negated here and in the update below: a step of 33
    // takes the chronometer back by 33 ms.
    m_chronometer.AddTime(-stepMs);
    // Only the rewind scales the engine speed by the playback factor; the replay shows it as
    // recorded.
    m_state.engine.rpm = Lerp(a.engineRpm, b.engineRpm, f) * playbackFactor;
    m_body.position = Lerp(a.position, b.position, f);
    ShowForwardSpeed(SpeedBetween(a, b, GetForward()));
    UpdateGroundTint();
    m_state.front.wheelSpeed = Lerp(a.frontWheelSpeed, b.frontWheelSpeed, f);
    m_state.rear.wheelSpeed = Lerp(a.rearWheelSpeed, b.rearWheelSpeed, f);
    // A gear cannot be blended, so it is taken from frame `a`.
    m_state.engine.gear = a.gear;
    UpdateWheelSpin();
    RacerBase::Update(-stepMs);
    m_steerAngleNegated = Lerp(a.wheelSteerAngle, b.wheelSteerAngle, f);
    ApplyWheelPose(PartRow(CarPart::RimFL), PartRow(CarPart::WheelFL));
    // The mid wheels are posed as well, so a change of level does not reveal them at an old angle.
    ApplyWheelPose(PartRow(CarPart::RimFLMid), PartRow(CarPart::WheelFLMid));
}

// Unlike the rewind, this also runs damage and body springs, under the same conditions as
// SyncSceneNode for a visible car, and leaves the chronometer alone.
void RaceCar::ShowReplayFrame(const RaceCarFrame& a, const RaceCarFrame& b, int timeMs, int stepMs)
{
    float f = 0.0f;
    ShowInterpolatedFrame(a, b, timeMs, f);
    if (!m_lowEndShaders)
    {
        UpdateDamage();
        if (m_lodLevel >= 2 && !IsSpecialModel())
            UpdateBodySprings(stepMs);
    }
    m_state.engine.rpm = Lerp(a.engineRpm, b.engineRpm, f);
    m_body.position = Lerp(a.position, b.position, f);
    ShowForwardSpeed(SpeedBetween(a, b, GetForward()));
    UpdateGroundTint();
    m_state.front.wheelSpeed = Lerp(a.frontWheelSpeed, b.frontWheelSpeed, f);
    m_state.rear.wheelSpeed = Lerp(a.rearWheelSpeed, b.rearWheelSpeed, f);
    m_state.engine.gear = a.gear;
    UpdateWheelSpin();
    RacerBase::Update(stepMs);
    m_steerAngleNegated = Lerp(a.wheelSteerAngle, b.wheelSteerAngle, f);
    ApplyWheelPose(PartRow(CarPart::RimFL), PartRow(CarPart::WheelFL));
    ApplyWheelPose(PartRow(CarPart::RimFLMid), PartRow(CarPart::WheelFLMid));
}

// Expects four consecutive rows from each given row, the two front wheels first. Those steer about
// Y and spin by m_wheelAngleA; the rear pair only spins, by m_wheelAngleB. The steer angle changes
// sign on use, so a stored 0.2 turns the front wheels by -0.2. Rows without a node are skipped.
void RaceCar::ApplyWheelPose(int rimRow, int wheelRow)
{
    const quaternion front = RotationY(-m_steerAngleNegated) * RotationX(m_wheelAngleA);
    const quaternion rear = RotationX(m_wheelAngleB);
    for (const int first : {rimRow, wheelRow})
        for (int i = 0; i < kWheelCount; ++i)
            if (const scene::SceneNodePtr node = GetPartNode(first + i))
                node->setRotation(i < 2 ? front : rear);
}
