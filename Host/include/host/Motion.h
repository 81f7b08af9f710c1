#pragma once

/// How the phone is held. The left and right arrow keys turn it like a steering wheel. Safe on any thread.
namespace host
{

enum class DeviceOrientation
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,  ///< the phone's top points left
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

/// Radians.
struct Attitude
{
    float roll = 0.0f;   ///< about the phone's long axis
    float pitch = 0.0f;  ///< positive when its top is raised
    float yaw = 0.0f;
};

/// Gravity in g: x to the phone's right, y to its top, z out of the screen.
struct Acceleration
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Landscape left, until it is set; setting it calls the delegate's `didRotate`.
DeviceOrientation GetDeviceOrientation();
void SetDeviceOrientation(DeviceOrientation orientation);

Attitude GetAttitude();
Acceleration GetAcceleration();

/// Starts turning the phone: -1 to the left, 1 to the right, 0 back to level. It follows the monotonic clock.
void SetTiltDirection(int direction);

}  // namespace host
