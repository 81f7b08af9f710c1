/*
 * Turns device tilt into a smoothed view roll, and drives the keyboard fly camera and the touch
 * orbit camera. The fly camera reads keys, moves position and target together through MoveLocal,
 * then turns the target about the position through Rotate; both refresh the basis vectors from the
 * node. The orbit camera gathers drags in ApplyTouchOrbit and spends them in the next
 * UpdateDebugOrbit. Angles are worked in degrees and turned to radians just before the
 * trigonometry.
 */
#include "Render/Camera/Camera.h"

#include "Data/DataBase.h"
#include "Race/Cars/RaceCarBase.h"
#include "ombrel/core/Math.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <cmath>

using ombrel::core::quaternion;
using ombrel::core::vector3df;

namespace
{

using ombrel::core::kDegreesToRadians;
using ombrel::core::kPi;
constexpr vector3df kDefaultUp{0.0f, 1.0f, 0.0f};
constexpr float kDeadZone = 2.0f * kDegreesToRadians;

/// The game's key codes of the debug fly camera.
namespace DebugKey
{
constexpr int Forward = 36;
constexpr int Back = 38;
constexpr int Left = 37;
constexpr int Right = 39;
constexpr int Up = 17;
constexpr int Down = 19;
constexpr int TurnLeft = 23;
constexpr int TurnRight = 22;
}  // namespace DebugKey

// Brings an angle into 0 to 360. fmod keeps the sign, so -450 first becomes -90 and then 270.
float WrapDegrees(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

// Moves m_roll towards the device's tilt, less the stored calibration. The race camera reads the
// roll in ComputeUpVector. With tilt steering off, m_roll keeps its last value.
void Camera::UpdateTiltRoll(int dtMs)
{
    const CameraServices& services = CameraServices::Get();
    if (!services.IsTiltSteeringOn())
        return;
    float angle = 0.0f;
    if (!services.UsesControllerTilt())
    {
        const float dt = static_cast<float>(dtMs);
        // The weight of the new sample grows with the frame time, so the filter lags about as much
        // at low frame rates: 0.5 up to 33 ms, about 0.6 at 50 ms, 0.7 beyond 66 ms.
        const float a = dtMs < 33 ? 0.5f : dtMs <= 66 ? 0.5f + (dt - 33.0f) * 0.2f / 33.0f : 0.7f;
        m_accelerometerFilter = services.GetAccelerometer() * a + m_accelerometerFilter * (1.0f - a);
        const vector3df& f = m_accelerometerFilter;
        angle = std::atan2(f.Y, std::sqrt(std::max(0.0f, f.X * f.X + f.Z * f.Z)));
    }
    else
        angle = services.GetControllerTilt();
    angle -= static_cast<float>(DataBase::GetInstance().ReadInt(eDBLabel::TiltCalibration)) * kDegreesToRadians;

    // The dead zone is subtracted as well as tested, so the roll starts from zero at its edge with
    // no jump: 1.5 degrees gives 0, and 5 degrees gives 3.
    const float target =
        std::clamp(std::abs(angle) > kDeadZone ? std::copysign(std::abs(angle) - kDeadZone, angle) : 0.0f, -kPi / 2.0f,
                   kPi / 2.0f);
    m_roll = std::clamp(m_roll, -kPi / 2.0f, kPi / 2.0f);
    const float difference = target - m_roll;
    const float differenceDegrees = difference / kDegreesToRadians;
    // Small gaps close gently, by the square of the gap over ten, within 0.1 and 60 degrees a
    // second. In a 16 ms frame, a gap of 2 degrees moves 0.4, while a gap of 4 asks for 1.6 and is
    // held to 0.96.
    const float quadratic = (differenceDegrees * differenceDegrees / 10.0f) * kDegreesToRadians;
    const float step =
        std::clamp(std::min(std::abs(difference), quadratic), static_cast<float>(dtMs) * 0.0017453293f / 1000.0f,
                   static_cast<float>(dtMs) * 1.0471976f / 1000.0f);
    // The smallest step is above zero, so without this test a roll already on its target would
    // keep moving.
    if (difference != 0.0f)
        m_roll += std::copysign(step, difference);
    m_roll = std::clamp(m_roll, -kPi / 2.0f, kPi / 2.0f);
}

void Camera::SetTilt(float degrees)
{
    if (!m_cameraNode)
        return;
    if (degrees == 0.0f)
    {
        m_cameraNode->setUpVector(kDefaultUp);
        return;
    }
    // The tilt turns the vertical about the line of sight. Position and target must therefore be
    // set before a tilt other than zero.
    const vector3df direction = (GetNodePosition() - m_cameraNode->getTarget()).normalize();
    m_cameraNode->setUpVector(
        (quaternion::fromAxisAngle(direction, degrees * kDegreesToRadians) * kDefaultUp).normalize());
}

// The speeds are per millisecond: 0.02 moves 0.32 units in a 16 ms frame. When both keys of a pair
// are down, the first one tested wins.
void Camera::UpdateDebugFly(int dtMs, float moveSpeed, float turnSpeed)
{
    const CameraServices& services = CameraServices::Get();
    const float e = moveSpeed * static_cast<float>(dtMs);
    const float c = turnSpeed * static_cast<float>(dtMs);
    float forward = 0.0f, sideways = 0.0f, up = 0.0f, yaw = 0.0f;
    if (services.WasKeyPressed(DebugKey::Forward))
        forward = e;
    else if (services.WasKeyPressed(DebugKey::Back))
        forward = -e;
    if (services.WasKeyPressed(DebugKey::Left))
        sideways = -e;
    else if (services.WasKeyPressed(DebugKey::Right))
        sideways = e;
    if (services.WasKeyPressed(DebugKey::Up))
        up = e;
    else if (services.WasKeyPressed(DebugKey::Down))
        up = -e;
    if (services.WasKeyPressed(DebugKey::TurnLeft))
        yaw = c;
    else if (services.WasKeyPressed(DebugKey::TurnRight))
        yaw = -c;
    // The move comes first, so it follows the direction the camera had before this frame's turn.
    MoveLocal(sideways, up, forward);
    Rotate(0.0f, yaw, 0.0f);
}

// Shifts position and target by the same vector, so the view direction stays. Up is the world's
// vertical, as UpdateBasis sets it, however the camera is pitched.
void Camera::MoveLocal(float right, float up, float forward)
{
    if (!m_cameraNode || (right == 0.0f && up == 0.0f && forward == 0.0f))
        return;
    UpdateBasis();
    const vector3df d = m_right * right + m_up * up + m_forward * forward;
    m_cameraNode->setPosition(m_cameraNode->getPosition() + d);
    m_cameraNode->setTarget(m_cameraNode->getTarget() + d);
    m_cameraNode->updateWorldTransform();
}

void Camera::Rotate(float pitchDegrees, float yawDegrees, float rollDegrees)
{
    if (!m_cameraNode)
        return;
    const vector3df position = m_cameraNode->getPosition();
    const vector3df d = m_cameraNode->getTarget() - position;
    const float yaw0 = WrapDegrees(std::atan2(d.X, d.Z) / kDegreesToRadians);
    const float horizontal = std::sqrt(d.X * d.X + d.Z * d.Z);
    // Zero is level and positive looks down: a target up and ahead at 45 degrees gives -45,
    // wrapped to 315, and the minus sign on the sine below turns it upwards again.
    const float pitch0 = WrapDegrees(std::atan2(horizontal, d.Y) / kDegreesToRadians - 90.0f);
    const float pitch = (pitch0 + pitchDegrees) * kDegreesToRadians;
    const float yaw = (yaw0 + yawDegrees) * kDegreesToRadians;
    vector3df direction(std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw));
    if (rollDegrees != 0.0f)
        direction = quaternion::fromAxisAngle(direction.getNormalized(), rollDegrees * kDegreesToRadians) * direction;
    // The direction has unit length, so after a turn the target lies one unit from the camera,
    // whatever its distance was.
    m_cameraNode->setTarget(position + direction);
    UpdateBasis();
}

void Camera::UpdateBasis()
{
    if (!m_cameraNode)
        return;
    m_forward = (m_cameraNode->getTarget() - m_cameraNode->getPosition()).normalize();
    m_right = kDefaultUp.cross(m_forward).normalize();
    m_up = kDefaultUp;
}

// Returns 1 when the drag was taken and 0 in other behaviours. Several drags within a frame add up
// until UpdateDebugOrbit uses them.
int Camera::ApplyTouchOrbit(vector3df delta, int /*a*/, int /*b*/, int /*c*/)
{
    if (m_behaviour != CameraBehaviour::DebugOrbit)
        return 0;
    m_orbitDragX += delta.X;
    m_orbitDragY += delta.Y;
    return 1;
}

void Camera::UpdateDebugOrbit(int dtMs)
{
    if (!m_cameraNode)
        return;
    const vector3df position = m_cameraNode->getPosition();
    const vector3df d = (m_cameraNode->getTarget() - position).normalize();
    float yaw = WrapDegrees(std::atan2(d.X, d.Z) / kDegreesToRadians) + m_orbitDragX * 50.0f;
    float pitch =
        WrapDegrees(std::atan2(std::sqrt(d.X * d.X + d.Z * d.Z), d.Y) / kDegreesToRadians) + m_orbitDragY * 50.0f;
    // Drags are spent once; left in place they would keep turning the camera after the finger
    // stops.
    m_orbitDragX = m_orbitDragY = 0.0f;
    // Pitch is measured from straight up here, so 90 would be level, unlike in Rotate. Values
    // between 88 and 272 go to one of the two edges: 120 becomes 88 and 200 becomes 272.
    if (pitch > 88.0f && pitch <= 176.0f)
        pitch = 88.0f;
    else if (pitch > 176.0f && pitch < 272.0f)
        pitch = 272.0f;
    const float p = pitch * kDegreesToRadians;
    const float y = yaw * kDegreesToRadians;
    const vector3df direction(std::sin(p) * std::sin(y), std::cos(p), std::sin(p) * std::cos(y));
    const vector3df side = kDefaultUp.cross(direction).normalize();
    const float dt = static_cast<float>(dtMs);
    const vector3df moved = position + direction * (m_orbitForward * dt * 0.5f) + side * (m_orbitStrafe * dt * 0.5f);
    m_cameraNode->setPosition(moved);
    m_cameraNode->setTarget(moved + direction);
    m_cameraNode->updateWorldTransform();
}

// Reads the X, Y and Z angles out of a rotation matrix, each in degrees from 0 to 360, so -30
// comes out as 330. The clamp keeps rounding errors from taking asin out of its domain.
void RotationToEulerDegrees(vector3df& out, const ombrel::core::matrix4f& matrix)
{
    const float* m = &matrix[0];
    const double y = -std::asin(std::clamp(static_cast<double>(m[2]), -1.0, 1.0));
    const double c = std::cos(y);
    double x = 0.0;
    double z = 0.0;
    // With Y at a quarter turn, X and Z turn about the same axis and cannot be told apart; X then
    // stays 0 and Z carries the whole turn.
    if (std::abs(c) > 1e-8)
    {
        x = std::atan2(m[6] / c, m[10] / c);
        z = std::atan2(m[1] / c, m[0] / c);
    }
    else
        z = std::atan2(-static_cast<double>(m[4]), static_cast<double>(m[5]));
    const auto degrees = [](double radians) {
        const double value = radians * 57.29577951308232;
        return static_cast<float>(value < 0.0 ? value + 360.0 : value);
    };
    out = {degrees(x), degrees(y), degrees(z)};
}
