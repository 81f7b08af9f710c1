/*
 * Works out which car markers show their spotlight, where each spotlight lies and where it points,
 * and hands the materials a common light that stands behind the player's car. Each car near the
 * camera is compared with the others to find its nearest neighbour, using headings flattened to
 * the ground plane. The aims in m_lightAims carry over from one call to the next, which is what
 * makes the smoothing work. The race hooks call this while presenting a frame, on night tracks
 * without low-end shaders.
 */
#include "Scenes/TrackScene.h"

#include "Race/Cars/RaceCarMarker.h"
#include "Race/RaceServices.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nodes/MaterialUtils.h"

namespace
{

using ombrel::core::vector3df;

constexpr float kLitDistance = 100.0f;  ///< From the camera; further cars keep their lights off.
constexpr float kBaseReach = 60.0f;     ///< Of a spotlight.
constexpr float kAimDistance = 30.0f;   ///< A car aims at the one in front within this of its spotlight.
// Cosine of the angle to the heading: above 0.2 means within about 78 degrees of straight ahead.
constexpr float kInFrontDot = 0.2f;
constexpr float kAimSmoothing = 0.1f;
constexpr float kCommonLightBehind = 20.0f;
constexpr float kLightHeight = 1.0f;

// Level direction in which the car faces. A car standing on its nose leaves no level part, so +Z
// stands in rather than a normalised zero vector.
vector3df Heading(const RaceCar& car)
{
    vector3df forward = car.GetNodeRotation() * vector3df(0.0f, 0.0f, 1.0f);
    forward.Y = 0.0f;
    return forward.getLength() > 0.0f ? forward.normalize() : vector3df(0.0f, 0.0f, 1.0f);
}

vector3df LightAnchor(const RaceCar& car)
{
    return car.GetPosition() + vector3df(0.0f, kLightHeight, 0.0f);
}

}  // namespace

void TrackScene::UpdateCarLights()
{
    const int count = static_cast<int>(raceCars.size());
    if (count == 0)
        return;
    m_lightAims.resize(raceCars.size());
    const auto marker = [this](int k) { return raceCars[k]->GetMarker(); };
    const auto position = [this](int k) { return raceCars[k]->GetPosition(); };

    if (RaceServices::Get().IsMultiplayerActive())
        for (int k = 0; k < count; ++k)
            if (raceCars[k]->IsRemoved() && marker(k))
                marker(k)->on = false;

    if (RaceCarMarker* first = marker(0))
    {
        float nearest = kLitDistance;
        for (int k = 1; k < count; ++k)
            if (const RaceCarMarker* other = marker(k))
                nearest = std::min(nearest, first->lightPosition.getDistance(other->lightPosition));
        // The range reaches past the nearest other light: one 25 away gives 85. If none was nearer
        // than 100, nearest still holds its start value and the plain 60 applies.
        first->range = nearest <= kLitDistance - 0.01f ? nearest + kBaseReach : kBaseReach;
    }

    if (RaceCar* local = GetPlayerCar())
    {
        const vector3df heading = Heading(*local);
        SetMaterialParameterVector3(nullptr, "CommonLightWorldPosition",
                                    LightAnchor(*local) - heading * kCommonLightBehind);
        SetMaterialParameterVector3(nullptr, "CarForwardVector", -heading);
    }

    if (count == 1)
    {
        if (RaceCarMarker* own = GetPlayerCar() ? GetPlayerCar()->GetMarker() : nullptr)
            own->on = false;
        return;
    }

    const vector3df camera = GetCameraPoint();
    const bool cockpit = raceCars.front()->IsCockpitViewActive();
    for (int i = 0; i < count; ++i)
    {
        if (camera.getDistance(position(i)) > kLitDistance)
        {
            if (marker(i))
                marker(i)->on = false;
            continue;
        }
        float best = kLitDistance;
        int nearest = 0;
        vector3df offset;
        bool on = false;
        for (int j = 0; j < count; ++j)
        {
            if (j == i)
            {
                on = true;
                continue;
            }
            const float gap = position(i).getDistance(position(j));
            if (gap >= best)
                continue;
            // Unit vector from car j to car i, so the dot product below asks whether car i lies
            // ahead of car j. Two cars on one spot give a zero vector, which fails that test and
            // avoids dividing by zero.
            const vector3df toI = gap > 0.0f ? (position(i) - position(j)) / gap : vector3df();
            if (marker(j) && position(i).getDistance(marker(j)->lightPosition) < kAimDistance &&
                toI.dot(Heading(*raceCars[j])) > kInFrontDot)
                offset = position(j) - position(i);
            on = true;
            best = gap;
            nearest = j;
        }
        on = on && !cockpit;
        if (on && marker(i))
        {
            const vector3df target = position(i) + offset;
            const vector3df aim = m_lightAims[nearest] + (target - m_lightAims[nearest]) * kAimSmoothing;
            m_lightAims[i] = aim;
            marker(i)->lightPosition = aim;
            marker(i)->lightDirection = Heading(*raceCars[nearest]);
        }
        if (marker(nearest))
            marker(nearest)->on = on;
    }
}
