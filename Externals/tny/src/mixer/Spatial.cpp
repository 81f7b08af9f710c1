/*
 * Turns the place and motion of a source relative to the listener into Q14 gains for distance,
 * cone and panning, and into a pitch factor for the Doppler effect. The functions keep no state
 * and can be called in any order; only PanGains builds on another, taking its direction from
 * ListenerDirection. Where a divisor or a vector's length is unusable, they fall back on a neutral
 * result: full gain, factor 1 or a zero direction.
 */
#include "tny/Spatial.h"

#include <algorithm>
#include <numbers>

namespace tny
{
namespace
{

constexpr float kFullCircle = 360.0f;

/// False also for the length of a vector that holds an infinity or a NaN.
bool IsUsableLength(float length)
{
    return length > 0.0f && std::isfinite(length);
}

}  // namespace

int DistanceGain(const SpatialSource& source, const Listener& listener, const General3DParameters& general)
{
    const Emitter3DProperties& properties = source.properties;
    const float rolloff = properties.rolloffFactor * (source.IsAtListener() ? 1.0f : general.tweaks.rolloffFactor);
    const float reference = properties.referenceDistance;
    const float length = source.OffsetFrom(listener).Length();
    // A NaN length fails the comparison and so counts as the reference distance, where the models
    // give full gain.
    const float distance = length >= reference ? std::min(length, properties.maxDistance) : reference;

    switch (general.distanceModel)
    {
    case DistanceModel::Inverse:
        // With reference 1, rolloff 1 and distance 4, the gain is 1 / (1 + 3) = 0.25.
        if (const float divisor = reference + rolloff * (distance - reference); divisor > 0.0f)
            return ToQ14(reference / divisor);
        break;
    case DistanceModel::Linear:
        if (const float range = properties.maxDistance - reference; range > 0.0f)
            return ToQ14(std::max(0.0f, 1.0f - rolloff * (distance - reference) / range));
        break;
    case DistanceModel::Exponent:
        if (rolloff > 0.0f && reference > 0.0f)
            return ToQ14(std::pow(distance / reference, -rolloff));
        break;
    case DistanceModel::None: break;
    }
    return kQ14One;
}

int ConeGain(const SpatialSource& source, const Listener& listener)
{
    const Emitter3DProperties& properties = source.properties;
    const Vector3 toListener = -source.OffsetFrom(listener);
    const float lengths = toListener.Length() * source.direction.Length();
    if (properties.innerConeAngle >= kFullCircle || !IsUsableLength(lengths))
        return kQ14One;

    // Rounding can push the quotient just past 1, for which acos would give NaN.
    const float cosine = std::clamp(source.direction.Dot(toListener) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    const float inner = properties.innerConeAngle / 2;
    const float outer = properties.outerConeAngle / 2;
    if (angle <= inner)
        return kQ14One;
    if (angle >= outer)
        return ToQ14(properties.outerConeGain);
    // Here inner < angle < outer, so the divisor is positive. With half angles 45 and 90, an angle
    // of 60 and an outer gain of 0.25, this is (30 + 15 * 0.25) / 45 = 0.75.
    return ToQ14(((outer - angle) + (angle - inner) * properties.outerConeGain) / (outer - inner));
}

float DopplerFactor(const SpatialSource& source, const Listener& listener, const General3DParameters& general)
{
    if (general.dopplerFactor <= 0.0f)
        return 1.0f;

    // All three speeds are multiplied by the distance, which cancels out.
    const Vector3 toListener = -source.OffsetFrom(listener);
    const float listenerSpeed = source.properties.relativeToListener ? 0.0f : toListener.Dot(listener.velocity);
    const float sourceSpeed = toListener.Dot(source.velocity);
    const float soundSpeed = toListener.Length() * (general.speedOfSound / general.dopplerFactor);
    if (soundSpeed - sourceSpeed <= 0.0f)
        return 1.0f;
    // Equals (sound - listener) / (sound - source), but still gives 1 when the speed of sound is
    // infinite. A source approaching at 34 with sound at 340 gives 34 / 306 + 1, about 1.11.
    const float factor = (sourceSpeed - std::min(listenerSpeed, soundSpeed)) / (soundSpeed - sourceSpeed) + 1.0f;
    return std::isnan(factor) ? 1.0f : std::clamp(factor, kMinDopplerFactor, kMaxDopplerFactor);
}

Stereo PanGains(const SpatialSource& source, const Listener& listener)
{
    // The squares of the two gains add up to 1, so loudness holds across the pan. A zero direction
    // gives 0.5, the centre.
    const float rightPower = std::clamp(ListenerDirection(source, listener).x * 0.5f + 0.5f, 0.0f, 1.0f);
    return {ToQ14(std::sqrt(1.0f - rightPower)), ToQ14(std::sqrt(rightPower))};
}

Vector3 ListenerDirection(const SpatialSource& source, const Listener& listener)
{
    const Vector3 offset = source.OffsetFrom(listener);
    if (!IsUsableLength(offset.Length()))
        return {};
    const Vector3 unit = offset / offset.Length();
    if (source.properties.relativeToListener)
        return unit;

    const Vector3& at = listener.orientation.at;
    const Vector3 right = at.Cross(listener.orientation.up);
    const Vector3 up = right.Cross(at);
    // This length is the product of those of `right` and `at`, so one test covers all three
    // divisors below. It fails when `at` and the listener's up vector are parallel.
    if (!IsUsableLength(up.Length()))
        return {};
    return {unit.Dot(right) / right.Length(), unit.Dot(up) / up.Length(), unit.Dot(at) / at.Length()};
}

}  // namespace tny
