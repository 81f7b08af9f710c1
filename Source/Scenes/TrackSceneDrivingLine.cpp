/*
 * Lays the coloured driving line along the main navigation line around the local car.
 * UpdateDrivingLine finds the car's nearest point, steps back from it and rebuilds the whole band
 * from there, asking DrivingLineColour for the colour at each point. It also stores the current
 * target speed.
 */
#include "Scenes/TrackScene.h"

#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Replay/ReplayManager.h"
#include "Render/Trails/OptimalLineTrailSceneNode.h"
#include "Scenes/SceneServices.h"

#include <algorithm>
#include <cmath>

namespace
{

/// The band starts this far behind the car's nearest point of the line.
constexpr float kBandBehind = 50.0f;
/// Over this stretch from its start the band fades in.
constexpr float kFadeStart = 60.0f;
constexpr float kFadeEnd = 80.0f;
constexpr int kFaintAlpha = 10;
constexpr int kFaintAlphaAtNight = 40;
constexpr int kFullAlpha = 200;
/// A player's speed is held against this share of the computer's target.
constexpr float kPlayerSpeedShare = 1.1f;

// Cuts off the fraction before clamping: 127.5 becomes 127.
int Channel(float value)
{
    return std::clamp(static_cast<int>(value), 0, 255);
}

}  // namespace

ombrel::video::SColor TrackScene::DrivingLineColour(float speedDifference, float distance, bool night)
{
    const float d = speedDifference;
    // Pure red, which remains when the car is 20 km/h or more too fast.
    float red = 255.0f, green = 0.0f, blue = 0.0f;
    if (d < -10.0f)
    {
        red = 0.0f;
        green = 157.0f;
        blue = 7.0f;
    }
    else if (d < 10.0f)
    {
        // Runs from the green above to yellow without a jump: -10 gives (0, 157, 7), 0 gives (127,
        // 206, 3), and near 10 it reaches (255, 255, 0), where the next branch starts.
        const float t = std::clamp((d + 10.0f) / 20.0f, 0.0f, 1.0f);
        const float u = 1.0f - t;
        red = 255.0f * t;
        green = 255.0f - 98.0f * u;
        blue = 7.0f * u;
    }
    else if (d < 20.0f)
    {
        const float t = std::clamp((d - 10.0f) / 10.0f, 0.0f, 1.0f);
        green = 255.0f * (1.0f - t);
    }

    // Faint up to 60, then a straight rise to full at 80: at 70 it is 10 + 10 * 190 / 20 = 105.
    int alpha = kFullAlpha;
    if (distance <= kFadeStart)
        alpha = night ? kFaintAlphaAtNight : kFaintAlpha;
    else if (distance <= kFadeEnd)
        alpha = kFaintAlpha +
                static_cast<int>((distance - kFadeStart) * (kFullAlpha - kFaintAlpha) / (kFadeEnd - kFadeStart));
    return {Channel(red), Channel(green), Channel(blue), alpha};
}

void TrackScene::UpdateDrivingLine()
{
    const RaceCarBase* local = GetLocalRacerBase();
    NavLineManager& lines = NavLineManager::GetInstance();
    if (!local || !lines.HasLines() || lines.GetPointCount(kMainNavLine) < 2)
        return;
    const int count = lines.GetPointCount(kMainNavLine);
    const int nearest = lines.FindClosestPoint(kMainNavLine, local->GetPosition());
    if (nearest < 0)
        return;
    // Set before the checks on the band, so the value stays current while the line is hidden.
    m_currentTargetSpeed = local->GetTargetSpeed(kMainNavLine, nearest);

    auto* band = dynamic_cast<OptimalLineTrailSceneNode*>(optimalLineNode.get());
    if (!band)
        return;
    // The band is a driving aid: a replay shows the race as it was driven, without it.
    const bool replaying = ReplayManager::GetInstance().IsPlaying();
    if (!GetCurrentProfile().settings.DspNavLine || replaying || SceneServices::Get().GetRaceFlow().introRunning)
    {
        band->setVisible(false);
        return;
    }
    band->setVisible(true);

    // Steps back until at least 50 is covered: with points 20 apart that takes three steps. Point
    // 0 wraps to the last one, and a line shorter than 50 ends the loop after one lap.
    int start = nearest;
    for (float behind = 0.0f; behind < kBandBehind;)
    {
        const int previous = start > 0 ? start - 1 : count - 1;
        behind += lines.GetDistanceBetween(kMainNavLine, previous, start);
        start = previous;
        if (start == nearest)
            break;
    }

    band->Reset();
    const float length = lines.GetLength(kMainNavLine);
    const float segment = band->vDivisor > 0.0f ? band->vDivisor : 1.0f;
    // Whole texture repeats over the lap, so that the band does not jump where the lap closes.
    const float repeats = length > 0.0f ? segment * std::floor(length / segment) : 0.0f;
    // With a length of 1005 and a segment of 10, repeats is 1000 and distances shrink by 1000 /
    // 1005, so the lap ends on a whole repeat.
    const float scale = length > 0.0f ? repeats / length : 1.0f;
    // At a target of 100, a player doing 110 counts as exactly on target.
    const float share = local->GetControlType() == eControlType::Controller ? 1.0f : kPlayerSpeedShare;
    const float speed = local->GetSpeedKmh();
    float along = 0.0f;
    for (int p = 0; p < kDrivingLinePoints; ++p)
    {
        const int a = (start + p) % count;
        const int b = (start + p + 1) % count;
        along += lines.GetDistanceBetween(kMainNavLine, a, b);
        const ombrel::video::SColor colour =
            DrivingLineColour(speed - local->GetTargetSpeed(kMainNavLine, a) * share, along, nightTrack);
        // Read before AddPoint, so it is the index of the first of the two vertices about to be
        // coloured.
        const size_t slot = band->GetVertexCount();
        if (slot + 1 < band->colours.size())
            band->colours[slot] = band->colours[slot + 1] = colour;
        band->AddPoint(lines.GetPoint(kMainNavLine, a), lines.GetPointNormal(kMainNavLine, a),
                       lines.GetDistanceToPoint(kMainNavLine, a) * scale);
        // Only true where the lap closes. The first point is added with the end coordinate, or the
        // texture would run backwards across the last segment; the next pass adds it again with
        // its own distance.
        if (b < a)
            band->AddPoint(lines.GetPoint(kMainNavLine, b), lines.GetPointNormal(kMainNavLine, b), repeats);
    }
}
