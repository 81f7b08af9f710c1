#pragma once

#include "tny/AudioFormat.h"
#include "tny/Vector3.h"

#include <limits>

/// How a place in the world becomes gains and a pitch. Degenerate geometry gives neutral values.
namespace tny
{

enum class DistanceModel
{
    None = 0,
    Inverse = 1,
    Linear = 2,
    Exponent = 3,
};

struct Emitter3DProperties
{
    bool relativeToListener = false;
    float maxDistance = std::numeric_limits<float>::max();
    float referenceDistance = 10.0f;  ///< nearer than this, a sound is at full level
    float rolloffFactor = 1.0f;
    float innerConeAngle = 360.0f;  ///< degrees
    float outerConeAngle = 360.0f;  ///< degrees
    float outerConeGain = 0.0f;
};

struct Orientation
{
    Vector3 at{0.0f, 0.0f, -1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
};

struct Listener
{
    Vector3 position;
    Vector3 velocity;
    Orientation orientation;
};

/// Something that sounds from a place.
struct SpatialSource
{
    Emitter3DProperties properties;
    Vector3 position;
    Vector3 velocity;
    Vector3 direction;  ///< the axis of the cone; zero for none

    /// True for a sound that is played in the listener's head.
    bool IsAtListener() const { return properties.relativeToListener && position.IsZero(); }
    Vector3 OffsetFrom(const Listener& listener) const
    {
        return properties.relativeToListener ? position : position - listener.position;
    }
};

/// The shape of the listener's head; see `Enhanced3D`.
struct Enhanced3DTweaks
{
    float stereoPanningPower = 0.96f;
    float stereoMaxDelayFront = 0.355f;  ///< ms
    float stereoMaxDelayBack = 0.555f;   ///< ms
    float notchDepth = 40.0f;            ///< dB
    float notchDepthSide = -0.5f;
    float notchDepthBack = -0.1f;
    float notchDepthDistance = 0.0f;
    float notchWidth = 0.025f;  ///< octaves
    float notchWidthSide = 5.0f;
    float notchWidthBack = 1.0f;
    float notchWidthDistance = 0.0f;
    float distanceWidthMinimum = 3.0f;   ///< octaves
    float distanceWidthMaximum = 12.0f;  ///< octaves
    float distanceWidthCurve = 6.0f;
    float distanceWidthSide = 0.0f;
    float distanceWidthBack = 0.2f;
    float distanceFrequency = 1500.0f;  ///< Hz
    float rolloffFactor = 1.0f;         ///< scales every source's own, with Enhanced 3d off as well
};

struct General3DParameters
{
    float dopplerFactor = 1.6f;
    float speedOfSound = 343.3f;  ///< units per second
    DistanceModel distanceModel = DistanceModel::Inverse;
    bool enhanced3D = false;
    Enhanced3DTweaks tweaks;
};

inline constexpr float kMinDopplerFactor = 0.001f;
inline constexpr float kMaxDopplerFactor = 2.9f;

/// Q14.
int DistanceGain(const SpatialSource& source, const Listener& listener, const General3DParameters& general);
/// Q14.
int ConeGain(const SpatialSource& source, const Listener& listener);
/// What the pitch is multiplied by.
float DopplerFactor(const SpatialSource& source, const Listener& listener, const General3DParameters& general);
/// Q14, of equal power.
Stereo PanGains(const SpatialSource& source, const Listener& listener);
/// The unit direction to the source: x right, y up, z forward.
Vector3 ListenerDirection(const SpatialSource& source, const Listener& listener);

}  // namespace tny
